// The element of a project that remembers, for every analytical member, whom it follows and who follows it, in plan
// and in height, and the chains: column stacks, wall runs and slab fields that line up behind one leader.
//
// At the end of each transaction its leader step hands it the members whose models changed. It finds their neighbours
// in the octree, sorts them into leaders and followers by the cells' priorities, keeps the chains in step and answers
// the members whose autofix must run. The cells then choose their leaders from what it holds, and the models move.
//
// "To announce" below is to pre-touch the tracker before its first stored change.
#pragma once

#include <unordered_map>

#include "analytical/autofix/AnalyticalLeaderData.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainType.h"
#include "database/regeneration/Atom.h"
#include "foundation/DebugModes.h"
#include "foundation/FunctionRef.h"
#include "foundation/InlineIdSet.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedOwnerArr.h"
#include "geometry/SpatialIndex.h"
#include "shared/UniqueTracker.h"

namespace brelm {
class AnalyticalModel;
}

namespace trabeon {

class AnalyticalOctreeNeighborHelper;
class AnalyticalOctreeTracker;
class AnalyticalPretouchHelper;
struct AnalyticalChainHelper;

/// On, autofix still finds leaders and followers but forms no chains.
extern DebugModes::DebugMode DisableAnalyticalChains;

/// The leaders or the followers that a pass finds for a member among its neighbours: a few.
using RankedNeighbors = InlineIdSet<4>;

class AnalyticalAutofixTracker final : public UniqueTracker {
public:
    static const PersistentClass<AnalyticalAutofixTracker, Element> kClass;

    using AutofixMap = SharedMap<ElementId, AnalyticalLeaderData>;
    using ChainTagMap = SharedMap<ElementId, int>;
    /// A pre-touch copies none of the chains, and a change copies only the chain that it changes.
    using Chains = SharedOwnerArr<AnalyticalChain>;

    AnalyticalAutofixTracker() = default;
    explicit AnalyticalAutofixTracker(ADocument& doc) : UniqueTracker(doc) {}

    // Leader data

    const AutofixMap& getAutofixMap() const { return m_autofixMap; }
    AutofixMap& getAutofixMapFW(bool announce);
    /// Null for the invalid id and for an element without record.
    const AnalyticalLeaderData* getAnalyticalLeaderData(ElementId id) const;
    /// Does not announce.
    AnalyticalLeaderData* getAnalyticalLeaderDataFW(ElementId id);
    /// Null when the element has a record already.
    AnalyticalLeaderData* createAnalyticalLeaderData(ElementId id);
    /// The element's record, made when it has none. Announces.
    AnalyticalLeaderData* getOrCreateAnalyticalLeaderData(ElementId id);
    void addEntryToAutofixMap(ElementId id, const AnalyticalLeaderData& data);
    void removeEntryFromAutofixMap(ElementId id);
    /// Takes the id out of the leaders and followers of every record.
    void removeElementFromAllAutofixMapEntries(ElementId id);
    /// The leaders in plan that are columns.
    IdSet getAutofixColumnLeaderIds(ElementId id) const;

    // Chains. The index in the array is the chain's id; an empty entry is a chain that went.

    const Chains& getChains() const { return m_oaChains; }
    Chains& getChainsFW(bool announce);
    /// Null for an id that names no chain.
    const AnalyticalChain* getChain(int id) const;
    /// Announces, since whoever asks means to change the chain. Ask again after a later announcement.
    AnalyticalChain* getChainFW(int id);
    /// The id of a chain that the tracker holds; -1 for any other.
    int getChainIdOf(const AnalyticalChain* chain) const;
    /// Into the lowest empty entry. Announces, and answers the chain's id.
    int addChain(Owner<AnalyticalChain> chain);
    /// For handing over the chains of an old document. Neither this nor `setChainsSize` announces, and both ignore a
    /// negative number.
    void addChain(int id, Owner<AnalyticalChain> chain);
    void setChainsSize(int size);
    Set<int> getChainsByType(AnalyticalChainType type) const;
    /// Releases the members, who forget the chain's id.
    void removeChain(AnalyticalChainHelper& helper, int id);
    void removeDeletedElementsFromChain(AnalyticalChainHelper& helper, int id, const IdPredicate& isDeleted);
    /// Puts back chains and the chain of each member as they were, and forgets what the present update did to each
    /// member's place in a chain. Announces only when something differs.
    void restoreChains(const Chains& chains, const ChainTagMap& chainIds);

