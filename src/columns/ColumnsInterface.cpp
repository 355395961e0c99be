// What the host asks about the structural data of columns and about what holds their ends.

#include <algorithm>

#include "columns/StructColumnUserData.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/cells/StructuralColumnGridNetTrackerCell.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

namespace {

/// What keeps one end of a column where it is.
struct ColumnEndHold {
    /// It is attached to, or rests on, another element.
    bool isDirect = false;
    /// Otherwise, the owners of the references of its grid attachment.
    IdSet ownerIds;
};

ColumnEndHold findColumnEndHold(const FamilyInstance& column, int end) {
    if (ColumnAttachment::getColumnAttachment(column, end)) {
        return {true, {}};
    }
    const StructColumnCurveDriver* driver = column.getStructColumnCurveDriver();
    if (!driver) {
        return {};
    }
    if (driver->isAttachedToColumn(end) || driver->isDrivenByBeam(end) || driver->isAttachedToWall(end)) {
        return {true, {}};
    }
    const auto* data =
        dynamic_cast<const AttachmentData*>(column.getUserData<StructColumnUserData>()->getAttachmentData());
    const StructAttachInfo* att = data ? data->findAtt(StructAttachInfo::joinTypeOfEnd(end)) : nullptr;
    return {false, att ? att->getRefOwnerIds() : IdSet{}};
}

bool areBothEndsHeld(const ColumnEndHold& base, const ColumnEndHold& top) {
    if (base.isDirect || top.isDirect) {
        return (base.isDirect || !base.ownerIds.empty()) && (top.isDirect || !top.ownerIds.empty());
    }
    // An end whose grids all hold the other end too moves with that end, and is not held by itself.
    return !std::ranges::includes(base.ownerIds, top.ownerIds) && !std::ranges::includes(top.ownerIds, base.ownerIds);
}

}  // namespace

Owner<FamInstUserData> DLLAccess_TrabeonImpl::createStructColumnUserData(FamilyInstance& instance) {
    if (instance.getStructType() != StructType::Column) {
        return nullptr;
    }
    StructuralColumnGridNetTrackerCell::addIfMissing(instance);
    return std::make_unique<StructColumnUserData>(instance);
}

bool DLLAccess_TrabeonImpl::isStructColumnUserData(const FamInstUserData* data) {
    return dynamic_cast<const StructColumnUserData*>(data) != nullptr;
}

void DLLAccess_TrabeonImpl::updateColumnTypeForAttachedEnds(FamilyInstance& column) {
    StructColumnUserData::updateCurveDrivenColumnType(column);
}

Err DLLAccess_TrabeonImpl::hasUnattachedColumnEnd(const FamilyInstance& column, bool& result) {
    result = false;
    if (!column.getUserData<StructColumnUserData>()) {
        return Err::Failed;
    }
    result = !areBothEndsHeld(findColumnEndHold(column, kBaseEnd), findColumnEndHold(column, kTopEnd));
    return Err::Ok;
}

}  // namespace trabeon
