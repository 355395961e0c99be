/*
 * Keeps the references from elements to grid intersections current while the model regenerates.
 * Each step's executeOrGetParents has two modes: given a list it only names the atoms it depends
 * on, given null it does the work. The steps hand over through sets held by the tracker: changed
 * grids yield affected intersections, and these and the changed elements lead to relocation, after
 * which the sets are cleared. Elements whose references changed leave through a callback, and the
 * atom it touches starts the check that brings the stored grid pair in line with the user's
 * choice.
 */
#include "grids/tracker/GridNetTrackerRegenSteps.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/units/UnitsTracking.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "essentials/points/PointElement.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridLocating.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

namespace {

// The steps pass their own element id here, since they belong to the tracker's element. The result
// can be null, and callers test it before use.
GCSTracker* trackerOf(ADocument& doc, ElementId id) {
    return doc.get<GCSTracker>(id);
}

const GCSTracker* trackerOf(const ADocument& doc, ElementId id) {
    return doc.get<GCSTracker>(id);
}

/// The steps at the end of a transaction work only then, or while a document opens.
bool mayWork(const ADocument& doc, const GCSTracker& tracker) {
    return tracker.getEndTransactionFlag() || doc.isLoading();
}

/// Re-locates one element against the intersections of the tracker, and answers whether its references changed.
class ElementRelocation {
public:
    // Boxes and tolerance are read once here, so one object serves a whole batch of elements. It
    // refers to the document and the tracker and must not outlive either.
    ElementRelocation(ADocument& doc, GCSTracker& tracker)
        : m_doc(doc),
          m_tracker(tracker),
          m_grids(GridNetTrackerProxy::getAllGrids(doc)),
          m_gridBoxes(GridNetTrackerProxy::getAllGridBoxes(doc)),
          m_tolerance(GridNetTrackerProxy::getGridNetTrackerTolerance(doc)) {}

    bool relocate(ElementId id);

private:
    void findCandidates(const GridAttachmentElementHelper& helper, const Map<ElementId, bool>& tooFar,
                        const Arr<GridIntersection>& seen);
    void takeCandidate(const GridIntersection& intersection, double distance, GridIntRefType type);
    Err store(const Element& element);

    ADocument& m_doc;
    GCSTracker& m_tracker;
    Map<ElementId, const Grid*> m_grids;
    Map<ElementId, Outline> m_gridBoxes;
    double m_tolerance;

