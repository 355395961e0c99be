#include "database/regeneration/engine/DependencyIndex.h"

#include <algorithm>

#include "database/index/ElementTable.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/transactions/ChangeSet.h"

namespace brelm {

namespace {

const DependencyRecord kNoRecord{kInvalidId, {}};

/// Where the owner's watches lie in a list of one kind.
std::ranges::subrange<Arr<Watch>::iterator> watchesOf(Arr<Watch>& watches, ElementId owner) {
    const auto first = std::ranges::lower_bound(watches, owner, {}, &Watch::ownerId);
    return {first, std::ranges::upper_bound(first, watches.end(), owner, {}, &Watch::ownerId)};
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
        if (std::ranges::find(watches.begin(), watch, kindOf(*watch), kindOf) == watch) {
            f(kindOf(*watch));
        }
    }
}

}  // namespace

void DependencyRecord::assign(ElementId id, std::span<const DeclaredStep> steps) {
    m_fingerprints.clear();
    m_sources.clear();
    m_watches.clear();
    Arr<Source>& sources = m_sources;
    const auto addSource = [&](const Atom& atom) {
        const Source source{atom.getElementId(), atom.getKind()};
        if (source.first != id && (sources.empty() || sources.back() != source)) {
            sources.push_back(source);
        }
    };

    m_fingerprints.reserve(steps.size());
    for (const DeclaredStep& declared : steps) {
        const Atom& key = declared.step->getAtom();
        m_fingerprints.push_back(declared.fingerprint);
        // A step keyed on another element's atom must be found when that atom is touched.
        addSource(key);
        for (const Atom& parent : declared.parents) {
            if (parent.isWildcard()) {
                m_watches.push_back({id, key, parent, false});
            } else {
                addSource(parent);
            }
        }
        for (const Atom& parent : declared.orderOnlyParents) {
            if (parent.isWildcard()) {
                m_watches.push_back({id, key, parent, true});
            }
        }
    }
    std::ranges::sort(m_fingerprints);
    std::ranges::sort(sources);
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
}

bool DependencyRecord::knows(const DeclaredStep& step) const {
    return std::ranges::binary_search(m_fingerprints, step.fingerprint);
}

const DependencyRecord* DependencyIndex::find(ElementId id) const {
    const RecordPtr* found = m_records.find(id);
    return found ? found->get() : nullptr;
}

std::span<const ElementId> DependencyIndex::getChildren(const Atom& atom) const {
    const Arr<Fan>* fans = m_fans.find(atom.getElementId());
    if (!fans) {
        return {};
    }
    const auto fan = std::ranges::find(*fans, atom.getKind(), &Fan::kind);
    return fan == fans->end() ? std::span<const ElementId>{} : fan->children;
}

void DependencyIndex::addChildren(ElementId id, IdSet& children) const {
    if (const Arr<Fan>* fans = m_fans.find(id)) {
        for (const Fan& fan : *fans) {
            children.insert(fan.children.begin(), fan.children.end());
        }
    }
}

std::span<const Watch> DependencyIndex::getWatches(AtomKind kind) const {
    const auto found = m_watches.find(kind);
    return found == m_watches.end() ? std::span<const Watch>{} : found->second;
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
    m_records.forEach([&](ElementId id, const RecordPtr& record) {
        if (record) {
            contents.records.emplace(id, *record);
        }
    });
    m_fans.forEach([&](ElementId id, const Arr<Fan>& fans) {
        for (const Fan& fan : fans) {
            if (!fan.children.empty()) {
                contents.children.emplace(DependencyRecord::Source{id, fan.kind},
                                          IdSet(fan.children.begin(), fan.children.end()));
            }
        }
    });
    for (const auto& [kind, watches] : m_watches) {
        if (!watches.empty()) {
            contents.watches.emplace(kind, watches);
        }
    }
    return contents;
}

void DependencyIndex::store(ElementId id, const DependencyRecord& record) {
    const DependencyRecord* present = find(id);
    if (!present || *present != record) {
        change(id, std::make_shared<const DependencyRecord>(record));
    }
}

void DependencyIndex::remove(ElementId id) {
    if (find(id)) {
        change(id, nullptr);
    }
}

void DependencyIndex::storeLoaded(ElementId id, const DependencyRecord& record) {
    Entry entry{id, std::make_shared<const DependencyRecord>(record)};
    exchange({&entry, 1});
}

void DependencyIndex::change(ElementId id, RecordPtr record) {
    const bool journalled = !ElementTable::isTemporaryId(id);
    if (journalled) {
        makeRoomFor(m_journal, 1);
    }
    Entry entry{id, std::move(record)};
    exchange({&entry, 1});
    if (journalled) {
        m_journal.push_back(std::move(entry));
    }
}

void DependencyIndex::rollBackTo(std::size_t journalSize) {
    for (; m_journal.size() > journalSize; m_journal.pop_back()) {
        exchange({&m_journal.back(), 1});
    }
}

