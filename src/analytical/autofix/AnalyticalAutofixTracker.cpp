// The autofix tracker's records: leader data, chains and the chain of each member, with their bookkeeping, their
// deletion, their upgrade and their dump.
#include "analytical/autofix/AnalyticalAutofixTracker.h"

#include <algorithm>
#include <type_traits>

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AutofixSteps.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"
#include "analytical/tracking/AnalyticalTrackerHelper.h"
#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Resources.h"

namespace trabeon {

DebugModes::DebugMode DisableAnalyticalChains{"DisableAnalyticalChains", DebugModeCategory::Performance,
                                              "Disables creation of Analytical Chains"};

// The leader records, the chains and the chain id of each member are saved; statuses, updated ids
// and the redo flag are not. The index of the chains is not listed, because it can be rebuilt from
// the chain array at any time.
const PersistentClass<AnalyticalAutofixTracker, Element> AnalyticalAutofixTracker::kClass{
    "AnalyticalAutofixTracker",
    {
        field("m_autofixMap", &AnalyticalAutofixTracker::m_autofixMap),
        field("m_oaChains", &AnalyticalAutofixTracker::m_oaChains),
        field("m_chainTagMap", &AnalyticalAutofixTracker::m_chainTagMap),
        unsavedField(&AnalyticalAutofixTracker::m_chainStatusMap),
        unsavedField(&AnalyticalAutofixTracker::m_updatedChainIds),
        unsavedField(&AnalyticalAutofixTracker::m_bRedoCompletely),
        detachedField<Map<ElementId, ElementId>>(
            "m_chainIdMap",
            [](AnalyticalAutofixTracker& self, const Map<ElementId, ElementId>& ids) {
                // Data under this name holds chain ids in the form of element ids. They replace
                // the whole tag map, each narrowed to the 32-bit position that the chain array
                // uses.
                self.m_chainTagMap.clear();
                for (const auto& [id, chainId] : ids) {
                    self.m_chainTagMap.insert(id, static_cast<std::int32_t>(chainId.value()));
                }
            }),
    }};

namespace {

// The key must stay the same as the one given to the helper below.
const ResourceTable kAutofixTrackerTexts{
    {"String_Structural_AnalyticalAutofixTrackerElem", "Analytical autofix tracker"}};

const AnalyticalTrackerHelper kAutofixTrackerHelper{AnalyticalAutofixTracker::kClass,
                                                    UniqueKey::analyticalAutofixTracker,
                                                    "String_Structural_AnalyticalAutofixTrackerElem"};

// A document from before analytical models named the physical members: from now on the tracker names their models.
const EventObserver<DocumentConvertedToAnalyticalModels> kAutofixTrackerToModels{
    "AutofixTrackerToAnalyticalModels", [](const DocumentConvertedToAnalyticalModels& event) {
        // A document need not have a tracker, and then there is nothing to convert.
        if (AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(event.doc)) {
            tracker->upgradePhysicalToAnalytical(event.cache);
        }
    }};

// The title shares its line with the ids, while the text for an empty list must bring its own line
// break. Ids 12 and 15 under "XY Leaders:" print as "XY Leaders:12:15:".
void dumpIds(ADumpContext& dc, std::span<const ElementId> ids, const char* title, const char* none) {
    if (ids.empty()) {
        dc.print(none);
        return;
    }
    dc.print(title);
    for (const ElementId id : ids) {
        dc.printf("%I64d:", id.value());
    }
    dc.print("\n");
}

}  // namespace

// Leader data

AnalyticalAutofixTracker::AutofixMap& AnalyticalAutofixTracker::getAutofixMapFW(bool announce) {
    // The tracker is announced before the map is handed out, because the changes come through the
    // returned reference, where nothing here can see them. A caller that passes false takes over
    // that duty.
    if (announce) {
        preTouchElement();
    }
    return m_autofixMap;
}

const AnalyticalLeaderData* AnalyticalAutofixTracker::getAnalyticalLeaderData(ElementId id) const {
    return id.isValid() ? m_autofixMap.get(id) : nullptr;
}

// Does not pre-touch the tracker. Whoever changes the record must have done so first, as
// getOrCreateAnalyticalLeaderData does.
AnalyticalLeaderData* AnalyticalAutofixTracker::getAnalyticalLeaderDataFW(ElementId id) {
    return id.isValid() ? m_autofixMap.getForWrite(id) : nullptr;
}

// Null means that a record already exists, not that creation failed. In that case the tracker is
// left untouched.
AnalyticalLeaderData* AnalyticalAutofixTracker::createAnalyticalLeaderData(ElementId id) {
    if (m_autofixMap.contains(id)) {
        return nullptr;
    }
    preTouchElement();
    m_autofixMap.insert(id, AnalyticalLeaderData(id));
    return m_autofixMap.getForWrite(id);
}

// Pre-touches even when the record is already there, since the caller receives it for writing. An
// id that is not an element's gives null and touches nothing.
AnalyticalLeaderData* AnalyticalAutofixTracker::getOrCreateAnalyticalLeaderData(ElementId id) {
    if (!id.isElement()) {
        return nullptr;
    }
    preTouchElement();
    AnalyticalLeaderData* data = getAnalyticalLeaderDataFW(id);
    return data ? data : createAnalyticalLeaderData(id);
}

// A record already held for the id is replaced as a whole, not merged.
void AnalyticalAutofixTracker::addEntryToAutofixMap(ElementId id, const AnalyticalLeaderData& data) {
    preTouchElement();
    m_autofixMap.insert_or_assign(id, data);
}

void AnalyticalAutofixTracker::removeEntryFromAutofixMap(ElementId id) {
    if (m_autofixMap.contains(id)) {
        preTouchElement();
        m_autofixMap.erase(id);
    }
}

// Takes the element out of the lists of the records that mention it. The record kept under its own
// id is not erased; removeEntryFromAutofixMap does that.
void AnalyticalAutofixTracker::removeElementFromAllAutofixMapEntries(ElementId id) {
    preTouchElement();
    // The owners are gathered first, so that no record is taken for writing while the map is being
    // walked.
    Arr<ElementId> owners;
    for (const auto& [owner, data] : m_autofixMap) {
        if (data.mentions(id)) {
            owners.push_back(owner);
        }
    }
    for (const ElementId owner : owners) {
        m_autofixMap.getForWrite(owner)->removeEverywhere(id);
    }
}

// Looks only at the leaders in the XY direction. A leader that is no longer in the document counts
// as having an invalid category and is passed over.
IdSet AnalyticalAutofixTracker::getAutofixColumnLeaderIds(ElementId id) const {
    IdSet columns;
    if (const AnalyticalLeaderData* data = getAnalyticalLeaderData(id)) {
        for (const ElementId leader : data->getLeaders(true)) {
            const Element* element = getDocument().getElement(leader);
            const ElementId category = element ? element->getCategoryId() : kInvalidId;
            if (category == CategoryId::structuralColumns || category == CategoryId::analyticalColumns) {
                columns.insert(leader);
            }
        }
    }
    return columns;
}

// Chains

AnalyticalAutofixTracker::Chains& AnalyticalAutofixTracker::getChainsFW(bool announce) {
    if (announce) {
        preTouchElement();
    }
    // The caller may replace, add or drop chains through the reference, so the index cannot be
    // kept in step and is dropped. It is dropped before those changes happen, so nothing that
    // rebuilds it should be called until they are done.
    m_chainIndex.reset();
    return m_oaChains;
}

namespace {

// The outlines are filed under element ids, so a position in the chain array is wrapped as one. It
// names no element of the document.
ElementId chainKey(int chainId) {
    return ElementId(chainId);
}

}  // namespace

// Built on first need and then kept in step by the methods that change chains. It finds a chain's
// id by address, lists the empty entries, and remembers in byId which chain stood at each
// position, which refreshChainIndex later compares. Every chain starts out stale: its outline is
// filed only when findChainsNear asks for it.
AnalyticalAutofixTracker::ChainIndex& AnalyticalAutofixTracker::getChainIndex() const {
    if (!m_chainIndex) {
        // Made aside, so that an index that runs out of memory half-way is never taken for a whole one.
        ChainIndex index;
        index.byId.assign(m_oaChains.begin(), m_oaChains.end());
        for (int id = 0; id < static_cast<int>(m_oaChains.size()); ++id) {
            if (const AnalyticalChain* chain = m_oaChains.get(id)) {
                index.ids.emplace(chain, id);
                index.stale.insert(id);
            } else {
                index.emptyIds.insert(id);
            }
        }
        // Because the finished index is moved into place without throwing, the member is either
        // absent or complete.
        static_assert(std::is_nothrow_move_constructible_v<ChainIndex>);
        m_chainIndex.emplace(std::move(index));
    }
    return *m_chainIndex;
}

// Runs the update only if there is an index; otherwise the next getChainIndex reads the current
// array anyway. By the time this is called the chains have already changed, so a failure must not
// reach the caller. A half-updated index is thrown away instead and rebuilt later.
void AnalyticalAutofixTracker::keepChainIndex(FunctionRef<void(ChainIndex&)> update) const noexcept {
    if (!m_chainIndex) {
        return;
    }
    try {
        update(*m_chainIndex);
    } catch (...) {
        m_chainIndex.reset();
    }
}

// Brings the outlines of stale chains up to date before asking, so many edits to one chain cost
// one refiling. A chain without an outline is taken out and so is not found. The result is a set
// of candidates that the caller still has to test.
Arr<int> AnalyticalAutofixTracker::findChainsNear(const Outline& box, double tolerance) const {
    ChainIndex& index = getChainIndex();
    for (const int id : index.stale) {
        const AnalyticalChain* chain = getChain(id);
        const Outline* outline = chain ? chain->getOutline() : nullptr;
        outline ? index.outlines.set(chainKey(id), *outline) : index.outlines.erase(chainKey(id));
    }
    // Cleared only after the whole loop, so that if filing an outline throws, the ids stay stale
    // and are filed again next time.
    index.stale.clear();
    // The margin keeps every chain that the caller's own test takes, whichever side of it rounds.
    constexpr double kMargin = 1e-6;
    Arr<int> ids;
    for (const ElementId key : index.outlines.query(box, tolerance + kMargin)) {
        ids.push_back(static_cast<int>(key.value()));
    }
    return ids;
}

// Negative ids are allowed, so the -1 that getChainId and getChainIdOf give for no chain can be
// passed on directly.
const AnalyticalChain* AnalyticalAutofixTracker::getChain(int id) const {
    return id >= 0 ? m_oaChains.get(id) : nullptr;
}

AnalyticalChain* AnalyticalAutofixTracker::getChainFW(int id) {
    if (!getChain(id)) {
        return nullptr;
    }
    // Whoever takes a chain for writing changes it next, and undo must have seen it before.
    preTouchElement();
    // Kept for comparison: taking the entry for writing may put a different object in its place.
    // The index finds chains by address, so it must then forget the old one and learn the new one,
    // or getChainIdOf would not know the chain.
    const AnalyticalChain* shared = m_oaChains.get(id);
    AnalyticalChain* chain = m_oaChains.getForWrite(id);
    keepChainIndex([&](ChainIndex& index) {
        if (chain != shared) {
            index.ids.erase(shared);
            index.ids.emplace(chain, id);
            index.byId[id] = chain;
        }
        // Marked even if the object is the same, since the caller may change its outline. The next
        // findChainsNear clears the mark, so a chain that is to change again after that must be
        // fetched here again.
        index.stale.insert(id);
    });
    return chain;
}

// Compares addresses, not contents: a copy of a chain is not found. Null and unknown chains give
// -1.
int AnalyticalAutofixTracker::getChainIdOf(const AnalyticalChain* chain) const {
    const ChainIndex& index = getChainIndex();
    const auto found = chain ? index.ids.find(chain) : index.ids.end();
    return found == index.ids.end() ? -1 : found->second;
}

// Fills an empty entry if there is one and appends otherwise, so the ids of the other chains never
// shift. With chains at 0 and 2 and nothing at 1, the new chain gets id 1; with all three entries
// taken it gets id 3.
int AnalyticalAutofixTracker::addChain(Owner<AnalyticalChain> chain) {
    preTouchElement();
    const Set<int>& emptyIds = getChainIndex().emptyIds;
    const int id = emptyIds.empty() ? static_cast<int>(m_oaChains.size()) : *emptyIds.begin();
    if (id < static_cast<int>(m_oaChains.size())) {
        m_oaChains.set(id, std::move(chain));
    } else {
        m_oaChains.push_back(std::move(chain));
    }
    // The entry is taken before the index hears of it, so that an entry stays empty in the index while it is so.
    keepChainIndex([&](ChainIndex& index) {
        index.emptyIds.erase(id);
        index.byId.resize(m_oaChains.size());
        index.byId[id] = m_oaChains.get(id);
        if (const AnalyticalChain* added = m_oaChains.get(id)) {
            index.ids.emplace(added, id);
        }
        index.stale.insert(id);
    });
    return id;
}

// Puts the chain at a given id, replacing what stands there and growing the array if needed. Id 5
// in an array of three makes it six long, with entries 3 and 4 empty. A negative id is ignored.
void AnalyticalAutofixTracker::addChain(int id, Owner<AnalyticalChain> chain) {
    if (id < 0) {
        return;
    }
    if (id >= static_cast<int>(m_oaChains.size())) {
        m_oaChains.resize(id + 1);
    }
    m_oaChains.set(id, std::move(chain));
    m_chainIndex.reset();
}

void AnalyticalAutofixTracker::setChainsSize(int size) {
    if (size >= 0) {
        m_oaChains.resize(size);
        // Shrinking drops the chains past the new end, and the index would still hold their
        // addresses.
        m_chainIndex.reset();
    }
}

Set<int> AnalyticalAutofixTracker::getChainsByType(AnalyticalChainType type) const {
    Set<int> ids;
    for (int id = 0; id < static_cast<int>(m_oaChains.size()); ++id) {
        if (const AnalyticalChain* chain = m_oaChains.get(id); chain && chain->getType() == type) {
            ids.insert(id);
        }
    }
    return ids;
}

void AnalyticalAutofixTracker::removeChainFromMap(int id, const AnalyticalChain& chain) {
    // A chain that goes takes its id out of the map, so that no member waits for it or follows its successor.
    for (const auto& [member, info] : chain.getChainMap()) {
        // A member that has since been given to another chain keeps its entry. If chain 2 still
        // lists a member whose entry says 5, removing chain 2 leaves that entry alone.
        if (getChainId(member) == id) {
            m_chainTagMap.erase(member);
        }
    }
}

// The entry must hold a chain, since the result of getChainFW is used unchecked; removeChain tests
// this first. The members are taken out of the map before clearChain, while the chain can still be
// asked for them.
void AnalyticalAutofixTracker::releaseChain(AnalyticalChainHelper& helper, int id) {
    AnalyticalChain& chain = *getChainFW(id);
    removeChainFromMap(id, chain);
    chain.clearChain(helper);
    // The index knows the chain by its address, so it is brought up to date while the chain still
    // exists.
    if (m_chainIndex) {
        m_chainIndex->ids.erase(&chain);
        m_chainIndex->emptyIds.insert(id);
        m_chainIndex->outlines.erase(chainKey(id));
        m_chainIndex->stale.erase(id);
        m_chainIndex->byId[id] = nullptr;
    }
    // The entry stays in the array as an empty one. Closing the gap would shift the ids of all
    // later chains, which m_chainTagMap refers to.
    m_oaChains.reset(id);
}

void AnalyticalAutofixTracker::removeChain(AnalyticalChainHelper& helper, int id) {
    if (getChain(id)) {
        releaseChain(helper, id);
    }
}

// Edits the chain in place and keeps its entry. The deleted members' entries in m_chainTagMap are
// left to the caller, as removeDeletedElementsFromTracker shows.
void AnalyticalAutofixTracker::removeDeletedElementsFromChain(AnalyticalChainHelper& /*helper*/, int id,
                                                              const IdPredicate& isDeleted) {
    if (AnalyticalChain* chain = getChainFW(id)) {
        chain->removeDeletedElements(isDeleted);
        setRedoCompletely(true);
    }
}

// Chains and chain ids are replaced together, because the ids are positions in that very array. If
// both are already the same, the tracker is not touched at all.
void AnalyticalAutofixTracker::restoreChains(const Chains& chains, const ChainTagMap& chainIds) {
    if (m_oaChains.isSameAs(chains) && m_chainTagMap.isSameAs(chainIds)) {
        return;
    }
    preTouchElement();
    m_oaChains = chains;
    m_chainTagMap = chainIds;
    m_chainIndex.reset();
    m_chainStatusMap.clear();
}

// The chain of each member

int AnalyticalAutofixTracker::getChainId(ElementId id) const {
    const int* chainId = m_chainTagMap.get(id);
    return chainId ? *chainId : -1;
}

// A negative chain id takes the member out of the map, so no negative value is ever stored here.
// Setting the id that the member already has does not touch the tracker.
int AnalyticalAutofixTracker::updateChainId(ElementId id, int chainId) {
    if (getChainId(id) == chainId) {
        return chainId;
    }
    preTouchElement();
    if (chainId < 0) {
        m_chainTagMap.erase(id);
    } else {
        m_chainTagMap.insert_or_assign(id, chainId);
    }
    return chainId;
}

void AnalyticalAutofixTracker::removeElementFromChainIdMap(ElementId id) {
    if (m_chainTagMap.contains(id)) {
        preTouchElement();
        m_chainTagMap.erase(id);
    }
}

// Rebuilds the map from the member lists of the chains. The walk goes up by id and never
// overwrites, so a member listed in chains 1 and 4 belongs to chain 1, and the second listing only
// raises a warning.
void AnalyticalAutofixTracker::setupChainIdMap() {
    m_chainTagMap.clear();
    for (int id = 0; id < static_cast<int>(m_oaChains.size()); ++id) {
        const AnalyticalChain* chain = m_oaChains.get(id);
        if (!chain) {
            continue;
        }
        for (const auto& [member, info] : chain->getChainMap()) {
            if (!member.isElement()) {
                continue;
            }
            if (m_chainTagMap.contains(member)) {
                dbgWarn("Element ID is already in analytical chain", DebugSeverity::Low);
            } else {
                m_chainTagMap.insert(member, id);
            }
        }
    }
}

// Only members with a recorded status are in the map; absence means no change.
ElementAnalyticalChainStatus AnalyticalAutofixTracker::getAnalyticalChainStatus(ElementId id) const {
    const auto found = m_chainStatusMap.find(id);
    return found == m_chainStatusMap.end() ? ElementAnalyticalChainStatus::NoChange : found->second;
}

// The atom is touched only when the flag really changes, so repeated calls with the same value
// cause no further work.
void AnalyticalAutofixTracker::setRedoCompletely(bool redo) {
    if (redo != m_bRedoCompletely) {
        m_bRedoCompletely = redo;
        markAtomTouched(AtomKind::autofixRedoCompletely);
    }
}

// Adds to the set without clearing it. An element that has both a leader record and a chain
// appears once.
void AnalyticalAutofixTracker::appendTrackedElemIds(IdSet& out) const {
    for (const auto& [id, data] : m_autofixMap) {
        out.insert(id);
    }
    for (const auto& [id, chainId] : m_chainTagMap) {
        out.insert(id);
    }
}

// Deletion

void AnalyticalAutofixTracker::removeDeletedElementsFromTracker(const IdSet& deletedIds) {
    // Passed along and called just ahead of each change, so that deleting elements which the
    // tracker does not know leaves it untouched.
    AnalyticalPretouchHelper pretouch(*this);
    const IdPredicate isDeleted = [&](ElementId id) { return deletedIds.contains(id); };
    // The relations go both ways, so the partners of the deleted elements are all the records that name them.
    IdSet partners;
    // Must run before the records of the deleted elements are erased below, since those records
    // are what names the partners.
    for (const ElementId id : deletedIds) {
        if (const AnalyticalLeaderData* data = m_autofixMap.get(id)) {
            data->appendRelated(partners);
        }
    }
    for (const ElementId id : deletedIds) {
        if (m_autofixMap.contains(id)) {
            pretouch.pretouch();
            m_autofixMap.erase(id);
        }
    }
    for (const ElementId partner : partners) {
        // A partner may itself be among the deleted, and then its record is already gone. The
        // record is taken for writing only if it really mentions a deleted element.
        const AnalyticalLeaderData* data = m_autofixMap.get(partner);
        if (data && data->mentionsAny(isDeleted)) {
            AnalyticalLeaderData& writable = *m_autofixMap.getForWrite(partner);
            writable.removeFollowersIf(isDeleted, pretouch);
            writable.removeLeadersIf(isDeleted, pretouch);
        }
    }

    Set<int> chainIds;
    IdSet members;
    for (const ElementId id : deletedIds) {
        if (const int chainId = getChainId(id); chainId >= 0) {
            chainIds.insert(chainId);
            members.insert(id);
        }
    }
    AnalyticalChainHelper helper(this, getDocument());
    for (const int chainId : chainIds) {
        pretouch.pretouch();
        if (getChain(chainId)) {
            removeDeletedElementsFromChain(helper, chainId, isDeleted);
        }
        // Noted even when the entry holds no chain, so that whatever follows the updated ids hears
        // of it.
        m_updatedChainIds.insert(chainId);
        markAtomTouched(AtomKind::chainsUpdated);
    }
    // No pre-touch is needed here: a member is in this set only if its chain id was gathered too,
    // so the loop above has already run at least once.
    for (const ElementId id : members) {
        m_chainTagMap.erase(id);
    }
}

void AnalyticalAutofixTracker::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
}

void AnalyticalAutofixTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    if (!args.isForCopy()) {
        // What follows a deleted element loses that leader here, before any update can see it go, and its cell may
        // follow the leader of the deleted element's chain in its place, whose deletion the cell does not see: its
        // autofix runs again in that direction, as it does where an update takes a leader away.
        const IdSet& deleted = args.getDeletedIds();
        // Gathered before removeDeletedElementsFromTracker, which erases the records that list
        // these followers. A follower that loses a leader in both directions is entered twice,
        // once for each.
        Arr<std::pair<ElementId, bool>> bereft;
        for (const ElementId id : deleted) {
            if (const AnalyticalLeaderData* data = m_autofixMap.get(id)) {
                for (const bool xy : {true, false}) {
                    for (const ElementId follower : data->getFollowers(xy)) {
                        if (!deleted.contains(follower)) {
                            bereft.emplace_back(follower, xy);
                        }
                    }
                }
            }
        }
        removeDeletedElementsFromTracker(deleted);
        // Touched only after the records are cleaned, and only in the direction where the leader
        // was lost. A follower that the document no longer has is skipped.
        for (const auto& [follower, xy] : bereft) {
            if (const Element* element = getDocument().getElement(follower)) {
                element->markAtomTouched(AtomKind::autofixRequest, autofixIndex(xy));
            }
        }
    }
    Element::updateForDeletion(args);
}

