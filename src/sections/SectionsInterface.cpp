// What the host asks about structural sections.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: structural sections

Err DLLAccess_TrabeonImpl::createStructuralSectionCell(FamilySymbol*) {
    return Err::Failed;
}

}  // namespace trabeon
