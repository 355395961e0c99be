// What the host asks about beam systems.

#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemAttr.h"
#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

void DLLAccess_TrabeonImpl::addDefaultJoistSystemType(ADocument& doc) {
    JoistSystemAttr::addDefaultType(doc);
}

// A null element gives false, since dynamic_cast of a null pointer yields null, so callers need no
// check of their own.
bool DLLAccess_TrabeonImpl::isJoistSystem(const Element* element) {
    return dynamic_cast<const JoistSystem*>(element) != nullptr;
}

// Wider than isJoistSystem: it tests for the base class, which is the type that the held-beam
// lookups below work on.
bool DLLAccess_TrabeonImpl::isJoistSystemBase(const Element* element) {
    return dynamic_cast<const JoistSystemBase*>(element) != nullptr;
}

bool DLLAccess_TrabeonImpl::isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases) {
    return JoistSystemBase::isJoistSystemHostedBeam(beam, enforcesPhases);
}

bool DLLAccess_TrabeonImpl::isJoistSystemDrivenBeam(const FamilyInstance& beam) {
    return JoistSystemBase::isJoistSystemDrivenBeam(beam);
}

// Does nothing when the element is no beam system or holds no record for the beam. The record is
// looked up first, so a failed lookup leaves the system untouched.
void DLLAccess_TrabeonImpl::setJoistSystemBeamDriven(Element& system, ElementId beamId, bool driven) {
    auto* joistSystem = dynamic_cast<JoistSystemBase*>(&system);
    if (HeldBeam* held = joistSystem ? joistSystem->getHeldBeamByBeamId(beamId) : nullptr) {
        // Runs before the record changes, and even when the flag already has the wanted value.
        joistSystem->preTouchElement();
        held->setBeamDriven(driven);
    }
}

// False for null and for elements that are no beam system, without asking further.
bool DLLAccess_TrabeonImpl::isJoistSystemAssociatedWithElem(const Element* element, ElementId id) {
    const auto* system = dynamic_cast<const JoistSystemBase*>(element);
    return system && system->isAssociatedWithElem(id);
}

std::function<bool(const Element&)> DLLAccess_TrabeonImpl::createJoistSystemAttrPredicate() {
    return joistSystemAttrTest;
}

ElementId DLLAccess_TrabeonImpl::getEffectiveDirectionId(const Element& element) {
    return LineSystem::getEffectiveDirectionId(element);
}

// The result of LineSystem is an enumeration or similar code, passed on as a plain int.
int DLLAccess_TrabeonImpl::setDirectionId(ADocument& doc, Element& element, ElementId curveElemId) {
    return static_cast<int>(LineSystem::setDirectionId(doc, element, curveElemId));
}

}  // namespace trabeon
