// What the host asks about the structural settings.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the structural settings

ElementId DLLAccess_TrabeonImpl::getStructuralSettingsId(const ADocument&) {
    return kInvalidId;
}

bool DLLAccess_TrabeonImpl::getBoundarySetbackDisabledForSteelElements(const ADocument&) {
    return false;
}

bool DLLAccess_TrabeonImpl::getColumnTagOnPlacement() {
    return false;
}

bool DLLAccess_TrabeonImpl::setColumnTagOnPlacement(bool) {
    return false;
}

}  // namespace trabeon
