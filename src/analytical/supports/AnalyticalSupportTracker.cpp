/*
 * Stores, edits and deletes the records of the support graph, along with the sets and warning
 * counts beside it. An index of mentions leads from an id back to the records that name it, so
 * that a deletion need not scan the graph. Records handed out for writing are set aside, and
 * indexed only when a deletion next needs the index. The deletion then strips the lost ids from
 * the remaining records and queues the members that lost something for the support check and the
 * consistency update.
 */
#include "analytical/supports/AnalyticalSupportTracker.h"

#include <algorithm>

#include "analytical/tracking/AnalyticalTrackerHelper.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureLog.h"
#include "foundation/Resources.h"
#include "shared/AscendingArr.h"

namespace trabeon {

// The last upgrade step bears the number of the current version, 19. The two unsaved fields hold
// nothing that the records do not tell, so rebind builds the index again after a load.
const PersistentClass<AnalyticalSupportTracker, Element> AnalyticalSupportTracker::kClass{
    "AnalyticalSupportTracker",
    Version{19},
    {
        field("m_oOctreeContainer", &AnalyticalSupportTracker::m_oOctreeContainer),
        field("m_cellMap", &AnalyticalSupportTracker::m_cellMap),
        field("m_oOctree", &AnalyticalSupportTracker::m_oOctree),
        field("m_supportMap", &AnalyticalSupportTracker::m_supportMap),
        field("m_wallsBraces", &AnalyticalSupportTracker::m_wallsBraces),
        field("m_pinnedElements", &AnalyticalSupportTracker::m_pinnedElements),
        field("m_changedElements", &AnalyticalSupportTracker::m_changedElements),
        field("m_supportUpdateElements", &AnalyticalSupportTracker::m_supportUpdateElements),
        field("m_supportCheckElements", &AnalyticalSupportTracker::m_supportCheckElements),
        field("m_consistencyUpdateElements", &AnalyticalSupportTracker::m_consistencyUpdateElements),
        field("m_autofixElements", &AnalyticalSupportTracker::m_autofixElements),
        field("m_outOfDate", &AnalyticalSupportTracker::m_outOfDate),
        field("m_bUpgradingClearedVersion", &AnalyticalSupportTracker::m_bUpgradingClearedVersion),
        field("m_autofixMap", &AnalyticalSupportTracker::m_autofixMap),
        field("m_oaChains", &AnalyticalSupportTracker::m_oaChains),
        field("m_chainIdMap", &AnalyticalSupportTracker::m_chainIdMap),
        unsavedField(&AnalyticalSupportTracker::m_mentions),
        unsavedField(&AnalyticalSupportTracker::m_unindexedIds),
        classUpgrade(2,
                     [](AnalyticalSupportTracker& self) {
                         self.m_oaChains.clear();
                         self.m_autofixMap.clear();
                     }),
        classUpgrade(16, &AnalyticalSupportTracker::setupChainIdMap),
        classUpgrade(19, [](AnalyticalSupportTracker& self) { self.m_bUpgradingClearedVersion = true; }),
    }};

namespace {

constexpr const char* kSupportTrackerName = "String_Structural_AnalyticalSupportTrackerElem";
const ResourceTable kSupportTrackerTexts{{kSupportTrackerName, "Analytical Support Tracker"}};
const AnalyticalTrackerHelper kSupportTrackerHelper{AnalyticalSupportTracker::kClass,
                                                    UniqueKey::analyticalSupportTracker, kSupportTrackerName};

// The lists with a set form one unbroken range of the enum, because a list's distance from
// AnalyticalSet_SupportUpdate is its slot in an array of three. Any other list would fall outside
// the array, so this is asked before each access.
bool hasSupplement(AnalyticalSet_e list) {
    return list >= AnalyticalSet_SupportUpdate && list <= AnalyticalSet_ConsistencyUpdate;
}

/// Each id that the record names, some of them more than once: its supporters, the members that it carries and its
/// neighbours.
void forEachMentionedId(const AnalyticalSupportData& data, const auto& visit) {
    for (const auto& info : data.getSupportInfos()) {
        if (info) {
            visit(info->getSupportingElement());
        }
    }
    std::ranges::for_each(data.getElementsSupported(), visit);
    std::ranges::for_each(data.getNeighbors(), visit);
}

// Has to look at the same three lists as forEachMentionedId. If it missed one, keepMention would
// drop a pair that is still needed, and deleting the id would leave it behind in that list.
bool mentions(const AnalyticalSupportData& data, ElementId id) {
    return data.hasNeighbor(id) || data.isSupporting(id) ||
           std::ranges::any_of(data.getSupportInfos(), [id](const AnalyticalSupportInfo* info) {
               return info && info->getSupportingElement() == id;
           });
}

}  // namespace

AnalyticalSupportTracker::AnalyticalSupportTracker(ADocument& doc)
    : UniqueTracker(doc), m_oOctreeContainer(std::make_unique<AnalyticalOctreeContainer>(doc)) {}

// The graph

AnalyticalSupportData* AnalyticalSupportTracker::getAnalyticalSupportDataFW(ElementId id) {
    if (!id.isValid()) {
        return nullptr;
    }
    // The caller may rewrite the neighbours through the pointer, so what they imply is filed while
    // the old list still stands. What the caller will add is not known yet, so the id is set aside
    // for indexMentions to read the finished record.
    keepNeighborsMentions(id);
    AnalyticalSupportData& data = recordToChange(id);
    m_unindexedIds.insert(id);
    return &data;
}

AnalyticalSupportData& AnalyticalSupportTracker::recordToChange(ElementId id) {
    preTouchElement();
    noteRecordChanged(id);
    return m_supportMap[id];
}

void AnalyticalSupportTracker::setAnalyticalSupportData(ElementId id, AnalyticalSupportData data) {
    if (AnalyticalSupportData* stored = getAnalyticalSupportDataFW(id)) {
        *stored = std::move(data);
    }
}

bool AnalyticalSupportTracker::setSupported(ElementId id, bool supported) {
    const AnalyticalSupportData* data = getAnalyticalSupportData(id);
    // A member without a record counts as supported. Storing true for it changes nothing and makes
    // no record, while storing false makes one. The flag names no ids, so the index needs no
    // update.
    const bool changed = id.isValid() && supported != (!data || data->isSupported());
    if (changed) {
        preTouchElement();
        noteRecordChanged(id);
        m_supportMap[id].setSupported(supported);
    }
    return changed;
}

SupportMap& AnalyticalSupportTracker::getSupportMapFW() {
    preTouchElement();
    // Any record may be changed through the map, so each is treated as if it had been handed out
    // singly. This costs a pass over the whole graph now and another at the next deletion.
    for (const auto& [id, data] : m_supportMap) {
        keepNeighborsMentions(id);
        m_unindexedIds.insert(id);
        noteRecordChanged(id);
    }
    return m_supportMap;
}

AnalyticalSupportTracker::Supporters AnalyticalSupportTracker::getSupportingElements(ElementId id) const {
    Supporters supporters;
    if (const AnalyticalSupportData* data = getAnalyticalSupportData(id)) {
        for (const AnalyticalSupportInfo* info : data->getSupportInfos()) {
            if (info) {
                supporters.insert(info->getSupportingElement());
            }
        }
    }
    return supporters;
}

void AnalyticalSupportTracker::addSupportingElements(std::span<const ElementId> supporters, ElementId supported) {
    for (const ElementId id : supporters) {
        const AnalyticalSupportData* data = getAnalyticalSupportData(id);
        // A link that exists is left alone, so a repeated call neither pre-touches the tracker nor
        // has the supporter's warnings tested again.
        if (id.isElement() && !(data && data->isSupporting(supported))) {
            recordToChange(id).addElementSupported(supported);
            indexMention(id, supported);
        }
    }
}

/// A supporter without a record has nothing to lose. It may be a member that left the octree earlier in the same
/// neighbour search, whose record was dropped then: made again here, it would be taken through the rules as a member
/// without analytical geometry, and kept.
void AnalyticalSupportTracker::removeSupportingElements(std::span<const ElementId> supporters, ElementId supported) {
    for (const ElementId id : supporters) {
        if (id.isElement() && getAnalyticalSupportData(id)) {
            // The index keeps its pair for the link that goes. The pair may later lead a deletion
            // to a record that no longer names the id, where forgetElements finds nothing to
            // remove and answers false.
            recordToChange(id).removeElementSupported(supported);
        }
    }
}

void AnalyticalSupportTracker::eraseSupportData(ElementId id) {
    if (const AnalyticalSupportData* data = getAnalyticalSupportData(id)) {
        preTouchElement();
        // The neighbours' mentions of this member are filed while its record still implies them,
        // and the pairs that it entered itself are taken out while its lists can still be read.
        // After the erase neither could be found.
        keepNeighborsMentions(id);
        forEachMentionedId(*data, [&](ElementId mentioned) { m_mentions.remove(id, mentioned); });
        noteRecordChanged(id);
        m_supportMap.erase(id);
    }
}

/// The warnings that stand on the member are tested again at the end of the transaction. They are filed under the
/// member and not under this tracker, which changes with every edit.
void AnalyticalSupportTracker::noteRecordChanged(ElementId id) {
    getDocument().getFailureLog().noteChangedElement(id);
}

bool AnalyticalSupportTracker::isMentionImplied(ElementId entry, ElementId mentioned) const {
    // The mentioned member's record is asked because a deletion starts there: if 20 goes and its
    // record lists 10 as a neighbour, 10 is found without a filed pair.
    const AnalyticalSupportData* data = getAnalyticalSupportData(mentioned);
    return data && data->hasNeighbor(entry);
}

void AnalyticalSupportTracker::indexMention(ElementId entry, ElementId mentioned) {
    if (!isMentionImplied(entry, mentioned)) {
        m_mentions.add(entry, mentioned);
    }
}

void AnalyticalSupportTracker::keepMention(ElementId entry, ElementId mentioned) {
    const AnalyticalSupportData* data = getAnalyticalSupportData(entry);
    if (data && mentions(*data, mentioned)) {
        m_mentions.add(entry, mentioned);
    }
}

void AnalyticalSupportTracker::keepNeighborsMentions(ElementId id) {
    if (const AnalyticalSupportData* data = getAnalyticalSupportData(id)) {
        // If members 10 and 20 list each other, the index holds neither pair. Before 20 is handed
        // out, the mention of 20 by 10 is filed, since the new list of 20 may leave 10 out. The
        // opposite mention needs nothing, as the record of 10 still lists 20.
        for (const ElementId neighbor : data->getNeighbors()) {
            keepMention(neighbor, id);
        }
    }
}

void AnalyticalSupportTracker::indexMentions() {
    for (const ElementId id : std::exchange(m_unindexedIds, {})) {
        // The record may have been erased since it was handed out.
        if (const AnalyticalSupportData* data = getAnalyticalSupportData(id)) {
            forEachMentionedId(*data, [&](ElementId mentioned) { indexMention(id, mentioned); });
        }
    }
}

/// A record names most of its supporters and the members that it carries among its neighbours too, so each id that it
/// mentions is looked up once, not once for each list that names it.
void AnalyticalSupportTracker::indexAllMentions() {
    m_mentions = {};
    m_unindexedIds.clear();
    Arr<ElementId> mentioned;
    for (const auto& [id, data] : m_supportMap) {
        mentioned.clear();
        forEachMentionedId(data, [&](ElementId other) { mentioned.push_back(other); });
        makeAscending(mentioned);
        for (const ElementId other : mentioned) {
            indexMention(id, other);
        }
    }
}

/// A damaged file may hold a record's ids out of order, and new ids may order differently from the old ones.
void AnalyticalSupportTracker::sortRecordLists() {
    sortValuesOutOfOrder(m_supportMap, &AnalyticalSupportData::listsAreInOrder, &AnalyticalSupportData::sortLists);
}

void AnalyticalSupportTracker::rebind(Rebind cause) {
    UniqueTracker::rebind(cause);
    if (cause == Rebind::Loaded || cause == Rebind::Remapped) {
        // Sorting comes first, because building the index asks the records whether they list a
        // neighbour.
        sortRecordLists();
        indexAllMentions();
    }
}

// Deletion

void AnalyticalSupportTracker::removeElementsFromTracking(const IdSet& removedIds) {
    // Records written since the last indexing may mention a removed id that the index does not
    // know yet, and would keep it.
    indexMentions();
    // Losses are gathered by member, so a record that names both 20 and 30 is edited once when
    // both go. A removed member may stand here too, but its record is gone by the second loop, so
    // forgetElements answers false and it is not queued.
    Map<ElementId, IdSet> lostByMember;
    for (const ElementId id : removedIds) {
        eraseSupportData(id);
        if (m_mentions.contains(id)) {
            preTouchElement();
            for (const ElementId member : m_mentions.extract(id)) {
                lostByMember[member].insert(id);
            }
        }
    }

    IdSet affected;
    for (const auto& [member, lost] : lostByMember) {
        if (forgetElements(member, lost)) {
            affected.insert(member);
        }
    }
    addSupplementalElemIds(AnalyticalSet_SupportCheck, affected);
    addSupplementalElemIds(AnalyticalSet_ConsistencyUpdate, affected);
}

void AnalyticalSupportTracker::removeElementsFromTracking(const IdPredicate& isRemoved) {
    DeletionParents known;
    addDeletionParents(known);
    erase_if(known.watched, [&](ElementId id) { return !isRemoved(id); });
    removeElementsFromTracking(IdSet(known.watched.begin(), known.watched.end()));
}

bool AnalyticalSupportTracker::forgetElements(ElementId id, const IdSet& removedIds) {
    AnalyticalSupportData* data = m_supportMap.getForWrite(id);
    if (!data) {
        return false;
    }
    noteRecordChanged(id);
    // Both lists can only shrink here, so their summed size shows a loss in either: 3 carried
    // members and 4 neighbours make 7, and losing one neighbour leaves 6.
    const auto countLinks = [data] { return data->getElementsSupported().size() + data->getNeighbors().size(); };
    const std::size_t links = countLinks();
    data->removeElementsSupported(removedIds);
    data->removeNeighbors(removedIds);
    // The supports are removed on the left of the "or" because that call must run in each case. On
    // the right it would be skipped whenever a list had shrunk, and supports on removed elements
    // would stay.
    return data->removeSupportInfos(removedIds) || countLinks() != links;
}

void AnalyticalSupportTracker::addDeletionParents(DeletionParents& parents) const {
    UniqueTracker::addDeletionParents(parents);
    for (const auto& [id, data] : m_supportMap) {
        if (id.isElement()) {
            parents.addWatched(id);
            // A supporter or neighbour may have no record of its own, yet its deletion must still
            // reach the records that name it.
            forEachMentionedId(data, [&](ElementId mentioned) { parents.watched.insert(mentioned); });
        }
    }
    parents.watched.insert(m_changedElements.begin(), m_changedElements.end());
}

void AnalyticalSupportTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    removeElementsFromTracking(args.getDeletedIds());
    UniqueTracker::updateForDeletion(args);
}

