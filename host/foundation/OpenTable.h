// A hash table in one array of slots, searched by stepping to the next slot: at most half full unless its user says
// otherwise, and its size a power of two. It knows nothing of keys. A slot is empty or holds an entry; the caller gives
// the hash of what it looks for, says which entry matches, and, where entries move, how an entry is hashed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/Containers.h"

namespace brelm {

/// The hash of an element id, or of another whole number. Ids that follow each other, as the ids of the elements made
/// together do, land apart and seldom share a slot; the high bits are folded in, so that those of a wider hash, as of
/// keys of several parts, count too.
constexpr std::uint64_t hashOfNumber(std::uint64_t x) {
    x *= 0x9e3779b97f4a7c15;
    return x ^ (x >> 32);
}

/// `Slot` is plain data that compares with `==`; `emptySlot` is the value of a slot that holds nothing. The table holds
/// at most `fullQuarters` quarters of its room: a fuller one is smaller, and searches step further.
template <class Slot, auto emptySlot, std::size_t fullQuarters = 2>
class OpenTable {
    static_assert(fullQuarters > 0 && fullQuarters < 4, "A search ends at an empty slot.");

public:
    static bool isEmpty(const Slot& slot) { return slot == emptySlot; }

    /// The number of slots.
    std::size_t getRoom() const { return m_slots.size(); }
    /// The number of entries.
    std::size_t size() const { return m_count; }

    Slot& operator[](std::size_t at) { return m_slots[at]; }
    const Slot& operator[](std::size_t at) const { return m_slots[at]; }

    /// The slot that holds the entry that `matches`, or the empty one where it would go. The table must have room.
    template <class Matches>
    std::size_t probe(std::uint64_t hash, Matches matches) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            if (isEmpty(m_slots[at]) || matches(m_slots[at])) {
                return at;
            }
        }
    }

    /// Null where no entry matches.
    template <class Matches>
    const Slot* find(std::uint64_t hash, Matches matches) const {
        if (m_slots.empty()) {
            return nullptr;
        }
        const Slot& slot = m_slots[probe(hash, matches)];
        return isEmpty(slot) ? nullptr : &slot;
    }

    /// Fills the empty slot that `probe` answered.
    void fill(std::size_t at, const Slot& entry) noexcept {
        m_slots[at] = entry;
        ++m_count;
    }

    /// Makes room for `count` more entries, with at least `firstRoom` slots, a power of two, so that filling them
    /// cannot fail. The room doubles as it must. A failure leaves the table as it was.
    template <class HashOf>
    void makeRoomFor(std::size_t count, std::size_t firstRoom, HashOf hashOf) {
        if (4 * (m_count + count) > fullQuarters * m_slots.size()) {
            grow(count, firstRoom, hashOf);
        }
    }

    /// Empties the slot, and moves each later entry of its run back into the hole unless that would put it before its
    /// own home, so that every entry stays where a search for it finds it.
    template <class HashOf>
    void eraseAt(std::size_t hole, HashOf hashOf) noexcept {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t next = (hole + 1) & mask; !isEmpty(m_slots[next]); next = (next + 1) & mask) {
            const std::size_t home = hashOf(m_slots[next]) & mask;
            const bool staysAhead = ((next - home) & mask) < ((next - hole) & mask);
            if (!staysAhead) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = emptySlot;
        --m_count;
    }

    /// Empties the table and keeps its room.
    void clear() noexcept {
        std::ranges::fill(m_slots, emptySlot);
        m_count = 0;
    }

    /// Empties the table, keeping its room, in time that goes with the number of entries: `hashes` are those of all
    /// its entries. Every slot taken belongs to one of them, so the run from a home on may be emptied whole: a slot of
    /// the run that an earlier entry emptied ends it, and that entry emptied the rest of it.
    template <class Hashes>
    void clearRuns(const Hashes& hashes) noexcept {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t emptied = 0;
        for (const std::uint64_t hash : hashes) {
            for (std::size_t at = hash & mask; !isEmpty(m_slots[at]); at = (at + 1) & mask) {
                m_slots[at] = emptySlot;
                ++emptied;
            }
        }
        if (emptied != m_count) {
            clear();
        }
        m_count = 0;
    }

    /// Empties the table, keeping its room, in time that goes with the number of entries: `used` lists the places of
    /// all of them.
    template <class Places>
    void clearSlots(const Places& used) noexcept {
        for (const std::size_t at : used) {
            m_slots[at] = emptySlot;
        }
        m_count = 0;
    }

    /// Empties the table and gives back its room beyond `room` slots, a power of two. Never fails: without the memory
    /// for the smaller room, the table is emptied in the room that it has.
    void trimRoom(std::size_t room) noexcept {
        if (m_slots.size() > room) {
            try {
                m_slots = Arr<Slot>(room, emptySlot);
                m_count = 0;
                return;
            } catch (const std::bad_alloc&) {
                // Kept as it is, and emptied below.
            }
        }
        if (m_count != 0) {
            clear();
        }
    }

    /// Empties the table and gives back all its room.
    void release() noexcept {
        m_slots = {};
        m_count = 0;
    }

private:
    template <class HashOf>
    void grow(std::size_t count, std::size_t firstRoom, HashOf hashOf) {
        std::size_t room = std::max(firstRoom, m_slots.size());
        while (fullQuarters * room < 4 * (m_count + count)) {
            room *= 2;
        }
        const Arr<Slot> entries = std::exchange(m_slots, Arr<Slot>(room, emptySlot));
        for (const Slot& entry : entries) {
            if (!isEmpty(entry)) {
                m_slots[probe(hashOf(entry), [](const Slot&) { return false; })] = entry;
            }
        }
    }

    Arr<Slot> m_slots;
    std::size_t m_count = 0;
};

}  // namespace brelm
