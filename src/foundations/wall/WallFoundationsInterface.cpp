// What the host asks about wall foundations.

#include "building/foundations/WallFoundation.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "foundations/wall/StructContFootingUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Owner<HostObjStructUserData> DLLAccess_TrabeonImpl::createStructContFootingUserData() {
    return std::make_unique<StructContFootingUserData>();
}

Err DLLAccess_TrabeonImpl::getWallFoundationAnalyticalCurves(const WallFoundation& foundation,
                                                             OwnerArr<GCurve>& curves) {
    const bool hasOwnData =
        dynamic_cast<const StructContFootingUserData*>(foundation.getHostObjStructUserData()) != nullptr;
    const auto* step = hasOwnData ? StructContFootingUserData::getAnalyticalGStep(foundation) : nullptr;
    if (!step) {
        return Err::NothingToDo;
    }
    curves.clear();
    for (const Owner<GCurve>& curve : step->getAnalyticalCurves()) {
        if (curve) {
            curves.push_back(curve->copy());
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
