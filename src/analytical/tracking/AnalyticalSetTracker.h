// The work lists of the analytical pipeline. Whoever notices a change adds ids to a list; the stage that the list feeds
// reads them at the end of the transaction, and a clear step empties it afterwards. A list that grows or is cleared
// touches an atom of its own, so that just the steps that depend on it run.
#pragma once

#include "analytical/tracking/AnalyticalSet.h"
#include "database/regeneration/Atom.h"
#include "foundation/SharedSet.h"
#include "shared/UniqueTracker.h"

namespace trabeon {

class AnalyticalPretouchHelper;

class AnalyticalSetTracker final : public UniqueTracker {
public:
    static const PersistentClass<AnalyticalSetTracker, Element> kClass;

    using UniqueTracker::UniqueTracker;

    /// Null when the document has none.
    static AnalyticalSetTracker* getAnalyticalSetTracker(const ADocument& doc);

    // The stored lists. An addition or clearing that changes nothing touches nothing. `ids` is any range of ids.

    /// For `AnalyticalSet_Tracking` and `AnalyticalSet_Changed` this is the octree-update list.
    const SharedIdSet& getElemIds(AnalyticalSet_e set) const;
    /// Does not reach the changed list.
    void addElement(AnalyticalSet_e set, ElementId id);
    /// These two reach only the lists that feed a stage, from the octree update on.
    void addElements(AnalyticalSet_e set, const auto& ids) {
        if (feedsStage(set)) {
            addAll(set, ids);
        }
    }
    void clearSet(AnalyticalSet_e set);
    /// Adds to the changed list and to all that wait for the octree, supports, consistency or autofix.
    void addElementsToAllStages(const IdSet& ids);
    /// Takes the id off the changed list and off all that wait for the octree, supports, consistency or autofix in
    /// plan. Touches no atom.
    void removeElementFromAllSets(ElementId id);

    const SharedIdSet& getPinnedElements() const { return m_pinnedElemIds; }
    void addPinnedElement(ElementId id) { add(AnalyticalSet_Pinned, id); }
    void removeElementFromPinned(ElementId id) { remove(AnalyticalSet_Pinned, id); }

    const SharedIdSet& getWallsBraces() const { return m_wallOrBraceIds; }
    void addElementToWallsBraces(ElementId id) { add(AnalyticalSet_WallsBraces, id); }
    void removeElementFromWallsBraces(ElementId id) { remove(AnalyticalSet_WallsBraces, id); }
    /// Whether the structure has pinned members, and neither wall nor brace to keep them from swaying.
    bool isGloballyUnstable() const { return m_wallOrBraceIds.empty() && !m_pinnedElemIds.empty(); }

    const SharedIdSet& getChangedElements() const { return m_changedElements; }
    void addElementToChangedElements(ElementId id) { add(AnalyticalSet_Changed, id); }
    void addElementsToChangedElements(const auto& ids) { addAll(AnalyticalSet_Changed, ids); }
    void clearChangedElements() { clear(AnalyticalSet_Changed); }

    const SharedIdSet& getElemIdsForOctreeUpdate() const { return m_elemIdsForOctreeUpdate; }
    void addElementToElemIdsForOctreeUpdate(ElementId id) { add(AnalyticalSet_OctreeUpdate, id); }
    void addElementsToElemIdsForOctreeUpdate(const auto& ids) { addAll(AnalyticalSet_OctreeUpdate, ids); }
    void clearElemIdsForOctreeUpdate() { clear(AnalyticalSet_OctreeUpdate); }

    const SharedIdSet& getElemIdsForFindSupportNeighbor() const { return m_elemIdsForFindSupportNeighbor; }
    void addElementToElemIdsForFindSupportNeighbor(ElementId id) { add(AnalyticalSet_FindSupportNeighbor, id); }
    void addElementsToElemIdsForFindSupportNeighbor(const auto& ids) { addAll(AnalyticalSet_FindSupportNeighbor, ids); }
    void clearElemIdsForSupportNeighbor() { clear(AnalyticalSet_FindSupportNeighbor); }

    const SharedIdSet& getElemIdsForSupportUpdate() const { return m_elemIdsForSupportUpdate; }
    void addElementToElemIdsForSupportUpdate(ElementId id) { add(AnalyticalSet_SupportUpdate, id); }
    void addElementsToElemIdsForSupportUpdate(const auto& ids) { addAll(AnalyticalSet_SupportUpdate, ids); }
    void clearElemIdsForSupportUpdate() { clear(AnalyticalSet_SupportUpdate); }

