// What the host asks about the structural data of beams and braces.

#include "database/ids/CategoryId.h"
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

ElementId DLLAccess_TrabeonImpl::getSubCategoryId(const Element& element) {
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
        instance && instance->getCategoryId() == CategoryId::structuralFraming) {
        const FamInstUserData* data = instance->getFamInstUserData();
        return data ? data->getSubCategoryId() : kInvalidId;
    }
    return kInvalidId;
}

void DLLAccess_TrabeonImpl::setGStyleIdForStructUsage(const FamilyInstance& instance, GNode& node) {
    if (const FamInstUserData* data = instance.getFamInstUserData()) {
        data->setGStyleIdForStructUsage(node);
    }
}

}  // namespace trabeon