void AnalyticalAutofixTracker::rebind(Rebind cause) {
    UniqueTracker::rebind(cause);
    // Only these two causes can bring lists that are out of order.
    if (cause == Rebind::Loaded || cause == Rebind::Remapped) {
        sortRecordLists();
    }
    // The chains that the index knows are still alive in the other state, so that no other chain can stand where one
    // of them stood. The states have been exchanged by now, and nothing takes them back should this fail.
    if (cause == Rebind::Restored) {
        keepChainIndex([&](ChainIndex& index) { refreshChainIndex(index); });
    } else {
        // For the other causes the addresses in the index may no longer belong to these chains, so
        // it is built anew when next needed.
        m_chainIndex.reset();
    }
}

/// A damaged file may hold a record's ids out of order, and new ids may order differently from the old ones.
void AnalyticalAutofixTracker::sortRecordLists() {
    sortValuesOutOfOrder(m_autofixMap, &AnalyticalLeaderData::listsAreInOrder, &AnalyticalLeaderData::sortLists);
}

// Compares the chain at each position with the one that byId remembers and refiles only where they
// differ, so unchanged chains keep their filed outlines. Both lengths are covered: going from five
// entries to three, positions 3 and 4 are taken out and then cut off; going from three to five,
// they are filed as new.
void AnalyticalAutofixTracker::refreshChainIndex(ChainIndex& index) const {
    const std::size_t known = index.byId.size();
    const std::size_t size = m_oaChains.size();
    index.byId.resize(std::max(known, size));
    const auto refile = [&](std::size_t id, const AnalyticalChain* now) {
        if (const AnalyticalChain* was = index.byId[id]) {
            index.ids.erase(was);
        }
        const int key = static_cast<int>(id);
        index.emptyIds.erase(key);
        index.outlines.erase(chainKey(key));
        index.stale.erase(key);
        index.byId[id] = now;
        // A position past the new end must not be listed as empty. With three chains and 4 listed,
        // addChain would append at position 3 yet return 4.
        if (id >= size) {
            return;
        }
        // A new chain is only marked stale here; its outline waits for the next findChainsNear.
        if (now) {
            index.ids.emplace(now, key);
            index.stale.insert(key);
        } else {
            index.emptyIds.insert(key);
        }
    };
    std::size_t id = 0;
    for (const AnalyticalChain* now : m_oaChains) {
        if (id >= known || index.byId[id] != now) {
            refile(id, now);
        }
        ++id;
    }
    for (; id < known; ++id) {
        refile(id, nullptr);
    }
    index.byId.resize(size);
}

