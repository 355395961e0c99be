// The step that fills the work lists.

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "analytical/tracking/HardPointsSteps.h"
#include "analytical/tracking/TrackingSteps.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Regenerator.h"
#include "essentials/options/DesignOptions.h"
#include "families/instances/FamilyInstance.h"
#include "shared/AscendingArr.h"

namespace trabeon {

namespace {

using Lists = Arr<AnalyticalSet_e>;

// Geometry atoms with another index in their other data put nothing on the lists.
constexpr int kAdjustedGeometryIndex = 1;

// AnalyticalSet_HardPoints is left out on purpose of this set: listsForAtom adds it only for the
// categories that it concerns.
const Lists kAllStages{AnalyticalSet_Changed,           AnalyticalSet_OctreeUpdate, AnalyticalSet_FindSupportNeighbor,
                       AnalyticalSet_ConsistencyUpdate, AnalyticalSet_Autofix,      AnalyticalSet_SupportUpdate,
                       AnalyticalSet_SupportCheck};

/// The lists on which a change of the parameter puts a model.
Lists listsForParameter(ElementId paramId) {
    using namespace ParamId;
    // Built once, on the first call. Each parameter should stand in one row only, because the
    // first row that contains it decides. For example, phaseCreated gives the support check alone,
    // while columnStyle gives all seven stages.
    static const std::pair<Lists, IdSet> kRoutes[] = {
        {{AnalyticalSet_SupportUpdate}, {analyzeAs}},
        {{AnalyticalSet_SupportCheck}, {phaseCreated, phaseDemolished}},
        {{AnalyticalSet_ConsistencyUpdate},
         {startReleaseMx, startReleaseMy, startReleaseMz, endReleaseMx, endReleaseMy, endReleaseMz, baseReleaseMx,
          baseReleaseMy, baseReleaseMz, topReleaseMx, topReleaseMy, topReleaseMz, analyticalConsistency}},
        {kAllStages, {enableAnalyticalModel, columnStyle}},
        {{AnalyticalSet_Autofix},
         {beamVerticalProjection,
          floorProjection,
          wallHorizontalProjection,
          wallTopProjection,
          wallBottomProjection,
          columnTopProjection,
          columnBottomProjection,
          beamHorizontalProjection,
          columnHorizontalProjection,
          wallIsStructural,
          floorIsStructural,
          wallStructuralUsage,
          beamStartAlignmentMethod,
          beamEndAlignmentMethod,
          columnTopAlignmentMethod,
          columnBaseAlignmentMethod,
          wallTopAlignmentMethod,
          wallBottomAlignmentMethod,
          floorAlignmentMethod,
          floorAlignmentProjection,
          wallHorizontalAlignmentMethod,
          wallHorizontalAlignmentProjection,
          wallTopAlignmentProjection,
          wallBottomAlignmentProjection}},
        {{AnalyticalSet_HardPoints}, {useHardPoints, tessellationTolerance, ParamId::tessellateCurve}},
    };
    for (const auto& [lists, paramIds] : kRoutes) {
        if (paramIds.contains(paramId)) {
            return lists;
        }
    }
    // A parameter that stands in no row queues nothing.
    return {};
}

/// The lists on which the change of an analytical model's atom puts that model.
Lists listsForAtom(const ADocument& doc, const AnalyticalOctreeContainer& octree, const Atom& atom) {
    switch (atom.getKind()) {
        case AtomKind::analyticalGeometry: {
            if (atom.getOtherData() != kAdjustedGeometryIndex) {
                return {};
            }
            // Works on a copy, as the shared list must not grow. A beam model ends up on eight
            // lists, a model outside the three hard point categories on seven.
            Lists lists = kAllStages;
            if (concernsHardPoints(doc, atom.getElementId())) {
                lists.push_back(AnalyticalSet_HardPoints);
            }
            return lists;
        }
        case AtomKind::analyticalBehaviour: return kAllStages;
        case AtomKind::analyticalCheckRequest:
            // The other data of this atom is a list number, and only a request for the consistency
            // list is followed here.
            return atom.getOtherData() == AnalyticalSet_ConsistencyUpdate ? Lists{AnalyticalSet_ConsistencyUpdate}
                                                                          : Lists{};
        case AtomKind::parameter:
            // The atom names the model by its element id and the parameter by its other id. Models
            // outside the octree are passed over here; a new model gets onto the lists through its
            // geometry or behaviour atom, where tracking is not asked for.
            return octree.isElementBeingTracked(atom.getElementId()) ? listsForParameter(atom.getOtherElementId())
                                                                     : Lists{};
        default: return {};
    }
}

// Turns the changed atoms into ids on the work lists. Without an octree container nothing is
// queued at all, since both the parameter changes and the moves into secondary options are judged
// by what the octree tracks.
void queueChangedModels(const ADocument& doc, const Arr<Atom>& changedAtoms, AnalyticalSetTracker& sets) {
    const AnalyticalOctreeTracker* octreeTracker = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    const AnalyticalOctreeContainer* octree = octreeTracker ? octreeTracker->getOctreeContainer() : nullptr;
    if (!octree) {
        return;
    }
    // Each list gathers as it comes and is put in order once: the step's own, which the tracker takes in ascending.
    Map<AnalyticalSet_e, Arr<ElementId>> queued;
    for (const Atom& atom : changedAtoms) {
        const auto* model = doc.get<AnalyticalModel>(atom.getElementId());
        if (!model || !AnalyticalTrackUtil::isPlacedInProject(*model)) {
            continue;
        }
        if (!isMainModelOrPrimaryOption(doc, model->getDesignOptionId())) {
            // It has gone into a secondary option: the octree update takes it out, and nothing else follows it.
            if (octree->isElementBeingTracked(model->getId())) {
                queued[AnalyticalSet_OctreeUpdate].push_back(model->getId());
            }
            continue;
        }
        for (const AnalyticalSet_e list : listsForAtom(doc, *octree, atom)) {
            // A model with several changed atoms can be added to one list repeatedly: a geometry
            // and a behaviour atom of model 30 put 30 twice on each of the seven stages.
            queued[list].push_back(model->getId());
        }
    }
    for (auto& [list, ids] : queued) {
        makeAscending(ids);
        // The list of changed elements has an add method of its own; the others are addressed by
        // their list number.
        list == AnalyticalSet_Changed ? sets.addElementsToChangedElements(ids) : sets.addElements(list, ids);
    }
}

/// Keeps the two lists by which the stability of the whole model is judged.
void trackPinsAndBracing(const ADocument& doc, AnalyticalSetTracker& sets) {
    // Looks only at the models waiting for the octree update, so it must run after the lists have
    // been filled and before that list is cleared. What is not on it keeps its earlier entry.
    for (const ElementId id : sets.getElemIdsForOctreeUpdate()) {
        if (const Element* element = doc.getElement(id);
            element && !isMainModelOrPrimaryOption(doc, element->getDesignOptionId())) {
            // An element in a secondary option leaves both lists, whatever its role was, and is
            // not analysed further.
            sets.removeElementFromWallsBraces(id);
            sets.removeElementFromPinned(id);
            continue;
        }
        const AnalyticalUtil::StabilityRole role = AnalyticalUtil::analyzeForGlobalInstability(doc, id);
        // When the role can't be determined, both lists keep what they had for this element.
        if (failed(role.err)) {
            continue;
        }
        if (role.isWallOrBrace) {
            sets.addElementToWallsBraces(id);
        } else if (role.isStick) {
            // The pinned list follows the current state: a stick whose ends are no longer pinned
            // is taken out again. Walls and braces don't get this far, so their pins are not
            // considered.
            role.isPinned ? sets.addPinnedElement(id) : sets.removeElementFromPinned(id);
        }
    }
}

// The ids are looked up anew at each call, and one is invalid when its tracker is missing.
std::array<ElementId, 3> otherTrackerIds(const ADocument& doc) {
    return {AnalyticalTrackUtil::getAnalyticalSupportTrackerId(doc),
            AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc),
            AnalyticalTrackUtil::getAnalyticalOctreeTrackerId(doc)};
}

/// Has the other three trackers asked again for the parents of their steps.
class AnalyticalDependencyFixCB final : public AfterExecutionCallback {
public:
    Err operator()(ADocument& doc) override {
        for (const ElementId id : otherTrackerIds(doc)) {
            doc.preTouchElement(id);
        }
        return Err::Ok;
    }
};

/// A tracker that was there before the set tracker has steps that do not depend on the work lists yet.
bool needsDependencyFix(const ADocument& doc, const AnalyticalSetTracker& sets) {
    // The fix needs all three trackers to exist. One that is not yet among the dependants of the
    // set tracker is then enough: if the support and autofix trackers depend on it but the octree
    // tracker doesn't, the answer is true.
    const auto ids = otherTrackerIds(doc);
    if (!std::ranges::all_of(ids, &ElementId::isValid)) {
        return false;
    }
    const IdSet dependants = doc.getRegenerator().getDependants(sets.getId());
    return !std::ranges::all_of(ids, [&](ElementId id) { return dependants.contains(id); });
}

// For a family instance the category alone decides, so a door or a piece of furniture is turned
// down here. The other kinds are recognised by their class.
bool isStructuralKind(const Element& element) {
    if (classCast<const FamilyInstance*>(&element)) {
        const ElementId category = element.getCategoryId();
        return category == CategoryId::structuralColumns || category == CategoryId::structuralFraming ||
               category == CategoryId::structuralFoundations;
    }
    return classCast<const AnalyticalModel*>(&element) || classCast<const VWall*>(&element) ||
           classCast<const Floor*>(&element) || classCast<const WallFoundation*>(&element);
}

}  // namespace

