// What the host asks about the module as a whole.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

namespace {

DLLAccess_TrabeonImpl interfaceObject;

}  // namespace

void DLLAccess_TrabeonImpl::noOp() {}

// Not yet available: the family of a member or truss
int DLLAccess_TrabeonImpl::getFamilyIntParameterByCategory(const ADocument&, ElementId) {
    return -1;
}

bool DLLAccess_TrabeonImpl::matchesStructuralMaterialKind(const ADocument&, ElementId, int) {
    return false;
}

}  // namespace trabeon
