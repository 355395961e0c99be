/*
 * Keeps a connection type's symbol in agreement with the kind of member end the type is for.
 * Creation and the setter refuse a symbol whose family is for another kind, a regeneration step
 * drops one that stops fitting later, and deletion of the symbol clears the reference. These
 * changes to a stored symbol are written under the content atom, which getAllAtoms lists and the
 * step is keyed to. The paste and partition helpers are tied to the class by static objects.
 */
#include "connections/StructuralConnectionType.h"

#include "connections/StructConnectionTypeTracking.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/RegenStep.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "shared/SystemPartitionHelper.h"

namespace trabeon {

// The class and its fields are named here by strings, separate from the C++ identifiers. A new
// persistent member needs an entry in this list beside the other two.
const PersistentClass<StructuralConnectionType, ElementType> StructuralConnectionType::kClass{
    "StructuralConnectionType",
    OlderName{"StructConnectionType"},
    Version{1},
    {
        field("m_connSymbolId", &StructuralConnectionType::m_connSymbolId),
        field("m_applyTo", &StructuralConnectionType::m_applyTo),
    }};

namespace {

// The parameter has no storage of its own: listParams offers it, and the getter and setter below
// pass it on to the element's name.
const ParamTableInit kConnectionEndTypeName{
    [](ParamTable& table) { table.add<ParamDefString>(ParamId::connectionEndTypeName); }};

// Guards against a value that is no named enumerator, such as one cast from an integer.
void requireNamedApplyTo(StructuralConnectionApplyTo applyTo) {
    requireNamedValue(hasName(applyTo), "applyTo", "StructuralConnectionApplyTo");
}

/// Drops a symbol whose family has come to be for another kind of end.
class StructConnectionTypeUpdateSymbolStep : public RegenStep {
public:
    // Keyed to the type's content atom, the same one that a change of the symbol is written under.
    explicit StructConnectionTypeUpdateSymbolStep(ElementId typeId) : RegenStep(AtomKind::content, typeId) {}

    // Works in two modes. With a list it only reports what the step depends on and changes
    // nothing; without one it does the check. A type that is gone is an error only in the second
    // mode, since findFamilySymbolId answers the first with the invalid id.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const ElementId symbolId = StructuralConnectionType::findFamilySymbolId(doc, getElementId());
            // Depending on the symbol's definition is what brings the step back when the symbol
            // changes. A type without a symbol reports no parents.
            if (doc.get<FamilySymbol>(symbolId)) {
                parents->emplace_back(AtomKind::symbolDefinition, symbolId);
            }
            return Err::Ok;
        }
        auto* type = doc.get<StructuralConnectionType>(getElementId());
        if (!type) {
            return Err::Failed;
        }
        const ElementId symbolId = type->getFamilySymbolId();
        // Only a symbol that still exists is judged here; a deleted one is handled by
        // updateForDeletion. For example, a type for beams and braces loses its symbol once that
        // symbol's family is set to columns. Setting the invalid id passes the setter's check, so
        // this call does not throw for the symbol.
        if (doc.get<FamilySymbol>(symbolId) &&
            !StructuralConnectionType::validFamilySymbolId(doc, type->getApplyTo(), symbolId)) {
            type->setFamilySymbolId(kInvalidId);
        }
        return Err::Ok;
    }
};

/// A pasted type is the other document's type of the same name, if it has one.
class StructuralConnectionTypePasteHelper : public ElementTypePasteHelper {
public:
    using ElementTypePasteHelper::ElementTypePasteHelper;

    // Class and name decide alone. A type of the same name matches even when its symbol or its
    // kind of end differs.
    ElementMatch getMatchType(const Element& candidate) const override {
        return dynamic_cast<const StructuralConnectionType*>(&candidate) &&
                       candidate.getName() == getElement().getName()
                   ? ElementMatch::sameName
                   : ElementMatch::none;
    }
};
// No code here refers to this object again; constructing it is what links the helper to the type.
const HelperFactory<PasteHelper, StructuralConnectionType, StructuralConnectionTypePasteHelper> kEndTypePasteHelper;

/// The kind of partition of the connection types of member ends.
constexpr PartitionType kEndTypePartition = 69;
using StructuralConnectionTypePartitionHelper = SystemPartitionHelper<kEndTypePartition>;
const HelperFactory<PartitionHelper, StructuralConnectionType, StructuralConnectionTypePartitionHelper>
    kEndTypePartitionHelper;

}  // namespace

// Checks the kind of end but not the symbol, which create() checks before it gets here. Code that
// constructs a type directly has to make sure of the symbol itself.
StructuralConnectionType::StructuralConnectionType(ADocument& doc, StructuralConnectionApplyTo applyTo,
                                                   const AString& name, ElementId familySymbolId)
    : ElementType(doc), m_connSymbolId(familySymbolId), m_applyTo(applyTo) {
    requireNamedApplyTo(applyTo);
    setName(name);
}

