/*
 * Keeps the id lists that feed the analytical pipeline in one document element and ties the work
 * on them to the end of a transaction. When the outermost end is entered, an observer asks whether
 * a list has work that may run now; if so, the tracker marks an atom and regeneration is
 * requested. Fixed steps come from getDetermRegenSteps, while propagateStep adds steps for single
 * elements. Leaving the end clears the outlines of updated elements and then the data of the pass.
 * The lists are in the persistent field table, whereas m_session holds what a pass gathers.
 */
#include "analytical/tracking/AnalyticalSetTracker.h"

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/autofix/AutofixSteps.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"
#include "analytical/tracking/AnalyticalTrackerHelper.h"
#include "analytical/tracking/HardPointsSteps.h"
#include "analytical/tracking/TrackingSteps.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Events.h"
#include "foundation/Resources.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"

namespace trabeon {

// The persistent state is the out-of-date flag and the ten lists. m_session has no entry, so
// nothing may rely on finding its ids here.
const PersistentClass<AnalyticalSetTracker, Element> AnalyticalSetTracker::kClass{
    "AnalyticalSetTracker",
    {
        field("m_bOutOfDate", &AnalyticalSetTracker::m_bOutOfDate),
        field("m_pinnedElemIds", &AnalyticalSetTracker::m_pinnedElemIds),
        field("m_wallOrBraceIds", &AnalyticalSetTracker::m_wallOrBraceIds),
        field("m_changedElements", &AnalyticalSetTracker::m_changedElements),
        field("m_elemIdsForOctreeUpdate", &AnalyticalSetTracker::m_elemIdsForOctreeUpdate),
        field("m_elemIdsForFindSupportNeighbor", &AnalyticalSetTracker::m_elemIdsForFindSupportNeighbor),
        field("m_elemIdsForSupportUpdate", &AnalyticalSetTracker::m_elemIdsForSupportUpdate),
        field("m_elemIdsForSupportCheck", &AnalyticalSetTracker::m_elemIdsForSupportCheck),
        field("m_elemIdsForConsistencyUpdate", &AnalyticalSetTracker::m_elemIdsForConsistencyUpdate),
        field("m_autofixElements", &AnalyticalSetTracker::m_autofixElements),
        field("m_hardPointsElements", &AnalyticalSetTracker::m_hardPointsElements),
    }};

namespace {

const ResourceTable kSetTrackerTexts{{"String_Structural_AnalyticalSetTrackerElem", "Analytical set tracker"}};

const AnalyticalTrackerHelper kSetTrackerHelper{AnalyticalSetTracker::kClass, UniqueKey::analyticalSetTracker,
                                                "String_Structural_AnalyticalSetTrackerElem"};

// Narrows the tracker's wildcard dependency, so that a change to an unrelated element does not
// count as a change the tracker depends on.
class AnalyticalSetTrackerRegenHelper final : public RegenHelper {
public:
    using RegenHelper::RegenHelper;

