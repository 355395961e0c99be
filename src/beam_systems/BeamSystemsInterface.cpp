// What the host asks about beam systems.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: beam systems

void DLLAccess_TrabeonImpl::addDefaultJoistSystemType(ADocument&) {}

bool DLLAccess_TrabeonImpl::isJoistSystem(const Element*) {
    return false;
}

bool DLLAccess_TrabeonImpl::isJoistSystemBase(const Element*) {
    return false;
}

bool DLLAccess_TrabeonImpl::isJoistSystemHostedBeam(const FamilyInstance&, bool*) {
    return false;
}

bool DLLAccess_TrabeonImpl::isJoistSystemDrivenBeam(const FamilyInstance&) {
    return false;
}

void DLLAccess_TrabeonImpl::setJoistSystemBeamDriven(Element&, ElementId, bool) {}

}  // namespace trabeon