    // The chain of each member

    const ChainTagMap& getChainIdMap() const { return m_chainTagMap; }
    /// -1 for an element in no chain.
    int getChainId(ElementId id) const;
    /// -1 erases the element's entry. Answers the id.
    int updateChainId(ElementId id, int chainId);
    void removeElementFromChainIdMap(ElementId id);
    /// Builds the map from the chains. A member of two chains stays in the first.
    void setupChainIdMap();

    // What the present update has done to each member's place in a chain. Not stored; none of these announce.

    ElementAnalyticalChainStatus getAnalyticalChainStatus(ElementId id) const;
    void setAnalyticalChainStatus(ElementId id, ElementAnalyticalChainStatus status) { m_chainStatusMap[id] = status; }
    void removeAnalyticalChainStatusElement(ElementId id) { m_chainStatusMap.erase(id); }
    void clearAnalyticalChainStatusMap() { m_chainStatusMap.clear(); }

    // The chains that wait for the chain update step, and the flag that has the next update redo all

    const Set<int>& getUpdatedChainIds() const { return m_updatedChainIds; }
    Set<int>& getUpdatedChainIdsForWrite() { return m_updatedChainIds; }
    void clearUpdatedChainIds() { m_updatedChainIds.clear(); }
    bool getRedoCompletely() const { return m_bRedoCompletely; }
    void setRedoCompletely(bool redo);

    Atom getAutofixAtom() const { return {AtomKind::autofixLeaders, getId()}; }
    Atom getRedoCompletelyAtom() const { return {AtomKind::autofixRedoCompletely, getId()}; }
    Atom getRigidLinksAtom() const { return {AtomKind::rigidLinks, getId()}; }
    Atom getChainUpdateAtom() const { return {AtomKind::chainUpdate, getId()}; }
    Atom getChainsUpdatedAtom() const { return {AtomKind::chainsUpdated, getId()}; }

    /// The keys of the leader data and of the chain map.
    void appendTrackedElemIds(IdSet& out) const;

    // The update of changed elements

    /// `Err::Failed` without an octree tracker or structural settings. The outputs are the members whose autofix must
    /// run in plan and in height.
    Err updateTrackerForChangedelements(const IdSet& changed, IdSet& outXY, IdSet& outZ);
    void filterChangedElements(const IdSet& changed, IdSet& xySet, IdSet& zSet, bool redo) const;
    /// Puts in the place of each slab model the curves of its sketch that meet it.
    Err convertFloorsToCurveElems(double tolerance, IdSet& ids, bool& converted, bool redo) const;
    void updateCandidateOutlineInfo(const IdSet& ids);
    /// `neighbors` ascend.
    /// `hasPeers` tells whether a neighbour ranks as the member does, in a chain of its kind.
    Err sortLeadersAndFollowers(bool xy, ElementId id, const Arr<ElementId>& neighbors, RankedNeighbors& leaders,
                                RankedNeighbors& followers, bool& hasPeers) const;
    Err updateLeaders(bool xy, ElementId id, const RankedNeighbors& leaders, IdSet& removed, IdSet& added);
    /// Also keeps the followers of the leaders in step. `Err::NothingToDo` when nothing changed.
    Err updateLeaders(bool xy, ElementId id, const IdSet& leaders);
    Err updateFollowers(bool xy, ElementId id, const RankedNeighbors& followers, IdSet& removed, IdSet& added);
    void removeDeletedElementsFromTracker(const IdSet& deletedIds);
    /// Drops the elements whose autofix is off in that direction.
    void filterDisabledAutofix(IdSet& ids, bool xy) const;

    // Chains of one changed member. Each adds to `reported` the members whose chain or chain neighbours changed.

    Err processAutofixChain(AnalyticalChainHelper& helper, ElementId id, IdSet& reported);
    Err processAutofixChainEnter(AnalyticalChainHelper& helper, ElementId id, IdSet& reported);
    Err processAutofixChainLeaveRemain(AnalyticalChainHelper& helper, ElementId id, IdSet& reported);
    Err processAutofixChainMerge(AnalyticalChainHelper& helper, ElementId id, IdSet& reported);
    Err processAutofixChainSplit(AnalyticalChainHelper& helper, ElementId id, int chainId, const IdSet& separated,
                                 IdSet& reported);
    /// The chains of the element's kind that it could belong to.
    Err getNeighborChains(const AnalyticalChainHelper& helper, ElementId id, Set<int>& out) const;
    /// Drops the chains whose members no longer fit them.
    void updateInvalidChains();

