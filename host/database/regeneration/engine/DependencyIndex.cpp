/*
 * Turns what each element's steps declare into lookups the other way round: from an atom to the
 * elements whose steps name it, and from a kind to the wildcard parents that watch it.
 * `DependencyRecord::assign` packs one element's steps into a single block, and the index derives
 * its lists of children and of watches from those records, so the three must agree. Every change
 * of a record goes through `exchange`, which first adds what the new record brings and only then
 * removes what the old one had. It leaves the old record in the caller's entry, and those entries
 * form the journal that `rollBackTo` and `revert` play back through `exchange` again.
 */
#include "database/regeneration/engine/DependencyIndex.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "database/index/ElementTable.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/transactions/ChangeSet.h"
#include "foundation/memory/RollbackReserve.h"

namespace brelm {

namespace {

// Read wherever an element has no record: its lists are empty, so the code that compares an old
// record with a new one needs no null check.
const DependencyRecord kNoRecord;

/// Where the owner's watches lie in a list of one kind.
std::ranges::subrange<Arr<Watch>::iterator> watchesOf(Arr<Watch>& watches, ElementId owner) {
    // Needs the list sorted by owner. With owners 3, 5, 5, 9, owner 5 gets positions 1 to 3, and
    // owner 7 gets an empty range at 3, which is where its first watch must be inserted to keep
    // the order.
    const auto first = std::ranges::lower_bound(watches, owner, {}, &Watch::ownerId);
    return {first, std::ranges::upper_bound(first, watches.end(), owner, {}, &Watch::ownerId)};
}

/// A fan's kind as its element's lists of children know it.
PackedIdLists::Key keyOf(AtomKind kind) {
    return static_cast<PackedIdLists::Key>(kind);
}

// A kind that does not fit the key is changed by the cast and does not come back as itself. Used
// unchecked, its key could be that of another kind.
bool isKeptAsKey(AtomKind kind) {
    return static_cast<AtomKind>(keyOf(kind)) == kind;
}

AtomKind kindOf(const Watch& watch) {
    return watch.pattern.getKind();
}

std::ptrdiff_t countOfKind(std::span<const Watch> watches, AtomKind kind) {
    return std::ranges::count(watches, kind, kindOf);
}

/// Calls `f(kind)` once for each kind of the watches' patterns.
template <class F>
void forEachKind(std::span<const Watch> watches, F f) {
    for (auto watch = watches.begin(); watch != watches.end(); ++watch) {
        // The search covers only the watches before this one, so it ends at `watch` exactly when
        // the kind is met for the first time. For kinds A, B, A it calls for A and B.
        if (std::ranges::find(watches.begin(), watch, kindOf(*watch), kindOf) == watch) {
            f(kindOf(*watch));
        }
    }
}

}  // namespace

// A fan's view is passed around by value, so its size is held to two pointers.
static_assert(sizeof(DependencyIndex::Children) == 2 * sizeof(void*));
// The block's header, then its three lists one after the other.
struct DependencyRecord::Block {
    /// Bytes, the header's with them.
    std::uint32_t room = 0;
    std::uint32_t fingerprints = 0;
    std::uint32_t sources = 0;
    std::uint32_t watches = 0;

    // Also gives offsets: with the later counts left at zero, the size is where the next list
    // begins. The header takes 16 bytes, so after 3 fingerprints the sources begin at 16 + 24 =
    // 40.
    static constexpr std::size_t bytesFor(std::size_t fingerprints, std::size_t sources, std::size_t watches) {
        return sizeof(Block) + fingerprints * sizeof(std::uint64_t) + sources * sizeof(Source) +
               watches * sizeof(Watch);
    }

    std::size_t getBytes() const { return bytesFor(fingerprints, sources, watches); }

    std::byte* place(std::size_t offset) { return reinterpret_cast<std::byte*>(this) + offset; }
    std::uint64_t* fingerprintRoom() { return reinterpret_cast<std::uint64_t*>(place(sizeof(Block))); }
    // Where this list begins depends on the fingerprint count, and where the watches begin on both
    // counts before them. Each count must therefore be final before the room of the next list is
    // asked for.
    Source* sourceRoom() { return reinterpret_cast<Source*>(place(bytesFor(fingerprints, 0, 0))); }
    Watch* watchRoom() { return reinterpret_cast<Watch*>(place(bytesFor(fingerprints, sources, 0))); }

