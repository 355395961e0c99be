/*
 * Checks InlineArr with room for two ids against a plain Arr of the same items, and checks where
 * the items live through isInline() and capacity(). Lists are built by idsOf and read back through
 * asArr, so a comparison covers items and order whatever the storage. The cases cross the limit of
 * two by growing, inserting, assigning, copying, moving and swapping, then compare archives with
 * those of a plain array.
 */
#include <gtest/gtest.h>

#include "foundation/InlineArr.h"
#include "host/foundation/ArchivedValue.h"

namespace brelm {
namespace {

using Ids = InlineArr<ElementId, 2>;

// Pushes one value at a time, so a third value makes the list outgrow its own room: {1, 2} stays
// inline, {1, 2, 3} does not.
Ids idsOf(std::initializer_list<int> values) {
    Ids ids;
    for (const int value : values) {
        ids.push_back(ElementId(value));
    }
    return ids;
}

Arr<ElementId> asArr(const Ids& ids) {
    return {ids.begin(), ids.end()};
}

TEST(InlineArr, KeepsTwoItemsInItselfAndMoreInABlockThatItKeepsOnceTaken) {
    Ids ids = idsOf({4, 5});
    EXPECT_TRUE(ids.isInline());
    ids.push_back(ElementId(6));
    EXPECT_FALSE(ids.isInline());
    EXPECT_EQ(asArr(ids), (Arr<ElementId>{ElementId(4), ElementId(5), ElementId(6)}));

    ids.erase(ids.begin());
    EXPECT_EQ(asArr(ids), (Arr<ElementId>{ElementId(5), ElementId(6)}));
    EXPECT_FALSE(ids.isInline()) << "like an array, it keeps its room";

    // Erasing the first of 4, 5, 6 left two items, so slots three and four are new here; the third
    // must not show the 6 that stood there.
    ids.resize(4);
    EXPECT_EQ(asArr(ids), (Arr<ElementId>{ElementId(5), ElementId(6), kInvalidId, kInvalidId}))
        << "new items are value-initialised";
    ids.clear();
    EXPECT_TRUE(ids.empty());
}

TEST(InlineArr, InsertsAndErasesInPlaceAndTakesABlockOnlyWhenItsRoomIsFull) {
    Ids ids = idsOf({5});
    ids.insert(ids.begin(), ElementId(3));
    EXPECT_TRUE(ids.isInline());
    // The list is full at 3, 5 and the argument refers to its own second item, so the value has to
    // survive the change of storage: 3, 5, 5.
    const auto inserted = ids.insert(ids.begin() + 1, ids[1]);
    EXPECT_EQ(inserted, ids.begin() + 1) << "an item of its own, as it grows";
    EXPECT_FALSE(ids.isInline());
    ids.insert(ids.end(), ElementId(8));
    EXPECT_EQ(asArr(ids), (Arr<ElementId>{ElementId(3), ElementId(5), ElementId(5), ElementId(8)}));

    // The range is half-open: positions 1 and 2 go, both fives, and the result points at the 8
    // that moved up.
    const auto erased = ids.erase(ids.begin() + 1, ids.begin() + 3);
    EXPECT_EQ(erased, ids.begin() + 1);
    EXPECT_EQ(asArr(ids), (Arr<ElementId>{ElementId(3), ElementId(8)}));

    const IdSet some{ElementId(1), ElementId(2)};
    Ids assigned;
    assigned.assign(some.begin(), some.end());
    EXPECT_TRUE(assigned.isInline());
    EXPECT_EQ(asArr(assigned), (Arr<ElementId>{ElementId(1), ElementId(2)}));
    const IdSet more{ElementId(4), ElementId(6), ElementId(7)};
    assigned.assign(more.begin(), more.end());
    EXPECT_EQ(assigned.capacity(), 3u) << "room for just what it holds";
    EXPECT_EQ(asArr(assigned), (Arr<ElementId>{ElementId(4), ElementId(6), ElementId(7)}));
}

TEST(InlineArr, CopiesTakeABlockOnlyForMoreThanTheyKeepInThemselvesAndMovesLeaveTheSourceEmpty) {
    for (const Ids& source : {idsOf({}), idsOf({1}), idsOf({1, 2}), idsOf({1, 2, 3}), idsOf({1, 2, 3, 4, 5})}) {
        const Ids copy = source;
        EXPECT_EQ(copy, source);
        EXPECT_EQ(copy.isInline(), source.size() <= 2) << source.size();

        Ids assigned = idsOf({7, 8, 9});
        assigned = source;
        EXPECT_EQ(assigned, source) << "assigned over a larger one";

        // A const object can't be moved from, hence this second copy.
        Ids moving = copy;
        const Ids moved = std::move(moving);
        EXPECT_EQ(moved, source);
        EXPECT_TRUE(moving.empty());
        EXPECT_TRUE(moving.isInline());

        Ids target = idsOf({7, 8, 9});
        Ids other = source;
        target = std::move(other);
        EXPECT_EQ(target, source) << "moved over a larger one";

        Ids a = source;
        Ids b = idsOf({6});
        // For sources longer than two, this swaps a list in a block with an inline one.
        std::swap(a, b);
        EXPECT_EQ(a, idsOf({6}));
        EXPECT_EQ(b, source);
    }
}

TEST(InlineArr, AFileHoldsItAsAnArrayAndEitherReadsTheOther) {
    for (const Ids& ids : {idsOf({}), idsOf({3}), idsOf({3, 1}), idsOf({3, 1, 2})}) {
        const Arr<ElementId> plain = asArr(ids);
        EXPECT_EQ(archived(ids), archived(plain)) << ids.size();
        EXPECT_EQ(readBack<Ids>(archived(plain)), ids);
        EXPECT_EQ(readBack<Arr<ElementId>>(archived(ids)), plain);
    }
    Ids copy;
    fields::copyValue(copy, idsOf({3, 1, 2}));
    EXPECT_EQ(copy, idsOf({3, 1, 2}));
    // Each id is replaced where it stands, so the order 3, 1, 2 carries over to 30, 10, 20.
    fields::remapValue(copy, {[](ElementId id) { return ElementId(id.value() * 10); }});
    EXPECT_EQ(copy, idsOf({30, 10, 20}));
}

}  // namespace
}  // namespace brelm
