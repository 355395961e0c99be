/*
 * Checks maps and sets whose copies share their content by making the same random edits to a
 * standard container and comparing return values, lookups, walks and whole contents. Copies are
 * taken along the way and either left alone or edited apart, so a write that reached through
 * shared storage would show up as a difference in another pair. The random generators have fixed
 * seeds, which makes a failing run repeatable. Smaller tests with chosen values cover saving,
 * remapping and how much a write copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <ranges>

#include "foundation/Cloning.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "host/foundation/ArchivedValue.h"

namespace brelm {
namespace {

// The walks step backwards and the comparisons use reversed views, both of which need iterators
// that can go back.
static_assert(std::ranges::bidirectional_range<SharedIdSet>);
static_assert(kValueInSlot<ElementId, int, std::less<ElementId>>);
// Four 64-bit numbers, 32 bytes, still fit in a slot; the test of values in slots below uses this
// very type.
static_assert(kValueInSlot<std::int64_t, std::array<std::int64_t, 4>, std::less<std::int64_t>>);
static_assert(!kValueInSlot<ElementId, Owner<ElementId>, std::less<ElementId>>, "not plain");
static_assert(!kValueInSlot<std::pair<int, int>, int, std::less<std::pair<int, int>>>, "a key that no slot keeps");

// Each change is made to both maps inside one assertion, so its return value is compared as well
// as its effect. An assertion that fails ends the test, as every later step would differ too.
TEST(SharedMap, BehavesAsAMapAndItsCopiesNeverChange) {
    std::mt19937 random(7);
    SharedMap<int, int> map;
    Map<int, int> expected;
    Arr<std::pair<SharedMap<int, int>, Map<int, int>>> snapshots;

    // It grows to three levels and is then emptied.
    for (int step = 0; step < 40'000 || !expected.empty(); ++step) {
        int key = static_cast<int>(random() % 6000);
        // After 40,000 steps the case is fixed at 0, so from there on the map only shrinks.
        switch (step < 40'000 ? random() % 5 : 0) {
            case 0:
                // Up to step 50,000 the keys to erase are random and may be missing. From then on
                // the smallest remaining key is taken, so each step removes one entry and the loop
                // is sure to end. The loop's condition keeps expected from being empty here.
                key = step < 50'000 ? key : expected.begin()->first;
                ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
                break;
            case 1: ASSERT_EQ(map.insert(key, step), expected.emplace(key, step).second); break;
            case 2: ASSERT_EQ(map.insert_or_assign(key, step), expected.insert_or_assign(key, step).second); break;
            // A missing key is first created with 0, so both sides give 1 for it.
            case 3: ASSERT_EQ(++map[key], ++expected[key]); break;
            default:
                ASSERT_EQ(map.contains(key), expected.contains(key));
                const auto next = expected.upper_bound(key);
                // The end is compared before anything is dereferenced, since neither map has an
                // entry there.
                ASSERT_TRUE(next == expected.end() ? map.upper_bound(key) == map.end()
                                                   : *map.upper_bound(key) == *next);
        }
        if (step % 499 == 0) {
            snapshots.emplace_back(map, expected);
        }
    }
    EXPECT_EQ(map.begin(), map.end());
    // The copies are compared only now, after the map they were taken from has been edited further
    // and emptied, so each had the whole run in which to be damaged.
    for (const auto& [copy, content] : snapshots) {
        ASSERT_EQ(copy.size(), content.size());
        ASSERT_TRUE(std::ranges::equal(copy, content));
        ASSERT_TRUE(std::ranges::equal(copy | std::views::reverse, content | std::views::reverse));
    }
}

/// A map and copies of it, each edited apart in its own way and compared with a standard map that gets the same edits.
/// `keyOf` turns a number below 4,000 into a key.
template <class Key, class Less = std::less<Key>, class KeyOf>
void compareCopiesEditedApartWithStandardMaps(KeyOf keyOf) {
    std::mt19937 random(11);
    // It starts with one empty pair; the others arise as copies of a pair already there, with
    // whatever content it has by then.
    Arr<std::pair<SharedMap<Key, int, Less>, Map<Key, int, Less>>> maps(1);
    maps.reserve(4);
    for (int step = 0; step < 60'000; ++step) {
        auto& [map, expected] = maps[random() % maps.size()];
        const Key key = keyOf(static_cast<std::int64_t>(random() % 4000));
        switch (random() % 8) {
            case 0: ASSERT_EQ(map.erase(key), expected.erase(key) == 1); break;
            case 1: ASSERT_EQ(map.insert(key, step), expected.emplace(key, step).second); break;
            case 2: ASSERT_EQ(map.insert_or_assign(key, step), expected.insert_or_assign(key, step).second); break;
            case 3: ASSERT_EQ(++map[key], ++expected[key]); break;
            case 4: {
                // The pointer is null for a missing key. The test for it also guards
                // expected[key], which would otherwise create the key in the standard map alone.
                int* value = map.getForWrite(key);
                ASSERT_EQ(value != nullptr, expected.contains(key));
                if (value) {
                    *value = expected[key] = -step;
                }
                break;
            }
            case 5: {
                // The iterator is compared with the end before its entry is read. A hit must also
                // carry the right value, and get must agree with find on whether the key is there.
                const auto found = map.find(key);
                ASSERT_EQ(found == map.end(), !expected.contains(key));
                ASSERT_TRUE(found == map.end() || found->second == expected.at(key));
                ASSERT_EQ(map.get(key) != nullptr, expected.contains(key));
                break;
            }
            case 6: {
                // Walks a few entries on from a bound, and as far back again, over the edges of the leaves.
                const bool fromLower = random() % 2;
                auto place = fromLower ? map.lower_bound(key) : map.upper_bound(key);
                auto next = fromLower ? expected.lower_bound(key) : expected.upper_bound(key);
                // At most 39 entries forward, fewer if the end comes first.
                const int walk = static_cast<int>(random() % 40);
                int walked = 0;
                for (; walked < walk && next != expected.end(); ++walked, ++place, ++next) {
                    ASSERT_EQ(*place, *next);
                }
                ASSERT_EQ(place == map.end(), next == expected.end());
                // The way back goes up to walk entries beyond the starting place. With a walk of
                // 10 that meets no edge, walked falls from 10 to -10, which is 20 steps back.
                // While walked is above 0 the entries are known to exist; past the starting place
                // the beginning has to be checked.
                for (; walked > 0 || (next != expected.begin() && walked > -walk); --walked) {
                    // The step comes before the comparison because the forward walk may have
                    // stopped at the end.
                    --place, --next;
                    ASSERT_EQ(*place, *next);
                }
                break;
            }
            default:
                // With four pairs present this step does nothing until one is dropped below.
                if (maps.size() < 4) {
                    maps.emplace_back(map, expected);
                }
        }
        // Dropping a pair takes one sharer away while the rest are edited on. Its content is
        // compared first, in both directions, as nothing looks at it afterwards. One pair always
        // remains, so the choice by remainder above has something to divide by.
        if (step % 400 == 0 && maps.size() > 1) {
            const auto dropped = maps.begin() + static_cast<std::ptrdiff_t>(random() % maps.size());
            ASSERT_TRUE(std::ranges::equal(dropped->first, dropped->second));
            ASSERT_TRUE(
                std::ranges::equal(dropped->first | std::views::reverse, dropped->second | std::views::reverse));
            maps.erase(dropped);
        }
    }
    for (const auto& [map, expected] : maps) {
        ASSERT_EQ(map.size(), expected.size());
        ASSERT_TRUE(std::ranges::equal(map, expected));
    }
}

TEST(SharedMap, KeysOfEveryKindKeepTheirOrderAcrossCopiesEditedApart) {
    // Ids and numbers keep their order in the tree's slots; signed ones must put the negative ones first. Other keys
    // are compared through their entries.
    compareCopiesEditedApartWithStandardMaps<ElementId>([](std::int64_t n) { return ElementId(n - 2000); });
    // The keys run from -1,000,000,000 to 999,500,000. They are worked out in 64 bits and fit an
    // int at both ends.
    compareCopiesEditedApartWithStandardMaps<int>(
        [](std::int64_t n) { return static_cast<int>(n * 500'000 - 1'000'000'000); });
    // The two ends of the range stand in for the first and last number. The keys between them are
    // multiples of 2^40, for instance -1999 times 2^40 for n = 1, so their low 32 bits are all
    // zero and only a comparison of the full width can order them.
    compareCopiesEditedApartWithStandardMaps<std::int64_t>([](std::int64_t n) {
        return n == 0      ? std::numeric_limits<std::int64_t>::min()
               : n == 3999 ? std::numeric_limits<std::int64_t>::max()
                           : (n - 2000) * (std::int64_t{1} << 40);
    });
    // Numbers below 4,000 need 12 bits, so shifting by 52 just fits 64. From n = 2048 on the top
    // bit is set, and a signed comparison would wrongly put those keys first.
    compareCopiesEditedApartWithStandardMaps<std::size_t>(
        [](std::int64_t n) { return static_cast<std::size_t>(n) << 52; });
    // The second half runs from -30 to 29, so 125 becomes (2, -25). Sixty keys share each first
    // half and are told apart by the second.
    compareCopiesEditedApartWithStandardMaps<std::pair<int, int>>(
        [](std::int64_t n) { return std::pair<int, int>(static_cast<int>(n / 60), static_cast<int>(n % 60) - 30); });
    // The reversed order is handed to the standard map too, so bounds and walks run from large to
    // small in both.
    compareCopiesEditedApartWithStandardMaps<int, std::greater<int>>(
        [](std::int64_t n) { return static_cast<int>(n); });
}

TEST(SharedMap, ValuesInTheSlotsKeepTheirOrderAcrossCopiesEditedApart) {
    // The values of the maps above lie in the slots of their leaves; these are as large as such a value may be.
    std::mt19937 random(3);
    using Place = std::array<std::int64_t, 4>;
    Arr<std::pair<SharedMap<std::int64_t, Place>, Map<std::int64_t, Place>>> maps(1);
    for (int step = 0; step < 30'000; ++step) {
        auto& [map, expected] = maps[random() % maps.size()];
        const auto key = static_cast<std::int64_t>(random() % 2000) - 1000;
        // Step and key are part of the value, so one that ended up beside the wrong key, or was
        // left from an earlier step, would differ.
        const Place value{step, -step, key, 7};
        switch (random() % 6) {
            case 0: ASSERT_EQ(map.erase(key), expected.erase(key) == 1); break;
            case 1: ASSERT_EQ(map.insert(key, value), expected.emplace(key, value).second); break;
            case 2: ASSERT_EQ(map.insert_or_assign(key, value), expected.insert_or_assign(key, value).second); break;
            // A missing key gets an array of zeros, so its last number becomes 1; one just
            // inserted goes from 7 to 8.
            case 3: ASSERT_EQ(++map[key][3], ++expected[key][3]); break;
            case 4: {
                const Place* found = map.get(key);
                ASSERT_EQ(found != nullptr, expected.contains(key));
                ASSERT_TRUE(!found || *found == expected.at(key));
                break;
            }
            default:
                if (maps.size() < 4) {
                    maps.emplace_back(map, expected);
                } else {
                    // The pair dropped may be the one that map and expected refer to, so neither
                    // may be used after this in the same step.
                    maps.erase(maps.begin() + static_cast<std::ptrdiff_t>(random() % maps.size()));
                }
        }
    }
    for (const auto& [map, expected] : maps) {
        ASSERT_TRUE(std::ranges::equal(map, expected));
        ASSERT_TRUE(std::ranges::equal(map | std::views::reverse, expected | std::views::reverse));
    }
}

TEST(SharedMap, AValueInItsSlotIsSavedReadCopiedAndRemappedAsOneInABlockOfItsOwn) {
    // A map of partners, and the same in a map whose values lie in blocks of their own, which a file holds alike.
    SharedMap<ElementId, ElementId> inSlots;
    SharedMap<ElementId, Owner<ElementId>> inBlocks;
    Map<ElementId, ElementId> plain;
    for (int id = 1; id <= 300; ++id) {
        // Odd and even neighbours point at each other, 1 at 2 and 2 at 1, up to 299 and 300, so
        // each value is also a key of the map.
        const ElementId partner(id % 2 ? id + 1 : id - 1);
        inSlots.insert(ElementId(id), partner);
        inBlocks.insert(ElementId(id), std::make_unique<ElementId>(partner));
        plain.emplace(ElementId(id), partner);
    }
    const AString bytes = archived(inSlots);
    EXPECT_EQ(archived(inBlocks), bytes);
    EXPECT_EQ(archived(plain), bytes);
    EXPECT_EQ(readBack<decltype(inSlots)>(archived(inBlocks)), inSlots);
    EXPECT_EQ(archived(readBack<decltype(inBlocks)>(bytes)), bytes);

    SharedMap<ElementId, ElementId> copy;
    fields::copyValue(copy, inSlots);
    // The copy still shares everything with the original here. The remapping below must therefore
    // detach it first, or the original would change along with it.
    EXPECT_TRUE(copy.isSameAs(inSlots));
    // This turns the order of the keys round: 1 to 300 become 999 down to 700. Replacing the keys
    // where they lie would leave them out of order. The entry 1 with partner 2 becomes 999 with
    // partner 998.
    const auto mirrored = [](ElementId id) { return ElementId(1000 - id.value()); };
    fields::remapValue(copy, Remapping{mirrored});
    fields::remapValue(inBlocks, Remapping{mirrored});
    EXPECT_EQ(archived(copy), archived(inBlocks));
    EXPECT_EQ(copy.size(), 300u);
    EXPECT_EQ(copy.at(ElementId(999)), ElementId(998)) << "the keys in their new order, the values with them";
    EXPECT_EQ(inSlots.at(ElementId(1)), ElementId(2)) << "the original stays";
}

TEST(SharedMap, WritingCopiesOneValueOnce) {
    SharedMap<int, Owner<AString>> map;
    for (int key = 0; key < 1000; ++key) {
        map.insert(key, std::make_unique<AString>("old"));
    }
    const auto snapshot = map;
    // The snapshot shares this value, so the first request to write gives the map a copy of its
    // own. The address is kept to show that the second request finds that copy and makes no other.
    AString* written = map.getForWrite(500)->get();
    *written = "new";

    EXPECT_EQ(map.getForWrite(500)->get(), written);
    EXPECT_EQ(*snapshot.at(500), "old");
    // The neighbouring value was not written, so map and snapshot still have it in common.
    EXPECT_EQ(map.get(501), snapshot.get(501));
    // Asking to write a missing key gives null and adds no entry.
    EXPECT_EQ(map.getForWrite(1000), nullptr);
}

TEST(SharedSet, SetsOfIdsKeepTheirKeysInTheirSlotsAcrossCopiesEditedApart) {
    // Ids below zero (the built-in ones and the invalid one) come first; walks cross the edges of the leaves.
    std::mt19937 random(5);
    Arr<std::pair<SharedIdSet, Set<ElementId>>> sets(1);
    for (int step = 0; step < 60'000; ++step) {
        auto& [set, expected] = sets[random() % sets.size()];
        // The ids run from -20 to 2979.
        const ElementId id(static_cast<std::int64_t>(random() % 3000) - 20);
        switch (random() % 6) {
            case 0: ASSERT_EQ(set.erase(id), expected.erase(id) == 1); break;
            // Two cases in six insert and one erases, so a set tends towards about two thirds of
            // the 3,000 ids, enough for long walks.
            case 1:
            case 2: ASSERT_EQ(set.insert(id), expected.insert(id).second); break;
            case 3: {
                const auto found = set.find(id);
                ASSERT_EQ(found == set.end(), !expected.contains(id));
                ASSERT_TRUE(found == set.end() || found->value() == id.value());
                break;
            }
            case 4: {
                auto place = set.upper_bound(id);
                auto next = expected.upper_bound(id);
                int walked = 0;
                for (; walked < 40 && next != expected.end(); ++walked, ++place, ++next) {
                    ASSERT_EQ(*place, *next);
                }
                ASSERT_EQ(place == set.end(), next == expected.end());
                // This goes back exactly as many steps as were taken forward, so it cannot pass
                // the beginning.
                for (; walked > 0; --walked) {
                    ASSERT_EQ(*--place, *--next);
                }
                break;
            }
            default:
                if (sets.size() < 4) {
                    sets.emplace_back(set, expected);
                } else {
                    sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(random() % sets.size()));
                }
        }
    }
    for (const auto& [set, expected] : sets) {
        ASSERT_EQ(set.size(), expected.size());
        ASSERT_TRUE(std::ranges::equal(set, expected));
        ASSERT_TRUE(std::ranges::equal(set | std::views::reverse, expected | std::views::reverse));
        // A set built in one go from the sorted ids must equal one that grew through random edits:
        // equality goes by the keys, not by how they came in.
        ASSERT_EQ(set, SharedIdSet(expected.begin(), expected.end()));
    }
}

TEST(SharedSet, KeepsEachKeyOnceInOrder) {
    SharedSet<int> set{3, 1, 2};
    const SharedSet<int> before = set;
    // Inserting a key that is there changes nothing, so the set must also go on sharing with its
    // copy, which the next line checks.
    EXPECT_FALSE(set.insert(2));
    EXPECT_TRUE(set.isSameAs(before));
    EXPECT_TRUE(set.erase(1));
    EXPECT_EQ(set.toSet(), (Set<int>{2, 3}));
    EXPECT_EQ(before, (SharedSet<int>{1, 2, 3}));
}

}  // namespace
}  // namespace brelm