    // Working sets of the element at hand, ordered by distance. The purge gets them first,
    // takeCandidate adds to them, and store writes them to the tracker.
    GridIntersectionsByDistance m_on;
    GridIntersectionsByDistance m_within;
    GridIntersectionsByDistance m_near;
    // Its best is the nearest distance in m_near. A best of kHuge stands for no near intersection
    // yet.
    GridNetUtils::BestDistAndDelta m_spread;
    // Once true, near intersections no longer count for this element, and the search ends with the
    // current round.
    bool m_onOrWithin = false;
};

// First purges the references that no longer hold, then searches for new ones, then stores the
// outcome. The answer is true if any of these altered the record, so an element that merely moved
// and kept its references is placed again but not reported.
bool ElementRelocation::relocate(ElementId id) {
    const Element* element = m_doc.getElement(id);
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(element);
    const GridNetTrackerCell* cell = element ? GridNetUtils::getTrackerCell(*element) : nullptr;
    if (!helper || !cell) {
        return false;
    }
    // A slanted element holds no grid references. It counts as changed only if it had some and
    // they were cleared, so a second run on it answers false.
    if (helper->isSlanted()) {
        const GridsForColumn* record = m_tracker.getGridsForTrackableElement(id);
        return record && record->getNumRefs() > 0 && m_tracker.setClearedGridsForTrackableElement(id) == Err::Ok;
    }
    Arr<GridIntersection> seen;
    const GridsForColumn* before = m_tracker.getGridsForTrackableElement(id);
    // The count is taken before the purge, which may alter the record. -1 stands for no record and
    // so differs from a record with 0 references.
    const int refsBefore = before ? before->getNumRefs() : -1;
    bool changed = m_tracker.purgeOutdatedGridIntersections(*cell, m_near, m_on, m_within, seen);
    // Whatever the purge dropped is a change, or the chosen index could point past the end.
    const GridsForColumn* after = m_tracker.getGridsForTrackableElement(id);
    changed |= !after || after->getNumRefs() != refsBefore;
    // What is left in m_near after the purge gives the first nearest distance. It bounds which
    // grids are worth testing and how wide the search starts, so it has to be known before both.
    m_spread = GridNetUtils::getBestDistAndDelta(m_near);
    const Map<ElementId, bool> tooFar = m_tracker.setTooFarMap(*cell, m_gridBoxes, m_spread.best, m_tolerance);
    // Without intersections there is nothing to search, but what the purge dropped must still be
    // reported.
    if (m_tracker.getGridIntersections().empty()) {
        return changed;
    }
    m_onOrWithin = !m_on.empty() || !m_within.empty();
    findCandidates(*helper, tooFar, seen);
    // Any other result, such as Err::NothingToDo, leaves the answer of the purge as it stands.
    if (store(*element) == Err::Ok) {
        changed = true;
    }
    // It may have moved or turned with references that are still the same.
    m_tracker.placeTrackableElement(id);
    return changed;
}

// What is on or under the element lies in its footprint, and a near intersection counts only within the tolerance of
// the nearest. So the search looks in plan around the element, ever wider until it has found the band of the nearest
// or looked everywhere. Which intersections it takes does not depend on the order in which it meets them.
void ElementRelocation::findCandidates(const GridAttachmentElementHelper& helper, const Map<ElementId, bool>& tooFar,
                                       const Arr<GridIntersection>& seen) {
    const ElementId id = helper.getElement().getId();
    // A grid that is missing from the map counts as too far, just like one marked so.
    const auto isNearEnough = [&](ElementId gridId) {
        const auto found = tooFar.find(gridId);
        return found != tooFar.end() && !found->second;
    };
    const XYZ origin = helper.getOrigin();
    // Without a symbol box the footprint is just the origin. With one, the box is brought from the
    // symbol's own coordinates into the model first.
    Outline footprint = Outline::at(origin);
    if (const std::optional<Outline> box = helper.getSymbolBoundingBox()) {
        footprint.add(box->transformed(helper.getTrf()));
    }
    // Each wider region contains the one before, so the same intersections come back. Remembering
    // them, the rejected ones too, means that each is located at most once.
    Set<GridIntersection> met;
    // With a known nearest at 2.0 and a tolerance of 0.5 the radius starts at 2.5. That already
    // covers the band, so one round is enough.
    double radius = m_spread.best != kHuge ? m_spread.best + m_tolerance : GridNetIndex::kCellSize;
    for (;;) {
        Outline region = footprint;
        region.add(Outline::at(origin).withMargin(radius));
        bool all = false;
        // The tiny margin keeps an intersection right on the edge of the region from being lost to
        // rounding.
        for (const GridIntersection& intersection :
             m_tracker.findGridIntersectionsInPlan(region.withMargin(1e-6), &all)) {
            const GridPair& grids = intersection.getGridPair();
            if (!met.insert(intersection).second || !isNearEnough(grids[0]) || !isNearEnough(grids[1]) ||
                std::ranges::find(seen, intersection) != seen.end()) {
                continue;
            }
            // A failure to locate only drops this intersection; the search goes on with the
            // others.
            const GridLocating::Location location =
                GridLocating::locateElementAtGridIntersection(m_doc, id, intersection);
            if (location.err == Err::Ok) {
                takeCandidate(intersection, location.distance, location.type);
            }
        }
        // The band must lie wholly inside the radius. If a radius of 10 finds its nearest at 9.8
        // with a tolerance of 0.5, the band reaches 10.3, and something at 10.2 could have been
        // missed, so another round runs with 20. If a round finds nothing near, best stays kHuge
        // and the search widens until the whole index has been covered.
        if (all || m_onOrWithin || (m_spread.best != kHuge && m_spread.best + m_tolerance <= radius)) {
            return;
        }
        radius *= 2;
    }
}

// Sorts one located intersection into the working sets. On and within outrank near: the first of
// them throws out the near ones, and later near ones are ignored. Among near ones only those
// within the tolerance of the nearest stay.
void ElementRelocation::takeCandidate(const GridIntersection& intersection, double distance, GridIntRefType type) {
    if (m_onOrWithin) {
        if (type == GridIntRefType::On) {
            m_on.emplace(distance, intersection);
        } else if (type == GridIntRefType::Within) {
            m_within.emplace(distance, intersection);
        }
        return;
    }
    if (type != GridIntRefType::Near) {
        m_onOrWithin = true;
        // The near ones gathered so far are void, whatever their distance.
        m_near.clear();
        (type == GridIntRefType::On ? m_on : m_within).emplace(distance, intersection);
        return;
    }
    // With a tolerance of 0.5 and a best of 2.0, a candidate at 2.6 is refused and one at 2.3 is
    // kept. One at 1.6 then moves the limit to 2.1, so 2.3 drops out while 2.0 stays.
    const bool hasBest = m_spread.best != kHuge;
    if (hasBest && distance > m_spread.best + m_tolerance) {
        return;
    }
    m_near.emplace(distance, intersection);
    if (distance < m_spread.best) {
        // The band now starts nearer: keep only those within the tolerance of the new nearest.
        GridNetUtils::shortenRefSet(m_near, distance + m_tolerance);
        m_spread = GridNetUtils::getBestDistAndDelta(m_near);
    }
}

// Writes either the on and within references or the near ones, never a mixture. When all three
// sets are empty it leaves the tracker's record alone and returns Err::NothingToDo.
Err ElementRelocation::store(const Element& element) {
    const ElementId id = element.getId();
    if (!m_on.empty() || !m_within.empty()) {
        return m_tracker.setGridsForTrackableElement(
            id, GridNetUtils::convertIntersectionMultimapToIntRefs(element, m_on, GridIntRefType::On),
            GridNetUtils::convertIntersectionMultimapToIntRefs(element, m_within, GridIntRefType::Within));
    }
    if (!m_near.empty()) {
        return m_tracker.setGridsForTrackableElement(
            id, GridNetUtils::convertIntersectionMultimapToIntRefs(element, m_near, GridIntRefType::Near));
    }
    return Err::NothingToDo;
}

}  // namespace

