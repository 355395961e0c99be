#include "database/regeneration/engine/DependencyIndex.h"

#include <algorithm>

#include "database/index/ElementTable.h"
#include "database/regeneration/engine/DeclaredStep.h"

namespace brelm {

DependencyRecord::DependencyRecord(ElementId id, std::span<const DeclaredStep> steps) {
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

void DependencyRecord::shrink() {
    m_sources.shrink_to_fit();
    m_watches.shrink_to_fit();
}

bool DependencyRecord::knows(const DeclaredStep& step) const {
    return std::ranges::binary_search(m_fingerprints, step.fingerprint);
}

const DependencyRecord* DependencyIndex::find(ElementId id) const {
    const auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.get();
}

const IdSet& DependencyIndex::getChildren(const Atom& atom) const {
    static const IdSet kNone;
    const auto fans = m_fans.find(atom.getElementId());
    if (fans == m_fans.end()) {
        return kNone;
    }
    const auto fan = std::ranges::find(fans->second, atom.getKind(), &Fan::kind);
    return fan == fans->second.end() ? kNone : fan->children;
}

void DependencyIndex::addChildren(ElementId id, IdSet& children) const {
    if (const auto fans = m_fans.find(id); fans != m_fans.end()) {
        for (const Fan& fan : fans->second) {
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

void DependencyIndex::store(ElementId id, DependencyRecord record) {
    const DependencyRecord* present = find(id);
    if (!present || *present != record) {
        record.shrink();
        change(id, std::make_shared<const DependencyRecord>(std::move(record)));
    }
}

void DependencyIndex::remove(ElementId id) {
    if (find(id)) {
        change(id, nullptr);
    }
}

void DependencyIndex::storeLoaded(ElementId id, DependencyRecord record) {
    record.shrink();
    exchange(id, std::make_shared<const DependencyRecord>(std::move(record)));
}

void DependencyIndex::change(ElementId id, RecordPtr record) {
    RecordPtr previous = exchange(id, std::move(record));
    if (!ElementTable::isTemporaryId(id)) {
        m_journal.emplace_back(id, std::move(previous));
    }
}

void DependencyIndex::rollBackTo(std::size_t journalSize) {
    for (; m_journal.size() > journalSize; m_journal.pop_back()) {
        exchange(m_journal.back().first, std::move(m_journal.back().second));
    }
}

void DependencyIndex::revert(Journal& journal) {
    std::ranges::reverse(journal);
    for (auto& [id, record] : journal) {
        record = exchange(id, std::move(record));
    }
}

DependencyIndex::RecordPtr DependencyIndex::exchange(ElementId id, RecordPtr record) {
    static const DependencyRecord kEmpty{kInvalidId, {}};
    RecordPtr previous = std::move(m_records[id]);
    const DependencyRecord& before = previous ? *previous : kEmpty;
    const DependencyRecord& after = record ? *record : kEmpty;

    for (const DependencyRecord::Source& source : before.getSources()) {
        if (!std::ranges::binary_search(after.getSources(), source)) {
            removeChild(source, id);
        }
    }
    for (const DependencyRecord::Source& source : after.getSources()) {
        if (!std::ranges::binary_search(before.getSources(), source)) {
            addChild(source, id);
        }
    }
    exchangeWatches(id, before.getWatches(), after.getWatches());

    if (record) {
        m_records[id] = std::move(record);
    } else {
        m_records.erase(id);
    }
    return previous;
}

void DependencyIndex::addChild(const DependencyRecord::Source& source, ElementId child) {
    Arr<Fan>& fans = m_fans[source.first];
    auto fan = std::ranges::find(fans, source.second, &Fan::kind);
    if (fan == fans.end()) {
        fan = fans.insert(fan, Fan{source.second, {}});
    }
    // The newest element is the usual child.
    fan->children.insert(fan->children.end(), child);
}

void DependencyIndex::removeChild(const DependencyRecord::Source& source, ElementId child) {
    Arr<Fan>& fans = m_fans.at(source.first);
    const auto fan = std::ranges::find(fans, source.second, &Fan::kind);
    fan->children.erase(child);
    if (fan->children.empty()) {
        fans.erase(fan);
    }
    if (fans.empty()) {
        m_fans.erase(source.first);
    }
}

void DependencyIndex::exchangeWatches(ElementId id, std::span<const Watch> before, std::span<const Watch> after) {
    if (std::ranges::equal(before, after)) {
        return;
    }
    for (const Watch& watch : before) {
        std::erase(m_watches[watch.pattern.getKind()], watch);
    }
    for (const Watch& watch : after) {
        Arr<Watch>& watches = m_watches[watch.pattern.getKind()];
        watches.insert(std::ranges::upper_bound(watches, id, {}, &Watch::ownerId), watch);
    }
}

}  // namespace brelm
