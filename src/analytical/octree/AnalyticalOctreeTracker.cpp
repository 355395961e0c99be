/*
 * Keeps the stored octree in step with the analytical boxes of the document's elements. The
 * regeneration step runs at the end of a transaction, reads the octree-update list of the set
 * tracker and passes the listed elements to processElementForOctreeUpdate, which finds a box and
 * leaves the filing to processOctreeUpdate. That method grows the tree if need be, compares old
 * leaves with new ones and writes the difference. Reads go through getOctreeContainer, which
 * switches to the rebuild container during the self-check, while writes to the stored tree go
 * through getOctreeContainerFW, which touches the element first. Deletion and design option
 * changes take elements out again.
 */
#include "analytical/octree/AnalyticalOctreeTracker.h"

#include <algorithm>

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "analytical/octree/AnalyticalOctreeCheck.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackerHelper.h"
#include "database/deletion/DeletionArgs.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Resources.h"
#include "foundation/ScopeGuard.h"

namespace trabeon {

// The rebuild container and the set of new elements are not listed here, so neither is stored with
// the tracker.
const PersistentClass<AnalyticalOctreeTracker, Element> AnalyticalOctreeTracker::kClass{
    "AnalyticalOctreeTracker", {field("m_oOctreeContainer", &AnalyticalOctreeTracker::m_oOctreeContainer)}};

namespace {

// kOctreeTrackerHelper repeats this key, so the two must change together.
const ResourceTable kOctreeTrackerTexts{{"String_Structural_AnalyticalOctreeTrackerElem", "Analytical octree tracker"}};

const AnalyticalTrackerHelper kOctreeTrackerHelper{AnalyticalOctreeTracker::kClass, UniqueKey::analyticalOctreeTracker,
                                                   "String_Structural_AnalyticalOctreeTrackerElem"};

// A document from before analytical models filed the physical members: from now on the octree files their models.
const EventObserver<DocumentConvertedToAnalyticalModels> kOctreeTrackerToModels{
    "OctreeTrackerToAnalyticalModels", [](const DocumentConvertedToAnalyticalModels& event) {
        if (AnalyticalOctreeTracker* tracker = AnalyticalTrackUtil::getAnalyticalOctreeTracker(event.doc)) {
            tracker->upgradePhysicalToAnalytical(event.cache);
        }
    }};

class AnalyticalOctreeUpdateRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    // The step can do its work without touching this tracker: if all listed elements keep their
    // leaves and boxes, it still rewrites lists on the set tracker.
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    // Any one of these conditions is enough to skip the step. Waiting for the end of the
    // transaction means that an element changed several times before it is filed once, under its
    // final box.
    bool isAboutToDoNothing(const ADocument& doc) const override {
        const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        return !sets || sets->getElemIdsForOctreeUpdate().empty() || !sets->getEndOfTransaction() ||
               !AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled();
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // With a list to fill, the call only reports what the step depends on and changes nothing;
        // the work below is done when `parents` is null.
        if (parents) {
            const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
            if (sets && doc.get<AnalyticalOctreeTracker>(getElementId())) {
                // These parents cover what isAboutToDoNothing reads from the set tracker: the
                // end-of-transaction state and the octree-update list.
                parents->push_back(sets->getEndOfTransactionAtom(true));
                parents->push_back(sets->getTrackerSetSetAtom(AnalyticalSet_Tracking));
                parents->push_back(sets->getTrackerSetSetAtom(AnalyticalSet_OctreeUpdate));
            }
            return Err::Ok;
        }
        auto* found = doc.get<AnalyticalOctreeTracker>(getElementId());
        AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        if (!found || !lists) {
            return Err::Ok;
        }
        AnalyticalOctreeTracker& tracker = *found;
        AnalyticalSetTracker& sets = *lists;
        const SharedIdSet& ids = sets.getElemIdsForOctreeUpdate();

        // Must come before the loop, so that getNewElements tells of this update alone and not of
        // earlier ones.
        tracker.clearNewElements();
        sets.setUpdatedElements(ids);
        sets.clearUpdateCycleElements();
        sets.setUpdateCycleElements(ids);
        for (const ElementId id : ids) {
            // An id on the list may no longer have an element. It is passed over here, since
            // updateForDeletion takes deleted ids out of the tree.
            const Element* element = doc.getElement(id);
            if (element && tracker.processElementForOctreeUpdate(*element)) {
                tracker.addNewElement(id);
            }
        }
        return Err::Ok;
    }
};

// The choice of error decides what becomes of the element: processOctreeUpdate takes it out of the
// stored tree on NothingToDo, but leaves its filing alone on NotFound. A rebuild therefore never
// gets NothingToDo from here, as it must not alter the stored tree.
Err takeBox(const std::optional<Outline>& found, Outline& box) {
    if (!found) {
        return isOctreeCheckRebuilding() ? Err::NotFound : Err::NothingToDo;
    }
    box = *found;
    return box.isEmpty() ? Err::NotFound : Err::Ok;
}

// set_difference relies on both sets being in ascending order. For {9, 17} and {17, 25} the result
// is {9}; with the arguments swapped it is {25}.
OctreePaths pathsNotIn(const OctreePaths& paths, const OctreePaths& others) {
    OctreePaths rest;
    std::ranges::set_difference(paths, others, std::inserter(rest, rest.end()));
    return rest;
}

// The tolerance keeps rounding differences in a recomputed box from counting as a change and
// touching the tracker.
bool cornersMoved(const Outline& a, const Outline& b) {
    return vecDist(a.min, b.min) > kEpsilon || vecDist(a.max, b.max) > kEpsilon;
}

}  // namespace

