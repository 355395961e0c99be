// The element that holds a project's support graph: for each analytical model its neighbours, what it rests on and what
// rests on it. Four stages keep the graph true and judge it, each fed by a work list of the set tracker: the neighbour
// search, the support update, the support check and the consistency update.
//
// Old documents kept the octree, the work lists and the autofix data here as well. Those fields are still read, and are
// handed to the trackers that own them now.
#pragma once

#include <array>
#include <span>

#include "analytical/autofix/AnalyticalLeaderData.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/octree/AnalyticalOctreeContainer.h"
#include "analytical/supports/AnalyticalSupportData.h"
#include "analytical/supports/MentionIndex.h"
#include "analytical/tracking/AnalyticalSet.h"
#include "database/failures/WarningType.h"
#include "database/regeneration/Atom.h"
#include "foundation/InlineIdSet.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "shared/UniqueTracker.h"

namespace brelm {
class ProgressNotifier;
}

namespace trabeon {

class AnalyticalAutofixTracker;
class AnalyticalOctreeTracker;
class AnalyticalSetTracker;
class AnalyticalSupportHelperCache;
struct AnalyticalTrackerDebugOptions;

using SupportMap = SharedMap<ElementId, AnalyticalSupportData>;

/// What the last consistency check on demand found.
struct ConsistencyCheckCounts {
    int globalInstability = 0;
    int localInstability = 0;
    int gaps = 0;
    int beamSlab = 0;
    /// Shares its counter with every type of warning that has none of its own.
    int discrepancies = 0;
};

class AnalyticalSupportTracker final : public UniqueTracker {
public:
    static const PersistentClass<AnalyticalSupportTracker, Element> kClass;

    /// To be loaded.
    AnalyticalSupportTracker() = default;
    /// With an empty octree, which it hands on to the octree tracker.
    explicit AnalyticalSupportTracker(ADocument& doc);

    // The graph, by the ids of analytical models. A record is good until the tracker is next pre-touched.

    /// Null for a member that the stages have not met.
    const AnalyticalSupportData* getAnalyticalSupportData(ElementId id) const { return m_supportMap.get(id); }
    /// Makes the record if there is none. Null only for the invalid id.
    AnalyticalSupportData* getAnalyticalSupportDataFW(ElementId id);
    /// Ignores the invalid id.
    void setAnalyticalSupportData(ElementId id, AnalyticalSupportData data);
    /// Stores the result of a member's support test, and answers whether it differs from the last.
    bool setSupported(ElementId id, bool supported);
    const SupportMap& getSupportMap() const { return m_supportMap; }
    SupportMap& getSupportMapFW();

    /// A member's supporters, ascending, each once: mostly few, and kept in the set itself.
    using Supporters = InlineIdSet<8>;
    Supporters getSupportingElements(ElementId id) const;
    /// These two change only the supporters' lists of what they carry. The supporters ascend.
    void addSupportingElements(std::span<const ElementId> supporters, ElementId supported);
    void removeSupportingElements(std::span<const ElementId> supporters, ElementId supported);

    /// Drops the elements' records and every mention of them, and has the members that mentioned them checked again.
    void removeElementsFromTracking(const IdSet& removedIds);
    void removeElementsFromTracking(const IdPredicate& isRemoved);

    // The supplemental sets: what one stage finds for a later one, on its way to the work list of the same number.
    // There is one for the support update, the support check and the consistency update; any other list's is empty.

    const IdSet& getSupplementalElemIds(AnalyticalSet_e list) const;
    void addSupplementalElemIds(AnalyticalSet_e list, const IdSet& ids);
    void clearSupplementalElemIds(AnalyticalSet_e list);

    // The stages. Each answers `NothingToDo` for an empty work list and `BadArguments` without a set tracker, and
    // leaves the work list as it is.

    Err processElemIdsForSupportNeighbor(const AnalyticalSetTracker* setTracker);
    /// A member that has not changed itself is only tested against those of its neighbours that have, unless
    /// `allNeighbors` is set. `NothingToDo` also when no support changed.
    Err processElemIdsForSupportUpdate(const AnalyticalSetTracker* setTracker, bool allNeighbors);
    /// `NothingToDo` also when no member's verdict changed.
    Err processElemIdsForSupportCheck(const AnalyticalSetTracker* setTracker);
    Err processElemIdsForConsistencyUpdate(const AnalyticalSetTracker* setTracker);

