// The grid and column tracker: the intersections of a project's grids, and for every tracked element (columns and
// reference points) the intersections that it stands on, over or near. Within a transaction it only collects which
// grids and elements changed; at its end its steps bring the intersections and the references up to date, and hand the
// elements whose references changed on to their own steps.
#pragma once

#include "database/regeneration/Atom.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "grids/tracker/GridNetIndex.h"
#include "grids/tracker/GridsForColumn.h"
#include "shared/UniqueTracker.h"

namespace brelm {
class Grid;
class GridNetTrackerCell;
}  // namespace brelm

namespace trabeon {

/// Pre-touches the tracker the first time that a pass changes it, so that a pass that changes nothing leaves it alone.
class GridNetTrackerPretouchHelper {
public:
    GridNetTrackerPretouchHelper(ADocument& doc, ElementId trackerId) : m_doc(doc), m_trackerId(trackerId) {}

    void preTouch();
    bool isDone() const { return m_done; }

private:
    ADocument& m_doc;
    ElementId m_trackerId;
    bool m_done = false;
};

using ColumnGridMap = SharedMap<ElementId, GridsForColumn>;

class GCSTracker final : public UniqueTracker {
public:
    static const PersistentClass<GCSTracker, Element> kClass;

    enum GridNetTrackingSet { ChangedGrids = 0, ChangedTrackableElements = 1, AffectedGridIntersections = 2 };

    using UniqueTracker::UniqueTracker;

    /// Does nothing in a family, and where there is one.
    static Err createGCSTracker(ADocument& doc);
    /// Null when the document has none.
    static const GCSTracker* getGCSTracker(const ADocument& doc);
    static GCSTracker* getGCSTracker(ADocument& doc);
    static ElementId getGCSTrackerId(const ADocument& doc);
    /// Whether the element has a grid net tracker cell.
    static bool isElementTrackable(const ADocument& doc, ElementId id);

    // What it keeps

    const GridIntersectionSet& getGridIntersections() const { return m_gridIntersections; }
    const GridIntersectionSet& getAffectedGridIntersections() const { return m_affectedGridIntersections; }
    const SharedIdSet& getChangedGrids() const { return m_gridsChanged; }
    const SharedIdSet& getChangedTrackableElements() const { return m_columnsChanged; }
    const ColumnGridMap& getLocalizations() const { return m_colGridMap; }
    /// Writes through it may change the texts and offsets of references, but not their intersections.
    ColumnGridMap& getLocalizationsFW(bool preTouch);
    int getSetSize(GridNetTrackingSet set) const;

    /// Null for an index out of range, and for an element that is not tracked.
    const GridIntRef* getGridIntRef(ElementId id, int index) const;
    const GridsForColumn* getGridsForTrackableElement(ElementId id) const { return m_colGridMap.get(id); }
    /// The grids of the element's references; with `onGridOnly`, only those on which its place in plan lies.
    IdSet getAllGridsForTrackableElement(ElementId id, bool onGridOnly) const;
    /// The elements that refer to an intersection of the grid.
    IdSet getReferencingTrackableElements(ElementId gridId) const;
    /// Whether the grid takes part in an intersection.
    bool isGridRegistered(ElementId gridId) const;

    // The change sets. Each pre-touches and touches its atom only when it changes something.

    void addGridsChanged(const IdSet& ids);
    void addChangedTrackableElements(const IdSet& ids);
    void addAffectedGridIntersection(const GridIntersection& intersection);
    void addAffectedGridIntersections(const Set<GridIntersection>& intersections);
    void clearGridsChanged();
    void clearChangedTrackableElements();
    void clearAffectedGridIntersections();

    /// Not stored: from the callback that follows the tracked elements' step to the propagation that it starts.
    const IdSet& getTrackableElementsToUpdate() const { return m_session.toUpdate; }
    void addTrackableElementsToUpdate(const IdSet& ids) { m_session.toUpdate.insert(ids.begin(), ids.end()); }
    void clearTrackableElementsToUpdate() { m_session.toUpdate.clear(); }

    bool getEndTransactionFlag() const { return m_session.endOfTransaction; }
    void setEndTransactionFlag(bool flag) { m_session.endOfTransaction = flag; }
    /// Sets the flag, and answers whether a change set waits for the steps.
    Err onEnteringEndOfTransaction(bool eventFlag, bool* regenerationNeeded);
    Err onLeavingEndOfTransaction();

    // Atoms

    Atom getTrackingSetAtom(int set) const { return {AtomKind::gridTrackingSet, getId(), set}; }
    Atom getTrackingClearAtom(int set) const { return {AtomKind::gridTrackingClear, getId(), set}; }
    Atom getTrackingGridAtom() const { return {AtomKind::gridIntersections, getId()}; }
    Atom getTrackingElementAtom() const { return {AtomKind::gridTrackedElements, getId()}; }
    Atom getTrackableElementUpdateStartAtom() const { return {AtomKind::gridTrackerUpdates, getId()}; }
    Atom getEndOfTransactionAtom() const { return {AtomKind::gridTrackerEndOfTransaction, getId()}; }
    Atom getRegenAllElementsAtom() const { return {AtomKind::gridTrackAllElements, getId()}; }