// The supplemental sets

const IdSet& AnalyticalSupportTracker::getSupplementalElemIds(AnalyticalSet_e list) const {
    static const IdSet kNone;
    return hasSupplement(list) ? m_supplementalElemIds[list - AnalyticalSet_SupportUpdate] : kNone;
}

void AnalyticalSupportTracker::addSupplementalElemIds(AnalyticalSet_e list, const IdSet& ids) {
    const IdSet& known = getSupplementalElemIds(list);
    // With 5 and 7 stored, adding 7 alone touches nothing, while adding 7 and 9 stores 9 and marks
    // the atom once. An empty set also changes nothing.
    if (hasSupplement(list) && std::ranges::any_of(ids, [&](ElementId id) { return !known.contains(id); })) {
        preTouchElement();
        m_supplementalElemIds[list - AnalyticalSet_SupportUpdate].insert(ids.begin(), ids.end());
        markAtomTouched(AtomKind::supplementalSet, list);
    }
}

void AnalyticalSupportTracker::clearSupplementalElemIds(AnalyticalSet_e list) {
    if (hasSupplement(list)) {
        setField(*this, m_supplementalElemIds[list - AnalyticalSet_SupportUpdate], {}, AtomKind::supplementalClear,
                 list);
    }
}

void AnalyticalSupportTracker::resetUnstoredMembers() {
    m_supplementalElemIds = {};
    m_searchedIds.clear();
    m_endingTransaction = false;
    m_chainStatusMap.clear();
}

