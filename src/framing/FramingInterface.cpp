// What the host asks about the structural data of beams and braces.

#include "families/instances/FamInstUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the structural data of beams and braces

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructFramUserData(FamilyInstance&) {
    return nullptr;
}

bool DLLAccess_TrabeonImpl::isStructFramUserData(const FamInstUserData*) {
    return false;
}

bool DLLAccess_TrabeonImpl::isNewJoinInst(const FamilyInstance&) {
    return false;
}

ElementId DLLAccess_TrabeonImpl::getSubCategoryId(const Element&) {
    return kInvalidId;
}

void DLLAccess_TrabeonImpl::setGStyleIdForStructUsage(const FamilyInstance&, GNode&) {}

}  // namespace trabeon
