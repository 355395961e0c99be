// What the structural data of columns and footings calls when an instance is to stop following.
#pragma once

#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class FamilyInstance;
}  // namespace brelm

namespace trabeon {

/// After regeneration: removes the attachments that would put the instance elsewhere than it is. One to grids is looked
/// at only if one of those has changed.
void detachMovedAttachments(ADocument& doc, FamilyInstance& instance, const IdSet& changedIds);

namespace GridAttUtils {
/// Does nothing for an end other than 0 and 1.
void detachSlantedColumnFromGrid(FamilyInstance& column, int end);
}  // namespace GridAttUtils

}  // namespace trabeon