// Narrows the wildcard parent of the step to single elements. An element that no longer exists
// doesn't pass, nor does one outside the project or in a design option that is not tracked.
bool AnalyticalTrackingSetRegenStep::wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const {
    const Element* element = doc.getElement(atom.getElementId());
    return element && AnalyticalTrackUtil::isPlacedInProject(*element) &&
           AnalyticalTrackUtil::isTrackedDesignOption(*element) && isStructuralKind(*element);
}

// While updating is off, the step still has to run once to mark the lists as out of date. Once the
// mark is set, it is passed over until updating is on again.
bool AnalyticalTrackingSetRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* sets = doc.get<AnalyticalSetTracker>(getElementId());
    return !sets || (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() && sets->getOutOfDate());
}

Err AnalyticalTrackingSetRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const auto* sets = doc.get<AnalyticalSetTracker>(getElementId())) {
            // The wildcard brings in changes of analytical models without naming each one. The
            // second atom wakes the step at the end of the transaction, when the rest of its work
            // is due.
            parents->push_back(Atom::wildcard(AtomKind::element, AnalyticalModel::kClass));
            parents->push_back(sets->getEndOfTransactionAtom(true));
        }
        return Err::Ok;
    }
    auto* tracker = doc.get<AnalyticalSetTracker>(getElementId());
    if (!tracker) {
        setStepDidNothing();
        return Err::Ok;
    }
    AnalyticalSetTracker& sets = *tracker;
    // The mark is taken away at the end of a complete run, so the dependants are not looked up
    // again in every regeneration. The touching is left to a callback, which runs after the
    // execution.
    if (sets.getOutOfDate() && needsDependencyFix(doc, sets)) {
        doc.postAfterExecutionCallback(std::make_unique<AnalyticalDependencyFixCB>());
    }
    if (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled()) {
        // The changes of this run are not recorded one by one. The mark stands for all of them,
        // and the catch-up below makes up for them.
        sets.setOutOfDate(true);
        return Err::Ok;
    }
    // Must come before the test for the end of the transaction: the changed atoms are those of the
    // current regeneration, so each run has to queue its own or they would be missed.
    queueChangedModels(doc, getNonConstantRegeneratingAtoms(doc), sets);
    // In the middle of a transaction the run ends with the queueing. The mark stays as it is, so a
    // catch-up that is due waits for the end.
    if (!sets.getEndOfTransaction()) {
        setStepDidNothing();
        return Err::Ok;
    }
    if (sets.getOutOfDate()) {
        // Queues the prefiltered elements for every stage, in addition to the changes just
        // gathered. It has to precede trackPinsAndBracing, which reads the octree list filled
        // here.
        sets.addElementsToAllStages(AnalyticalTrackUtil::getPrefilteredElemSetTrackingIds(doc));
    }
    trackPinsAndBracing(doc, sets);
    // Set last, when the lists cover the whole model again. A run that returned earlier has not
    // reached this point and leaves the catch-up due.
    sets.setOutOfDate(false);
    return Err::Ok;
}

}  // namespace trabeon