    const SharedIdSet& getElemIdsForSupportCheck() const { return m_elemIdsForSupportCheck; }
    void addElementToElemIdsForSupportCheck(ElementId id) { add(AnalyticalSet_SupportCheck, id); }
    void addElementsToElemIdsForSupportCheck(const auto& ids) { addAll(AnalyticalSet_SupportCheck, ids); }
    void clearElemIdsForSupportCheck() { clear(AnalyticalSet_SupportCheck); }

    const SharedIdSet& getElemIdsForConsistencyUpdate() const { return m_elemIdsForConsistencyUpdate; }
    void addElementToElemIdsForConsistencyUpdate(ElementId id) { add(AnalyticalSet_ConsistencyUpdate, id); }
    void addElementsToElemIdsForConsistencyUpdate(const auto& ids) { addAll(AnalyticalSet_ConsistencyUpdate, ids); }
    void clearElemIdsForConsistencyUpdate() { clear(AnalyticalSet_ConsistencyUpdate); }

    const SharedIdSet& getAutofixElements() const { return m_autofixElements; }
    void addElementToAutofixElements(ElementId id) { add(AnalyticalSet_Autofix, id); }
    void addElementsToAutofixElements(const auto& ids) { addAll(AnalyticalSet_Autofix, ids); }
    void clearAutofixElements() { clear(AnalyticalSet_Autofix); }

    const SharedIdSet& getHardPointsElements() const { return m_hardPointsElements; }
    void addElementToHardPointsElements(ElementId id) { add(AnalyticalSet_HardPoints, id); }
    void addElementsToHardPointsElements(const auto& ids) { addAll(AnalyticalSet_HardPoints, ids); }
    void removeElementFromHardPointsElements(ElementId id) { remove(AnalyticalSet_HardPoints, id); }
    void clearHardPointsElements() { clear(AnalyticalSet_HardPoints); }

    /// For setting a tracker up: these add, and neither pre-touch nor touch an atom.
    void setPinnedElements(const auto& ids) { m_pinnedElemIds.insert(ids.begin(), ids.end()); }
    void setWallOrBraceIds(const auto& ids) { m_wallOrBraceIds.insert(ids.begin(), ids.end()); }

    // The lists that last for one transaction. They are not saved or undone and have no atoms; `set...` adds.

    /// Those that take part in the present update cycle.
    const IdSet& getUpdateCycleElements() const { return m_session.updateCycle; }
    void setUpdateCycleElements(const auto& ids) { m_session.updateCycle.insert(ids.begin(), ids.end()); }
    void clearUpdateCycleElements() { m_session.updateCycle.clear(); }

    /// Those that the octree update has handled in this transaction.
    const IdSet& getUpdatedElements() const { return m_session.updated; }
    void setUpdatedElements(const auto& ids) { m_session.updated.insert(ids.begin(), ids.end()); }
    void clearUpdatedElements() { m_session.updated.clear(); }

    /// Those that get an autofix step, in plan (`xy`) or in height, when the autofix propagation atom is touched.
    const IdSet& getElemIdsForAutofix(bool xy) const { return xy ? m_session.autofixXY : m_session.autofixZ; }
    void addElementIdToElemIdsForAutofix(bool xy, ElementId id) { elemIdsForAutofix(xy).insert(id); }
    void addElemIdsToElemIdsForAutofix(bool xy, const auto& ids) {
        elemIdsForAutofix(xy).insert(ids.begin(), ids.end());
    }
    void clearElemIdsForAutofix(bool xy) { elemIdsForAutofix(xy).clear(); }

    /// Those that get a hard-point search when the hard-points request atom is touched.
    const IdSet& getElemIdsForHardPoints() const { return m_session.hardPoints; }
    void addElementIdToElemIdsForHardPoints(ElementId id) { m_session.hardPoints.insert(id); }
    void addElemIdsToElemIdsForHardPoints(const auto& ids) { m_session.hardPoints.insert(ids.begin(), ids.end()); }
    void clearElemIdsForHardPoints() { m_session.hardPoints.clear(); }

    // Flags, and the count of autofix passes in this transaction

