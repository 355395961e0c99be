/*
 * Changes lists of ids packed in one heap block: a header of 2 units of 8 bytes, then the heads,
 * then the runs of ids in the order of their heads. The ids start where the heads end, so adding
 * or removing a head shifts every id by one unit. Inserting moves the longest run into pieces once
 * the block holds its most ids side by side, and erasing may bring a list back. After a change,
 * the places in the heads must again match the runs and the long lists.
 */
#include "database/index/PackedIdLists.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace brelm {

namespace {

/// Moves units of 8 bytes within a block; what they hold is copied as bytes.
void moveUnits(void* to, const void* from, std::size_t units) {
    std::memmove(to, from, units * 8);
}

}  // namespace

void PackedIdLists::Release::operator()(Block* block) const noexcept {
    // Read before the destructor ends the block's life; it must give the size that makeRoom
    // allocated.
    const std::size_t bytes = block->room * kUnit;
    block->~Block();
    ::operator delete(block, bytes);
}

// Without a block this gives 0, which is also the place of a first head, so callers test m_block
// as well.
std::size_t PackedIdLists::locate(Key key) const {
    const std::span<const Head> heads = m_block ? m_block->heads() : std::span<const Head>{};
    return static_cast<std::size_t>(std::ranges::find(heads, key, &Head::key) - heads.begin());
}

// Works from the counts and flags alone, so these must be right first. Counts of 3 and 2 with a
// list in pieces between them give places 0, 0 and 3, where the middle 0 is an index into the long
// lists.
void PackedIdLists::renumber() noexcept {
    std::uint16_t run = 0;
    std::uint16_t longOnes = 0;
    for (Head& head : m_block->heads()) {
        if (head.inPieces) {
            head.at = longOnes++;
        } else {
            head.at = run;
            run = static_cast<std::uint16_t>(run + head.count);
        }
    }
}

// A first list asks for 2 units beside the header's 2: the larger of 4 and 0 + 2, made odd, is 5.
// When those are full, one more id gives the larger of 6 and 5 + 2, thus 7. The block may be
// replaced, so pointers into it must be fetched again afterwards.
void PackedIdLists::makeRoom(std::size_t units) {
    const std::size_t used = m_block ? m_block->unitsUsed() : kHeaderUnits;
    const std::size_t room = m_block ? m_block->room : 0;
    if (used + units <= room) {
        return;
    }
    // An odd number of units, as the heap hands out blocks of 8 bytes beyond a multiple of 16 without waste.
    const std::size_t wanted = std::max(used + units, room + std::max<std::size_t>(room / 4, 2)) | 1;
    if (wanted > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("A list of ids is too long.");
    }
    BlockPtr grown{::new (::operator new(wanted* kUnit)) Block{static_cast<std::uint32_t>(wanted)}};
    if (m_block) {
        grown->lists = m_block->lists;
        grown->sideBySide = m_block->sideBySide;
        grown->longLists = std::move(m_block->longLists);
        // Heads and ids adjoin, so one copy takes both. The long lists moved above keep their
        // order, so the indexes in the heads stay good.
        std::memcpy(grown->headRoom(), m_block->headRoom(), (used - kHeaderUnits) * kUnit);
    }
    m_block = std::move(grown);
}

void PackedIdLists::moveLongestIntoPieces() {
    const std::span<Head> heads = m_block->heads();
    Head* longest = nullptr;
    std::uint16_t longOnes = 0;
    for (Head& head : heads) {
        if (head.inPieces) {
            ++longOnes;
        } else if (!longest || head.count > longest->count) {
            longest = &head;
        }
    }
    // Among the lists in pieces, it goes after those whose heads come before it.
    const auto longOne = static_cast<std::ptrdiff_t>(std::ranges::count_if(
        heads.begin(), heads.begin() + (longest - heads.data()), [](const Head& head) { return head.inPieces; }));
    const ElementId* const ids = m_block->ids() + longest->at;
    AscendingIds pieces(ids, ids + longest->count);
    if (!m_block->longLists) {
        m_block->longLists = std::make_unique<Arr<AscendingIds>>();
    }
    // With one list in pieces before it and one after, the new one goes in at 1, between them.
    // This can still throw, so the run in the block has not been touched yet.
    m_block->longLists->insert(m_block->longLists->begin() + longOne, std::move(pieces));
    // Nothing fails from here on.
    moveUnits(m_block->ids() + longest->at, ids + longest->count, m_block->sideBySide - longest->at - longest->count);
    m_block->sideBySide = static_cast<std::uint16_t>(m_block->sideBySide - longest->count);
    longest->inPieces = true;
    renumber();
}

