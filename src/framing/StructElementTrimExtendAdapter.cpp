#include "framing/StructElementTrimExtendAdapter.h"

#include "database/ids/CategoryId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "trusses/TrussElement.h"

namespace trabeon {

Owner<GCurve> StructElementTrimExtendAdapter::createGCurve() const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&getElement());
    const FamInstCurveDriver* driver = instance ? instance->getFamInstCurveDriver() : nullptr;
    Owner<GCurve> centre = driver ? driver->getCenterCurve() : nullptr;
    return centre ? std::move(centre) : CurveDrivenElementTrimExtendAdapter::createGCurve();
}

bool StructElementTrimExtendAdapter::allowElementForTrimExtend() const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&getElement());
    if (instance && instance->getCategoryId() == CategoryId::structuralFraming &&
        TrussElement::isTrussMember(*instance)) {
        return false;
    }
    return CurveDrivenElementTrimExtendAdapter::allowElementForTrimExtend();
}

Err StructElementTrimExtendAdapter::unjoinForTrimExtend(int end) {
    if (const Err err = CurveDrivenElementTrimExtendAdapter::unjoinForTrimExtend(end); failed(err)) {
        return err;
    }
    auto* instance = dynamic_cast<FamilyInstance*>(&getElement());
    FamInstCurveDriver* driver = instance ? instance->getFamInstCurveDriverForWrite() : nullptr;
    if (!driver) {
        return Err::Ok;
    }
    // Both ends are freed, whichever moves.
    for (int index = 0; index < 4; ++index) {
        driver->setStructRef(kInvalidId, index);
    }
    for (const int each : {0, 1}) {
        driver->attachmentData().setAttachmentDistance(each, 0);
        driver->attachmentData().setAttachmentRatio(each, 0);
        driver->attachmentData().setLevelReference(each, kInvalidId);
    }
    return Err::Ok;
}

Owner<TrimExtendAdapter> DLLAccess_TrabeonImpl::createTrimExtendAdapter(Element& element) {
    // Other elements along curves are seen as the host sees them.
    const bool isStructural = dynamic_cast<const FamilyInstance*>(&element) && element.getCurveDriver();
    return isStructural ? std::make_unique<StructElementTrimExtendAdapter>(element) : nullptr;
}

}  // namespace trabeon