// Sets the flag directly, so unlike setRedoCompletely it touches no atom.
void AnalyticalAutofixTracker::resetUnstoredMembers() {
    // The index of the chains follows the chain array, which `rebind` has kept it in step with.
    m_chainStatusMap.clear();
    m_updatedChainIds.clear();
    m_bRedoCompletely = false;
}

// Regeneration

void AnalyticalAutofixTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // A tracker with a valid family id gets neither of its own steps, only those of the base
    // class.
    if (!getFamilyId().isValid()) {
        steps.push_back(makeLeaderRegenStep(getAutofixAtom()));
        steps.push_back(makeChainUpdateStep(getChainUpdateAtom()));
    }
    Element::getDetermRegenSteps(steps);
}

void AnalyticalAutofixTracker::getAllAtoms(Arr<Atom>& atoms) const {
    // Listed whether or not getDetermRegenSteps makes steps for them.
    atoms.insert(atoms.end(), {getAutofixAtom(),
                               {AtomKind::autofixPropagation, getId()},
                               getRedoCompletelyAtom(),
                               getRigidLinksAtom(),
                               getChainUpdateAtom(),
                               getChainsUpdatedAtom()});
    Element::getAllAtoms(atoms);
}

// Old documents

void AnalyticalAutofixTracker::upgradePhysicalToAnalytical(Map<ElementId, ElementId>& cache) {
    upgradePhysicalToAnalyticalAutofixMap(getDocument(), cache);
    upgradePhysicalToAnalyticalChains(getDocument(), cache);
}

