// What ties an element to the grids or the column that it follows. Its owner, the element's user data or a cell, binds
// it (`bindTo`) and passes on to it the operations of the same names.
#pragma once

#include "database/ElementPart.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class Atom;
class RegenStep;
class UpdateForDeletionArgs;
struct DeletionParents;

class AttachmentDataInterface : public ElementPart {
public:
    static const PersistentClass<AttachmentDataInterface, ElementPart> kClass;

    virtual int getNumAtt() const = 0;

    virtual void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const = 0;
    virtual void getAllAtoms(Arr<Atom>& atoms) const = 0;
    virtual void getComputeTrfParents(Arr<Atom>& parents) const = 0;

    /// The element outlives all that it is attached to.
    virtual void addDeletionParents(DeletionParents& parents) const = 0;
    virtual void updateForDeletion(UpdateForDeletionArgs& args) = 0;
    /// Lets go of what does not move along.
    virtual void preMoveUpdateIfNeeded(const IdSet& movedIds) = 0;
    virtual void removeRefsToElement(ElementId id) = 0;
};

}  // namespace brelm
