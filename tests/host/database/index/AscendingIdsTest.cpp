#include <gtest/gtest.h>

#include <random>

#include "database/index/AscendingIds.h"

namespace brelm {
namespace {

constexpr std::size_t kPiece = AscendingIds::kPieceSize;

ElementId id(std::int64_t value) {
    return ElementId{value};
}

/// The list against an ordered set: the ids, the searches from every place, and the pieces, none of them empty or
/// larger than a piece, and any two neighbours more than half a piece together.
testing::AssertionResult holdsJust(const AscendingIds& ids, const IdSet& expected) {
    if (!std::ranges::equal(ids, expected)) {
        return testing::AssertionFailure() << "holds other ids";
    }
    if (ids.size() != expected.size() || ids.empty() != expected.empty()) {
        return testing::AssertionFailure() << "counts " << ids.size() << " ids, not " << expected.size();
    }
    const std::span<const Arr<ElementId>> pieces = ids.pieces();
    for (std::size_t at = 0; at < pieces.size(); ++at) {
        if (pieces[at].empty() || pieces[at].size() > kPiece) {
            return testing::AssertionFailure() << "has a piece of " << pieces[at].size();
        }
        if (at > 0 && pieces[at - 1].size() + pieces[at].size() <= kPiece / 2) {
            return testing::AssertionFailure()
                   << "has two neighbouring pieces of " << pieces[at - 1].size() << " and " << pieces[at].size();
        }
    }
    for (std::int64_t value = -1; value <= (expected.empty() ? 0 : expected.rbegin()->value() + 1); ++value) {
        const auto found = ids.lower_bound(id(value));
        const auto wanted = expected.lower_bound(id(value));
        if ((found == ids.end()) != (wanted == expected.end()) || (found != ids.end() && *found != *wanted)) {
            return testing::AssertionFailure() << "finds another first id from " << value;
        }
        if (ids.contains(id(value)) != expected.contains(id(value))) {
            return testing::AssertionFailure() << "is wrong about holding " << value;
        }
    }
    return testing::AssertionSuccess();
}

// Ids in the orders in which the index meets them: new elements in order, at the end; elements filed again in any
// order; and the same id twice, which the list keeps once.
TEST(AscendingIds, HoldsWhatAnOrderedSetHolds) {
    struct Case {
        const char* name;
        std::function<std::int64_t(std::int64_t, std::mt19937&)> idAt;
    };
    const Case cases[] = {
        {"ascending", [](std::int64_t i, std::mt19937&) { return i; }},
        {"descending", [](std::int64_t i, std::mt19937&) { return 5000 - i; }},
        {"at random", [](std::int64_t, std::mt19937& random) { return static_cast<std::int64_t>(random() % 900); }},
        {"in runs from both ends", [](std::int64_t i, std::mt19937&) { return i % 2 ? i : 3000 - i; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::mt19937 random(7);
        AscendingIds ids;
        IdSet expected;
        for (std::int64_t i = 0; i < 700; ++i) {
            const ElementId added = id(test.idAt(i, random));
            ASSERT_EQ(ids.insert(added), expected.insert(added).second) << i;
            if (i % 37 == 0) {
                ASSERT_TRUE(holdsJust(ids, expected)) << i;
            }
        }
        ASSERT_TRUE(holdsJust(ids, expected));
        EXPECT_EQ(AscendingIds(ids), ids);
        EXPECT_EQ(AscendingIds(expected.begin(), expected.end()), ids);
    }
}

// Taking ids out, from the front, the back, the middle and at random, leaves no empty piece and no run of small ones:
// a list that shrinks to a few ids holds them in one piece.
TEST(AscendingIds, LetsIdsGoWithoutLeavingEmptyPieces) {
    struct Case {
        const char* name;
        std::function<std::size_t(std::size_t, std::mt19937&)> indexAt;
    };
    const Case cases[] = {
        {"from the front", [](std::size_t, std::mt19937&) { return std::size_t{0}; }},
        {"from the back", [](std::size_t left, std::mt19937&) { return left - 1; }},
        {"from the middle", [](std::size_t left, std::mt19937&) { return left / 2; }},
        {"at random", [](std::size_t left, std::mt19937& random) { return random() % left; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::mt19937 random(11);
        AscendingIds ids;
        IdSet expected;
        // Some pieces full, from ids in order, and some halves, from ids put in between them.
        for (std::int64_t i = 0; i < 6 * static_cast<std::int64_t>(kPiece); ++i) {
            ids.insert(id(4 * i));
            expected.insert(id(4 * i));
        }
        for (std::int64_t i = 0; i < 2 * static_cast<std::int64_t>(kPiece); ++i) {
            const ElementId between = id(4 * static_cast<std::int64_t>(random() % (6 * kPiece)) + 1);
            ids.insert(between);
            expected.insert(between);
        }
        ASSERT_TRUE(holdsJust(ids, expected));
        EXPECT_FALSE(ids.erase(id(2)));
        while (!expected.empty()) {
            const ElementId gone =
                *std::next(expected.begin(), static_cast<std::ptrdiff_t>(test.indexAt(expected.size(), random)));
            ASSERT_TRUE(ids.erase(gone));
            expected.erase(gone);
            if (expected.size() % 29 == 0) {
                ASSERT_TRUE(holdsJust(ids, expected)) << expected.size();
            }
            if (expected.size() <= kPiece / 2) {
                EXPECT_LE(ids.pieces().size(), 1u) << expected.size();
            }
        }
        EXPECT_TRUE(ids.empty());
        EXPECT_EQ(ids.begin(), ids.end());
    }
}

}  // namespace
}  // namespace brelm