    /// Whether edits were made while analytical updating was off, so that the lists miss them.
    bool getOutOfDate() const { return m_bOutOfDate; }
    void setOutOfDate(bool outOfDate);
    /// The stages work only while this is set.
    bool getEndOfTransaction() const { return m_session.endOfTransaction; }
    void setEndOfTransaction(bool ending) { m_session.endOfTransaction = ending; }
    void incrementPass() { ++m_session.pass; }
    void clearPass() { m_session.pass = 0; }
    bool tooManyPasses() const { return m_session.pass > kMaxPasses; }

    // Atoms

    Atom getTrackerSetSetAtom(AnalyticalSet_e set) const { return {AtomKind::workListSet, getId(), set}; }
    Atom getTrackerSetClearAtom(AnalyticalSet_e set) const { return {AtomKind::workListClear, getId(), set}; }
    Atom getEndOfTransactionAtom(bool entering) const {
        return {AtomKind::analyticalEndOfTransaction, getId(), entering ? 0 : 1};
    }
    Atom getOutOfDateAtom() const { return {AtomKind::analyticalOutOfDate, getId()}; }
    Atom getAutofixPropagationAtom() const { return {AtomKind::autofixPropagation, getId()}; }
    Atom getHardPointsRequestAtom() const { return {AtomKind::hardPointsRequest, getId()}; }

    // The end of a transaction

    /// Starts the stages, and answers whether any has work.
    bool onEnteringEndOfTransaction();
    void onLeavingEndOfTransaction();
    /// Makes the updated elements forget how they have changed.
    void clearAnalyticalOutlines() const;

    /// Puts the analytical model of each member in its place, in the lists from the changed one to the consistency
    /// update. The map gains the pairs that it lacked.
    void upgradePhysicalToAnalytical(Map<ElementId, ElementId>& physicalToAnalytical);

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    /// Warns of a model that has pinned members and neither wall nor brace.
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override { m_session = {}; }

private:
    static constexpr int kMaxPasses = 10;

    struct Session {
        IdSet updateCycle;
        IdSet updated;
        IdSet autofixXY;
        IdSet autofixZ;
        IdSet hardPoints;
        int pass = 0;
        bool endOfTransaction = false;
    };

    static constexpr bool feedsStage(AnalyticalSet_e set) {
        return set >= AnalyticalSet_OctreeUpdate && set <= AnalyticalSet_HardPoints;
    }
    static constexpr bool isReachedByNumber(AnalyticalSet_e set) {
        return set == AnalyticalSet_Pinned || set == AnalyticalSet_WallsBraces || feedsStage(set);
    }

    SharedIdSet& list(AnalyticalSet_e set);
    IdSet& elemIdsForAutofix(bool xy) { return xy ? m_session.autofixXY : m_session.autofixZ; }
    void add(AnalyticalSet_e set, ElementId id) { addAll(set, std::array{id}); }
    void addAll(AnalyticalSet_e set, const auto& ids) {
        bool grew = false;
        for (const ElementId id : ids) {
            grew |= insert(set, id);
        }
        if (grew) {
            markAtomTouched(AtomKind::workListSet, set);
        }
    }
    bool insert(AnalyticalSet_e set, ElementId id);
    void remove(AnalyticalSet_e set, ElementId id);
    void clear(AnalyticalSet_e set);
    void deleteElementsFromSet(const IdSet& deletedIds, AnalyticalSet_e set, AnalyticalPretouchHelper& pretouch);
    IdSet upgradeSetToAM(const SharedIdSet& ids, Map<ElementId, ElementId>& physicalToAnalytical) const;
    bool hasWork() const;
    bool isInstabilityDecided() const { return m_pinnedElemIds.empty() != m_wallOrBraceIds.empty(); }

    bool m_bOutOfDate = false;
    SharedIdSet m_pinnedElemIds;
    SharedIdSet m_wallOrBraceIds;
    SharedIdSet m_changedElements;
    SharedIdSet m_elemIdsForOctreeUpdate;
    SharedIdSet m_elemIdsForFindSupportNeighbor;
    SharedIdSet m_elemIdsForSupportUpdate;
    SharedIdSet m_elemIdsForSupportCheck;
    SharedIdSet m_elemIdsForConsistencyUpdate;
    SharedIdSet m_autofixElements;
    SharedIdSet m_hardPointsElements;
    Session m_session;
};

}  // namespace trabeon