// Family instances and other elements carry the mark in different parameters, so the class of the
// element decides which one is named.
Atom getLocationMarkAtom(const Element& element) {
    return Atom::parameter(element.getId(), dynamic_cast<const FamilyInstance*>(&element) ? ParamId::columnLocationMark
                                                                                          : ParamId::pointLocationMark);
}

// Filling the change sets

bool GridNetTrackingSetSetRegenStep::isTrackingCandidate(const ADocument& doc, ElementId id, ElementId* categoryId) {
    // Transient, unplaced and dummy elements and those inside a family are turned away before
    // their category is looked at.
    const Element* element = doc.getElement(id);
    if (!element || element->isTransient() || element->isUnplaced() || element->getFamilyId().isValid() ||
        element->isDummy()) {
        return false;
    }
    // Set even if the last test below then fails, but untouched when the element was turned away
    // above. Rely on it only when the answer is true.
    if (categoryId) {
        *categoryId = element->getCategoryId();
    }
    return AttachmentData::isCategoryAttachable(doc, id) || element->getCategoryId() == CategoryId::grids;
}

// The parents of this step are wildcards over whole classes, so this narrows them to the elements
// that the tracker can follow.
bool GridNetTrackingSetSetRegenStep::wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const {
    return isTrackingCandidate(doc, atom.getElementId());
}

bool GridNetTrackingSetSetRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return !trackerOf(doc, getElementId()) || !GridNetTrackerProxy::isGridNetTrackingEnabled();
}

Err GridNetTrackingSetSetRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (trackerOf(doc, getElementId())) {
            parents->push_back(Atom::wildcard(AtomKind::element, ARuntimeClass::of<FamilyInstance>()));
            parents->push_back(Atom::wildcard(AtomKind::element, ARuntimeClass::of<Grid>()));
            parents->push_back(Atom::wildcard(AtomKind::element, ARuntimeClass::of<ReferencePoint>()));
        }
        return Err::Ok;
    }
    GCSTracker* tracker = trackerOf(doc, getElementId());
    if (!tracker) {
        return Err::Ok;
    }
    if (!GridNetTrackerProxy::isGridNetTrackingEnabled()) {
        setStepDidNothing();
        return Err::Ok;
    }
    const Err filtered = filterRegeneratingAtoms(doc, *tracker);
    // Within a transaction the step counts as idle if it noted nothing. At the end of one, or
    // while loading, it counts as having run even then.
    if (!mayWork(doc, *tracker) && filtered != Err::Ok) {
        setStepDidNothing();
    }
    return Err::Ok;
}