void DependencyIndex::revert(Journal& journal) {
    // Only the first entry of each element counts: it holds what the element had before all the changes.
    Journal undoing;
    undoing.reserve(journal.size());
    IdSet seen;
    for (const auto& [id, record] : journal) {
        if (seen.insert(id).second) {
            undoing.emplace_back(id, record);
        }
    }
    exchange(undoing);
    journal = std::move(undoing);
}

const DependencyRecord& DependencyIndex::recordOf(ElementId id) const {
    const DependencyRecord* record = find(id);
    return record ? *record : kNoRecord;
}

// Everything that may fail adds to the index, and is taken back by removing what it added, which cannot fail. Only once
// all is added does anything go.
void DependencyIndex::exchange(std::span<Entry> entries) {
    const auto recordIn = [](const RecordPtr& record) -> const DependencyRecord& {
        return record ? *record : kNoRecord;
    };
    std::size_t begun = 0;
    try {
        for (; begun < entries.size(); ++begun) {
            const auto& [id, record] = entries[begun];
            // An element that is to have a record has its place made first, empty.
            const RecordPtr* place = record ? &m_records.slot(id) : m_records.find(id);
            addWhatIsNew(id, place ? recordIn(*place) : kNoRecord, recordIn(record));
        }
    } catch (...) {
        for (std::size_t i = 0; i <= begun && i < entries.size(); ++i) {
            const auto& [id, record] = entries[i];
            takeAway(id, recordOf(id), recordIn(record), Only::after);
            if (const RecordPtr* place = m_records.find(id); place && !*place) {
                m_records.clear(id);
            }
        }
        throw;
    }
    for (auto& [id, record] : entries) {
        // Without a place the element had no record and is to have none.
        if (RecordPtr* place = m_records.find(id)) {
            takeAway(id, recordIn(*place), recordIn(record), Only::before);
            std::swap(*place, record);
            if (!*place) {
                m_records.clear(id);
            }
        }
    }
}

void DependencyIndex::addWhatIsNew(ElementId id, const DependencyRecord& before, const DependencyRecord& after) {
    for (const DependencyRecord::Source& source : after.getSources()) {
        if (!std::ranges::binary_search(before.getSources(), source)) {
            addChild(source, id);
        }
    }
    if (std::ranges::equal(before.getWatches(), after.getWatches())) {
        return;
    }
    // After the owner's watches as they are; the old ones go later.
    for (const Watch& watch : after.getWatches()) {
        Arr<Watch>& watches = m_watches[watch.pattern.getKind()];
        watches.insert(watchesOf(watches, id).end(), watch);
    }
}

// After `addWhatIsNew`, the owner's watches of each kind are the old ones, and after them those added.
void DependencyIndex::takeAway(ElementId id, const DependencyRecord& before, const DependencyRecord& after, Only only) {
    const DependencyRecord& from = only == Only::before ? before : after;
    const DependencyRecord& other = only == Only::before ? after : before;
    for (const DependencyRecord::Source& source : from.getSources()) {
        if (!std::ranges::binary_search(other.getSources(), source)) {
            removeChild(source, id);
        }
    }
    if (std::ranges::equal(before.getWatches(), after.getWatches())) {
        return;
    }
    forEachKind(from.getWatches(), [&](AtomKind kind) {
        if (const auto found = m_watches.find(kind); found != m_watches.end()) {
            const auto owned = watchesOf(found->second, id);
            const auto added = owned.begin() + std::min(std::ssize(owned), countOfKind(before.getWatches(), kind));
            if (only == Only::before) {
                found->second.erase(owned.begin(), added);
            } else {
                found->second.erase(added, owned.end());
            }
        }
    });
}

void DependencyIndex::addChild(const DependencyRecord::Source& source, ElementId child) {
    Arr<Fan>& fans = m_fans.slot(source.first);
    auto fan = std::ranges::find(fans, source.second, &Fan::kind);
    if (fan == fans.end()) {
        fan = fans.insert(fan, Fan{source.second, {}});
    }
    // The newest element is the usual child.
    Arr<ElementId>& children = fan->children;
    if (children.empty() || children.back() < child) {
        children.push_back(child);
    } else if (const auto at = std::ranges::lower_bound(children, child); at == children.end() || *at != child) {
        children.insert(at, child);
    }
}

// Also takes back what an `addChild` that failed began.
void DependencyIndex::removeChild(const DependencyRecord::Source& source, ElementId child) {
    Arr<Fan>* found = m_fans.find(source.first);
    if (!found) {
        return;
    }
    Arr<Fan>& fans = *found;
    const auto fan = std::ranges::find(fans, source.second, &Fan::kind);
    if (fan != fans.end()) {
        Arr<ElementId>& children = fan->children;
        if (const auto at = std::ranges::lower_bound(children, child); at != children.end() && *at == child) {
            children.erase(at);
        }
        if (children.empty()) {
            fans.erase(fan);
        }
    }
    if (fans.empty()) {
        m_fans.clear(source.first);
    }
}

}  // namespace brelm