AnalyticalOctreeTracker::AnalyticalOctreeTracker(ADocument& doc)
    : UniqueTracker(doc), m_oOctreeContainer(std::make_unique<AnalyticalOctreeContainer>(doc)) {}

const AnalyticalOctreeContainer* AnalyticalOctreeTracker::getOctreeContainer() const {
    return isOctreeCheckRebuilding() ? m_oRebuildContainer.get() : m_oOctreeContainer.get();
}

// Touches the tracker even if the caller then changes nothing, so removal and moving first check
// that there is something to do.
AnalyticalOctreeContainer* AnalyticalOctreeTracker::getOctreeContainerFW() {
    preTouchElement();
    return m_oOctreeContainer.get();
}

void AnalyticalOctreeTracker::setOctreeContainer(Owner<AnalyticalOctreeContainer> container) {
    preTouchElement();
    m_oOctreeContainer = std::move(container);
    if (m_oOctreeContainer) {
        m_oOctreeContainer->sortCellLists();
    }
}

void AnalyticalOctreeTracker::rebind(Rebind cause) {
    UniqueTracker::rebind(cause);
    if (cause == Rebind::Loaded && m_oOctreeContainer) {
        m_oOctreeContainer->sortCellLists();
    }
}

bool AnalyticalOctreeTracker::isElementInOctree(ElementId id) const {
    return getOctreeContainer() && getOctreeContainer()->isElementBeingTracked(id);
}

const AnalyticalOutline* AnalyticalOctreeTracker::getAnalyticalOutline(ElementId id) const {
    const auto* model = getDocument().get<AnalyticalModel>(id);
    return model ? DLLAccess_LoadwiseDB::getInstance().getAnalyticalOutline(*model) : nullptr;
}

// Updating

Err AnalyticalOctreeTracker::getAnalyticalBBox(const Element& element, Outline& box) {
    return takeBox(AnalyticalUtil::getAnalyticalBBox(element), box);
}

Err AnalyticalOctreeTracker::getAnalyticalBBoxOld(const Element& element, Outline& box) {
    return takeBox(AnalyticalUtil::getAnalyticalBBoxOld(element), box);
}

