// The beam system's settings as parameters of the element, and the spacing that its beams have.
#include "beam_systems/JoistSystem.h"

namespace trabeon {

void JoistSystem::listParams(Arr<ElementId>& ids) const {
    JoistSystemBase::listParams(ids);
}

ParameterValue JoistSystem::getParameterValueImpl(ElementId paramId) const {
    return JoistSystemBase::getParameterValueImpl(paramId);
}

Err JoistSystem::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    return JoistSystemBase::setParameterValueImpl(paramId, value);
}

bool JoistSystem::isParameterModifiableImpl(ElementId paramId) const {
    return JoistSystemBase::isParameterModifiableImpl(paramId);
}

void JoistSystem::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    JoistSystemBase::getParameterValueAtoms(paramId, atoms);
}

void JoistSystem::getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const {
    JoistSystemBase::getAtomsMappedToParameters(atoms);
}

}  // namespace trabeon