    // The cast comes first because the other tests only make sense for an analytical model;
    // anything else gives false. All three remaining tests must hold, so a model outside the
    // project or in an untracked design option is ignored too.
    bool wildcardDependencyIsValid(const Element& changed) const override {
        const auto* model = classCast<const AnalyticalModel*>(&changed);
        return model && AnalyticalTrackUtil::isPlacedInProject(changed) &&
               AnalyticalTrackUtil::isTrackedDesignOption(changed) && model->shouldTrack();
    }
};

const HelperFactory<RegenHelper, AnalyticalSetTracker, AnalyticalSetTrackerRegenHelper> kSetTrackerRegenHelper;

// Runs for both halves of the event. Without a tracker, or after a failed transaction, neither
// half does anything. Only the entering half asks for the outermost level.
void onEndOfTransaction(EndOfTransactionEnterLeave& event) {
    AnalyticalSetTracker* tracker = AnalyticalSetTracker::getAnalyticalSetTracker(event.doc);
    if (!tracker || failed(event.error)) {
        return;
    }
    if (!event.entering) {
        tracker->onLeavingEndOfTransaction();
    } else if (event.outermost) {
        // The |= keeps a request that is already set in the event, and it still calls the tracker
        // in that case, since it does not short-circuit.
        event.needsRegen |= tracker->onEnteringEndOfTransaction();
    }
}

const EventObserver<EndOfTransactionEnterLeave> kSetTrackerObserver{"EOTEventObserverFor##Tracker", onEndOfTransaction};

// A document from before analytical models named the physical members in its lists: from now on they name the models.
const EventObserver<DocumentConvertedToAnalyticalModels> kSetTrackerToModels{
    "SetTrackerToAnalyticalModels", [](const DocumentConvertedToAnalyticalModels& event) {
        if (AnalyticalSetTracker* tracker = AnalyticalSetTracker::getAnalyticalSetTracker(event.doc)) {
            tracker->upgradePhysicalToAnalytical(event.cache);
        }
    }};

/// The lists that have a clear step.
constexpr std::array kClearedLists{AnalyticalSet_OctreeUpdate, AnalyticalSet_SupportUpdate,
                                   AnalyticalSet_SupportCheck, AnalyticalSet_FindSupportNeighbor,
                                   AnalyticalSet_Autofix,      AnalyticalSet_ConsistencyUpdate};

/// In an old document a wall or wall foundation has its analytical step, and so its outline, itself.
void clearAnalyticalOutlineOf(const Element& element) {
    if (const auto* model = classCast<const AnalyticalModel*>(&element)) {
        model->clearAnalyticalOutline();
    } else if (const auto* wall = classCast<const VWall*>(&element); wall && wall->isStructural()) {
        if (const AnalyticalWallProjectionGStep* step = AnalyticalWallProjectionGStep::getOwnStep(*wall)) {
            step->setAnalyticalOutline(nullptr);
        }
    } else if (const auto* foundation = classCast<const WallFoundation*>(&element)) {
        if (const auto* step = AnalyticalWallFoundationGStep::getAnalyticalGStep(*foundation)) {
            step->setAnalyticalOutline(nullptr);
        }
    }
}

// Both ends are included, and the enumerators must stay consecutive because the loop counts
// through their numbers. From Changed (3) to Autofix (9) it gives seven lists, leaving out hard
// points (10).
Arr<AnalyticalSet_e> listsBetween(AnalyticalSet_e first, AnalyticalSet_e last) {
    Arr<AnalyticalSet_e> sets;
    for (int set = first; set <= last; ++set) {
        sets.push_back(static_cast<AnalyticalSet_e>(set));
    }
    return sets;
}

}  // namespace

AnalyticalSetTracker* AnalyticalSetTracker::getAnalyticalSetTracker(const ADocument& doc) {
    return AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
}

// The lists

SharedIdSet& AnalyticalSetTracker::list(AnalyticalSet_e set) {
    // The rows must follow the order of the enumerators, starting with Pinned, since the position
    // in the array is all that links a number to its list.
    static constexpr std::array kLists{
        &AnalyticalSetTracker::m_pinnedElemIds,
        &AnalyticalSetTracker::m_wallOrBraceIds,
        &AnalyticalSetTracker::m_changedElements,
        &AnalyticalSetTracker::m_elemIdsForOctreeUpdate,
        &AnalyticalSetTracker::m_elemIdsForFindSupportNeighbor,
        &AnalyticalSetTracker::m_elemIdsForSupportUpdate,
        &AnalyticalSetTracker::m_elemIdsForSupportCheck,
        &AnalyticalSetTracker::m_elemIdsForConsistencyUpdate,
        &AnalyticalSetTracker::m_autofixElements,
        &AnalyticalSetTracker::m_hardPointsElements,
    };
    // OctreeUpdate (4) becomes index 3. Tracking (0) names no list: its index of -1 turns into a
    // huge unsigned value, and at() throws instead of reading outside the array.
    return this->*kLists.at(set - AnalyticalSet_Pinned);
}

// Returns true only if the id is new to the list. A duplicate leaves before the pre-touch, so
// adding the same id again does not count as a change to the tracker.
bool AnalyticalSetTracker::insert(AnalyticalSet_e set, ElementId id) {
    if (list(set).contains(id)) {
        return false;
    }
    preTouchElement();
    return list(set).insert(id);
}

// An id that is not in the list causes neither a pre-touch nor a marked atom. Otherwise the order
// matters: pre-touch before the change, atom after it.
void AnalyticalSetTracker::remove(AnalyticalSet_e set, ElementId id) {
    if (list(set).contains(id)) {
        preTouchElement();
        list(set).erase(id);
        markAtomTouched(AtomKind::workListClear, set);
    }
}

// Clearing an empty list must stay without effect, or each such call would mark the clear atom and
// give regeneration a change that never happened.
void AnalyticalSetTracker::clear(AnalyticalSet_e set) {
    if (!list(set).empty()) {
        preTouchElement();
        list(set).clear();
        markAtomTouched(AtomKind::workListClear, set);
    }
}

// The const_cast only reaches the non-const list(); the result is const again. It refers to the
// live list, so a caller that changes the list while walking it needs a copy. A number that
// isReachedByNumber refuses yields the octree list, not an empty one.
const SharedIdSet& AnalyticalSetTracker::getElemIds(AnalyticalSet_e set) const {
    return isReachedByNumber(set) ? const_cast<AnalyticalSetTracker&>(*this).list(set) : m_elemIdsForOctreeUpdate;
}

void AnalyticalSetTracker::addElement(AnalyticalSet_e set, ElementId id) {
    if (isReachedByNumber(set)) {
        add(set, id);
    }
}

// Gated by feedsStage, not by isReachedByNumber as adding is, so a list that can be filled by
// number is not necessarily one that can be cleared by number.
void AnalyticalSetTracker::clearSet(AnalyticalSet_e set) {
    if (feedsStage(set)) {
        clear(set);
    }
}

// The stages are the seven lists from Changed to Autofix. The pinned, wall and brace, and hard
// point lists are not filled here.
void AnalyticalSetTracker::addElementsToAllStages(const IdSet& ids) {
    for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_Changed, AnalyticalSet_Autofix)) {
        addAll(set, ids);
    }
}

