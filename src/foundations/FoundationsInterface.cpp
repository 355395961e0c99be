// What the host asks about the structural data of foundations.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the structural data of foundations

bool DLLAccess_TrabeonImpl::isStructFootingUserData(const FamInstUserData*) {
    return false;
}

}  // namespace trabeon