bool AnalyticalOctreeTracker::processElementForOctreeUpdate(const Element& element) {
    // Such elements are turned away without a look at the tree.
    if (element.isViewSpecific() || !element.getId().isValid()) {
        return false;
    }
    // An element may have been filed before it came to lie in a secondary option, so it has to be
    // taken out and not just skipped.
    if (!isMainModelOrPrimaryOption(getDocument(), element.getDesignOptionId())) {
        if (!isOctreeCheckRebuilding()) {
            removeElementFromOctreeAndCellMap(element.getId());
        }
        return false;
    }
    Outline box;
    const Err boxError = getAnalyticalBBox(element, box);
    return processOctreeUpdate(element.getId(), box, boxError);
}

bool AnalyticalOctreeTracker::processOctreeUpdate(ElementId id, const Outline& box, Err boxError) {
    if (boxError == Err::NothingToDo) {
        removeElementFromOctreeAndCellMap(id);
    }
    const AnalyticalOctreeContainer* container = getOctreeContainer();
    if (failed(boxError) || !container || !m_oOctreeContainer) {
        return false;
    }
    if (!container->outlineWithinOctree(box) && !makeRoomFor(box)) {
        return false;
    }

    // Read after any growth, so that the old and new paths describe the same state of the tree.
    OctreePaths oldCells;
    const Err lookup = container->getCellsForElementId(id, oldCells);
    // NotFound is the ordinary answer for an element not filed yet; any other failure ends the
    // update.
    const bool isNew = lookup == Err::NotFound;
    if (failed(lookup) && !isNew) {
        dbgWarn("Unable to lookup current cells for Structural Element");
        return false;
    }

    OctreePaths newCells;
    if (failed(container->getMidCells(box, newCells))) {
        dbgWarn("Error obtaining in-between Analytical Octree cells for support");
    } else if (isOctreeCheckRebuilding()) {
        if (failed(m_oRebuildContainer->addElementToOctreeAndCellMap(id, newCells, box))) {
            JournalData::fyiComment("Unable to add Structural Element to Analytical Octree (REBUILD)");
        }
    } else if (isNew) {
        if (failed(getOctreeContainerFW()->addElementToOctreeAndCellMap(id, newCells, box))) {
            dbgWarn("Unable to add element to Analytical Support Octree (first)");
        }
    } else if (moveBetweenCells(id, oldCells, newCells, box)) {
        // Catches a box that changed while its leaves stayed the same. If a corner moves by 2
        // units within one leaf, moveBetweenCells finds nothing to do and succeeds, yet the stored
        // box is out of date. A missing stored box is written too.
        if (const Outline* stored = container->getOutline(id); !stored || cornersMoved(*stored, box)) {
            updateOutline(id, box);
        }
    }
    return isNew;
}

/// Grows the stored tree, also while the self-check fills another.
bool AnalyticalOctreeTracker::makeRoomFor(const Outline& box) {
    // Leaves that divide in the stored tree must always tell their elements.
    const ScopedValue mode(s_octreeCheckMode, OctreeCheckMode::normal);
    if (failed(getOctreeContainerFW()->resizeOctree(box))) {
        dbgWarn("Unable to resize Analytical Octree to handle Analytical Model BBox outside octree");
        return false;
    }
    return true;
}

// Leaves in both sets are not touched. Going from {9, 17} to {17, 25}, the element leaves 9,
// enters 25 and stays in 17. With equal sets the tracker is not even touched, and the answer is
// true.
bool AnalyticalOctreeTracker::moveBetweenCells(ElementId id, const OctreePaths& from, const OctreePaths& to,
                                               const Outline& box) {
    if (const OctreePaths left = pathsNotIn(from, to); !left.empty()) {
        AnalyticalOctreeContainer& container = *getOctreeContainerFW();
        // The leaves' lists and the element's own entry record the same filing from two sides, so
        // both must lose the same paths.
        container.removeFromCells(left, id);
        container.removeCellsForElementIdFromMap(id, left);
    }
    const OctreePaths entered = pathsNotIn(to, from);
    if (!entered.empty() && failed(getOctreeContainerFW()->addElementToOctreeAndCellMap(id, entered, box))) {
        dbgWarn("Unable to add element to Analytical Support Octree");
        return false;
    }
    return true;
}