// Erases directly instead of through remove(), so no clear atoms are marked, and the pre-touch
// happens even if no list has the id. The pinned, wall and brace, and hard point lists keep it;
// for hard points only the session's set is changed.
void AnalyticalSetTracker::removeElementFromAllSets(ElementId id) {
    preTouchElement();
    for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_Changed, AnalyticalSet_Autofix)) {
        list(set).erase(id);
    }
    m_session.hardPoints.erase(id);
    m_session.autofixXY.erase(id);
}

void AnalyticalSetTracker::setOutOfDate(bool outOfDate) {
    setField(*this, m_bOutOfDate, outOfDate, AtomKind::analyticalOutOfDate);
}

void AnalyticalSetTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    // One helper serves all ten lists, so the tracker is pre-touched at most once, and not at all
    // if no deleted id is listed.
    AnalyticalPretouchHelper pretouch(*this);
    for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_Pinned, AnalyticalSet_HardPoints)) {
        deleteElementsFromSet(args.getDeletedIds(), set, pretouch);
    }
    // isDone() tells here whether any list lost an id. The same isInstabilityDecided test guards
    // the warning in finishOrGetParents, which depends on whether walls or braces are left.
    if (pretouch.isDone() && isInstabilityDecided()) {
        markAtomTouched(AtomKind::element);
    }
    Element::updateForDeletion(args);
}

void AnalyticalSetTracker::deleteElementsFromSet(const IdSet& deletedIds, AnalyticalSet_e set,
                                                 AnalyticalPretouchHelper& pretouch) {
    // Walks the deleted ids, not the list, so erasing does not disturb the loop. With 5 and 8
    // deleted and a list of 8 and 9, 5 is passed over, 8 triggers the pre-touch and goes, and 9
    // stays.
    for (const ElementId id : deletedIds) {
        if (list(set).contains(id)) {
            pretouch.pretouch();
            list(set).erase(id);
        }
    }
}