bool PackedIdLists::insert(Key key, ElementId id) {
    const std::size_t at = locate(key);
    const bool found = m_block && at < m_block->lists;
    if (found && m_block->heads()[at].inPieces) {
        Head& head = m_block->heads()[at];
        if (!(*m_block->longLists)[head.at].insert(id)) {
            return false;
        }
        ++head.count;
        return true;
    }
    if (found) {
        const Head& head = m_block->heads()[at];
        const std::span<const ElementId> run{m_block->ids() + head.at, head.count};
        // The newest element is the usual id.
        const auto place = run.back() < id ? run.end() : std::ranges::lower_bound(run, id);
        if (place != run.end() && *place == id) {
            return false;
        }
    }
    if (m_block && m_block->sideBySide == kMostSideBySide) {
        // The list moved may be the key's own, so the insertion starts over with a fresh look-up.
        // The longest run has at least one id, so the second pass finds the block below its bound.
        moveLongestIntoPieces();
        return insert(key, id);
    }
    if (!found) {
        if (m_block && m_block->lists == std::numeric_limits<std::uint16_t>::max()) {
            throw std::length_error("An element has too many lists of ids.");
        }
        // A head of its own, and after all the runs a run of one.
        makeRoom(2);
        Block& block = *m_block;
        // With 2 heads and 5 ids, the ids go from units 4 to 8 to units 5 to 9, the new head takes
        // unit 4 and the new id unit 10. The number of heads must go up before ids() is called, as
        // that is how it finds the first id.
        moveUnits(block.headRoom() + block.lists + 1, block.headRoom() + block.lists, block.sideBySide);
        Head& head = *std::construct_at(block.headRoom() + block.lists, Head{key, block.sideBySide, 1, false});
        ++block.lists;
        std::construct_at(block.ids() + head.at, id);
        ++block.sideBySide;
        return true;
    }
    makeRoom(1);
    Block& block = *m_block;
    const std::span<Head> heads = block.heads();
    Head& head = heads[at];
    ElementId* const run = block.ids() + head.at;
    const std::size_t offset = static_cast<std::size_t>(std::lower_bound(run, run + head.count, id) - run);
    // Later runs move along: 6 put into 4, 9 with a run of 7 behind it gives 4, 6, 9, 7, and the
    // place of the later run goes from 2 to 3.
    moveUnits(run + offset + 1, run + offset, block.sideBySide - head.at - offset);
    std::construct_at(run + offset, id);
    ++head.count;
    ++block.sideBySide;
    for (Head& after : heads.subspan(at + 1)) {
        if (!after.inPieces) {
            ++after.at;
        }
    }
    return true;
}

// The ids must not lie in this block, which may be replaced or shifted before they are copied.
void PackedIdLists::assign(Key key, std::span<const ElementId> ids) {
    if (ids.empty()) {
        eraseList(key);
        return;
    }
    const std::size_t at = locate(key);
    const bool found = m_block && at < m_block->lists;
    const bool inPieces = found && m_block->heads()[at].inPieces;
    const std::size_t had = found && !inPieces ? m_block->heads()[at].count : 0;
    const std::size_t sideBySide = m_block ? m_block->sideBySide : 0;
    if (inPieces || sideBySide - had + ids.size() > kMostSideBySide) {
        assignOneByOne(key, ids);
        return;
    }
    // The ids take the place of the list's run, or a run after all the others, in room made first.
    makeRoom(found ? ids.size() - std::min(had, ids.size()) : ids.size() + 1);
    Block& block = *m_block;
    if (!found) {
        moveUnits(block.headRoom() + block.lists + 1, block.headRoom() + block.lists, block.sideBySide);
        std::construct_at(block.headRoom() + block.lists, Head{key, block.sideBySide, 0, false});
        ++block.lists;
    }
    Head& head = block.heads()[at];
    ElementId* const run = block.ids() + head.at;
    // The runs behind move first, so that the new ids overwrite none of them: when 3 ids become 5,
    // they go up by 2.
    moveUnits(run + ids.size(), run + had, block.sideBySide - head.at - had);
    std::ranges::uninitialized_copy(ids, std::span{run, ids.size()});
    head.count = static_cast<std::uint32_t>(ids.size());
    block.sideBySide = static_cast<std::uint16_t>(block.sideBySide - had + ids.size());
    renumber();
}

