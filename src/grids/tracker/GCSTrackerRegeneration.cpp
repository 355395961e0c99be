// The tracker's own steps, what it hands on to the elements whose references changed, and what it lets go of when
// grids and elements are deleted.

#include "database/deletion/DeletionArgs.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Events.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/StructAttRegen.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "grids/tracker/GridNetTrackerRegenSteps.h"

namespace trabeon {

namespace {

// Decides which changed elements may reach the tracker through its wildcard dependency, so that
// edits to unrelated elements do not bring it into a regeneration.
class GCSTrackerRegenHelper final : public RegenHelper {
public:
    using RegenHelper::RegenHelper;

    // The element must pass checkTrackableElement against this tracker and must also be attachable
    // by category or a real Grid object. The second half is narrower than the proxy's own test,
    // which lets through whatever carries the grids category.
    bool wildcardDependencyIsValid(const Element& changed) const override {
        const ADocument& doc = changed.getDocument();
        return GridNetTrackerProxy::checkTrackableElement(doc, getElement().getId(), changed.getId()) &&
               (AttachmentData::isCategoryAttachable(doc, changed.getId()) || dynamic_cast<const Grid*>(&changed));
    }
};

const HelperFactory<RegenHelper, GCSTracker, GCSTrackerRegenHelper> kTrackerRegenHelper;

// Called both on entering and on leaving the end of a transaction. An error already in the event
// stops the tracker in either case, so an earlier failure is neither acted upon nor overwritten.
void onEndOfTransaction(EndOfTransactionEnterLeave& event) {
    GCSTracker* tracker = GCSTracker::getGCSTracker(event.doc);
    if (!tracker || failed(event.error)) {
        return;
    }
    if (!event.entering) {
        tracker->onLeavingEndOfTransaction();
        return;
    }
    // The tracker works on a copy that is then merged with |=, so it can ask for a regeneration
    // but cannot withdraw one: if the event comes in with true and the tracker answers false, it
    // stays true.
    bool needsRegen = event.needsRegen;
    event.error = tracker->onEnteringEndOfTransaction(event.outermost, &needsRegen);
    event.needsRegen |= needsRegen;
}

const EventObserver<EndOfTransactionEnterLeave> kTrackerObserver{"EOTEventObserverFor##Tracker", onEndOfTransaction};

/// A family instance takes part only as a column.
bool mayGetElementSteps(const Element& element) {
    // Whatever is not a family instance passes; the struct type is asked of instances alone.
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    return !instance || instance->getStructType() == StructType::Column;
}

// False at each missing link: no attachment data, data of another type, no info for the Grids
// join, or info without a single reference.
bool hasGridAttachmentWithRefs(const GridAttachmentElementHelper& helper) {
    const auto* data = dynamic_cast<const AttachmentData*>(helper.getAttachmentData());
    const StructAttachInfo* info = data ? data->findAtt(JoinType::Grids) : nullptr;
    return info && info->getNumRefs() > 0;
}

}  // namespace

// With tracking switched off by the debug mode only the base class's steps are handed out,
// although getAllAtoms still lists the tracker's atoms.
void GCSTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    if (GridNetTrackerProxy::isGridNetTrackingEnabled()) {
        const ElementId id = getId();
        steps.push_back(std::make_unique<GridNetGridIntersectionRegenStep>(getTrackingGridAtom()));
        steps.push_back(std::make_unique<GridNetTrackableElementRegenStep>(getTrackingElementAtom()));
        steps.push_back(std::make_unique<GridNetTrackingSetSetRegenStep>(Atom{AtomKind::gridTrackingSet, id}));
        // One clear step for each tracking set, both ends included. The loop counts through the
        // enumerators as integers, so they must stay consecutive.
        for (int set = ChangedGrids; set <= AffectedGridIntersections; ++set) {
            steps.push_back(std::make_unique<GridNetTrackingSetClearRegenStep>(getTrackingClearAtom(set)));
        }
        steps.push_back(std::make_unique<GridNetAllTrackableElementsRegenStep>(getRegenAllElementsAtom()));
    }
    UniqueTracker::getDetermRegenSteps(steps);
}

void GCSTracker::getAllAtoms(Arr<Atom>& atoms) const {
    for (const int set : {-1, 1, 0, 2}) {
        atoms.push_back(getTrackingSetAtom(set));
    }
    for (const int set : {-1, 1, 0, 2}) {
        atoms.push_back(getTrackingClearAtom(set));
    }
    atoms.insert(atoms.end(), {getTrackingGridAtom(), getTrackingElementAtom(), getTrackableElementUpdateStartAtom(),
                               getEndOfTransactionAtom(), getRegenAllElementsAtom()});
    UniqueTracker::getAllAtoms(atoms);
}

