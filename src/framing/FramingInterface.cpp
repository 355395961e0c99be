// What the host asks about the structural data of beams and braces.

#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructFramUserData(FamilyInstance& instance) {
    const StructType type = instance.getStructType();
    const bool isFraming =
        type == StructType::Beam || type == StructType::Brace || instance.isInPlaceStructuralFraming();
    return isFraming ? std::make_unique<StructFramUserData>(instance) : nullptr;
}

bool DLLAccess_TrabeonImpl::isStructFramUserData(const FamInstUserData* data) {
    return dynamic_cast<const StructFramUserData*>(data) != nullptr;
}

bool DLLAccess_TrabeonImpl::isNewJoinInst(const FamilyInstance& instance) {
    const auto* data = instance.getUserData<StructFramUserData>();
    return data && data->isNewJoinInst();
}

// Not yet available: the graphics of beams and braces

ElementId DLLAccess_TrabeonImpl::getSubCategoryId(const Element&) {
    return kInvalidId;
}

void DLLAccess_TrabeonImpl::setGStyleIdForStructUsage(const FamilyInstance&, GNode&) {}

}  // namespace trabeon