// Converts the six lists from Changed to ConsistencyUpdate. The map is shared by all of them, so a
// model found for one list is reused for the next.
void AnalyticalSetTracker::upgradePhysicalToAnalytical(Map<ElementId, ElementId>& physicalToAnalytical) {
    for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_Changed, AnalyticalSet_ConsistencyUpdate)) {
        // The new ids must be collected before clear(), which empties the very list they are
        // derived from.
        const IdSet upgraded = upgradeSetToAM(list(set), physicalToAnalytical);
        clear(set);
        addAll(set, upgraded);
    }
}

// The result can be smaller than the input: an id without a valid model is dropped, and two ids
// with the same model become one. If 10 and 11 both map to 20, the result holds just 20.
IdSet AnalyticalSetTracker::upgradeSetToAM(const SharedIdSet& ids,
                                           Map<ElementId, ElementId>& physicalToAnalytical) const {
    IdSet upgraded;
    for (const ElementId id : ids) {
        if (const auto known = physicalToAnalytical.find(id); known != physicalToAnalytical.end()) {
            upgraded.insert(known->second);
            continue;
        }
        const ElementId modelId =
            AnalyticalModel::determineAnalyticalIdFromPhysical(getDocument(), id, &physicalToAnalytical);
        // Only successful lookups are remembered here. emplace leaves an entry alone if the lookup
        // has already put one into the map it was given.
        if (modelId.isValid()) {
            physicalToAnalytical.emplace(id, modelId);
            upgraded.insert(modelId);
        }
    }
    return upgraded;
}

// The end of a transaction

bool AnalyticalSetTracker::onEnteringEndOfTransaction() {
    // An out-of-date tracker stays idle while support updates are disabled; it returns before the
    // end-of-transaction flag is set.
    if (m_bOutOfDate && !AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled()) {
        return false;
    }
    // Set before the check for work, so the flag is on even when false is returned.
    // onLeavingEndOfTransaction turns it off again.
    setEndOfTransaction(true);
    if (!hasWork()) {
        return false;
    }
    // The marked atom and the returned true belong together: one gives regeneration something to
    // act on, the other makes the observer request it.
    getDocument().markAtomTouched(getEndOfTransactionAtom(true));
    return true;
}

// Octree and autofix entries always count, but support and consistency entries count only if their
// automatic option is on. With support off and ids only in the support check list, the answer is
// false and those ids keep waiting. The other lists never start a regeneration by themselves.
bool AnalyticalSetTracker::hasWork() const {
    const auto automatic = AnalyticalTrackUtil::getAutoSupportAndConsistencyOptions(getDocument());
    const bool supportsWait = !m_elemIdsForFindSupportNeighbor.empty() || !m_elemIdsForSupportUpdate.empty() ||
                              !m_elemIdsForSupportCheck.empty();
    return !m_elemIdsForOctreeUpdate.empty() || !m_autofixElements.empty() || (automatic.support && supportsWait) ||
           (automatic.consistency && !m_elemIdsForConsistencyUpdate.empty());
}

void AnalyticalSetTracker::onLeavingEndOfTransaction() {
    setEndOfTransaction(false);
    // Has to come before anything empties m_session.updated, because that set is where the
    // outlines to clear are found.
    clearAnalyticalOutlines();
    clearUpdatedElements();
    clearUpdateCycleElements();
    clearPass();
}

void AnalyticalSetTracker::clearAnalyticalOutlines() const {
    for (const ElementId id : m_session.updated) {
        // An updated element may be gone by the end of the transaction, so an id without an
        // element is skipped.
        if (const Element* element = getDocument().getElement(id)) {
            clearAnalyticalOutlineOf(*element);
        }
    }
}

// Regeneration

void AnalyticalSetTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<AnalyticalTrackingSetRegenStep>(getTrackerSetSetAtom(AnalyticalSet_Tracking)));
    // With a valid family id the tracker gets only the tracking step above and the base class's
    // steps; the clear, supplemental and hard point steps are left out.
    if (!getFamilyId().isValid()) {
        for (const AnalyticalSet_e set : kClearedLists) {
            steps.push_back(std::make_unique<AnalyticalTrackingSetClearRegenStep>(getTrackerSetClearAtom(set)));
        }
        for (const AnalyticalSet_e set : kSupplementedLists) {
            steps.push_back(
                std::make_unique<AnalyticalSupplementalSetSetRegenStep>(AtomKind::supplementalSet, getId(), set));
        }
        steps.push_back(std::make_unique<AnalyticalHardPointsRegenStep>(AtomKind::hardPoints, getId()));
    }
    Element::getDetermRegenSteps(steps);
}

