// What the host asks about the extension and mitering of member ends.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the extension and mitering of member ends

bool DLLAccess_TrabeonImpl::isExtendedAtEnd(const FamilyInstance&, int, bool) {
    return false;
}

void DLLAccess_TrabeonImpl::setExtendAtEnd(FamilyInstance&, int, bool) {}

void DLLAccess_TrabeonImpl::setDefaultExtensionStatus(FamilyInstance&, int) {}

Err DLLAccess_TrabeonImpl::adjustBeamExtensionStatus(FamilyInstance&, int) {
    return Err::Ok;
}

void DLLAccess_TrabeonImpl::copyBeamExtensionStatus(const FamilyInstance&, FamilyInstance&) {}

bool DLLAccess_TrabeonImpl::isBeamExtensionAtomType(const Element&, AtomKind) {
    return false;
}

void DLLAccess_TrabeonImpl::removeMiterGSteps(Element&, const IdPredicate&) {}

bool DLLAccess_TrabeonImpl::isFadedElement(const Element&) {
    return false;
}

bool DLLAccess_TrabeonImpl::isInFadedElementsEditMode() {
    return false;
}

}  // namespace trabeon
