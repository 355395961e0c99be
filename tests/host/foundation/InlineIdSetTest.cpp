#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "foundation/InlineIdSet.h"

namespace brelm {
namespace {

using FewIds = InlineIdSet<4>;

Arr<ElementId> listed(const FewIds& ids) {
    return {ids.begin(), ids.end()};
}

Arr<ElementId> listed(const IdSet& ids) {
    return {ids.begin(), ids.end()};
}

TEST(InlineIdSet, ReadsAsASetOfTheSameIdsWhateverTheOrderAndTheRepeatsTheyCameIn) {
    // Short sets put each id in its place as it comes; long ones, once they are read.
    std::mt19937 random(17);
    for (const int count : {0, 1, 3, 4, 5, 16, 17, 40, 300}) {
        FewIds ids;
        IdSet expected;
        for (int i = 0; i < count; ++i) {
            const ElementId id(std::uniform_int_distribution<int>(0, count)(random));
            ids.insert(id);
            expected.insert(id);
            if (i % 7 == 0) {
                ASSERT_EQ(ids.contains(id), true) << count << " while it fills";
            }
        }
        EXPECT_EQ(listed(ids), listed(expected)) << count;
        EXPECT_EQ(ids.size(), expected.size()) << count;
        EXPECT_EQ(ids.empty(), expected.empty()) << count;
        for (const ElementId id : {ElementId(-1), ElementId(count / 2), ElementId(count + 1)}) {
            EXPECT_EQ(ids.contains(id), expected.contains(id)) << count << " " << id;
        }

        const auto odd = [](ElementId id) { return id.value() % 2 != 0; };
        EXPECT_EQ(erase_if(ids, odd), std::erase_if(expected, odd)) << count;
        EXPECT_EQ(listed(ids), listed(expected)) << count;
        ids.insert(ElementId(count + 5));
        ids.insert(ElementId(1));
        expected.insert({ElementId(count + 5), ElementId(1)});
        EXPECT_EQ(listed(ids), listed(expected)) << count << " filled again after the erasure";
    }
}

// A long set filled out of order is put in order by whichever read comes first: each of them answers as an ordered set
// would, and so does every read after it. The support tracker erases from such a set before anything else reads it.
TEST(InlineIdSet, AnyFirstReadOfALongSetFilledOutOfOrderAnswersAsAnOrderedSet) {
    // Each id of 0 to 24 in a scattered order, and again, so that the set is past the length it keeps in order as ids
    // come, with ids out of order and given twice.
    Arr<ElementId> given;
    for (int i = 0; i < 40; ++i) {
        given.push_back(ElementId((i * 7) % 25));
    }
    const IdSet all(given.begin(), given.end());
    const auto odd = [](ElementId id) { return id.value() % 2 != 0; };
    struct FirstRead {
        const char* name;
        /// Reads the set first and answers what it holds then.
        std::function<IdSet(FewIds&)> read;
    };
    const FirstRead reads[] = {
        {"size",
         [&](FewIds& ids) {
             EXPECT_EQ(ids.size(), all.size());
             return all;
         }},
        {"contains",
         [&](FewIds& ids) {
             EXPECT_TRUE(ids.contains(ElementId(24)));
             EXPECT_FALSE(ids.contains(ElementId(25)));
             return all;
         }},
        {"equality",
         [&](FewIds& ids) {
             EXPECT_EQ(ids, FewIds(all.begin(), all.end()));
             return all;
         }},
        {"erasure",
         [&](FewIds& ids) {
             IdSet kept = all;
             EXPECT_EQ(erase_if(ids, odd), std::erase_if(kept, odd));
             return kept;
         }},
    };
    for (const FirstRead& first : reads) {
        SCOPED_TRACE(first.name);
        FewIds ids(given.begin(), given.end());
        FewIds reversed(given.rbegin(), given.rend());
        ASSERT_FALSE(ids.empty());
        const IdSet held = first.read(ids);
        first.read(reversed);
        EXPECT_EQ(listed(ids), listed(held));
        EXPECT_EQ(ids.size(), held.size());
        EXPECT_EQ(ids, reversed);
    }
}

TEST(InlineIdSet, FillsAgainAfterClearingAndComparesByItsIds) {
    FewIds ids{ElementId(9), ElementId(2), ElementId(30), ElementId(2), ElementId(7), ElementId(1)};
    EXPECT_EQ(listed(ids), (Arr<ElementId>{ElementId(1), ElementId(2), ElementId(7), ElementId(9), ElementId(30)}));
    ids.clear();
    EXPECT_TRUE(ids.empty());
    ids.insert(ElementId(3));
    EXPECT_EQ(ids, (FewIds{ElementId(3)}));
    EXPECT_NE(ids, (FewIds{ElementId(3), ElementId(4)}));
}

}  // namespace
}  // namespace brelm
