/*
 * Records, among an element's geometry steps, which other elements it is paired with; a pair is
 * looked up again by the other element's id, held in the base step. Loss of the other element is
 * handled in two stages: the deletion update clears the id, and the next regen finds it cleared
 * and has the step removed. The static methods change the step list at once, whereas regen only
 * asks for a deferred removal.
 */
#include "families/solids/CutPairGStep.h"

#include <algorithm>

#include "database/Element.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/GeomStepList.h"

namespace brelm {

const PersistentClass<PairBaseGStep, GeomStep> PairBaseGStep::kClass{"PairBaseGStep",
                                                                     Version{1},
                                                                     {
                                                                         field("m_withId", &PairBaseGStep::m_withId),
                                                                     }};

// The quoted names differ from the members they map to: "m_isCut" stands for isCut.
const PersistentClass<CutPairFlags> CutPairFlags::kClass{"CutPairFlags",
                                                         Version{1},
                                                         {
                                                             field("m_isCut", &CutPairFlags::isCut),
                                                             field("m_automatic", &CutPairFlags::automatic),
                                                             field("m_splitsFaces", &CutPairFlags::splitsFaces),
                                                             field("m_coped", &CutPairFlags::coped),
                                                             field("m_byAttachment", &CutPairFlags::byAttachment),
                                                         }};

const PersistentClass<CutPairGStep, PairBaseGStep> CutPairGStep::kClass{"CutPairGStep",
                                                                        Version{1},
                                                                        {
                                                                            field("m_flags", &CutPairGStep::m_flags),
                                                                        }};

void PairBaseGStep::addDeletionParentsGStep(DeletionParents& parents) const {
    // Watched, not essential: losing the other element costs this element the step, not its own
    // existence.
    parents.addWatched(m_withId);
}

bool PairBaseGStep::updateForDeletionGStep(UpdateForDeletionArgs& args) {
    // The id is tested first, so a step whose partner survives is not written to and reports no
    // change.
    return args.isDeleted(m_withId) && setField(*this, m_withId, kInvalidId);
}

bool PairBaseGStep::removeIfOrphaned() const {
    if (!m_withId.isValid()) {
        // Deferred because regen calls this inside a pass, where the step list must not be changed
        // directly.
        getElement()->getGeomSteps()->removeGeomStepDeferred(getId());
    }
    return !m_withId.isValid();
}

void CutPairGStep::addCutPairStep(Element& element, ElementId withId, const CutPairFlags& flags) {
    // Removing first keeps at most one step per partner, which getCutPairStep relies on when it
    // returns the first match, and lets a repeated call bring in new flags.
    removeCutPairStep(element, withId);
    element.getGeomStepsForWrite().addGStep(std::make_unique<CutPairGStep>(withId, flags));
}

void CutPairGStep::removeCutPairStep(Element& element, ElementId withId) {
    if (const CutPairGStep* step = getCutPairStep(element, withId)) {
        element.getGeomStepsForWrite().removeGStep(step->getId());
    }
}

const CutPairGStep* CutPairGStep::getCutPairStep(const Element& element, ElementId withId) {
    const Arr<const CutPairGStep*> steps = getAllCutPairSteps(element);
    const auto found = std::ranges::find(steps, withId, &CutPairGStep::getWithId);
    return found == steps.end() ? nullptr : *found;
}

Arr<const CutPairGStep*> CutPairGStep::getAllCutPairSteps(const Element& element) {
    // An element without a step list gives an empty array, so callers can loop or search without a
    // null test.
    return element.getGeomSteps() ? element.getGeomSteps()->findAll<CutPairGStep>() : Arr<const CutPairGStep*>();
}

Err CutPairGStep::regen(Element&) {
    removeIfOrphaned();
    return Err::Ok;
}

}  // namespace brelm
