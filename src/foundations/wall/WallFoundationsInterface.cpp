// What the host asks about wall foundations.

#include "foundations/wall/StructContFootingUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Owner<HostObjStructUserData> DLLAccess_TrabeonImpl::createStructContFootingUserData() {
    return std::make_unique<StructContFootingUserData>();
}

Err DLLAccess_TrabeonImpl::getWallFoundationAnalyticalCurves(const WallFoundation&, OwnerArr<GCurve>&) {
    // Not yet available: the analytical step of a wall foundation
    return Err::NothingToDo;
}

}  // namespace trabeon
