/*
 * Keeps an element's attachments to grids and columns in one ordered list and derives from it the
 * regeneration steps, atoms and parents through which the element follows them. An attachment is
 * known by its position in the list, and atoms and steps carry that position, so a removal
 * renumbers those behind it. Changes go through the writing methods, which pre-touch the element
 * before they alter the list. Deletion, moves and removed elements all end in detach, which drops
 * references by a test and then the attachment if none remain. The foundation variant extends the
 * steps and the move handling with attachments to a column.
 */
#include "grids/attachment/AttachmentData.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "grids/attachment/StructAttRegen.h"

namespace trabeon {

// The list of attachments is the one field registered here. StructAttData registers none of its
// own, only a version.
const PersistentClass<AttachmentData, AttachmentDataInterface> AttachmentData::kClass{
    "AttachmentData", {field("m_oInfo", &AttachmentData::m_oInfo)}};
const PersistentClass<StructAttData, AttachmentData> StructAttData::kClass{"StructAttData", Version{2}};

namespace {

bool isGridJoin(JoinType type) {
    return type == JoinType::Grids || type == JoinType::TopGrids || type == JoinType::BaseGrids;
}

// The default stands for plain grid attachments. getAllAtoms tests isGridJoin before it calls
// this, so a column attachment does not reach it.
AtomKind refAtomKind(JoinType type) {
    switch (type) {
        case JoinType::TopGrids: return AtomKind::topGridReference;
        case JoinType::BaseGrids: return AtomKind::baseGridReference;
        default: return AtomKind::gridReference;
    }
}

}  // namespace

bool AttachmentData::isCategoryAttachable(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    if (!element) {
        dbgWarn("No element!");
        return false;
    }
    const ElementId category = element->getCategoryId();
    // For columns and foundations the category is not enough: the element must also be a family
    // instance.
    if (category == CategoryId::structuralColumns || category == CategoryId::structuralFoundations) {
        return classCast<const FamilyInstance*>(element) != nullptr;
    }
    // A node qualifies only with a tracker cell, and not at all while the old analytical model is
    // enabled.
    if (!DebugModes::EnableOldAnalyticalModel && category == CategoryId::analyticalNodes) {
        return element->getCell<GridNetTrackerCell>() != nullptr;
    }
    return false;
}

// Reading and writing

const StructAttachInfo* AttachmentData::getAtt(int index) const {
    // An entry of the list can itself be null, so callers test the result even for an index within
    // range.
    return index >= 0 && index < getNumAtt() ? m_oInfo[index].get() : nullptr;
}

int AttachmentData::getAttOfType(JoinType type) const {
    for (int index = 0; index < getNumAtt(); ++index) {
        if (m_oInfo[index] && m_oInfo[index]->getType() == type) {
            return index;
        }
    }
    return -1;
}

StructAttachInfo* AttachmentData::getAttForWrite(int index) {
    if (index < 0 || index >= getNumAtt()) {
        return nullptr;
    }
    // The pre-touch comes before the pointer is handed out, since the caller makes its changes
    // through that pointer later, out of sight of this class.
    preTouchElement();
    return m_oInfo[index].get();
}

int AttachmentData::addAtt(Owner<StructAttachInfo> info) {
    preTouchElement();
    m_oInfo.push_back(std::move(info));
    return getNumAtt() - 1;
}

void AttachmentData::removeAtt(int index) {
    if (index >= 0 && index < getNumAtt()) {
        preTouchElement();
        // The attachments behind the erased one move down by one. Loops that may remove therefore
        // run from the last index to the first, and an index kept from before must be looked up
        // again.
        m_oInfo.erase(m_oInfo.begin() + index);
    }
}

IdSet AttachmentData::dropRefs(int index, FunctionRef<bool(ElementId)> isDropped) {
    IdSet dropped;
    const StructAttachInfo* info = getAtt(index);
    if (!info) {
        return dropped;
    }
    // Going from the last reference to the first keeps the indexes still to be visited valid after
    // a drop. Write access is asked for only on a match, so a test that matches nothing does not
    // pre-touch the element.
    for (int ref = info->getNumRefs() - 1; ref >= 0; --ref) {
        if (const ElementId owner = info->getRefOwnerId(ref); isDropped(owner)) {
            getAttForWrite(index)->dropRef(ref);
            dropped.insert(owner);
        }
    }
    return dropped;
}

IdSet AttachmentData::detach(int index, FunctionRef<bool(ElementId)> isDropped) {
    IdSet dropped = dropRefs(index, isDropped);
    // The attachment is removed whenever it has no references now, also when it was empty before
    // the call and nothing was dropped.
    if (const StructAttachInfo* info = getAtt(index); info && info->getNumRefs() == 0) {
        removeAtt(index);
    }
    return dropped;
}

void AttachmentData::addAttachmentAtoms(int index, Arr<Atom>& atoms) const {
    const ElementId id = getElementId();
    atoms.emplace_back(AtomKind::attachment, id, index);
    const StructAttachInfo* info = getAtt(index);
    if (info && info->getType() == JoinType::Grids && StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
        atoms.emplace_back(AtomKind::curveDrivenGridAttachment, id, index);
    }
}

// Const because it marks atoms in the document and leaves the attachment data as it is. Without an
// element nothing is marked.
void AttachmentData::touchAttachment(int index) const {
    Arr<Atom> atoms;
    addAttachmentAtoms(index, atoms);
    if (const Element* element = getElement()) {
        for (const Atom& atom : atoms) {
            element->getDocument().markAtomTouched(atom);
        }
    }
}

// Regeneration

void AttachmentData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const Element* element = getElement();
    if (!element) {
        dbgWarn("No element!");
        return;
    }
    if (!isCategoryAttachable(element->getDocument(), element->getId())) {
        return;
    }
    for (int index = 0; index < getNumAtt(); ++index) {
        const StructAttachInfo* info = getAtt(index);
        if (!info || info->getNumRefs() == 0) {
            continue;
        }
        Owner<RegenStep> step;
        // A plain grid attachment is followed by its index in the list, one at a column's end by
        // the number of that end. For the remaining attachments the step stays null and is not
        // added.
        if (info->getType() == JoinType::Grids) {
            step = makeGridAttachStep(*element, index);
        } else if (info->getEnd() >= 0) {
            step = makeSlantedColumnGridAttachStep(*element, info->getEnd());
        }
        if (step) {
            steps.push_back(std::move(step));
        }
        if (!isGridJoin(info->getType())) {
            continue;
        }
        // Besides the step of the attachment, each reference to a grid can get a step of its own
        // for the grid's extents. References that are null, or for which no step is made, are
        // passed over.
        for (int ref = 0; ref < info->getNumRefs(); ++ref) {
            if (info->getRef(ref)) {
                if (Owner<RegenStep> extents = makeUpdateForGridExtentsStep(*element, index, ref)) {
                    steps.push_back(std::move(extents));
                }
            }
        }
    }
}