// Lists atoms independently of the family test in getDetermRegenSteps, so an atom can appear here
// without a step of the tracker for it.
void AnalyticalSetTracker::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.insert(atoms.end(), {getOutOfDateAtom(), getEndOfTransactionAtom(true), getEndOfTransactionAtom(false)});
    for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_Tracking, AnalyticalSet_HardPoints)) {
        atoms.push_back(getTrackerSetSetAtom(set));
    }
    // Added separately because Changed has no clear step and is therefore missing from
    // kClearedLists.
    atoms.push_back(getTrackerSetClearAtom(AnalyticalSet_Changed));
    for (const AnalyticalSet_e set : kClearedLists) {
        atoms.push_back(getTrackerSetClearAtom(set));
    }
    for (const AtomKind kind : {AtomKind::supplementalSet, AtomKind::supplementalClear}) {
        // Two kinds for each of the lists 6, 7 and 8 give six atoms.
        for (const AnalyticalSet_e set : listsBetween(AnalyticalSet_SupportUpdate, AnalyticalSet_ConsistencyUpdate)) {
            atoms.emplace_back(kind, getId(), set);
        }
    }
    atoms.insert(atoms.end(),
                 {getAutofixPropagationAtom(), {AtomKind::hardPoints, getId()}, getHardPointsRequestAtom()});
    Element::getAllAtoms(atoms);
}

// Turns a request atom into one step for each waiting element, as these are known only during the
// pass. For any other atom an empty set of steps is passed on.
bool AnalyticalSetTracker::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    RegenSteps steps;
    if (atom == getAutofixPropagationAtom()) {
        // Handed out once: a later pass queues its own.
        for (const bool xy : {true, false}) {
            for (const ElementId id : getElemIdsForAutofix(xy)) {
                // The last number separates the two directions: an id 42 waiting in both gets one
                // step with 0 for XY and another with 1 for Z, and the XY steps are added first.
                steps.push_back(makeAutofixRegenStep({AtomKind::autofix, id, xy ? 0 : 1}));
            }
            clearElemIdsForAutofix(xy);
        }
    } else if (atom == getHardPointsRequestAtom()) {
        // Unlike the autofix ids, these are not cleared after their steps are made.
        for (const ElementId id : m_session.hardPoints) {
            steps.push_back(std::make_unique<AnalyticalFindHardPointsRegenStep>(AtomKind::findHardPoints, id));
        }
    }
    return repository.addSteps(std::move(steps));
}

// Reads the session's sets, not the persistent lists. An id that is in several of them is reported
// once.
void AnalyticalSetTracker::getNonDetermPropChildren(IdSet& children) const {
    for (const IdSet* ids : {&m_session.autofixXY, &m_session.autofixZ, &m_session.hardPoints}) {
        children.insert(ids->begin(), ids->end());
    }
    Element::getNonDetermPropChildren(children);
}

Err AnalyticalSetTracker::finishOrGetParents(Arr<Atom>* parents) {
    // The argument selects the mode: with an array the call collects parents, with null it
    // finishes the element. Finishing calls Element directly and so bypasses UniqueTracker's
    // version.
    if (parents) {
        return UniqueTracker::finishOrGetParents(parents);
    }
    ADocument& doc = getDocument();
    if (isInstabilityDecided() && AnalyticalUtil::automaticConsistencyEnabled(doc) &&
        AnalyticalUtil::isInstabilityEnabled(doc)) {
        // Called whether or not walls or braces are listed, so that the warning follows the list
        // in both directions: the flag is true while the list is empty and false once it has an
        // entry.
        AnalyticalModelWarning(getId(), WarningType::modelInstability).updateWarning(doc, m_wallOrBraceIds.empty());
    }
    return Element::finishOrGetParents(nullptr);
}

}  // namespace trabeon
