// Data attached to an element, which takes part in the element's regeneration, parameters, deletion and copying.
// Each operation is called by the base `Element` operation of the same name.
#pragma once

#include "database/Element.h"
#include "database/ElementPart.h"
#include "database/parameters/ParameterSource.h"

namespace brelm {

class Cell : public ElementPart, public ParameterSource {
public:
    static const PersistentClass<Cell, ElementPart> kClass;

    /// An element holds at most one cell for each class answered here. Null allows any number.
    virtual const ARuntimeClass* getUniqueCellClassVirtual() const { return nullptr; }

    virtual void getDetermRegenSteps(OwnerArr<RegenStep>& /*steps*/) const {}
    virtual void getAllAtoms(Arr<Atom>& /*atoms*/) const {}
    virtual bool propagateStep(const Atom&, RegenStepRepository&) { return false; }
    virtual void getNonDetermPropChildren(IdSet& /*children*/) const {}
    virtual void getFinishParents(Arr<Atom>& /*parents*/) const {}
    virtual void postRegenUpdateIfNeeded(const IdSet& /*changedIds*/) {}
    virtual void addAppearanceParents(Arr<Atom>& /*parents*/) const {}
    virtual void addComputedDataParents(Arr<Atom>& /*parents*/) const {}

    virtual void addDeletionParents(DeletionParents&) const {}
    virtual void updateForDeletion(UpdateForDeletionArgs&) {}

    virtual void preMoveUpdateIfNeeded(const IdSet& /*movedIds*/) {}

    virtual void addCopyChildren(IdSet& /*children*/) const {}
    virtual Err updateAfterPasteInto(const UpdateAfterPasteArgs&) { return Err::Ok; }
};

template <class T>
const T* Element::getCell() const {
    return m_cells.template findFirst<T>();
}

template <class T>
T* Element::getCellForWrite() {
    const T* cell = getCell<T>();
    if (cell) {
        preTouchElement();
    }
    return const_cast<T*>(cell);
}

template <class T>
T& Element::addCell(Owner<T> cell) {
    T& added = *cell;
    attachCell(std::move(cell));
    return added;
}

}  // namespace brelm