    /// The lists as they are held; each must have been filled.
    template <class T>
    static std::span<T> held(T* room, std::size_t count) {
        // The values were constructed in raw bytes, so the pointer has to be laundered before they
        // are read through it. An empty list has no object there, and gets an empty span instead.
        return count == 0 ? std::span<T>{} : std::span<T>{std::launder(room), count};
    }
};

// The lists hold values that need no destruction, so the block goes whole.
static_assert(std::is_trivially_destructible_v<DependencyRecord::Source> && std::is_trivially_destructible_v<Watch>);
// Lets the lists follow each other without padding: whatever the number of sources, the watches
// after them begin at an aligned address.
static_assert(sizeof(DependencyRecord::Source) % alignof(Watch) == 0 && alignof(Watch) <= alignof(std::uint64_t));

void DependencyRecord::Release::operator()(Block* block) const noexcept {
    // The room is part of the block, so it is read before the block is destroyed. The sized delete
    // needs the very size that was allocated.
    const std::size_t room = block->room;
    block->~Block();
    ::operator delete(block, room);
}

DependencyRecord::DependencyRecord(const DependencyRecord& other)
    : m_block(other.m_block ? other.copyInto(other.m_block->getBytes()) : nullptr) {}

DependencyRecord& DependencyRecord::operator=(const DependencyRecord& other) {
    if (this != &other) {
        // The copy is complete before the old block is released, so a failed allocation leaves
        // this record as it was.
        m_block = other.m_block ? other.copyInto(other.m_block->getBytes()) : nullptr;
    }
    return *this;
}

// Needs a block to copy from, and room for at least its `getBytes()`. The counts go into the new
// header first, as the places of the lists are worked out from them.
DependencyRecord::BlockPtr DependencyRecord::copyInto(std::size_t room) const {
    BlockPtr copy{::new (::operator new(room)) Block{static_cast<std::uint32_t>(room), m_block->fingerprints,
                                                     m_block->sources, m_block->watches}};
    std::ranges::uninitialized_copy(getFingerprints(), std::span{copy->fingerprintRoom(), copy->fingerprints});
    std::ranges::uninitialized_copy(getSources(), std::span{copy->sourceRoom(), copy->sources});
    std::ranges::uninitialized_copy(getWatches(), std::span{copy->watchRoom(), copy->watches});
    return copy;
}

void DependencyRecord::makeRoom(std::size_t fingerprints, std::size_t sources, std::size_t watches) {
    // A block that is large enough is used again. One of 100 bytes that is asked for 110 is
    // replaced by one of 150, and one asked for 200 by one of 200.
    const std::size_t bytes = Block::bytesFor(fingerprints, sources, watches);
    if (!m_block || m_block->room < bytes) {
        // Room that grows by half at least, so that a record of the passes soon has what any element needs.
        const std::size_t room = std::max<std::size_t>(bytes, m_block ? m_block->room + m_block->room / 2 : 0);
        if (room > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("A dependency record is too large.");
        }
        // The old block goes before the new one is allocated, so the two never take memory
        // together. If the allocation fails, the record holds none.
        m_block.reset();
        m_block.reset(::new (::operator new(room)) Block{static_cast<std::uint32_t>(room)});
    }
    // Setting the counts to zero is enough to empty the lists, as their values need no
    // destruction.
    m_block->fingerprints = m_block->sources = m_block->watches = 0;
}

void DependencyRecord::assign(ElementId id, std::span<const DeclaredStep> steps) {
    // An element without steps still gets a block, with three empty lists, because `isHeld` tells
    // a record from none by the block alone.
    if (steps.empty()) {
        makeRoom(0, 0, 0);
        return;
    }
    // Each step names its own atom and its parents at most: room for that many sources, and the watches after them
    // once they are counted.
    std::size_t mostSources = steps.size();
    for (const DeclaredStep& declared : steps) {
        mostSources += declared.parents.size();
    }
    makeRoom(steps.size(), mostSources, 0);
    Block& block = *m_block;
    // Set before `sourceRoom` is called, which finds the sources behind this many fingerprints.
    block.fingerprints = static_cast<std::uint32_t>(steps.size());
    Source* const sources = block.sourceRoom();
    std::size_t sourceCount = 0;
    std::size_t watchCount = 0;
    Source last;
    const auto addSource = [&](const Atom& atom) {
        const Source source{atom.getElementId(), atom.getKind()};
        // An element is not listed as its own child. Comparing with the last source drops only
        // repeats in a row: 7, 7, 9, 7 of one kind is written as 7, 9, 7, and the sort and
        // `unique` below leave 7, 9.
        if (source.first != id && (sourceCount == 0 || last != source)) {
            std::construct_at(sources + sourceCount++, source);
            last = source;
        }
    };
    std::uint64_t* const fingerprints = block.fingerprintRoom();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DeclaredStep& declared = steps[i];
        std::construct_at(fingerprints + i, declared.fingerprint);
        // A step keyed on another element's atom must be found when that atom is touched.
        addSource(declared.step->getAtom());
        for (const Atom& parent : declared.parents) {
            if (parent.isWildcard()) {
                ++watchCount;
            } else {
                addSource(parent);
            }
        }
        // Order-only parents matter here only if they are wildcards; a plain one becomes no
        // source.
        watchCount += static_cast<std::size_t>(std::ranges::count_if(declared.orderOnlyParents, &Atom::isWildcard));
    }
    // Sorted for the binary search in `knows`, and so that the order of the steps does not matter
    // when records are compared. Equal fingerprints all stay, so their number remains that of the
    // steps.
    std::ranges::sort(Block::held(fingerprints, steps.size()));
    const std::span<Source> filled = Block::held(sources, sourceCount);
    std::ranges::sort(filled);
    // The final count, which fixes where the watches begin. Room that was set aside for sources
    // that turned out to be repeats, wildcards or the element's own becomes room for watches.
    block.sources = static_cast<std::uint32_t>(std::unique(filled.begin(), filled.end()) - filled.begin());
    if (watchCount > 0) {
        // This may replace the block, so `block` and the pointers into it must not be used
        // afterwards.
        addWatches(id, steps, watchCount);
    }
}

