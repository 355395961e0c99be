#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "foundation/OpenTable.h"

namespace brelm {
namespace {

struct Entry {
    std::int64_t key = -1;
    int value = 0;

    bool operator==(const Entry&) const = default;
};

auto matching(std::int64_t key) {
    return [key](const Entry& entry) { return entry.key == key; };
}

/// A map of small keys on a table as full as `fullQuarters` lets it be, hashed as `hashOf` says, checked against the
/// standard one after every change.
template <std::size_t fullQuarters = 2>
class CheckedMap {
public:
    explicit CheckedMap(std::uint64_t (*hashOf)(std::int64_t)) : m_hashOf(hashOf) {}

    void insert(std::int64_t key, int value) {
        m_table.makeRoomFor(1, 16, [this](const Entry& entry) { return m_hashOf(entry.key); });
        const std::size_t at = m_table.probe(m_hashOf(key), matching(key));
        if (m_table.isEmpty(m_table[at])) {
            m_table.fill(at, {key, value});
        } else {
            m_table[at].value = value;
        }
        m_expected[key] = value;
    }

    void erase(std::int64_t key) {
        if (m_table.getRoom() != 0) {
            const std::size_t at = m_table.probe(m_hashOf(key), matching(key));
            if (!m_table.isEmpty(m_table[at])) {
                m_table.eraseAt(at, [this](const Entry& entry) { return m_hashOf(entry.key); });
            }
        }
        m_expected.erase(key);
    }

    void clearRuns() {
        Arr<std::uint64_t> hashes;
        for (const auto& [key, value] : m_expected) {
            hashes.push_back(m_hashOf(key));
        }
        m_table.clearRuns(hashes);
        m_expected.clear();
    }

    void clearSlots() {
        Arr<std::size_t> used;
        for (std::size_t at = 0; at < m_table.getRoom(); ++at) {
            if (!m_table.isEmpty(m_table[at])) {
                used.push_back(at);
            }
        }
        m_table.clearSlots(used);
        m_expected.clear();
    }

    /// Every key that was ever used, there or not, is found as the standard map finds it, and the table is never
    /// fuller than it may be.
    void check(std::int64_t keys) const {
        ASSERT_EQ(m_table.size(), m_expected.size());
        ASSERT_LE(4 * m_table.size(), fullQuarters * m_table.getRoom());
        for (std::int64_t key = 0; key < keys; ++key) {
            const Entry* found = m_table.find(m_hashOf(key), matching(key));
            const auto expected = m_expected.find(key);
            ASSERT_EQ(found != nullptr, expected != m_expected.end()) << "key " << key;
            if (found) {
                ASSERT_EQ(found->value, expected->second) << "key " << key;
            }
        }
        std::size_t taken = 0;
        for (std::size_t at = 0; at < m_table.getRoom(); ++at) {
            taken += m_table.isEmpty(m_table[at]) ? 0 : 1;
        }
        ASSERT_EQ(taken, m_expected.size());
    }

    OpenTable<Entry, Entry{}, fullQuarters>& table() { return m_table; }

private:
    std::uint64_t (*m_hashOf)(std::int64_t);
    OpenTable<Entry, Entry{}, fullQuarters> m_table;
    std::unordered_map<std::int64_t, int> m_expected;
};

std::uint64_t spread(std::int64_t key) {
    return hashOfNumber(static_cast<std::uint64_t>(key));
}
/// Every key hashes to one of the last four slots of a table of 16 or more, so that all runs wrap round the end.
std::uint64_t nearTheEnd(std::int64_t key) {
    return ~std::uint64_t{0} - static_cast<std::uint64_t>(key % 4);
}
/// Keys that hash to themselves: runs of neighbours, which erasing has to close up.
std::uint64_t itself(std::int64_t key) {
    return static_cast<std::uint64_t>(key);
}

template <std::size_t fullQuarters>
void editAtRandom() {
    for (auto* hashOf : {&spread, &nearTheEnd, &itself}) {
        std::mt19937 random(11);
        CheckedMap<fullQuarters> map(hashOf);
        constexpr std::int64_t kKeys = 300;
        for (int step = 0; step < 6000; ++step) {
            const auto key = static_cast<std::int64_t>(random() % kKeys);
            switch (random() % 100) {
                case 0: map.clearRuns(); break;
                case 1: map.clearSlots(); break;
                default:
                    // Inserts win at first, so that the table fills and grows; later erases win, and it empties.
                    if (random() % 2 == 0 || static_cast<int>(random() % 6000) < step) {
                        map.erase(key);
                    } else {
                        map.insert(key, step);
                    }
            }
            if (step % 50 == 0 || hashOf != &spread) {
                map.check(kKeys);
            }
        }
        map.check(kKeys);
    }
}

TEST(OpenTable, BehavesAsAMapThroughInsertsErasesAndEmptying) {
    editAtRandom<2>();
    editAtRandom<3>();
}

TEST(OpenTable, ErasingInARunThatWrapsRoundTheEndKeepsTheRestFound) {
    // Five keys whose homes are the last two slots of sixteen: they fill 14, 15, 0, 1 and 2.
    CheckedMap<> map(&itself);
    for (const std::int64_t key : {14, 15, 30, 31, 46}) {
        map.insert(key, static_cast<int>(key));
    }
    ASSERT_EQ(map.table().getRoom(), 16u);
    // Each erase closes the run up over the end, until 46 and 31 are back in their homes.
    for (const std::int64_t key : {15, 14, 30}) {
        map.erase(key);
        map.check(64);
    }
    EXPECT_EQ(map.table()[14].key, 46);
    EXPECT_EQ(map.table()[15].key, 31);
}

TEST(OpenTable, EmptyingKeepsTheRoomAndTrimmingGivesItBack) {
    CheckedMap<> map(&spread);
    for (std::int64_t key = 0; key < 100; ++key) {
        map.insert(key, 0);
    }
    // At most half full: 100 entries need 256 slots.
    ASSERT_EQ(map.table().getRoom(), 256u);
    map.clearRuns();
    EXPECT_EQ(map.table().getRoom(), 256u);
    map.check(100);
    map.insert(7, 1);
    map.table().trimRoom(64);
    EXPECT_EQ(map.table().getRoom(), 64u);
    EXPECT_EQ(map.table().size(), 0u);
    EXPECT_EQ(map.table().find(spread(7), matching(7)), nullptr);
    map.table().release();
    EXPECT_EQ(map.table().getRoom(), 0u);
}

TEST(OpenTable, ATableThreeQuartersFullAtMostGrowsOnlyPastThat) {
    CheckedMap<3> map(&spread);
    for (std::int64_t key = 0; key < 96; ++key) {
        map.insert(key, 0);
    }
    EXPECT_EQ(map.table().getRoom(), 128u);
    map.insert(96, 0);
    EXPECT_EQ(map.table().getRoom(), 256u);
    map.check(100);
}

}  // namespace
}  // namespace brelm