    // Old documents

    /// From the ids of physical members to those of their models.
    void upgradePhysicalToAnalytical(Map<ElementId, ElementId>& cache);

    void dumpAutofixTracker(ADumpContext& dc, bool detail) const;

    // Element

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override;
    /// Undo and a rolled back part of an edit give back another chain array, which shares with this one every chain
    /// that they did not change: the index of the chains files only the others anew. Anything else drops it.
    void rebind(Rebind cause) override;

private:
    /// Gives the element those neighbours as its leaders or as its followers, and answers which it gains and which it
    /// loses; it is touched only where they change.
    Err updateNeighbors(bool xy, ElementId id, bool leaders, const RankedNeighbors& neighbors, IdSet& removed,
                        IdSet& added);
    void runPass(bool xy, bool redo, const IdSet& passSet, AnalyticalChainHelper& chains, IdSet& result);
    /// One member of a pass: its leaders and followers among its neighbours (null when the search has no entry for
    /// it), then its chain when it has changed.
    void runPassOn(bool xy, ElementId id, const Arr<ElementId>* neighbors, const AnalyticalOctreeTracker& octree,
                   double tolerance, AnalyticalChainHelper& chains, IdSet& result);
    /// The member's leaders become `leaders`, and each leader old or new hears of it.
    void relinkLeaders(bool xy, ElementId id, bool hasNeighborEntry, const RankedNeighbors& leaders, IdSet& result);
    /// The member's followers become `followers`, and each follower old or new hears of it.
    void relinkFollowers(bool xy, ElementId id, const RankedNeighbors& followers, IdSet& result);
    /// The member's chain runs again where the member has peers, or neighbours that its chain records for it.
    void rerunChain(bool xy, ElementId id, bool hasPeers, double tolerance, AnalyticalChainHelper& chains,
                    IdSet& result);
    /// Whether the element's model has changed for the pass, by its outline.
    bool countsAsChanged(const AnalyticalOctreeTracker& octree, ElementId id, bool xy) const;
    void removeChainFromMap(int id, const AnalyticalChain& chain);
    void releaseChain(AnalyticalChainHelper& helper, int id);
    void sortRecordLists();
    void upgradePhysicalToAnalyticalAutofixMap(const ADocument& doc, Map<ElementId, ElementId>& cache);
    void upgradePhysicalToAnalyticalChains(const ADocument& doc, Map<ElementId, ElementId>& cache);

    AutofixMap m_autofixMap;
    Chains m_oaChains;
    ChainTagMap m_chainTagMap;

    Map<ElementId, ElementAnalyticalChainStatus> m_chainStatusMap;
    Set<int> m_updatedChainIds;
    bool m_bRedoCompletely = false;

    /// How the chains are found: the empty entries of the array, the id of each chain, and the chains' boxes. Not a
    /// field: neither undo nor a copy keeps it, and it is made when first asked for.
    struct ChainIndex {
        Set<int> emptyIds;
        std::unordered_map<const AnalyticalChain*, int> ids;
        /// Under the chain ids.
        SpatialIndex outlines;
        /// The chains taken for writing since their boxes were filed.
        Set<int> stale;
        /// The chain of each entry, as the index knows it.
        Arr<const AnalyticalChain*> byId;
    };
    mutable std::optional<ChainIndex> m_chainIndex;
    ChainIndex& getChainIndex() const;
    /// The index only finds quicker what the chain array holds: where there is no memory to keep it in step with the
    /// array, it goes, to be made again when next asked for. Nothing when there is none.
    void keepChainIndex(FunctionRef<void(ChainIndex&)> update) const noexcept;
    /// After undo has given back another array: the entries whose chains are not those that the index knows are
    /// filed anew.
    void refreshChainIndex(ChainIndex& index) const;
    /// The chains whose boxes come within the tolerance of the box, ascending. It may name a few more, which the
    /// caller's own test drops.
    Arr<int> findChainsNear(const Outline& box, double tolerance) const;
};

/// The elements that must also go through the height pass because of what changed in plan.
struct AnalyticalZAutofixContext {
    const IdSet& xyElements;
    const IdSet& zElements;
    const AnalyticalAutofixTracker* tracker;
};
IdSet collectElementsForZAutofix(const AnalyticalZAutofixContext& context, const ADocument& doc,
                                 const AnalyticalOctreeNeighborHelper& neighbors);

}  // namespace trabeon