StructuralConnectionType& StructuralConnectionType::create(ADocument& doc, StructuralConnectionApplyTo applyTo,
                                                           const AString& name, ElementId familySymbolId) {
    // Done before anything is constructed, so a refused symbol leaves the document as it was.
    if (!validFamilySymbolId(doc, applyTo, familySymbolId)) {
        throw ArgumentException("familySymbolId",
                                "familySymbolId is the id of some element that is not a FamilySymbol, is not of the "
                                "category \"Connection Symbols\" (StructConnectionSymbols), or has its \"Apply To\" "
                                "parameter not equal to applyTo.");
    }
    return publicEntry([&]() -> StructuralConnectionType& {
        return doc.addElement(std::make_unique<StructuralConnectionType>(doc, applyTo, name, familySymbolId));
    });
}

// Reads the set kept by the tracking instead of searching the document. Without tracking the
// result is empty after a warning, so an empty set does not prove that the document has no such
// types.
IdSet StructuralConnectionType::getAllStructuralConnectionTypeIds(const ADocument& doc) {
    const auto* tracking = doc.getAppInfo<StructConnectionTypeTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return {};
    }
    IdSet ids;
    for (const ElementId id : tracking->getElemSet()) {
        // Ids that do not resolve to a connection type are passed over.
        if (doc.get<StructuralConnectionType>(id)) {
            ids.insert(id);
        }
    }
    return ids;
}

// The kind of end is checked first, so an unnamed value is refused even when there is no symbol.
bool StructuralConnectionType::validFamilySymbolId(const ADocument& doc, StructuralConnectionApplyTo applyTo,
                                                   ElementId familySymbolId) {
    requireNamedApplyTo(applyTo);
    // Has to come before the lookup, which finds no symbol for the invalid id and would turn "no
    // symbol" into a refusal.
    if (familySymbolId == kInvalidId) {
        return true;
    }
    const auto* symbol = doc.get<FamilySymbol>(familySymbolId);
    // The family gives its kind of end as an integer, hence the cast. An id that names something
    // other than a symbol gives false.
    return symbol && symbol->getSymbolFamily().getStructConnectionApplyTo() == static_cast<int>(applyTo);
}

ElementId StructuralConnectionType::findFamilySymbolId(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<StructuralConnectionType>(typeId);
    return type ? type->getFamilySymbolId() : kInvalidId;
}

void StructuralConnectionType::setFamilySymbolId(ElementId familySymbolId) {
    // Setting the symbol the type already has skips the check, so it does not throw even if the
    // family has changed its kind of end since.
    if (familySymbolId != m_connSymbolId && !validFamilySymbolId(getDocument(), m_applyTo, familySymbolId)) {
        throw ArgumentException("familySymbolId",
                                "familySymbolId is the id of some element that is not a FamilySymbol, is not of the "
                                "category StructConnectionSymbols, or has its 'Apply To' parameter not equal to this "
                                "type's applyTo property.");
    }
    setField(*this, m_connSymbolId, familySymbolId, AtomKind::content);
}

void StructuralConnectionType::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<StructConnectionTypeUpdateSymbolStep>(getId()));
    ElementType::getDetermRegenSteps(steps);
}

void StructuralConnectionType::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::content, getId());
    ElementType::getAllAtoms(atoms);
}

// Names the symbol as needed when the type is copied. The type itself outlives its symbol:
// updateForDeletion clears the id.
void StructuralConnectionType::addDeletionParents(DeletionParents& parents) const {
    parents.addEssentialForCopy(m_connSymbolId);
    ElementType::addDeletionParents(parents);
}

// Writes the field directly, as the invalid id needs no check, and under the content atom, so that
// whatever depends on the type's content learns of the loss.
void StructuralConnectionType::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_connSymbolId)) {
        setField(*this, m_connSymbolId, kInvalidId, AtomKind::content);
    }
    ElementType::updateForDeletion(args);
}

void StructuralConnectionType::listParams(Arr<ElementId>& ids) const {
    ids.push_back(ParamId::connectionEndTypeName);
    ElementType::listParams(ids);
}

ParameterValue StructuralConnectionType::getParameterValueImpl(ElementId paramId) const {
    return paramId == ParamId::connectionEndTypeName ? getName() : ElementType::getParameterValueImpl(paramId);
}

// Renames the type itself; there is no second copy of the name to keep in step.
Err StructuralConnectionType::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::connectionEndTypeName) {
        return ElementType::setParameterValueImpl(paramId, value);
    }
    setName(value.asString());
    return Err::Ok;
}

// Any two connection types are similar, whatever kind of end each is for.
bool StructuralConnectionType::isSimilarTypeImpl(const Element& other) const {
    return dynamic_cast<const StructuralConnectionType*>(&other) != nullptr;
}

}  // namespace trabeon
