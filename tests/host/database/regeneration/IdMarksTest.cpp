// The flat set of element ids that a regeneration marks the elements it has announced in.
#include "database/regeneration/engine/IdMarks.h"

#include <gtest/gtest.h>

namespace brelm {
namespace {

// Ids far apart and close together, beyond the first table, and the id of no element, which marks an empty slot.
TEST(IdMarks, AnIdIsMarkedOnceAndStaysMarkedAsTheTableGrows) {
    IdMarks marks;
    Arr<ElementId> ids{kInvalidId, ElementId{0}, ElementId{-2000001}};
    for (std::int64_t i = 1; i <= 300; ++i) {
        ids.push_back(ElementId{i * (i % 2 == 0 ? 1 : 1 << 20)});
    }
    for (const ElementId id : ids) {
        EXPECT_FALSE(marks.contains(id)) << id;
        EXPECT_TRUE(marks.insert(id)) << id;
    }
    for (const ElementId id : ids) {
        EXPECT_TRUE(marks.contains(id)) << id;
        EXPECT_FALSE(marks.insert(id)) << id;
    }
    EXPECT_EQ(marks.size(), ids.size());
    // The odd ones among them are marked only far apart.
    EXPECT_FALSE(marks.contains(ElementId{5}));
    EXPECT_FALSE(marks.contains(ElementId{301}));
}

}  // namespace
}  // namespace brelm
