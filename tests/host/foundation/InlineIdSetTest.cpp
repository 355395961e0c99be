#include <gtest/gtest.h>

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