void AnalyticalAutofixTracker::upgradePhysicalToAnalyticalAutofixMap(const ADocument& doc,
                                                                     Map<ElementId, ElementId>& cache) {
    // Built aside, because changing keys in place would mix physical and analytical ids in one
    // map. An id without a model is dropped, and if two ids lead to the same model, the one walked
    // first keeps its record.
    AutofixMap converted;
    for (const auto& [id, data] : m_autofixMap) {
        const ElementId modelId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, id, &cache);
        if (modelId.isElement() && !converted.contains(modelId)) {
            AnalyticalLeaderData copy = data;
            copy.convertPhysicalToAnalytical(doc, cache);
            converted.insert(modelId, std::move(copy));
        }
    }
    m_autofixMap = std::move(converted);
}

void AnalyticalAutofixTracker::upgradePhysicalToAnalyticalChains(const ADocument& doc,
                                                                 Map<ElementId, ElementId>& cache) {
    // Only the keys change. The chains keep their positions, so the chain ids stay valid.
    ChainTagMap converted;
    for (const auto& [id, chainId] : m_chainTagMap) {
        const ElementId modelId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, id, &cache);
        if (modelId.isElement() && !converted.contains(modelId)) {
            converted.insert(modelId, chainId);
        }
    }
    m_chainTagMap = std::move(converted);
    for (std::size_t id = 0; id < m_oaChains.size(); ++id) {
        if (AnalyticalChain* chain = m_oaChains.getForWrite(id)) {
            chain->upgradePhysicalToAnalyticalIds(doc, cache);
        }
    }
    // The loop took chains for writing straight from the array, past getChainFW, so their
    // addresses and outlines may no longer match the index.
    m_chainIndex.reset();
}

