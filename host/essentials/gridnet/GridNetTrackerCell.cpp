/*
 * Keeps the two grids of the location mark in step with the document. The grids' names are
 * reported as parents of the computed data and the grids themselves as watched for deletion; when
 * one is deleted, `updateForDeletion` empties its slot through the setter.
 */
#include "essentials/gridnet/GridNetTrackerCell.h"

#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/gridnet/AttachmentDataInterface.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"

namespace brelm {

const PersistentClass<AttachmentDataInterface, ElementPart> AttachmentDataInterface::kClass{"AttachmentDataInterface"};
const PersistentClass<GridNetTrackerCell, Cell> GridNetTrackerCell::kClass{
    "GridNetTrackerCell", {field("m_grids", &GridNetTrackerCell::m_grids)}};

// Gives null, so a caller has to allow for a helper that makes no cell.
Owner<GridNetTrackerCell> GridAttachmentElementHelper::createTrackerCell() const {
    return nullptr;
}

void GridNetTrackerCell::setGrid0(ElementId gridId) {
    setField(*this, m_grids[0], gridId);
}

void GridNetTrackerCell::setGrid1(ElementId gridId) {
    setField(*this, m_grids[1], gridId);
}

// Names this class and not the derived one, so cells of different derived classes answer alike
// unless they override it.
const ARuntimeClass* GridNetTrackerCell::getUniqueCellClassVirtual() const {
    return &ARuntimeClass::of<GridNetTrackerCell>();
}

void GridNetTrackerCell::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::gridTrackerKick, getElementId());
}

void GridNetTrackerCell::addComputedDataParents(Arr<Atom>& parents) const {
    for (const ElementId gridId : m_grids) {
        // An empty slot has no name to depend on.
        if (gridId.isElement()) {
            parents.push_back(Atom::parameter(gridId, ParamId::datumName));
        }
    }
}

void GridNetTrackerCell::addDeletionParents(DeletionParents& parents) const {
    for (const ElementId gridId : m_grids) {
        parents.addWatched(gridId);
    }
}

void GridNetTrackerCell::updateForDeletion(UpdateForDeletionArgs& args) {
    // The slots are handled apart: losing grid 1 leaves grid 0 in place, and both can be emptied
    // in one call.
    for (int i = 0; i < 2; ++i) {
        if (args.isDeleted(m_grids[i])) {
            i == 0 ? setGrid0(kInvalidId) : setGrid1(kInvalidId);
        }
    }
}

}  // namespace brelm
