// What a column keeps for the grid tracker and its attachments: the intersection that names its location, and which of
// its ends follow the grids.

#include "columns/StructColumnUserData.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/Detaching.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

ElementId StructColumnUserData::getUserSelectedGrid(int index) const {
    // An index that is not an end gives the invalid id instead of reading past the array.
    return isEndIndex(index) ? m_userSelectedGrids[index] : kInvalidId;
}

void StructColumnUserData::setAssignToGrid(int index) {
    if (index == m_assignToGrid) {
        return;
    }
    const FamilyInstance& column = getInstance();
    const auto info = GridNetTrackerProxy::getGridIntersectionInfo(column.getDocument(), column.getId(), index);
    // The lookup comes before preTouchElement, so an index without an intersection leaves the
    // column untouched and the earlier choice in place.
    if (!info) {
        return;
    }
    // The element is announced as changing before its fields change. Index and grids are stored
    // together because checkUserOverriddenGridsAndUpdateIfNeeded later finds the index again from
    // the grids.
    preTouchElement();
    m_assignToGrid = index;
    m_userSelectedGrids = info->grids;
    markParameterTouched(ParamId::columnLocationMark);
}

void StructColumnUserData::resetAssignToGrid() {
    // Index 0 with two invalid grids stands for no choice by the user.
    setField(*this, m_assignToGrid, 0);
    setField(*this, m_userSelectedGrids, {kInvalidId, kInvalidId});
}

Err StructColumnUserData::checkUserOverriddenGridsAndUpdateIfNeeded() {
    const FamilyInstance& column = getInstance();
    bool found = false;
    int index = 0;
    // The grids are the lasting part of the choice, while their index may shift. If the stored
    // index is 2 and the pair is now found at 1, the column is reassigned to 1; if the pair is
    // gone, the choice is dropped. An error leaves the choice as it was.
    if (const Err err = GridNetTrackerProxy::findGridIntersectionIndex(
            column.getDocument(), column.getId(), m_userSelectedGrids[0], m_userSelectedGrids[1], found, index);
        err != Err::Ok) {
        return err;
    }
    if (!found) {
        resetAssignToGrid();
    } else if (index == m_assignToGrid) {
        return Err::NothingToDo;
    } else {
        setAssignToGrid(index);
    }
    return Err::Ok;
}

bool StructColumnUserData::getAttachToGrid(int end) const {
    return isEndIndex(end) && m_attachToGrid[end];
}

void StructColumnUserData::setAttachToGrid(int end, bool attach) {
    if (!isEndIndex(end)) {
        return;
    }
    // This runs even if the flag already has the wanted value, so callers that want to avoid a
    // needless change must compare first.
    preTouchElement();
    m_attachToGrid[end] = attach;
    // Switching the flag off also releases the end from its grid. Switching it on only records the
    // wish.
    if (!attach) {
        GridAttUtils::detachSlantedColumnFromGrid(getInstance(), end);
    }
    markParameterTouched(end == kTopEnd ? ParamId::topMovesWithGrids : ParamId::baseMovesWithGrids);
}

void StructColumnUserData::updateCurveDrivenColumnType(FamilyInstance& column) {
    bool hasUnattachedEnd = false;
    // The type changes only after a successful query that finds no unattached end. A failed query
    // leaves the column driven by its angle, and the query is not made for other types.
    if (column.getColumnType() == SlantedOrVericalColumnType::SlantedByAngle &&
        succeeded(DLLAccess_Trabeon::getInstance().hasUnattachedColumnEnd(column, hasUnattachedEnd)) &&
        !hasUnattachedEnd) {
        column.getStructColumnCurveDriverForWrite()->setColumnType(SlantedOrVericalColumnType::SlantedByEnds);
    }
}

void StructColumnUserData::addParentsForGCSTrf(bool byUserGrids, Arr<Atom>& atoms) const {
    // A column without attachments and one with attachment data of another class both end up as
    // null here.
    const auto* data = dynamic_cast<const AttachmentData*>(m_oAttData.get());
    if (!data) {
        return;
    }
    const ElementId id = getElementId();
    const int grids = data->getAttOfType(JoinType::Grids);
    if (byUserGrids) {
        const bool chosen = m_userSelectedGrids[0].isValid() && m_userSelectedGrids[1].isValid();
        // With both grids chosen, only attachment 0 is named; otherwise every attachment is. For
        // three attachments that means index 0 in the first case and 0, 1 and 2 in the second.
        for (int index = 0; index < (chosen ? 1 : data->getNumAtt()); ++index) {
            atoms.emplace_back(AtomKind::attachment, id, index);
        }
        atoms.emplace_back(AtomKind::gridAttachmentCheck, id);
        // A grid attachment has an index of 0 or more; a negative one means that there is none to
        // depend on.
        atoms.push_back(Atom::parameter(id, ParamId::columnLocationMark));
    } else if (grids >= 0) {
        atoms.emplace_back(AtomKind::attachment, id, grids);
    }
    // This comes on top of either branch above, whether or not the user's grids are followed.
    if (grids >= 0 && StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
        atoms.emplace_back(AtomKind::curveDrivenGridAttachment, id, grids);
    }
}

void StructColumnUserData::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    if (m_oAttData) {
        m_oAttData->preMoveUpdateIfNeeded(movedIds);
    }
}

void StructColumnUserData::postRegenUpdateIfNeeded(const IdSet& changedIds) {
    detachMovedAttachments(getDocument(), getInstance(), changedIds);
}

}  // namespace trabeon
