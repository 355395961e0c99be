// What a column keeps for the grid tracker and its attachments: the intersection that names its location, and which of
// its ends follow the grids.

#include "columns/StructColumnUserData.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon {

ElementId StructColumnUserData::getUserSelectedGrid(int index) const {
    return isEndIndex(index) ? m_userSelectedGrids[index] : kInvalidId;
}

void StructColumnUserData::setAssignToGrid(int /*index*/) {
    // Not yet available: the grid intersections of a column
}

void StructColumnUserData::resetAssignToGrid() {
    setField(*this, m_assignToGrid, 0);
    setField(*this, m_userSelectedGrids, {kInvalidId, kInvalidId});
}

Err StructColumnUserData::checkUserOverriddenGridsAndUpdateIfNeeded() {
    // Not yet available: the grid intersections of a column
    return Err::Failed;
}

bool StructColumnUserData::getAttachToGrid(int end) const {
    return isEndIndex(end) && m_attachToGrid[end];
}

void StructColumnUserData::setAttachToGrid(int end, bool attach) {
    if (!isEndIndex(end)) {
        return;
    }
    preTouchElement();
    m_attachToGrid[end] = attach;
    if (!attach) {
        DLLAccess_Trabeon::getInstance().removeStructAttachment(getInstance(), end);
    }
    markParameterTouched(end == kTopEnd ? ParamId::topMovesWithGrids : ParamId::baseMovesWithGrids);
}

void StructColumnUserData::updateCurveDrivenColumnType(FamilyInstance& column) {
    bool hasUnattachedEnd = false;
    if (column.getColumnType() == SlantedOrVericalColumnType::SlantedByAngle &&
        succeeded(DLLAccess_Trabeon::getInstance().hasUnattachedColumnEnd(column, hasUnattachedEnd)) &&
        !hasUnattachedEnd) {
        column.getStructColumnCurveDriverForWrite()->setColumnType(SlantedOrVericalColumnType::SlantedByEnds);
    }
}

void StructColumnUserData::addParentsForGCSTrf(bool /*byUserGrids*/, Arr<Atom>& /*atoms*/) const {
    // Not yet available: the attachment data
}

void StructColumnUserData::preMoveUpdateIfNeeded(const IdSet& /*movedIds*/) {
    // Not yet available: the attachment data
}

void StructColumnUserData::postRegenUpdateIfNeeded(const IdSet& /*changedIds*/) {
    // Not yet available: the attachment data
}

}  // namespace trabeon