// Runs once the fingerprints and sources are final and while the watch count is still zero.
// `count` must cover the wildcards among both the parents and the order-only parents, as `assign`
// counts them.
void DependencyRecord::addWatches(ElementId id, std::span<const DeclaredStep> steps, std::size_t count) {
    if (m_block->room < m_block->getBytes() + count * sizeof(Watch)) {
        m_block = copyInto(m_block->getBytes() + count * sizeof(Watch));
    }
    Watch* const watches = m_block->watchRoom();
    std::size_t added = 0;
    // The watches keep the order in which they are declared. Records are compared with their
    // watches in order, so the same watches declared in another order make a different record.
    for (const DeclaredStep& declared : steps) {
        const Atom& key = declared.step->getAtom();
        for (const Atom& parent : declared.parents) {
            if (parent.isWildcard()) {
                std::construct_at(watches + added++, Watch{id, key, parent, false});
            }
        }
        for (const Atom& parent : declared.orderOnlyParents) {
            if (parent.isWildcard()) {
                std::construct_at(watches + added++, Watch{id, key, parent, true});
            }
        }
    }
    m_block->watches = static_cast<std::uint32_t>(added);
}

std::span<const std::uint64_t> DependencyRecord::getFingerprints() const {
    return m_block ? Block::held<const std::uint64_t>(m_block->fingerprintRoom(), m_block->fingerprints)
                   : std::span<const std::uint64_t>{};
}

std::span<const DependencyRecord::Source> DependencyRecord::getSources() const {
    return m_block ? Block::held<const Source>(m_block->sourceRoom(), m_block->sources) : std::span<const Source>{};
}

std::span<const Watch> DependencyRecord::getWatches() const {
    return m_block ? Block::held<const Watch>(m_block->watchRoom(), m_block->watches) : std::span<const Watch>{};
}

bool DependencyRecord::knows(const DeclaredStep& step) const {
    return std::ranges::binary_search(getFingerprints(), step.fingerprint);
}

