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

// A regeneration empties its marks as it ends, and the next one starts from none, whether the table grew or not.
TEST(IdMarks, AnEmptiedTableHoldsNothingAndMarksAnew) {
    IdMarks marks;
    for (const std::int64_t count : {10, 5000, 3}) {
        for (std::int64_t i = 0; i < count; ++i) {
            marks.insert(ElementId{7 * i});
        }
        marks.insert(kInvalidId);
        marks.clear();
        EXPECT_EQ(marks.size(), 0u);
        for (const std::int64_t i : {std::int64_t{0}, count - 1, count + 1}) {
            EXPECT_FALSE(marks.contains(ElementId{7 * i})) << i;
        }
        EXPECT_FALSE(marks.contains(kInvalidId));
        EXPECT_TRUE(marks.insert(ElementId{14}));
        EXPECT_TRUE(marks.contains(ElementId{14}));
        marks.clear();
    }
}

}  // namespace
}  // namespace brelm
