// What the host asks about the structural data of foundations.

#include "families/instances/FamInstUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the structural data of foundations

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructFootingUserData(FamilyInstance&) {
    return nullptr;
}

bool DLLAccess_TrabeonImpl::isStructFootingUserData(const FamInstUserData*) {
    return false;
}

}  // namespace trabeon