// Reacts to the start atom alone, and only while elements wait in m_session.toUpdate. It turns
// each waiting element into steps of its own and returns whether the repository took at least one
// of them.
bool GCSTracker::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    if (atom != getTrackableElementUpdateStartAtom() || m_session.toUpdate.empty()) {
        return false;
    }
    ADocument& doc = getDocument();
    bool added = false;
    for (const ElementId id : m_session.toUpdate) {
        const Element* element = doc.getElement(id);
        const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(element);
        // The order of the tests matters: the element is dereferenced only after a helper has been
        // lent for it.
        if (!id.isValid() || !helper || !mayGetElementSteps(*element)) {
            continue;
        }
        auto doNothing = std::make_unique<DoNothingStep>(Atom{AtomKind::appearance, id});
        doNothing->setAmbiguous();
        // With |= the call on the right is made even when added is already true; a
        // short-circuiting || would leave out the later steps.
        added |= repository.addStep(std::move(doNothing));
        added |=
            repository.addStep(std::make_unique<GridNetCheckUserSelectedGridsRegenStep>(getLocationMarkAtom(*element)));
        // The attachment check is added only for elements that hold references to grids through an
        // attachment; the others get just the two steps above.
        if (hasGridAttachmentWithRefs(*helper)) {
            added |= repository.addStep(createElementGridAttCheckStep(id));
        }
    }
    // Emptied only after the loop that walks it. Elements that were skipped are dropped too, and a
    // second call adds nothing until the set is filled again.
    m_session.toUpdate.clear();
    return added;
}

// Reports the same waiting ids that propagateStep later consumes, including those it will skip.
// Once that method has emptied the set, only the base class's children remain.
void GCSTracker::getNonDetermPropChildren(IdSet& children) const {
    children.insert(m_session.toUpdate.begin(), m_session.toUpdate.end());
    UniqueTracker::getNonDetermPropChildren(children);
}

void GCSTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    removeDeletedGridNetEntities(args);
    UniqueTracker::updateForDeletion(args);
}

// Works in a fixed order: settle which ids were grids, erase their intersections, erase the
// records of deleted elements, clear the records that refer to deleted grids, and last forget
// deleted ids in the change sets. Each change is preceded by preTouchElement, and a deletion that
// does not concern the tracker leaves it untouched.
void GCSTracker::removeDeletedGridNetEntities(const UpdateForDeletionArgs& args) {
    const IdSet& deleted = args.getDeletedIds();
    // The dying elements can still be read: only the deletion of a grid makes the intersections worth a look. A merge
    // tells a tracker that came from the other version of the grids that this one deleted before: those are gone, and
    // known by what the tracker keeps of them.
    const auto wasGrid = [&](ElementId id) {
        if (getDocument().getElement(id)) {
            return getDocument().get<Grid>(id) != nullptr;
        }
        return m_index.hasIntersectionsOfGrid(id) || !m_index.getElementsReferringToGrid(id).empty();
    };
    // Settled for all ids before anything is erased, because the answer for an element that is
    // already gone comes from m_index.
    IdSet deletedGrids;
    for (const ElementId id : deleted) {
        if (wasGrid(id)) {
            deletedGrids.insert(id);
        }
    }
    for (const ElementId gridId : deletedGrids) {
        // The index returns this list by value, so erasing intersections does not disturb the
        // loop.
        for (const GridIntersection& intersection : m_index.getIntersectionsOfGrid(gridId)) {
            preTouchElement();
            eraseGridIntersection(intersection);
        }
    }
    for (const ElementId id : deleted) {
        if (m_colGridMap.get(id)) {
            preTouchElement();
            eraseRecord(id);
        }
    }
    // Gathered in a set before any record is replaced, so a column that refers to two deleted
    // grids is handled once.
    IdSet referringToDeleted;
    for (const ElementId gridId : deletedGrids) {
        const IdSet referring = m_index.getElementsReferringToGrid(gridId);
        referringToDeleted.insert(referring.begin(), referring.end());
    }
    for (const ElementId id : referringToDeleted) {
        preTouchElement();
        // Relies on the index and m_colGridMap agreeing: an id filed as referring to a grid must
        // have a record. The whole record is cleared, not just the references to the deleted grid,
        // and the element is then marked as changed.
        GridsForColumn cleared = *m_colGridMap.get(id);
        cleared.clear();
        putRecord(id, cleared);
        addChangedTrackableElement(id);
    }
    for (const ElementId id : deleted) {
        for (SharedIdSet* set : {&m_gridsChanged, &m_columnsChanged}) {
            // Tested first so that the tracker is touched only when there is an id to remove.
            if (set->contains(id)) {
                preTouchElement();
                set->erase(id);
            }
        }
    }
}

}  // namespace trabeon