    // The intersections

    /// Rebuilds them from all grids. A document without grids keeps those it has.
    void populateGridIntDB();
    /// Those of the changed grids with all others. `Err::NothingToDo` when no grid changed.
    Err computeNewGridIntersections(Set<GridIntersection>& out, const IdSet& changedGrids) const;
    Err findAffectedGridIntersections(Set<GridIntersection>& out, const IdSet& changedGrids) const;
    /// What is new and outdated at once stays; the elements that the new ones may concern are queued.
    Err addGridIntersectionsToDB(const Set<GridIntersection>& newOnes, Set<GridIntersection>& outdated,
                                 GridNetTrackerPretouchHelper& pretouch);
    Err removeOutdatedGridIntersectionsFromDB(const Set<GridIntersection>& outdated,
                                              GridNetTrackerPretouchHelper& pretouch);

    // The references of the tracked elements

    /// Locates every column against all intersections.
    void populateLocalizations();
    /// `Err::NothingToDo` when the record is the one that is stored.
    Err setGridsForTrackableElement(ElementId id, const GridIntRefSet& on, const GridIntRefSet& within);
    Err setGridsForTrackableElement(ElementId id, const GridIntRefSet& nearOnes);
    Err setClearedGridsForTrackableElement(ElementId id);
    Err setClearedGridsForChangedTrackableElements();
    /// Queues the elements that refer to one of the intersections.
    Err processAffectedGridIntersections(const GridIntersectionSet& affected);
    bool purgeOutdatedGridIntersections(const GridNetTrackerCell& cell, GridIntersectionsByDistance& nearMap,
                                        GridIntersectionsByDistance& onMap, GridIntersectionsByDistance& withinMap,
                                        Arr<GridIntersection>& seen);
    /// For each grid, whether its box lies farther from the element than the distance and the tolerance.
    Map<ElementId, bool> setTooFarMap(const GridNetTrackerCell& cell, const Map<ElementId, Outline>& gridBoxes,
                                      double distance, double tolerance) const;

    // Regeneration and deletion

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override { m_session = {}; }
    void rebind(Rebind cause) override;

    /// The intersections whose points lie in the box in plan, ascending; all of them when that is as quick. `all`
    /// says which it was.
    Arr<GridIntersection> findGridIntersectionsInPlan(const Outline& box, bool* all) const {
        return m_index.findIntersectionsInPlan(box, all);
    }
    /// Files the element anew where new intersections may concern it, when its place has changed.
    void placeTrackableElement(ElementId id);
    void dumpElem(std::ostream& out) const override;
    /// A shared project keeps the tracker in the system partition of this kind.
    PartitionType getPartitionTypeForGoesToSystemPartition() const override { return kPartitionType; }

private:
    static constexpr PartitionType kPartitionType = 7;

    struct Session {
        IdSet toUpdate;
        bool endOfTransaction = false;
    };

    struct LocatedRefs {
        GridIntRefSet on;
        GridIntRefSet within;
        GridIntRefSet nearOnes;
    };

    Err processElementForGridIntersections(ElementId id, LocatedRefs& refs, const Map<ElementId, const Grid*>& grids);
    Err storeLocatedRefs(ElementId id, const LocatedRefs& refs);
    Err setGridsForTrackableElement(ElementId id, const GridsForColumn& record);
    void addChangedTrackableElement(ElementId id);
    bool trackableElementMayBeTouchedByNewGridIntersections(ElementId id, const Set<GridIntersection>& newOnes) const;
    void removeDeletedGridNetEntities(const UpdateForDeletionArgs& args);

    // The index follows every change of the intersections and the records through these.
    void insertGridIntersection(const GridIntersection& intersection);
    void eraseGridIntersection(const GridIntersection& intersection);
    void putRecord(ElementId id, const GridsForColumn& record);
    void eraseRecord(ElementId id);
    void indexAll();
    /// Where new intersections may concern the element: empty for anywhere.
    Outline getReachOf(ElementId id) const;
    /// After opening, the places of the elements are filed when they are first needed, as the elements can then be
    /// read.
    void placeAllTrackableElementsIfNeeded();

    SharedIdSet m_gridsChanged;
    SharedIdSet m_columnsChanged;
    GridIntersectionSet m_affectedGridIntersections;
    SharedSet<GridIntersection, OldGridIntersectionLess> m_gridIntDB;
    GridIntersectionSet m_gridIntersections;
    ColumnGridMap m_colGridMap;
    GridNetIndex m_index;
    bool m_elementsPlaced = true;
    Session m_session;
};

}  // namespace trabeon
