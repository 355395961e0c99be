// What the host asks about the structural data and the cut ends of columns.

#include "families/instances/FamInstUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: the structural data and the cut ends of columns

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructColumnUserData(FamilyInstance&) {
    return nullptr;
}

bool DLLAccess_TrabeonImpl::isStructColumnUserData(const FamInstUserData*) {
    return false;
}

void DLLAccess_TrabeonImpl::updateColumnTypeForAttachedEnds(FamilyInstance&) {}

Err DLLAccess_TrabeonImpl::hasUnattachedColumnEnd(const FamilyInstance&, bool&) {
    return Err::Failed;
}

Err DLLAccess_TrabeonImpl::addSlantedColumnEndGeometry(FamilyInstance&) {
    return Err::Ok;
}

Err DLLAccess_TrabeonImpl::removeSlantedColumnEndGeometry(FamilyInstance&) {
    return Err::Ok;
}

Err DLLAccess_TrabeonImpl::getSlantedColumnEndCutPlane(const FamilyInstance&, int, XYZ&, XYZ&, bool&, bool&) {
    return Err::Failed;
}

Err DLLAccess_TrabeonImpl::setSlantedColumnEndUncut(FamilyInstance&, int, bool, bool*) {
    return Err::NotMine;
}

bool DLLAccess_TrabeonImpl::isSlantedColumnEndUncut(const FamilyInstance&, int) {
    return true;
}

}  // namespace trabeon