void AttachmentData::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getElementId();
    for (int index = 0; index < getNumAtt(); ++index) {
        addAttachmentAtoms(index, atoms);
        const StructAttachInfo* info = getAtt(index);
        if (info && isGridJoin(info->getType())) {
            // The atom holds the number of the reference, not that of the attachment. What tells
            // reference 0 at the top from reference 0 at the base is the atom kind from
            // refAtomKind.
            for (int ref = 0; ref < info->getNumRefs(); ++ref) {
                atoms.emplace_back(refAtomKind(info->getType()), id, ref);
            }
        }
    }
    if (const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(getElement())) {
        helper->getAllAtoms(atoms);
    }
}

void AttachmentData::getComputeTrfParents(Arr<Atom>& parents) const {
    const ElementId id = getElementId();
    for (int index = 0; index < getNumAtt(); ++index) {
        const StructAttachInfo* info = getAtt(index);
        // An attachment at an end is represented by the atom of that end. The others, null entries
        // included, fall back on the atoms of their index.
        if (info && info->getEnd() >= 0) {
            parents.emplace_back(AtomKind::endGridAttachment, id, info->getEnd());
        } else {
            addAttachmentAtoms(index, parents);
        }
    }
    if (const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(getElement())) {
        helper->getComputeTrfParents(parents);
    }
}

// Deletion and moving

void AttachmentData::addDeletionParents(DeletionParents& parents) const {
    for (const Owner<StructAttachInfo>& info : m_oInfo) {
        if (info) {
            info->addDeletionParents(parents);
        }
    }
}

void AttachmentData::updateForDeletion(UpdateForDeletionArgs& args) {
    // Runs backwards because detach may erase the entry at the index. With three attachments,
    // erasing number 2 leaves 0 and 1 where they were.
    for (int index = getNumAtt() - 1; index >= 0; --index) {
        detach(index, args.getDeletionTest());
    }
}

void AttachmentData::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    // Only the grids that move along are kept.
    for (const JoinType type : {JoinType::Grids, JoinType::TopGrids, JoinType::BaseGrids}) {
        // The index is looked up anew for each type, since the detach before it may have shifted
        // the list. With references to grids 10 and 12 and only 10 moved, 12 is dropped and the
        // attachment stays; with neither moved, it is removed.
        if (const int index = getAttOfType(type); index >= 0) {
            detach(index, [&](ElementId owner) { return !movedIds.contains(owner); });
        }
    }
}

void AttachmentData::removeRefsToElement(ElementId id) {
    for (int index = getNumAtt() - 1; index >= 0; --index) {
        detach(index, [id](ElementId owner) { return owner == id; });
    }
}

// Rebinding leaves the attachments unchanged, whatever the cause.
void AttachmentData::rebind(Rebind /*cause*/) {}

void StructAttData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const Element* element = getElement();
    if (!element) {
        dbgWarn("No element!");
        return;
    }
    // Narrower than the base class, which also makes steps for columns and nodes. This data yields
    // steps for foundations alone: first those of the base, then one for each column attachment
    // that has a reference.
    if (element->getCategoryId() != CategoryId::structuralFoundations) {
        return;
    }
    AttachmentData::getDetermRegenSteps(steps);
    for (int index = 0; index < getNumAtt(); ++index) {
        const StructAttachInfo* info = getAtt(index);
        if (info && info->getNumRefs() > 0 && info->getType() == JoinType::Column) {
            steps.push_back(makeColumnAttachStep(*element, index));
        }
    }
}

void StructAttData::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    // The base may remove grid attachments and so shift the list, which is why the column's index
    // is looked up only afterwards.
    AttachmentData::preMoveUpdateIfNeeded(movedIds);
    // A footing moved without its column stops following it.
    if (const int index = getAttOfType(JoinType::Column); index >= 0) {
        if (!movedIds.contains(getAtt(index)->getRefOwnerId(0))) {
            removeAtt(index);
        }
    }
}

const AttachmentData* getStructAttData(const Element& element) {
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&element);
    return helper ? classCast<const AttachmentData*>(helper->getAttachmentData()) : nullptr;
}

AttachmentData* getStructAttData(Element& element) {
    // Both overloads share one lookup. The cast gives back the write access that the caller
    // already had through its non-const element.
    return const_cast<AttachmentData*>(getStructAttData(std::as_const(element)));
}

}  // namespace trabeon
