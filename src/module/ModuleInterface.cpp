// What the host asks about the module as a whole.

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

DLLAccess_TrabeonImpl interfaceObject;

/// The instance itself, or the chord that stands for a truss.
const FamilyInstance* findRepresentativeInstance(const ADocument& doc, ElementId id) {
    // The truss test comes first and is final: a truss with no usable chord gives null and does
    // not go on to the plain lookup at the end.
    if (const auto* truss = doc.get<TrussElement>(id)) {
        const ElementTypeKey stick = truss->getStickType();
        // Takes the first held record that is of the stick type, is active and still leads to a
        // family instance. A record that fails the last test does not end the search.
        for (const HeldElement& record : truss->getHeldElems()) {
            if (record.getElemType() == stick && record.isActive()) {
                if (const auto* chord = doc.get<FamilyInstance>(record.getElemId())) {
                    return chord;
                }
            }
        }
        return nullptr;
    }
    return doc.get<FamilyInstance>(id);
}

}  // namespace

void DLLAccess_TrabeonImpl::noOp() {}

// Returns -1 for an id without an instance, for another category and for a family that lacks the
// parameter. A column whose family holds 2 gives 2.
int DLLAccess_TrabeonImpl::getFamilyIntParameterByCategory(const ADocument& doc, ElementId id) {
    constexpr int kNone = -1;
    const FamilyInstance* instance = findRepresentativeInstance(doc, id);
    // The invalid id stands in for a missing instance, so neither category test below can pass and
    // reach the dereference of a null pointer.
    const ElementId categoryId = instance ? instance->getCategoryId() : kInvalidId;
    if (categoryId == CategoryId::structuralFraming) {
        return instance->getFamily().getIntParam(ParamId::framingFamilyDisplayOption).value_or(kNone);
    }
    if (categoryId == CategoryId::structuralColumns) {
        return instance->getFamily().getIntParam(ParamId::columnFamilyDisplayOption).value_or(kNone);
    }
    return kNone;
}

// Kind 1 accepts steel and wood alike; another kind gives false whatever the material.
bool DLLAccess_TrabeonImpl::matchesStructuralMaterialKind(const ADocument& doc, ElementId id, int kind) {
    constexpr int kSteelOrWood = 1;
    const FamilyInstance* instance = findRepresentativeInstance(doc, id);
    return instance && kind == kSteelOrWood &&
           (instance->structMaterial() == StructuralMaterialType::Steel ||
            instance->structMaterial() == StructuralMaterialType::Wood);
}

}  // namespace trabeon
