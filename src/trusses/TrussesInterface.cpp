// What the host asks about trusses.

#include "database/ADocument.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "trusses/TrussElement.h"

namespace trabeon {

bool DLLAccess_TrabeonImpl::isTrussElement(const Element* element) {
    return dynamic_cast<const TrussElement*>(element) != nullptr;
}

// Not yet available: trusses

void DLLAccess_TrabeonImpl::setTrussMemberLockedToSystem(Element&, ElementId, bool) {}

bool DLLAccess_TrabeonImpl::isReferencedByTrussEnd(const Element&, ElementId) {
    return false;
}

void DLLAccess_TrabeonImpl::addTrussFamilyInstanceAtom(const Element&, Arr<Atom>&) {}

}  // namespace trabeon
