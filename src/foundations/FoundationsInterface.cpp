// What the host asks about the structural data of isolated foundations.

#include "families/instances/FamilyInstance.h"
#include "foundations/StructFootingUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructFootingUserData(FamilyInstance& instance) {
    if (instance.getStructType() != StructType::Footing) {
        return nullptr;
    }
    return std::make_unique<StructFootingUserData>(instance);
}

bool DLLAccess_TrabeonImpl::isStructFootingUserData(const FamInstUserData* data) {
    return dynamic_cast<const StructFootingUserData*>(data) != nullptr;
}

}  // namespace trabeon
