// An element's lists of ids under their keys, side by side in one block while they are short, and a long one in pieces
// of its own, against ordered sets.
#include "database/index/PackedIdLists.h"

#include <gtest/gtest.h>

#include <random>

namespace brelm {
namespace {

using Key = PackedIdLists::Key;
using Expected = Map<Key, IdSet>;

constexpr std::size_t kMost = PackedIdLists::kMostSideBySide;

/// The lists against ordered sets: each list as found and as walked, in the order in which their keys came.
testing::AssertionResult holdsJust(const PackedIdLists& lists, const Expected& expected, const Arr<Key>& order) {
    if (lists.empty() != expected.empty()) {
        return testing::AssertionFailure() << (lists.empty() ? "holds nothing" : "holds a list too many");
    }
    for (const auto& [key, ids] : expected) {
        const AscendingIdsView found = lists.find(key);
        if (!std::ranges::equal(found, ids) || found.size() != ids.size()) {
            return testing::AssertionFailure() << "holds other ids under " << key;
        }
        for (const ElementId id : ids) {
            if (!found.contains(id) ||
                found.contains(ElementId{id.value() + 1}) != ids.contains(ElementId{id.value() + 1})) {
                return testing::AssertionFailure() << "finds other ids under " << key;
            }
        }
    }
    Arr<Key> walked;
    bool same = true;
    lists.forEach([&](Key key, AscendingIdsView ids) {
        walked.push_back(key);
        same &= expected.contains(key) && std::ranges::equal(ids, expected.at(key));
    });
    if (!same || walked != order) {
        return testing::AssertionFailure() << "walks other lists";
    }
    return testing::AssertionSuccess();
}

// The keys come and go in the order in which they first came; a list's ids ascend whatever the order in which they
// came, also once the lists together outgrow what the block keeps side by side and the longest lies in pieces.
TEST(PackedIdLists, HoldWhatOrderedSetsHold) {
    std::mt19937 random(17);
    PackedIdLists lists;
    Expected expected;
    Arr<Key> order;
    const auto put = [&](Key key, ElementId id) {
        EXPECT_EQ(lists.insert(key, id), expected[key].insert(id).second);
        if (std::ranges::find(order, key) == order.end()) {
            order.push_back(key);
        }
    };
    const auto take = [&](Key key, ElementId id) {
        const bool had = expected.contains(key) && expected[key].erase(id) > 0;
        EXPECT_EQ(lists.erase(key, id), had);
        if (had && expected[key].empty()) {
            expected.erase(key);
            std::erase(order, key);
        }
    };
    // Up to three times what the block keeps side by side, in five lists, and then down to nothing.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            const Key key = static_cast<Key>(random() % 5 == 0 ? 7 : 1 + random() % 4);
            put(key, ElementId{static_cast<std::int64_t>(random() % 300)});
            ASSERT_TRUE(holdsJust(lists, expected, order)) << "after putting in " << i;
            if (i % 3 == 0) {
                take(static_cast<Key>(1 + random() % 4), ElementId{static_cast<std::int64_t>(random() % 300)});
                ASSERT_TRUE(holdsJust(lists, expected, order)) << "after taking out " << i;
            }
        }
        while (!expected.empty()) {
            const auto& [key, ids] = *std::next(expected.begin(), random() % expected.size());
            take(key, *std::next(ids.begin(), random() % ids.size()));
            ASSERT_TRUE(holdsJust(lists, expected, order));
        }
        EXPECT_TRUE(lists.empty());
    }
}

// A list that outgrows what the block keeps side by side lies in pieces, and still moves as the lists before it come
// and go; once it has shrunk well below the bound, it lies side by side again.
TEST(PackedIdLists, ALongListLiesInPiecesUntilItShrinks) {
    PackedIdLists lists;
    Expected expected;
    lists.insert(1, ElementId{5});
    expected[1].insert(ElementId{5});
    for (std::int64_t id = 1000; id > 1000 - 3 * static_cast<std::int64_t>(kMost); --id) {
        lists.insert(2, ElementId{id});
        expected[2].insert(ElementId{id});
    }
    lists.insert(3, ElementId{4});
    expected[3].insert(ElementId{4});
    ASSERT_TRUE(holdsJust(lists, expected, {1, 2, 3}));
    lists.erase(1, ElementId{5});
    expected.erase(1);
    ASSERT_TRUE(holdsJust(lists, expected, {2, 3}));
    lists.insert(4, ElementId{9});
    expected[4].insert(ElementId{9});
    ASSERT_TRUE(holdsJust(lists, expected, {2, 3, 4}));
    // Down to a few, then none.
    while (expected[2].size() > 2) {
        const ElementId id = *expected[2].begin();
        lists.erase(2, id);
        expected[2].erase(id);
        ASSERT_TRUE(holdsJust(lists, expected, {2, 3, 4}));
    }
    for (const ElementId id : IdSet(expected[2])) {
        lists.erase(2, id);
    }
    expected.erase(2);
    EXPECT_TRUE(holdsJust(lists, expected, {3, 4}));
}

// A list given whole takes just those ids, and leaves the other lists as they were; an empty one takes the list away.
TEST(PackedIdLists, AListGivenWholeReplacesItsIds) {
    PackedIdLists lists;
    for (const std::int64_t id : {3, 8, 9}) {
        lists.insert(1, ElementId{id});
        lists.insert(2, ElementId{id + 1});
    }
    const Arr<ElementId> parents{ElementId{2}, ElementId{8}, ElementId{20}};
    lists.assign(1, parents);
    EXPECT_TRUE(holdsJust(
        lists, {{1, IdSet(parents.begin(), parents.end())}, {2, {ElementId{4}, ElementId{9}, ElementId{10}}}}, {1, 2}));
    Arr<ElementId> many;
    for (std::int64_t id = 0; id < 2 * static_cast<std::int64_t>(kMost); ++id) {
        many.push_back(ElementId{id});
    }
    lists.assign(1, many);
    EXPECT_TRUE(holdsJust(
        lists, {{1, IdSet(many.begin(), many.end())}, {2, {ElementId{4}, ElementId{9}, ElementId{10}}}}, {1, 2}));
    lists.assign(1, {});
    lists.assign(3, parents);
    const IdSet ofThree(parents.begin(), parents.end());
    EXPECT_TRUE(holdsJust(lists, {{2, {ElementId{4}, ElementId{9}, ElementId{10}}}, {3, ofThree}}, {2, 3}));

    // A list taken away whole, side by side or in pieces.
    lists.assign(4, many);
    lists.eraseList(2);
    lists.eraseList(5);
    EXPECT_TRUE(holdsJust(lists, {{3, ofThree}, {4, IdSet(many.begin(), many.end())}}, {3, 4}));
    lists.eraseList(4);
    lists.eraseList(3);
    EXPECT_TRUE(lists.empty());
}

}  // namespace
}  // namespace brelm