    /// Runs the neighbour search, and hands what it found to the work lists without waiting for regeneration.
    void searchNeighborsNow(AnalyticalSetTracker& setTracker);
    /// The same for a support update against all neighbours, followed by the support check.
    void updateSupportsNow(AnalyticalSetTracker& setTracker);

    /// Runs the support test of each member, and answers those whose verdict changed. Posts nothing.
    IdSet updateAnalyticalSupport(const SharedIdSet& members);
    /// Warns of each ring of three or more members that rest on one another. With a notifier, `count` goes up for each
    /// member that is met, and the user may cancel.
    Err checkSupportCycle(const IdSet& members, int* count = nullptr, ProgressNotifier* notifier = nullptr);
    /// Replaces the warnings of all consistency checks by those that the whole model now earns, and counts them.
    /// `Cancelled` leaves the warnings as far as the check got.
    Err performOnDemandAnalyticalConsistencyCheck();

    Atom getSupportNeighborsAtom() const { return {AtomKind::supportNeighbors, getId()}; }
    Atom getSupportUpdateAtom() const { return {AtomKind::supportUpdate, getId()}; }
    Atom getCheckSupportsAtom() const { return {AtomKind::supportCheck, getId()}; }
    Atom getConsistencyUpdateAtom() const { return {AtomKind::consistencyUpdate, getId()}; }

    // Counts of posted warnings. They are neither saved nor undone.

    int getWarningCount(WarningType type) const { return m_warningCounts[counterOf(type)]; }
    void incrementWarningCount(WarningType type) { ++m_warningCounts[counterOf(type)]; }
    void decrementWarningCount(WarningType type) { --m_warningCounts[counterOf(type)]; }
    void clearWarningCount(WarningType type) { m_warningCounts[counterOf(type)] = 0; }
    ConsistencyCheckCounts getOnDemandConsistencyCheckCounts() const;

    // Dumps

    void dumpAnalyticalTracker(ADumpContext& dc, const AnalyticalTrackerDebugOptions& options, int verbosity) const;
    void dumpAnalyticalSupportMap(ADumpContext& dc, int verbosity) const;
    static void dumpElementSet(ADumpContext& dc, std::string_view title, std::string_view emptyText, const IdSet& ids);

    // Handing the data of old documents on

    /// Makes the other three trackers, and gives each its share. Nothing happens in a family.
    void splitIntoFourTrackers();
    void migrate(AnalyticalSetTracker& setTracker);
    void migrateAutofixMap(AnalyticalAutofixTracker& autofixTracker);
    void migrateAutofixChains(AnalyticalAutofixTracker& autofixTracker);
    void migrateChainIdMap(AnalyticalAutofixTracker& autofixTracker);
    void migrateOctreeContainer(AnalyticalOctreeTracker& octreeTracker);

    /// Files and queues all members anew, for a document that was stored without its analytical data.
    void upgradeForClearedVersion();
    /// Names models in place of members. A graph in which no member has a model stays as it is.
    void upgradePhysicalToAnalytical(Map<ElementId, ElementId>& modelIds);
    void upgradeSupportDataForSubclass();
    /// Puts the oldest form of the octree into a container, unless there is one.
    void upgradeOctreeToContainer();

    // The data of old documents, for their upgrades. None of this queues work.

    const AnalyticalOctreeContainer* getOctreeContainer() const { return m_oOctreeContainer.get(); }
    AnalyticalOctreeContainer* getOctreeContainerFW();
    const AnalyticalOctree* getOctreeRoot() const { return m_oOctree.get(); }
    const OctreeCellMap& getCellMap() const { return m_cellMap; }
    OctreeCellMap& getCellMapFW();
    void updateOutline(ElementId id, const Outline& outline);
    /// The elements of the old octree whose box comes within the tolerance of the member's.
    IdSet getNeighbors(ElementId id, double tolerance) const;

    const OwnerArr<AnalyticalChain>& getChains() const { return m_oaChains; }
    /// Leaves the chain's slot empty. Any index that names no chain changes nothing.
    void removeChain(int index);
    void setupChainIdMap();
    ElementAnalyticalChainStatus getAnalyticalChainStatus(ElementId id) const;
    void setAnalyticalChainStatus(ElementId id, ElementAnalyticalChainStatus status) { m_chainStatusMap[id] = status; }
    void removeAnalyticalChainStatusElement(ElementId id) { m_chainStatusMap.erase(id); }

