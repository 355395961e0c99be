// The saved state of each element and record of a document, and of the steel model's objects, to tell whether and
// where it has changed.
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
    /// What is stored of an object, and its digest, by which a later state is compared without storing it again. A
    /// record that undo rebuilds keeps the rebuilt fields alone, one line each, and no digest.
    struct Saved {
        AString archive;
        std::uint64_t digest = 0;
    };

    /// By a name such as "Level 12".
    Map<AString, Saved> m_objects;
};

}  // namespace trabeon