void AnalyticalSupportTracker::getAllAtoms(Arr<Atom>& atoms) const {
    // The tracker adds ten atoms of its own: four for the stages, and for each of the three lists
    // one for adding and one for clearing.
    atoms.insert(atoms.end(), {getSupportNeighborsAtom(), getSupportUpdateAtom(), getCheckSupportsAtom(),
                               getConsistencyUpdateAtom()});
    for (const AtomKind kind : {AtomKind::supplementalSet, AtomKind::supplementalClear}) {
        for (const int list :
             {AnalyticalSet_SupportUpdate, AnalyticalSet_SupportCheck, AnalyticalSet_ConsistencyUpdate}) {
            atoms.emplace_back(kind, getId(), list);
        }
    }
    UniqueTracker::getAllAtoms(atoms);
}

// Counts of warnings

std::size_t AnalyticalSupportTracker::counterOf(WarningType type) {
    // All other types share the counter after these.
    static constexpr std::array kCounted{WarningType::modelInstability, WarningType::memberInstability,
                                         WarningType::analyticalGap,    WarningType::mayNotBeSupported,
                                         WarningType::supportCycle,     WarningType::analyticalBeamSlab};
    static_assert(std::tuple_size_v<decltype(m_warningCounts)> == kCounted.size() + 1);
    // For a type that is not listed, find returns the end, at distance 6, which is the last of the
    // seven counters. So analyticalDiscrepancy gets 6 and memberInstability gets 1. A type added
    // to the list needs one more counter, which the assertion enforces.
    return std::ranges::find(kCounted, type) - kCounted.begin();
}

ConsistencyCheckCounts AnalyticalSupportTracker::getOnDemandConsistencyCheckCounts() const {
    // Support cycles and members that may not be supported have counters too, but are not part of
    // this result.
    return {.globalInstability = getWarningCount(WarningType::modelInstability),
            .localInstability = getWarningCount(WarningType::memberInstability),
            .gaps = getWarningCount(WarningType::analyticalGap),
            .beamSlab = getWarningCount(WarningType::analyticalBeamSlab),
            .discrepancies = getWarningCount(WarningType::analyticalDiscrepancy)};
}

}  // namespace trabeon