// Diagnostics

void AnalyticalAutofixTracker::dumpAutofixTracker(ADumpContext& dc, bool detail) const {
    dc.print("--- AnalyticalAutofixTracker ---\n");
    if (m_autofixMap.empty()) {
        dc.print("Autofix Map Empty\n");
    } else {
        dc.print("Autofix Map:\n");
        for (const auto& [id, data] : m_autofixMap) {
            dc.printf("Element ID:  %I64d\n", id.value());
            dumpIds(dc, data.getLeaders(true), "XY Leaders:", "No XY Leaders\n");
            dumpIds(dc, data.getFollowers(true), "XY Followers:", "No XY Followers\n");
            dumpIds(dc, data.getLeaders(false), "Z Leaders:", "No Z Leaders\n");
            dumpIds(dc, data.getFollowers(false), "Z Followers:", "No Z Followers\n");
        }
    }
    if (m_chainTagMap.empty()) {
        dc.print("Chain ID Map empty\n");
    } else {
        dc.print("Chain ID Map:\n");
        for (const auto& [id, chainId] : m_chainTagMap) {
            dc.printf("Element:  %I64d; Chain:  %d\n", id.value(), chainId);
        }
    }
    if (m_oaChains.empty()) {
        dc.print("No Analytical Chains\n");
        return;
    }
    dc.printf("Number of Analytical Chains = %d\n", static_cast<int>(m_oaChains.size()));
    // Empty entries are printed too, so that the positions can be matched with the chain numbers
    // listed above.
    for (int id = 0; id < static_cast<int>(m_oaChains.size()); ++id) {
        if (const AnalyticalChain* chain = m_oaChains.get(id)) {
            chain->dumpChain(dc, detail ? 1 : 0);
        } else {
            dc.printf("No Chain at entry %d\n", id);
        }
    }
}

}  // namespace trabeon