bool DependencyRecord::isRecordOf(std::span<const DeclaredStep> steps) const {
    // Beyond this many steps, which few elements have, the record is made and compared whole.
    constexpr std::size_t kMostSteps = 32;
    const std::span<const std::uint64_t> fingerprints = getFingerprints();
    // Watches are not compared here, so a record that has any is refused. The limit on the steps
    // also keeps the loop below within `sorted`, which lies on the stack to spare an allocation.
    if (!getWatches().empty() || fingerprints.size() != steps.size() || steps.size() > kMostSteps) {
        return false;
    }
    std::array<std::uint64_t, kMostSteps> sorted;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].hasWildcardParent()) {
            return false;
        }
        sorted[i] = steps[i].fingerprint;
    }
    const std::span<std::uint64_t> declared{sorted.data(), steps.size()};
    // The record's fingerprints are sorted, so steps declared as 9, 2, 5 must become 2, 5, 9
    // before the two can be compared.
    std::ranges::sort(declared);
    return std::ranges::equal(declared, fingerprints);
}

// A record that holds none equals one of an element without steps, as both have empty lists. Where
// that difference matters, `isHeld` has to be asked.
bool DependencyRecord::operator==(const DependencyRecord& other) const {
    return std::ranges::equal(getFingerprints(), other.getFingerprints()) &&
           std::ranges::equal(getSources(), other.getSources()) && std::ranges::equal(getWatches(), other.getWatches());
}

const DependencyRecord* DependencyIndex::find(ElementId id) const {
    const DependencyRecord* record = m_records.find(id);
    // A slot can be there without a record, as `exchange` makes the slots before it fills them.
    return record && record->isHeld() ? record : nullptr;
}

DependencyIndex::Children DependencyIndex::getChildren(const Atom& atom) const {
    const PackedIdLists* fans = m_fans.find(atom.getElementId());
    // `addChild` refuses a kind that the key cannot keep, so such an atom has no children; looking
    // up its altered key could return those of another kind.
    return fans && isKeptAsKey(atom.getKind()) ? fans->find(keyOf(atom.getKind())) : Children{};
}

void DependencyIndex::addChildren(ElementId id, IdSet& children) const {
    if (const PackedIdLists* fans = m_fans.find(id)) {
        fans->forEach([&](PackedIdLists::Key, Children ofFan) { children.insert(ofFan.begin(), ofFan.end()); });
    }
}

std::span<const Watch> DependencyIndex::getWatches(AtomKind kind) const {
    const auto found = std::ranges::find(m_watches, kind, &WatchesOfKind::kind);
    return found == m_watches.end() ? std::span<const Watch>{} : found->watches;
}

Arr<Watch> DependencyIndex::getAllWatches() const {
    Arr<Watch> all;
    for (const auto& [kind, watches] : m_watches) {
        all.insert(all.end(), watches.begin(), watches.end());
    }
    return all;
}

DependencyIndex::Contents DependencyIndex::getContents() const {
    Contents contents;
    m_records.forEach([&](ElementId id, const DependencyRecord& record) {
        // An element may have a slot and no record, and must not show up as one that has a record.
        if (record.isHeld()) {
            contents.records.emplace(id, record);
        }
    });
    m_fans.forEach([&](ElementId id, const PackedIdLists& fans) {
        fans.forEach([&](PackedIdLists::Key kind, Children children) {
            contents.children.emplace(DependencyRecord::Source{id, static_cast<AtomKind>(kind)},
                                      IdSet(children.begin(), children.end()));
        });
    });
    for (const auto& [kind, watches] : m_watches) {
        // `takeAway` leaves the list of a kind in place when its last watch goes. Counting empty
        // lists would make two indexes that hold the same compare as different.
        if (!watches.empty()) {
            contents.watches.emplace(kind, watches);
        }
    }
    return contents;
}

void DependencyIndex::store(ElementId id, const DependencyRecord& record) {
    const DependencyRecord* present = find(id);
    // An element that has no record gets one even if the new one has no steps; the comparison
    // alone could not tell the two apart.
    if (!present || *present != record) {
        change(id, heldCopyOf(id, record));
    }
}

