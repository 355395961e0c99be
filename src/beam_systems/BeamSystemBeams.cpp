// How a beam system makes, deletes and retypes its beams: after regeneration, from what its held beams say.
#include "beam_systems/JoistSystem.h"

namespace trabeon {

void JoistSystem::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    JoistSystemBase::getDetermRegenSteps(steps);
}

void JoistSystem::getFinishParents(Arr<Atom>& parents) const {
    JoistSystemBase::getFinishParents(parents);
}

Err JoistSystem::finish() {
    return JoistSystemBase::finish();
}

}  // namespace trabeon