    const IdSet& getElemsToRegen() const { return m_changedElements; }
    void addChangedElement(ElementId id) { m_changedElements.insert(id); }
    void clearChangedElements() { m_changedElements.clear(); }
    void addAutofixElement(ElementId id) { m_autofixElements.insert(id); }
    void addAutofixElements(const IdSet& ids) { m_autofixElements.insert(ids.begin(), ids.end()); }
    void addSupportUpdateElements(const IdSet& ids) { m_supportUpdateElements.insert(ids.begin(), ids.end()); }
    void setOutOfDate(bool outOfDate);
    bool endingTransaction() const { return m_endingTransaction; }
    void setEndingTransaction(bool ending) { m_endingTransaction = ending; }
    bool shouldUpgradeForClearedVersion() const { return m_bUpgradingClearedVersion; }
    void setUpgradingClearedVersion(bool upgrading);

    // Element

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override;
    void rebind(Rebind cause) override;

private:
    /// Each ascending.
    struct NeighborChanges {
        Arr<ElementId> removed;
        Arr<ElementId> added;
    };

    static std::size_t counterOf(WarningType type);

    void eraseSupportData(ElementId id);
    /// The record of a valid id for writing, made if there is none, left out of the next indexing: the caller indexes
    /// whatever the change makes it mention anew. A record that only adds an id or two to its lists costs the index
    /// those, and not all that it mentions.
    AnalyticalSupportData& recordToChange(ElementId id);
    // The index of mentions leaves out what the records tell: a member's record names its neighbours, and each of them
    // may mention it. So it holds a pair only where the mentioned member's record does not list the entry among its
    // neighbours, and takes the pair over before that record stops listing it.

    bool isMentionImplied(ElementId entry, ElementId mentioned) const;
    void indexMention(ElementId entry, ElementId mentioned);
    /// Files the pair unless the entry's record has stopped mentioning the id.
    void keepMention(ElementId entry, ElementId mentioned);
    /// Before the record's neighbours may change, or the record go, files what they implied.
    void keepNeighborsMentions(ElementId id);
    /// Brings the index up to date with the records that were handed out for writing.
    void indexMentions();
    void indexAllMentions();
    void sortRecordLists();
    /// False when the record mentions none of them.
    bool forgetElements(ElementId id, const IdSet& removedIds);
    void noteRecordChanged(ElementId id);

    Err updateASDNeighbors(ElementId id, NeighborChanges& changes);
    void removeASDNeighborFromElements(std::span<const ElementId> others, ElementId id);
    void addASDNeighborToElements(std::span<const ElementId> others, ElementId id);

    Err processSupportRules(ElementId id, std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                            bool replaceAll);
    Err replaceSupports(ElementId id, SupportInfos found);
    /// `tested` ascends.
    Err mergeSupports(ElementId id, std::span<const ElementId> tested, SupportInfos found);

    SupportMap m_supportMap;
    MentionIndex m_mentions;
    SharedIdSet m_unindexedIds;

    std::array<IdSet, 3> m_supplementalElemIds;
    /// The members that the neighbour search has handled and the support update has not.
    IdSet m_searchedIds;
    std::array<int, 7> m_warningCounts{};

    // Only old documents fill these.
    Owner<AnalyticalOctreeContainer> m_oOctreeContainer;
    OctreeCellMap m_cellMap;
    OctreeNodePtr m_oOctree;
    IdSet m_wallsBraces;
    IdSet m_pinnedElements;
    IdSet m_changedElements;
    IdSet m_supportUpdateElements;
    IdSet m_supportCheckElements;
    IdSet m_consistencyUpdateElements;
    IdSet m_autofixElements;
    bool m_outOfDate = false;
    bool m_bUpgradingClearedVersion = false;
    Map<ElementId, AnalyticalLeaderData> m_autofixMap;
    OwnerArr<AnalyticalChain> m_oaChains;
    Map<ElementId, int> m_chainIdMap;
    bool m_endingTransaction = false;
    Map<ElementId, ElementAnalyticalChainStatus> m_chainStatusMap;
};

}  // namespace trabeon