// Sorts the atoms that regenerated into changed grids and changed elements and adds both to the
// tracker's sets. It locates nothing itself; the later steps do that from the sets.
Err GridNetTrackingSetSetRegenStep::filterRegeneratingAtoms(ADocument& doc, GCSTracker& tracker) {
    const Arr<Atom>& atoms = getNonConstantRegeneratingAtoms(doc);
    if (atoms.empty()) {
        return Err::NothingToDo;
    }
    IdSet grids;
    IdSet elements;
    for (const Atom& atom : atoms) {
        const ElementId id = atom.getElementId();
        ElementId category;
        if (!isTrackingCandidate(doc, id, &category)) {
            continue;
        }
        const bool isGrid = category == CategoryId::grids;
        switch (atom.getKind()) {
            // A kick puts its element into the set that fits its category, whatever has changed on
            // it.
            case AtomKind::gridTrackerKick: (isGrid ? grids : elements).insert(id); break;
            case AtomKind::datumPlane:
            case AtomKind::gridExtents:
            case AtomKind::gridHeights:
                if (isGrid) {
                    grids.insert(id);
                }
                break;
            case AtomKind::referencePointHeight:
            case AtomKind::referencePointPlace:
            case AtomKind::placement:
                if (AttachmentData::isCategoryAttachable(doc, id)) {
                    elements.insert(id);
                }
                break;
            case AtomKind::parameter:
                // Renaming a grid moves nothing, but the location marks that show its name go
                // stale. So the elements that refer to the grid are noted, not the grid itself.
                if (atom.getOtherElementId() == ParamId::datumName && isGrid && tracker.isGridRegistered(id)) {
                    const IdSet referencing = tracker.getReferencingTrackableElements(id);
                    elements.insert(referencing.begin(), referencing.end());
                } else if (atom.getOtherElementId() == ParamId::columnStyle) {
                    const LentHelper<GridAttachmentElementHelper> helper =
                        GridAttachmentElementHelper::lend(doc.getElement(id));
                    if (!helper) {
                        break;
                    }
                    const GridsForColumn* record = tracker.getGridsForTrackableElement(id);
                    const bool hasRefs = record && record->getNumRefs() > 0;
                    // Equality means that the references do not fit the style: a slanted column
                    // that still has some must lose them, and an upright one without any must be
                    // located. A slanted one without, or an upright one with references, is
                    // already right.
                    if (helper->isSlanted() == hasRefs) {
                        elements.insert(id);
                    }
                }
                break;
            default: break;
        }
    }
    if (!elements.empty()) {
        tracker.addChangedTrackableElements(elements);
    }
    if (!grids.empty()) {
        tracker.addGridsChanged(grids);
    }
    return elements.empty() && grids.empty() ? Err::NothingToDo : Err::Ok;
}

// The intersections

bool GridNetGridIntersectionRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const GCSTracker* tracker = trackerOf(doc, getElementId());
    return !tracker || tracker->getChangedGrids().empty();
}

Err GridNetGridIntersectionRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const GCSTracker* tracker = trackerOf(doc, getElementId())) {
            parents->insert(parents->end(), {tracker->getTrackingSetAtom(-1), tracker->getTrackingSetAtom(0),
                                             tracker->getEndOfTransactionAtom()});
        }
        return Err::Ok;
    }
    GCSTracker* tracker = trackerOf(doc, getElementId());
    if (!tracker) {
        return Err::Ok;
    }
    GridNetTrackerPretouchHelper pretouch(doc, tracker->getId());
    if (!GridNetTrackerProxy::isGridNetTrackingEnabled() || !mayWork(doc, *tracker) ||
        tracker->getChangedGrids().empty()) {
        setStepDidNothing();
        return Err::Ok;
    }
    const IdSet changed = tracker->getChangedGrids().toSet();
    Set<GridIntersection> affected;
    Set<GridIntersection> newOnes;
    // A stage that finds nothing to do does not stop the chain; only a real failure does.
    const auto goesOn = [](Err err) { return err == Err::Ok || err == Err::NothingToDo; };
    // The order matters: affected and new intersections are worked out before the stored ones
    // change, and the affected ones are handed to the element step before the outdated ones are
    // removed. The first failure skips every later stage. The comma expression lets a call that is
    // not tested for an error take part in the chain.
    const bool done = goesOn(tracker->findAffectedGridIntersections(affected, changed)) &&
                      goesOn(tracker->computeNewGridIntersections(newOnes, changed)) &&
                      goesOn(tracker->addGridIntersectionsToDB(newOnes, affected, pretouch)) &&
                      (tracker->addAffectedGridIntersections(affected), true) &&
                      goesOn(tracker->removeOutdatedGridIntersectionsFromDB(affected, pretouch));
    // After a failure the noted grids are dropped at once. After success they stay until the
    // clearing step.
    if (!done) {
        tracker->clearGridsChanged();
    }
    return Err::Ok;
}

