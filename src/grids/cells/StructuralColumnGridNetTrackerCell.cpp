/*
 * Connects a structural column to the grid tracker, taking its answers from the column itself: the
 * chosen intersection from StructColumnUserData, the attachments from the family instance. A new
 * location mark is looked up as text by GridNetTrackerProxy and passed as an index to the user
 * data. When the mark's atom is touched, propagateStep queues the attachment check. Slanted
 * curve-driven columns have no location mark, so reading gives an empty text, setting fails and
 * the parameter is locked.
 */
#include "grids/cells/StructuralColumnGridNetTrackerCell.h"

#include "columns/StructColumnUserData.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenStepRepository.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "grids/attachment/StructAttRegen.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

// Registers no fields, so what the user chose has to be kept in the column's user data.
const PersistentClass<StructuralColumnGridNetTrackerCell, GridNetTrackerCell>
    StructuralColumnGridNetTrackerCell::kClass{"StructuralColumnGridNetTrackerCell"};

void StructuralColumnGridNetTrackerCell::addIfMissing(FamilyInstance& column) {
    // Looks for the base type, so a tracker cell of another derived class also counts and no
    // second one is added.
    if (!column.getCell<GridNetTrackerCell>()) {
        column.addCell(std::make_unique<StructuralColumnGridNetTrackerCell>());
    }
}

FamilyInstance& StructuralColumnGridNetTrackerCell::getColumn() const {
    auto* column = classCast<FamilyInstance*>(getElement());
    return requireNonNull(column, "pFamilyInstance");
}

AString StructuralColumnGridNetTrackerCell::getLocationMark() const {
    const FamilyInstance& column = getColumn();
    if (column.isCurveDrivenColumnSlanted()) {
        return {};
    }
    const auto info = GridNetTrackerProxy::getGridIntersectionInfo(column.getDocument(), column.getId(),
                                                                   getUserSelectedGridIntersectionIndex());
    return info ? info->text : AString();
}

Err StructuralColumnGridNetTrackerCell::setLocationMark(const AString& text) {
    FamilyInstance& column = getColumn();
    if (column.isCurveDrivenColumnSlanted()) {
        return Err::Failed;
    }
    const std::optional<int> index =
        GridNetTrackerProxy::findGridIntersectionText(column.getDocument(), column.getId(), text);
    auto* data = column.getUserData<StructColumnUserData>();
    // Both the match and the user data have to be there before anything is written, so a failure
    // leaves the earlier choice in place.
    if (!index || !data) {
        return Err::Failed;
    }
    data->setAssignToGrid(*index);
    return Err::Ok;
}

// No flag of the cell's own: moving with grids is the column's useOffsetPos setting, and changing
// that changes this answer.
bool StructuralColumnGridNetTrackerCell::getMoveWithGrids() const {
    return getColumn().useOffsetPos();
}

ElementId StructuralColumnGridNetTrackerCell::getUserSelectedGrid(int which) const {
    const auto* data = getColumn().getUserData<StructColumnUserData>();
    return data ? data->getUserSelectedGrid(which) : kInvalidId;
}

// Gives -1 for a column without user data, whereas a point's cell starts from 0.
int StructuralColumnGridNetTrackerCell::getUserSelectedGridIntersectionIndex() const {
    const auto* data = getColumn().getUserData<StructColumnUserData>();
    return data ? data->getAssignToGrid() : -1;
}

// A column without user data has no choice to check, which counts as Ok and not as an error.
Err StructuralColumnGridNetTrackerCell::checkUserSelectedGridsAndUpdateIfNeeded() {
    auto* data = getColumn().getUserData<StructColumnUserData>();
    return data ? data->checkUserOverriddenGridsAndUpdateIfNeeded() : Err::Ok;
}

// The helper gives a const pointer and the interface promises a writable one, hence the cast. The
// caller works on the column's own data, not on a copy.
AttachmentDataInterface* StructuralColumnGridNetTrackerCell::getStructAttData() const {
    return const_cast<AttachmentDataInterface*>(FamilyInstanceGridAttachmentUtils::getAttachmentData(getColumn()));
}

void StructuralColumnGridNetTrackerCell::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(Atom::parameter(getElementId(), ParamId::columnLocationMark));
    GridNetTrackerCell::getAllAtoms(atoms);
}

// Claims only the location mark's atom, the same one that getAllAtoms lists; any other gives false
// and queues nothing.
bool StructuralColumnGridNetTrackerCell::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    if (atom != Atom::parameter(getElementId(), ParamId::columnLocationMark)) {
        return false;
    }
    return repository.addStep(createElementGridAttCheckStep(getElementId()));
}

void StructuralColumnGridNetTrackerCell::addComputedDataParents(Arr<Atom>& parents) const {
    // Does not use getColumn, because a missing instance is to end in a warning and no parents
    // here, not in a refusal.
    const auto* column = classCast<const FamilyInstance*>(getElement());
    if (!column) {
        dbgWarn("Invalid family instance!");
        return;
    }
    // Transient columns and slanted ones skip the base class, so they get no computed-data parents
    // from this cell.
    if (!column->isTransient() && !column->isCurveDrivenColumnSlanted()) {
        GridNetTrackerCell::addComputedDataParents(parents);
    }
}

void StructuralColumnGridNetTrackerCell::listParams(Arr<ElementId>& ids) const {
    if (!getColumn().isTransient()) {
        ids.push_back(ParamId::columnLocationMark);
    }
}

ParameterValue StructuralColumnGridNetTrackerCell::getParameterValue(ElementId paramId) const {
    return paramId == ParamId::columnLocationMark ? ParameterValue(getLocationMark()) : ParameterValue(Err::NotMine);
}

Err StructuralColumnGridNetTrackerCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    return paramId == ParamId::columnLocationMark ? setLocationMark(value.asString()) : Err::NotMine;
}

// Another parameter is not locked by this cell. The mark can be edited only on a column that is
// not slanted and has a real choice: with 2 intersections it is open, with 1 or an unknown count
// it is locked.
bool StructuralColumnGridNetTrackerCell::isParameterModifiable(ElementId paramId) const {
    if (paramId != ParamId::columnLocationMark) {
        return true;
    }
    const FamilyInstance& column = getColumn();
    if (column.isCurveDrivenColumnSlanted()) {
        return false;
    }
    const std::optional<int> count =
        GridNetTrackerProxy::getNumberOfGridIntersections(column.getDocument(), column.getId());
    return count && *count > 1;
}

}  // namespace trabeon
