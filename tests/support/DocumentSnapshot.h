// The saved state of each element and record of a document, to tell whether and where it has changed.
#pragma once

#include <gtest/gtest.h>

#include "database/ADocument.h"
#include "shared/Trabeon.h"

namespace trabeon {

class DocumentSnapshot {
public:
    /// Leaves out the records that undo does not keep.
    explicit DocumentSnapshot(const ADocument& doc);

    /// A failure names the objects and fields that differ.
    testing::AssertionResult matches(const ADocument& doc) const;

private:
    /// By a name such as "Level 12".
    Map<AString, AString> m_archives;
};

}  // namespace trabeon
