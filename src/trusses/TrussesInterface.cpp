// What the host asks about trusses.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: trusses

bool DLLAccess_TrabeonImpl::isTrussElement(const Element*) {
    return false;
}

void DLLAccess_TrabeonImpl::setTrussMemberLockedToSystem(Element&, ElementId, bool) {}

bool DLLAccess_TrabeonImpl::isReferencedByTrussEnd(const Element&, ElementId) {
    return false;
}

void DLLAccess_TrabeonImpl::addTrussFamilyInstanceAtom(const Element&, Arr<Atom>&) {}

}  // namespace trabeon