void DependencyIndex::remove(ElementId id) {
    if (find(id)) {
        // An entry whose record holds none makes `exchange` remove the element's record.
        change(id, {});
    }
}

void DependencyIndex::storeLoaded(ElementId id, const DependencyRecord& record) {
    Entry entry{id, heldCopyOf(id, record)};
    exchange({&entry, 1});
}

// A record that was never assigned is that of an element without steps, and the index must not take it for none.
DependencyRecord DependencyIndex::heldCopyOf(ElementId id, const DependencyRecord& record) {
    DependencyRecord copy = record;
    if (!copy.isHeld()) {
        copy.assign(id, {});
    }
    return copy;
}

void DependencyIndex::change(ElementId id, DependencyRecord record) {
    const bool journalled = !ElementTable::isTemporaryId(id);
    if (journalled) {
        // Done before the exchange, so that a journal that cannot grow fails while the index is
        // still unchanged.
        makeRoomFor(m_journal, 1);
    }
    Entry entry{id, std::move(record)};
    exchange({&entry, 1});
    if (journalled) {
        // After the exchange the entry holds the record that the element had before, or none,
        // which is what undoing needs.
        m_journal.push_back(std::move(entry));
    }
}

void DependencyIndex::rollBackTo(std::size_t journalSize) {
    // It runs as a regeneration that failed unwinds, and as a transaction rolls back: neither can take a failure.
    const RollbackRunning running;
    // Newest first. If an element went from A to B to C, the journal holds A, then B: the first
    // turn puts B back and the second A. The record that each exchange leaves in the entry is
    // dropped with it.
    for (; m_journal.size() > journalSize; m_journal.pop_back()) {
        exchange({&m_journal.back(), 1});
    }
}

void DependencyIndex::revert(Journal& journal) {
    // Only the first entry of each element counts: it holds what the element had before all the changes. The records
    // move only once nothing else can fail, and move back if the exchange does.
    Arr<std::size_t> firsts;
    IdSet seen;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        // Say the journal holds 7 with A, 7 with B and 8 with none, and 7 now has C. Entries 0 and
        // 2 are taken, 7 gets A back, 8 loses its record, and the journal is left with C for 7 and
        // the lost record for 8. This also gives `exchange` the different elements that it needs.
        if (seen.insert(journal[i].first).second) {
            firsts.push_back(i);
        }
    }
    Journal undoing;
    undoing.reserve(firsts.size());
    for (const std::size_t first : firsts) {
        undoing.push_back(std::move(journal[first]));
    }
    try {
        exchange(undoing);
    } catch (...) {
        for (std::size_t i = 0; i < firsts.size(); ++i) {
            journal[firsts[i]] = std::move(undoing[i]);
        }
        throw;
    }
    journal = std::move(undoing);
}

const DependencyRecord& DependencyIndex::recordOf(ElementId id) const {
    const DependencyRecord* record = find(id);
    return record ? *record : kNoRecord;
}

// Everything that may fail adds to the index, and is taken back by removing what it added, which cannot fail. Only once
// all is added does anything go.
void DependencyIndex::exchange(std::span<Entry> entries) {
    std::size_t begun = 0;
    try {
        for (; begun < entries.size(); ++begun) {
            const auto& [id, record] = entries[begun];
            // An element that is to have a record has its slot made first, without one.
            const DependencyRecord* slot = record.isHeld() ? &m_records.slot(id) : m_records.find(id);
            addWhatIsNew(id, slot ? *slot : kNoRecord, record);
        }
    } catch (...) {
        // The entry at `begun` failed partway and may have added some of its children or watches,
        // so it is taken back too. No record has been swapped yet, so `recordOf` still gives the
        // old ones.
        for (std::size_t i = 0; i <= begun && i < entries.size(); ++i) {
            const auto& [id, record] = entries[i];
            takeAway(id, recordOf(id), record, Only::after);
            // A slot without a record can only be one made for this exchange, as the others hold
            // the element's old record.
            if (const DependencyRecord* slot = m_records.find(id); slot && !slot->isHeld()) {
                m_records.clear(id);
            }
        }
        throw;
    }
    for (auto& [id, record] : entries) {
        // Without a slot the element had no record and is to have none.
        if (DependencyRecord* slot = m_records.find(id)) {
            // Must come before the swap, while the slot still holds the old record and the entry
            // the new one.
            takeAway(id, *slot, record, Only::before);
            std::swap(*slot, record);
            if (!slot->isHeld()) {
                m_records.clear(id);
            }
        }
    }
}

