// Old documents kept the end releases of beams, braces and columns in their structural data. While such a document is
// read they wait here, by the member's id, until the member gets its analytical model. The store is emptied before each
// document is read.
#pragma once

#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructRelease;

class MoveReleasestoAMUpgrader {
public:
    /// Null leaves that end as it was recorded, or else pinned.
    static void detachStickElementReleases(ElementId id, const StructRelease* startOrBottom,
                                           const StructRelease* endOrTop);

    /// Both are null for a member of which neither end was recorded.
    static const StructRelease* getStickElementReleasesStartBottom(ElementId id);
    static const StructRelease* getStickElementReleasesEndTop(ElementId id);

    /// Copies the type and the six flags as they are. A null source changes nothing.
    static void setReleaseData(const StructRelease* source, StructRelease& target);
};

}  // namespace trabeon
