#include "database/transactions/ChangeSet.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <utility>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/index/ElementTable.h"
#include "database/transactions/UndoItem.h"
#include "foundation/Cloning.h"
#include "foundation/OpenTable.h"
#include "foundation/memory/CacheLine.h"
#include "foundation/memory/RollbackReserve.h"

namespace brelm {

namespace {

constexpr std::int64_t kNoId = -1;
/// A table of more room than this, 1 MB, goes when its set stops taking notes.
constexpr std::size_t kLargestSpareRoom = std::size_t{1} << 16;

/// Set as the thread's spare table goes, since a set may end after that, as one of a static document does. Plain
/// data, so that it outlives the thread's other objects.
thread_local bool t_isSpareGone = false;

}  // namespace

/// An open-addressed table from element ids to their changes, whose nodes in the map stay where they are. A lookup
/// reads one or two slots side by side, where the map walks a path through the heap.
class ChangeSet::ElementLookup {
public:
    Change<Element>* find(ElementId id) const {
        const Slot* slot = m_table.find(hashOf(id.value()), [&](const Slot& entry) { return entry.id == id.value(); });
        return slot ? slot->change : nullptr;
    }

    /// Makes room for `count` more, so that inserting them cannot fail. A failure leaves the table as it was.
    void makeRoomFor(std::size_t count) { m_table.makeRoomFor(count, 16, hashOfSlot); }

    /// The id must not be there, and room must have been made for it.
    void insert(ElementId id, Change<Element>* change) noexcept {
        m_table.fill(m_table.probe(hashOf(id.value()), [](const Slot&) { return false; }), {id.value(), change});
    }

    /// Empties the table, which must hold exactly `ids`, in time that goes with their number and not with its room.
    template <class Ids>
    void clear(const Ids& ids) noexcept {
        m_table.clearRuns(ids | std::views::transform([](ElementId id) { return hashOf(id.value()); }));
    }

    std::size_t getRoom() const { return m_table.getRoom(); }

    void erase(ElementId id) noexcept {
        if (m_table.getRoom() == 0) {
            return;
        }
        const std::size_t at =
            m_table.probe(hashOf(id.value()), [&](const Slot& entry) { return entry.id == id.value(); });
        if (!m_table.isEmpty(m_table[at])) {
            m_table.eraseAt(at, hashOfSlot);
        }
    }

private:
    struct Slot {
        std::int64_t id;
        Change<Element>* change;

        bool operator==(const Slot&) const = default;
    };

    static std::uint64_t hashOf(std::int64_t id) { return hashOfNumber(static_cast<std::uint64_t>(id)); }
    static std::uint64_t hashOfSlot(const Slot& slot) { return hashOf(slot.id); }