void DependencyIndex::addWhatIsNew(ElementId id, const DependencyRecord& before, const DependencyRecord& after) {
    const std::span<const DependencyRecord::Source> had = before.getSources();
    for (const DependencyRecord::Source& source : after.getSources()) {
        // Only the difference is added. If the old sources are 5 and 6 of a kind and the new ones
        // 6 and 7, this adds the child to 7, and `takeAway` later removes it from 5; 6 is not
        // touched.
        if (!std::ranges::binary_search(had, source)) {
            addChild(source, id);
        }
    }
    // Watches are compared as a whole: if one differs, all the new ones are added here and all the
    // old ones are removed later.
    if (std::ranges::equal(before.getWatches(), after.getWatches())) {
        return;
    }
    // After the owner's watches as they are; the old ones go later.
    ++m_watchChanges;
    for (const Watch& watch : after.getWatches()) {
        Arr<Watch>& watches = watchesOfKind(watch.pattern.getKind());
        watches.insert(watchesOf(watches, id).end(), watch);
    }
}

// After `addWhatIsNew`, the owner's watches of each kind are the old ones, and after them those added.
void DependencyIndex::takeAway(ElementId id, const DependencyRecord& before, const DependencyRecord& after, Only only) {
    const DependencyRecord& from = only == Only::before ? before : after;
    const DependencyRecord& other = only == Only::before ? after : before;
    const std::span<const DependencyRecord::Source> kept = other.getSources();
    for (const DependencyRecord::Source& source : from.getSources()) {
        if (!std::ranges::binary_search(kept, source)) {
            removeChild(source, id);
        }
    }
    if (std::ranges::equal(before.getWatches(), after.getWatches())) {
        return;
    }
    ++m_watchChanges;
    // Each kind must come up only once: the split below counts the old watches from the front, so
    // a second turn would erase some of the new ones.
    forEachKind(from.getWatches(), [&](AtomKind kind) {
        if (const auto found = std::ranges::find(m_watches, kind, &WatchesOfKind::kind); found != m_watches.end()) {
            const auto owned = watchesOf(found->watches, id);
            // With 2 old watches of this kind and 3 new ones, the owner has 5: `before` erases the
            // first 2, `after` the last 3. If adding failed after the first new one, the owner has
            // 3, and `after` erases just the last.
            const auto added = owned.begin() + std::min(std::ssize(owned), countOfKind(before.getWatches(), kind));
            if (only == Only::before) {
                found->watches.erase(owned.begin(), added);
            } else {
                found->watches.erase(added, owned.end());
            }
        }
    });
}

Arr<Watch>& DependencyIndex::watchesOfKind(AtomKind kind) {
    const auto at = std::ranges::lower_bound(m_watches, kind, {}, &WatchesOfKind::kind);
    // A new kind goes in at its place in ascending order. That can move the other lists, so the
    // reference is good only until the next kind is added.
    return at != m_watches.end() && at->kind == kind ? at->watches : m_watches.insert(at, {kind, {}})->watches;
}

void DependencyIndex::addChild(const DependencyRecord::Source& source, ElementId child) {
    // Checked before the slot is made, so that a refused kind leaves nothing behind.
    if (!isKeptAsKey(source.second)) {
        throw std::logic_error("An atom's kind lies beyond those that the index of children keeps.");
    }
    m_fans.slot(source.first).insert(keyOf(source.second), child);
}

// Also takes back what an `addChild` that failed began.
void DependencyIndex::removeChild(const DependencyRecord::Source& source, ElementId child) {
    PackedIdLists* fans = isKeptAsKey(source.second) ? m_fans.find(source.first) : nullptr;
    if (fans && fans->erase(keyOf(source.second), child) && fans->empty()) {
        m_fans.clear(source.first);
    }
}

}  // namespace brelm