// For a list in pieces, or one that would take the block beyond what it keeps side by side.
void PackedIdLists::assignOneByOne(Key key, std::span<const ElementId> ids) {
    // A copy, as a view would not outlast the first change. When 2, 5, 8 is to become 5, 6, the 6
    // goes in first, then 2 and 8 go out.
    Arr<ElementId> before;
    find(key).copyTo(before);
    const auto isNew = [&](ElementId id) { return !std::ranges::binary_search(before, id); };
    // What is added comes first, and goes again when that fails; what then goes needs no memory.
    try {
        for (const ElementId id : ids) {
            if (isNew(id)) {
                insert(key, id);
            }
        }
    } catch (...) {
        for (const ElementId id : ids) {
            if (isNew(id)) {
                // An id that had not been reached is simply not found.
                erase(key, id);
            }
        }
        throw;
    }
    for (const ElementId id : before) {
        if (!std::ranges::binary_search(ids, id)) {
            erase(key, id);
        }
    }
}

bool PackedIdLists::erase(Key key, ElementId id) noexcept {
    const std::size_t at = locate(key);
    if (!m_block || at == m_block->lists) {
        return false;
    }
    const std::span<Head> heads = m_block->heads();
    Head& head = heads[at];
    if (head.inPieces) {
        if (!(*m_block->longLists)[head.at].erase(id)) {
            return false;
        }
        --head.count;
        if (head.count == 0) {
            removeList(at);
        } else {
            bringBackIfRoom(at);
        }
    } else {
        ElementId* const run = m_block->ids() + head.at;
        const ElementId* const found = std::lower_bound(run, run + head.count, id);
        if (found == run + head.count || *found != id) {
            return false;
        }
        const auto offset = static_cast<std::size_t>(found - run);
        moveUnits(run + offset, run + offset + 1, m_block->sideBySide - head.at - offset - 1);
        --head.count;
        // Lowered before removeList, which takes it as the number of ids to move.
        --m_block->sideBySide;
        if (head.count == 0) {
            removeList(at);
        } else {
            for (Head& after : heads.subspan(at + 1)) {
                if (!after.inPieces) {
                    --after.at;
                }
            }
        }
    }
    // removeList leaves the block in place even when no list remains, and empty() tests only the
    // pointer.
    if (m_block->lists == 0) {
        m_block.reset();
    }
    return true;
}

void PackedIdLists::eraseList(Key key) noexcept {
    const std::size_t at = locate(key);
    if (!m_block || at == m_block->lists) {
        return;
    }
    Head& head = m_block->heads()[at];
    if (!head.inPieces) {
        // Its run goes first, so that the list is empty when it goes.
        ElementId* const run = m_block->ids() + head.at;
        moveUnits(run, run + head.count, m_block->sideBySide - head.at - head.count);
        m_block->sideBySide = static_cast<std::uint16_t>(m_block->sideBySide - head.count);
        head.count = 0;
    }
    removeList(at);
    if (m_block->lists == 0) {
        m_block.reset();
    }
}

void PackedIdLists::removeList(std::size_t at) noexcept {
    Block& block = *m_block;
    if (block.heads()[at].inPieces) {
        // Needs the index in the head, which the move below may overwrite.
        dropLongList(block.heads()[at].at);
    }
    // Its head and its empty run go: the heads after it, and all the ids, move down by one.
    moveUnits(block.headRoom() + at, block.headRoom() + at + 1, block.lists - at - 1 + block.sideBySide);
    --block.lists;
    renumber();
}

void PackedIdLists::bringBackIfRoom(std::size_t at) noexcept {
    Block& block = *m_block;
    Head& head = block.heads()[at];
    // Back only well below the bound, so that a list that comes and goes about it does not move each time.
    const std::size_t count = head.count;
    // The run must fit the room at hand, since growing could throw and this runs within a noexcept
    // erase.
    if (block.sideBySide + count > kMostSideBySide / 2 || block.unitsUsed() + count > block.room) {
        return;
    }
    // Its run goes where the runs of the lists before it end.
    std::uint16_t run = 0;
    for (const Head& before : block.heads().first(at)) {
        if (!before.inPieces) {
            run = static_cast<std::uint16_t>(run + before.count);
        }
    }
    const AscendingIds& pieces = (*block.longLists)[head.at];
    ElementId* const place = block.ids() + run;
    moveUnits(place + head.count, place, block.sideBySide - run);
    std::ranges::copy(pieces, place);
    block.sideBySide = static_cast<std::uint16_t>(block.sideBySide + head.count);
    // The head still holds its index among the long lists; only renumbering turns it into the
    // place of the run. The pieces must have been copied by now, as this destroys them.
    dropLongList(head.at);
    head.inPieces = false;
    renumber();
}

void PackedIdLists::dropLongList(std::size_t at) noexcept {
    Arr<AscendingIds>& lists = *m_block->longLists;
    // Later long lists move down by one, so their heads are out of step until the caller
    // renumbers.
    lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(at));
    if (lists.empty()) {
        m_block->longLists.reset();
    }
}

}  // namespace brelm
