#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <ranges>

#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"

namespace brelm {
namespace {

static_assert(std::ranges::bidirectional_range<SharedIdSet>);

TEST(SharedMap, BehavesAsAMapAndItsCopiesNeverChange) {
    std::mt19937 random(7);
    SharedMap<int, int> map;
    Map<int, int> expected;
    Arr<std::pair<SharedMap<int, int>, Map<int, int>>> snapshots;

    // It grows to three levels and is then emptied.
    for (int step = 0; step < 40'000 || !expected.empty(); ++step) {
        int key = static_cast<int>(random() % 6000);
        switch (step < 40'000 ? random() % 5 : 0) {
            case 0:
                key = step < 50'000 ? key : expected.begin()->first;
                ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
                break;
            case 1: ASSERT_EQ(map.insert(key, step), expected.emplace(key, step).second); break;
            case 2: ASSERT_EQ(map.insert_or_assign(key, step), expected.insert_or_assign(key, step).second); break;
            case 3: ASSERT_EQ(++map[key], ++expected[key]); break;
            default:
                ASSERT_EQ(map.contains(key), expected.contains(key));
                const auto next = expected.upper_bound(key);
                ASSERT_TRUE(next == expected.end() ? map.upper_bound(key) == map.end()
                                                   : *map.upper_bound(key) == *next);
        }
        if (step % 499 == 0) {
            snapshots.emplace_back(map, expected);
        }
    }
    EXPECT_EQ(map.begin(), map.end());
    for (const auto& [copy, content] : snapshots) {
        ASSERT_EQ(copy.size(), content.size());
        ASSERT_TRUE(std::ranges::equal(copy, content));
        ASSERT_TRUE(std::ranges::equal(copy | std::views::reverse, content | std::views::reverse));
    }
}

TEST(SharedMap, WritingCopiesOneValueOnce) {
    SharedMap<int, Owner<AString>> map;
    for (int key = 0; key < 1000; ++key) {
        map.insert(key, std::make_unique<AString>("old"));
    }
    const auto snapshot = map;
    AString* written = map.getForWrite(500)->get();
    *written = "new";

    EXPECT_EQ(map.getForWrite(500)->get(), written);
    EXPECT_EQ(*snapshot.at(500), "old");
    EXPECT_EQ(map.get(501), snapshot.get(501));
    EXPECT_EQ(map.getForWrite(1000), nullptr);
}

TEST(SharedSet, KeepsEachKeyOnceInOrder) {
    SharedSet<int> set{3, 1, 2};
    const SharedSet<int> before = set;
    EXPECT_FALSE(set.insert(2));
    EXPECT_TRUE(set.isSameAs(before));
    EXPECT_TRUE(set.erase(1));
    EXPECT_EQ(set.toSet(), (Set<int>{2, 3}));
    EXPECT_EQ(before, (SharedSet<int>{1, 2, 3}));
}

}  // namespace
}  // namespace brelm
