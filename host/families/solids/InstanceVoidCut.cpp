/*
 * Keeps the relation between a member and the void instances that cut it as steps on the member,
 * without altering any solid. The utility functions test whether a pair is allowed, then add,
 * remove or list those steps. Clearing the id of a deleted void is left to the base step, and
 * regen then has the step removed.
 */
#include "families/solids/InstanceVoidCut.h"

#include "database/ADocument.h"
#include "database/regeneration/GeomStepList.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"

namespace brelm {

const PersistentClass<InstanceVoidCutGStep, PairBaseGStep> InstanceVoidCutGStep::kClass{"InstanceVoidCutGStep",
                                                                                        Version{1}};

Err InstanceVoidCutGStep::regen(Element&) {
    removeIfOrphaned();
    return Err::Ok;
}

namespace InstanceVoidCutUtils {
namespace {

// Null both for an element without a step list and for one that this void does not cut.
const InstanceVoidCutGStep* findCut(const Element& element, ElementId voidId) {
    if (!element.getGeomSteps()) {
        return nullptr;
    }
    for (const InstanceVoidCutGStep* step : element.getGeomSteps()->findAll<InstanceVoidCutGStep>()) {
        if (step->getWithId() == voidId) {
            return step;
        }
    }
    return nullptr;
}

}  // namespace

bool canBeCutWithVoid(const Element& element) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    // Instances of void families are refused here and required by the next test, so one void
    // instance cannot cut another.
    return instance && !instance->getFamily().getTraits().cutsWithVoids && !instance->isInvisible();
}

bool isVoidInstanceCuttingElement(const Element& element) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    return instance && instance->getFamily().getTraits().cutsWithVoids;
}

Err addInstanceVoidCut(ADocument& /*doc*/, Element& element, const Element& voidInstance) {
    if (!canBeCutWithVoid(element) || !isVoidInstanceCuttingElement(voidInstance) || &element == &voidInstance) {
        return Err::BadArguments;
    }
    // A pair already present counts as success and gets no second step; the step holds only the
    // void's id, so there is nothing to update.
    if (!findCut(element, voidInstance.getId())) {
        element.getGeomStepsForWrite().addGStep(std::make_unique<InstanceVoidCutGStep>(voidInstance.getId()));
    }
    return Err::Ok;
}

Err removeInstanceVoidCut(ADocument& /*doc*/, Element& element, const Element& voidInstance) {
    // The two tests are not repeated here, so a recorded pair can be removed even if it would no
    // longer be accepted.
    const InstanceVoidCutGStep* step = findCut(element, voidInstance.getId());
    if (!step) {
        return Err::Failed;
    }
    element.getGeomStepsForWrite().removeGStep(step->getId());
    return Err::Ok;
}

Arr<ElementId> getCuttingVoidInstances(const Element& element) {
    Arr<ElementId> ids;
    if (element.getGeomSteps()) {
        for (const InstanceVoidCutGStep* step : element.getGeomSteps()->findAll<InstanceVoidCutGStep>()) {
            // A deleted void's step may still be in the list with its id cleared, until regen has
            // it removed.
            if (step->getWithId().isValid()) {
                ids.push_back(step->getWithId());
            }
        }
    }
    // Makes the result independent of the order in which cuts were added: voids 42 and then 17
    // come back as 17, 42.
    std::ranges::sort(ids);
    return ids;
}

}  // namespace InstanceVoidCutUtils

}  // namespace brelm