// Changes the box but no leaves, so the element must already be in the leaves that the new box
// calls for.
void AnalyticalOctreeTracker::updateOutline(ElementId id, const Outline& box) {
    if (id.isElement() && m_oOctreeContainer && failed(getOctreeContainerFW()->updateOutline(id, box))) {
        dbgWarn(formatString("Unable to update Analytical BBox for Element ID %I64d", id), DebugSeverity::Low);
    }
}

void AnalyticalOctreeTracker::removeElementFromOctreeAndCellMap(ElementId id) {
    // Asks the stored container directly, because isElementInOctree would answer for the other one
    // during a rebuild. The check also spares the tracker a touch for ids it does not hold.
    if (m_oOctreeContainer && m_oOctreeContainer->isElementBeingTracked(id)) {
        getOctreeContainerFW()->removeElementFromOctreeAndCellMap(id);
    }
}

void AnalyticalOctreeTracker::removeElementsFromOctree(const IdPredicate& isRemoved) {
    if (!m_oOctreeContainer) {
        return;
    }
    // Loops over a copy of the map, because each removal alters the original and would upset a
    // loop running over it.
    for (const auto& [id, entry] : OctreeCellMap(m_oOctreeContainer->getCellMap())) {
        if (isRemoved(id)) {
            removeElementFromOctreeAndCellMap(id);
        }
    }
}

void AnalyticalOctreeTracker::upgradePhysicalToAnalytical(Map<ElementId, ElementId>& physicalToAnalytical) {
    if (m_oOctreeContainer) {
        getOctreeContainerFW()->upgradePhysicalToAnalytical(getDocument(), physicalToAnalytical);
    }
}

void AnalyticalOctreeTracker::dumpOctreeTracker(ADumpContext& dc, bool lineBreaks) const {
    m_oOctreeContainer ? m_oOctreeContainer->dumpOctreeContainer(dc, lineBreaks)
                       : dc.print("Octree has not been initialized\n");
}

// As an element

void AnalyticalOctreeTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // A tracker that lies in a family gets no update step, though getAllAtoms still names its
    // atom.
    if (!getFamilyId().isValid()) {
        steps.push_back(std::make_unique<AnalyticalOctreeUpdateRegenStep>(getOctreeUpdateAtom()));
    }
    Element::getDetermRegenSteps(steps);
}

void AnalyticalOctreeTracker::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(getOctreeUpdateAtom());
    Element::getAllAtoms(atoms);
}

void AnalyticalOctreeTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    for (const ElementId id : args.getDeletedIds()) {
        removeElementFromOctreeAndCellMap(id);
    }
    Element::updateForDeletion(args);
}

// By document

const Outline* AnalyticalOctreeOps::getOutline(const ADocument& doc, ElementId id) {
    const AnalyticalOctreeTracker* tracker = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    // During a self-check rebuild this gives the box from the container being filled, not the
    // stored one.
    return tracker && tracker->getOctreeContainer() ? tracker->getOctreeContainer()->getOutline(id) : nullptr;
}

Err AnalyticalOctreeOps::getAllTrackedElementIds(const ADocument& doc, IdSet& ids) {
    return getAllTrackedElementIds(AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc), ids);
}

Err AnalyticalOctreeOps::getAllTrackedElementIds(const AnalyticalOctreeTracker* tracker, IdSet& ids) {
    ids.clear();
    if (!tracker) {
        return Err::BadArguments;
    }
    if (!tracker->getOctreeContainer()) {
        return Err::NotFound;
    }
    for (const auto& [id, entry] : tracker->getOctreeContainer()->getCellMap()) {
        // The hint suits ids that come in ascending order. It affects speed, not the result.
        ids.insert(ids.end(), id);
    }
    return Err::Ok;
}

}  // namespace trabeon