// The tracked elements

void GridNetTrackableElementRegenStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    if (const GCSTracker* tracker = trackerOf(doc, getElementId())) {
        // This parent fixes the order only. The affected intersections that this step reads are
        // filled in by the intersection step.
        parents.push_back(tracker->getTrackingGridAtom());
    }
}

bool GridNetTrackableElementRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const GCSTracker* tracker = trackerOf(doc, getElementId());
    return !tracker ||
           (tracker->getChangedTrackableElements().empty() && tracker->getAffectedGridIntersections().empty());
}

Err GridNetTrackableElementRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const GCSTracker* tracker = trackerOf(doc, getElementId())) {
            parents->insert(parents->end(), {tracker->getTrackingSetAtom(-1), tracker->getTrackingSetAtom(1),
                                             tracker->getEndOfTransactionAtom()});
        }
        return Err::Ok;
    }
    GCSTracker* tracker = trackerOf(doc, getElementId());
    if (!tracker) {
        return Err::Ok;
    }
    if (!GridNetTrackerProxy::isGridNetTrackingEnabled() || !mayWork(doc, *tracker) ||
        (tracker->getChangedTrackableElements().empty() && tracker->getAffectedGridIntersections().empty())) {
        setStepDidNothing();
        return Err::Ok;
    }
    const Err processed = tracker->processAffectedGridIntersections(tracker->getAffectedGridIntersections());
    // A failure here costs only the affected intersections. Elements already noted as changed are
    // still located below.
    if (processed != Err::Ok && processed != Err::NothingToDo) {
        tracker->clearAffectedGridIntersections();
    }
    // The guard above lets a run through on affected intersections alone, so there may be no
    // element to locate even now.
    if (tracker->getChangedTrackableElements().empty()) {
        return Err::Ok;
    }
    ElementRelocation relocation(doc, *tracker);
    IdSet changed;
    for (const ElementId id : tracker->getChangedTrackableElements().toSet()) {
        if (relocation.relocate(id)) {
            changed.insert(id);
        }
    }
    // The update list is filled only after execution, by the callback, and only if some element's
    // references really changed.
    if (!changed.empty()) {
        doc.postAfterExecutionCallback(std::make_unique<GridNetTrackableElementUpdateCallback>(std::move(changed)));
    }
    return Err::Ok;
}

// Clearing

bool GridNetTrackingSetClearRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const GCSTracker* tracker = trackerOf(doc, getElementId());
    return !tracker || tracker->getSetSize(static_cast<GCSTracker::GridNetTrackingSet>(getAtom().getOtherData())) == 0;
}

Err GridNetTrackingSetClearRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        // A set may be emptied only after the step that reads it, so index 0 waits for the
        // intersections and any other index for the tracked elements.
        const int set = getAtom().getOtherData();
        parents->emplace_back(set == 0 ? AtomKind::gridIntersections : AtomKind::gridTrackedElements, getElementId());
        return Err::Ok;
    }
    if (!GridNetTrackerProxy::isGridNetTrackingEnabled()) {
        setStepDidNothing();
        return Err::Ok;
    }
    GCSTracker* tracker = trackerOf(doc, getElementId());
    if (!tracker) {
        return Err::Ok;
    }
    switch (getAtom().getOtherData()) {
        case GCSTracker::ChangedGrids: tracker->clearGridsChanged(); break;
        case GCSTracker::ChangedTrackableElements: tracker->clearChangedTrackableElements(); break;
        case GCSTracker::AffectedGridIntersections: tracker->clearAffectedGridIntersections(); break;
        // An index that names none of these sets empties nothing.
        default: break;
    }
    return Err::Ok;
}

// All elements, when the units change

Err GridNetAllTrackableElementsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (UnitsTracking::getUnitsElemId(doc).isValid()) {
            parents->push_back(UnitsTracking::getFormatAtom(doc, SpecTypeId::Length));
        }
        return Err::Ok;
    }
    GCSTracker* tracker = trackerOf(doc, getElementId());
    if (UnitsTracking::getUnitsElemId(doc).isValid() && tracker) {
        // Only notes the elements; the tracked element step locates them. With the tracker's whole
        // list noted, each is measured against the new tolerance.
        tracker->addChangedTrackableElements(GridNetTrackerProxy::getTrackedElements(doc));
    }
    return Err::Ok;
}

// The user's choice of intersection

Err GridNetCheckUserSelectedGridsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = doc.getElement(getElementId());
        const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
        if (element && tracker && GridNetUtils::getTrackerCell(*element)) {
            // GridNetTrackableElementUpdateCallback touches this same atom, which is how changed
            // references reach the check.
            parents->push_back(tracker->getTrackableElementUpdateStartAtom());
        }
        return Err::Ok;
    }
    Element* element = doc.getElement(getElementId());
    GridNetTrackerCell* cell = element ? GridNetUtils::getTrackerCellFW(*element) : nullptr;
    if (!cell) {
        return Err::Ok;
    }
    bool touched = false;
    if (const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
        tracker && !tracker->getAllGridsForTrackableElement(element->getId(), true).empty()) {
        // Announced before the check below, which can change the element's cell.
        element->preTouchElement();
        touched = true;
    }
    // Idle only if the check updated nothing and the element was not touched beforehand either.
    if (cell->checkUserSelectedGridsAndUpdateIfNeeded() != Err::Ok && !touched) {
        setStepDidNothing();
    }
    const GridIntRef* ref =
        GridNetTrackerProxy::getGridIntRef(doc, element->getId(), cell->getUserSelectedGridIntersectionIndex());
    // Without a reference at the chosen index there is no pair to copy, and an equal pair needs no
    // update.
    if (!ref || cell->getGrids() == ref->getGrids()) {
        return Err::Ok;
    }
    // The new pair is written after execution, not here. The callback gets the id instead of the
    // pointer, so it can find out whether the element still exists by then.
    doc.postAfterExecutionCallback(std::make_unique<LocationMarkUpdateCallback>(element->getId(), getAtom()));
    return Err::Ok;
}

Err LocationMarkUpdateCallback::operator()(ADocument& doc) {
    if (!m_elementId.isValid()) {
        return Err::Ok;
    }
    Element* element = doc.getElement(m_elementId);
    if (!element) {
        dbgWarn("Invalid element!");
        return Err::Ok;
    }
    GridNetTrackerCell* cell = GridNetUtils::getTrackerCellFW(*element);
    if (!cell) {
        return Err::Ok;
    }
    // The reference is looked up again instead of being carried over from the step, because it
    // lasts only until the tracker next changes.
    if (const GridIntRef* ref =
            GridNetTrackerProxy::getGridIntRef(doc, m_elementId, cell->getUserSelectedGridIntersectionIndex())) {
        // An invalid id does not overwrite what the cell holds. If only the second id is invalid,
        // the first grid is replaced and the second stays.
        if (ref->getGrids()[0].isValid()) {
            cell->setGrid0(ref->getGrids()[0]);
        }
        if (ref->getGrids()[1].isValid()) {
            cell->setGrid1(ref->getGrids()[1]);
        }
    }
    // Touched even when no reference was found, so what depends on the atom of the check still
    // follows.
    doc.markAtomTouched(m_atom);
    return Err::Ok;
}

Err GridNetTrackableElementUpdateCallback::operator()(ADocument& doc) {
    GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    if (m_ids.empty() || !tracker) {
        return Err::Ok;
    }
    // An element may have stopped being trackable since the step ran, so each one is checked again
    // before it is passed on.
    IdSet kept;
    for (const ElementId id : m_ids) {
        if (GridNetTrackerProxy::checkTrackableElement(doc, tracker->getId(), id)) {
            kept.insert(id);
        }
    }
    // The new list replaces the old one instead of adding to it, and the atom is touched last,
    // once the list is complete.
    tracker->clearTrackableElementsToUpdate();
    tracker->addTrackableElementsToUpdate(kept);
    doc.markAtomTouched(tracker->getTrackableElementUpdateStartAtom());
    return Err::Ok;
}

}  // namespace trabeon
