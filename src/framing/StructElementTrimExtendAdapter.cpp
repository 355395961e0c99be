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
    auto* instance = dynamic_cast<FamilyInstance*>(getElementForWrite());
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

// Elements along curves that are no structural instances are seen as the host's adapter sees them.
Owner<TrimExtendAdapter> DLLAccess_TrabeonImpl::createTrimExtendAdapter(Element& element) {
    return element.getCurveDriver() ? std::make_unique<StructElementTrimExtendAdapter>(element) : nullptr;
}

Owner<TrimExtendAdapter> DLLAccess_TrabeonImpl::createTrimExtendAdapter(const Element& element) {
    return element.getCurveDriver() ? std::make_unique<StructElementTrimExtendAdapter>(element) : nullptr;
}

}  // namespace trabeon