    OpenTable<Slot, Slot{kNoId, nullptr}> m_table;
};

namespace {

template <class Changes, class Key, class T>
void keepFirstState(Changes& changes, Key key, const T& object) {
    if (!changes.contains(key)) {
        // The snapshot comes first, so that no entry is left without one if taking it throws.
        Owner<T> snapshot = cloneObject(object);
        changes[key].otherState = std::move(snapshot);
    }
}

}  // namespace

ChangeSet::ChangeSet(const ADocument& doc) : m_lookup(takeLookup()), m_otherNextId(doc.getNextElementId()) {}
ChangeSet::ChangeSet(ChangeSet&& other) noexcept
    : m_elements(std::move(other.m_elements)),
      m_lookup(std::move(other.m_lookup)),
      m_records(std::move(other.m_records)),
      m_items(std::move(other.m_items)),
      m_otherNextId(other.m_otherNextId),
      m_lastKept(std::exchange(other.m_lastKept, {})) {}

ChangeSet& ChangeSet::operator=(ChangeSet&& other) noexcept {
    giveBackLookup();
    letGoOfElements();
    m_elements = std::move(other.m_elements);
    m_lookup = std::move(other.m_lookup);
    m_records = std::move(other.m_records);
    m_items = std::move(other.m_items);
    m_otherNextId = other.m_otherNextId;
    m_lastKept = std::exchange(other.m_lastKept, {});
    return *this;
}

ChangeSet::~ChangeSet() {
    giveBackLookup();
    letGoOfElements();
}

/// The states that a set kept were made long ago, as those of the redo list that a commit lets go of were, and have
/// left the processor's caches. Destroyed one by one, each object would wait for its lines before its destructor could
/// find its parts. The objects are taken from the map in order and fetched some ahead of the one being destroyed, so
/// that they are on their way meanwhile.
void ChangeSet::letGoOfElements() noexcept {
    // The first 640 bytes hold the whole object of most members.
    constexpr std::size_t kAhead = 16;
    constexpr std::size_t kBytesFetched = 640;
    std::array<Owner<Element>, kAhead> waiting;
    std::size_t taken = 0;
    const auto take = [&](Owner<Element>& owner) {
        if (!owner) {
            return;
        }
        const char* bytes = reinterpret_cast<const char*>(owner.get());
        for (std::size_t offset = 0; offset < kBytesFetched; offset += kCacheLineBytes) {
            __builtin_prefetch(bytes + offset);
        }
        // Its place holds the object fetched so many before, which goes now.
        waiting[taken++ % kAhead] = std::move(owner);
    };
    for (auto& [id, change] : m_elements) {
        take(change.otherState);
        take(change.parked);
    }
    for (std::size_t at = taken > kAhead ? taken - kAhead : 0; at < taken; ++at) {
        waiting[at % kAhead].reset();
    }
    m_elements.clear();
}

Owner<ChangeSet::ElementLookup>* ChangeSet::spareLookup() {
    struct Spare {
        Owner<ElementLookup> table;
        ~Spare() { t_isSpareGone = true; }
    };
    thread_local Spare spare;
    return t_isSpareGone ? nullptr : &spare.table;
}

Owner<ChangeSet::ElementLookup> ChangeSet::takeLookup() {
    Owner<ElementLookup>* spare = spareLookup();
    return spare && *spare ? std::move(*spare) : std::make_unique<ElementLookup>();
}

void ChangeSet::giveBackLookup() noexcept {
    if (!m_lookup) {
        return;
    }
    Owner<ElementLookup>* spare = spareLookup();
    const std::size_t room = m_lookup->getRoom();
    if (spare && room <= kLargestSpareRoom && (!*spare || (*spare)->getRoom() < room)) {
        m_lookup->clear(std::views::keys(m_elements));
        *spare = std::move(m_lookup);
    }
    m_lookup.reset();
}

ChangeSet::Change<Element>* ChangeSet::findChange(ElementId id) const {
    if (m_lookup) {
        return m_lookup->find(id);
    }
    const auto found = m_elements.find(id);
    return found == m_elements.end() ? nullptr : const_cast<Change<Element>*>(&found->second);
}

ChangeSet::Change<Element>& ChangeSet::changeOf(ElementId id) {
    if (Change<Element>* found = findChange(id)) {
        return *found;
    }
    if (m_lookup) {
        m_lookup->makeRoomFor(1);
    }
    Change<Element>& change = m_elements[id];
    if (m_lookup) {
        m_lookup->insert(id, &change);
    }
    return change;
}

bool ChangeSet::contains(ElementId id) const {
    return findChange(id) != nullptr;
}

void ChangeSet::keep(const Element& element) {
    if (element.getId() == m_lastKept) {
        return;
    }
    if (!findChange(element.getId())) {
        // The snapshot comes first, so that no entry is left without one if taking it throws.
        Owner<Element> snapshot = cloneObject(element);
        changeOf(element.getId()).otherState = std::move(snapshot);
    }
    m_lastKept = element.getId();
}

void ChangeSet::keep(const AppInfo& record) {
    keepFirstState(m_records, record.getInfoType(), record);
}

void ChangeSet::noteAdded(const Element& element) {
    markAdded(changeOf(element.getId()));
}

void ChangeSet::markAdded(Change<Element>& change) {
    if (change.deleted && change.parked && !change.added) {
        // What the element that went was last is of no more use: only its first state comes back.
        if (change.otherState) {
            swapFields(*change.parked, *change.otherState);
            change.parked->bindParts();
            change.otherState.reset();
        }
        change.replaced = true;
    }
    change.added = true;
}

void ChangeSet::noteAdded(const AppInfo& record) {
    m_records[record.getInfoType()].added = true;
}

void ChangeSet::makeRoomFor(ElementId id) {
    changeOf(id);
}

void ChangeSet::releaseRoomFor(ElementId id) {
    const Change<Element>* change = findChange(id);
    if (change && !change->otherState && !change->parked && !change->added && !change->deleted) {
        if (m_lookup) {
            m_lookup->erase(id);
        }
        m_elements.erase(id);
        if (id == m_lastKept) {
            m_lastKept = {};
        }
    }
}

void ChangeSet::noteDeleted(Owner<Element> element) {
    Change<Element>& change = changeOf(element->getId());
    markDeleted(change, std::move(element));
}

void ChangeSet::markDeleted(Change<Element>& change, Owner<Element> element) {
    if (change.replaced) {
        // The element that came goes again, and the one that went first stays parked: this set deleted it.
        change.replaced = false;
        change.added = false;
        return;
    }
    change.deleted = true;
    change.parked = std::move(element);
}

void ChangeSet::addItem(Owner<UndoItem> item) {
    m_items.push_back(std::move(item));
}

void ChangeSet::append(ChangeSet later) {
    // The later set's table names its elements, which move over.
    later.giveBackLookup();
    // The elements that only the later set has move over, and are found here from now on.
    Arr<ElementId> arriving;
    if (m_lookup) {
        try {
            for (const auto& [id, change] : later.m_elements) {
                if (!m_lookup->find(id)) {
                    arriving.push_back(id);
                }
            }
            m_lookup->makeRoomFor(arriving.size());
        } catch (...) {
            // Without the room, the map finds them all.
            m_lookup.reset();
        }
    }
    m_elements.merge(later.m_elements);
    // What is left was touched by both: this set has the first state, and hears what the later one did, in the order
    // in which it did it.
    for (auto& [id, change] : later.m_elements) {
        Change<Element>& first = m_elements.find(id)->second;
        if (change.replaced) {
            markDeleted(first, std::move(change.parked));
            markAdded(first);
        } else if (change.added) {
            markAdded(first);
            if (change.deleted) {
                markDeleted(first, std::move(change.parked));
            }
        } else if (change.deleted) {
            markDeleted(first, std::move(change.parked));
        }
    }
    for (const ElementId id : arriving) {
        if (m_lookup) {
            m_lookup->insert(id, &m_elements.find(id)->second);
        }
    }
    // A record is never deleted, so one that both sets touched keeps its first state here.
    m_records.merge(later.m_records);
    std::ranges::move(later.m_items, std::back_inserter(m_items));
}

void ChangeSet::makeRoomForItems(std::size_t count) {
    brelm::makeRoomFor(m_items, count);
}

void ChangeSet::prune(OwnerArr<AObject>& discarded) {
    giveBackLookup();
    m_lastKept = {};
    const auto leftOut = [](ElementId id, const Change<Element>& change) {
        return ElementTable::isTemporaryId(id) || (change.added && change.deleted && !change.replaced);
    };
    std::size_t objects = 0;
    for (const auto& [id, change] : m_elements) {
        objects += leftOut(id, change) && change.parked;
    }
    brelm::makeRoomFor(discarded, objects);
    for (auto entry = m_elements.begin(); entry != m_elements.end();) {
        auto& [id, change] = *entry;
        if (leftOut(id, change)) {
            if (change.parked) {
                discarded.push_back(std::move(change.parked));
            }
            entry = m_elements.erase(entry);
        } else {
            ++entry;
        }
    }
}

Arr<ElementId> ChangeSet::getElementIds() const {
    const auto ids = std::views::keys(m_elements);
    return {ids.begin(), ids.end()};
}

ChangeSet::Outcome ChangeSet::exchange(ADocument& doc) {
    // All or nothing. Each element and record is exchanged whole or not at all, and a failure exchanges those before it
    // back: the exchange is its own inverse.
    Outcome outcome;
    auto element = m_elements.begin();
    auto record = m_records.begin();
    try {
        for (; element != m_elements.end(); ++element) {
            exchangeElement(doc, element->first, element->second, &outcome);
        }
        for (; record != m_records.end(); ++record) {
            exchangeRecord(doc, record->first, record->second);
        }
    } catch (...) {
        const RollbackRunning running;
        for (auto done = std::make_reverse_iterator(record); done != m_records.rend(); ++done) {
            exchangeRecord(doc, done->first, done->second);
        }
        for (auto done = std::make_reverse_iterator(element); done != m_elements.rend(); ++done) {
            exchangeElement(doc, done->first, done->second, nullptr);
        }
        throw;
    }

    const ElementId nextId = doc.getNextElementId();
    doc.m_elements.setNextId(std::exchange(m_otherNextId, nextId));
    return outcome;
}

void ChangeSet::exchangeElement(ADocument& doc, ElementId id, Change<Element>& change, Outcome* outcome) {
    const bool entersOrLeaves = change.added != change.deleted;
    // What may fail and changes nothing comes first: the outcome, and the notice of the change.
    if (outcome) {
        const bool outAfterwards = !change.replaced && entersOrLeaves != static_cast<bool>(change.parked);
        IdSet& ids = outAfterwards ? outcome->removedIds : outcome->restoredIds;
        ids.insert(ids.end(), id);
    }
    doc.noteChanged(id);
    if (change.replaced) {
        Owner<Element> leaving = doc.extractElement(id);
        try {
            doc.enterElement(std::move(change.parked));
        } catch (...) {
            doc.enterElement(std::move(leaving));
            throw;
        }
        change.parked = std::move(leaving);
        return;
    }

    Element& element = change.parked ? *change.parked : *doc.getElement(id);
    const auto swapStates = [&] {
        if (change.otherState) {
            swapFields(element, *change.otherState);
            element.bindParts();
        }
    };
    swapStates();
    if (!entersOrLeaves) {
        return;
    }
    try {
        if (change.parked) {
            doc.enterElement(std::move(change.parked));
        } else {
            change.parked = doc.extractElement(id);
        }
    } catch (...) {
        // An element that fails to enter stays parked, and one that fails to leave stays in the document.
        swapStates();
        throw;
    }
}

void ChangeSet::exchangeRecord(ADocument& doc, AppInfoType type, Change<AppInfo>& change) {
    if (change.otherState) {
        swapFields(*doc.getAppInfo(type), *change.otherState);
    } else if (change.parked) {
        // The place is made before the record moves, so a failure leaves it parked.
        doc.placeAppInfo(change.parked);
    } else {
        change.parked = doc.takeAppInfo(type);
    }
}

void ChangeSet::replayItems(ADocument& doc, Direction direction) {
    const auto replay = [&](UndoItem& item, Direction way) {
        way == Direction::redo ? item.redo(doc) : item.undo(doc);
    };
    const auto inOrder = [&](auto&& items) {
        std::size_t replayed = 0;
        try {
            for (const Owner<UndoItem>& item : items) {
                replay(*item, direction);
                ++replayed;
            }
        } catch (...) {
            // An item that fails has changed nothing; those before it go back, as a rollback does, with the failure on
            // its way.
            const RollbackRunning running;
            const Direction back = direction == Direction::redo ? Direction::undo : Direction::redo;
            for (const Owner<UndoItem>& item : items | std::views::take(replayed) | std::views::reverse) {
                replay(*item, back);
            }
            throw;
        }
    };
    if (direction == Direction::redo) {
        inOrder(m_items);
    } else {
        inOrder(std::views::reverse(m_items));
    }
}

}  // namespace brelm
