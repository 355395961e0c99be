/*
 * Defines a family from its parameters and geometry, and tells its types when something they are
 * built from changes. Creation checks the name, adds the family, then its parameters, and sets the
 * geometry last, because formulas may only name parameters that are there. Changes to the
 * category, the traits or the geometry touch the familyDefinition atom, on which the geometry step
 * of each primary type depends. The length axis, derived from the category, decides whether the
 * family has a section shape. Types and contents are not stored but found among the family's
 * children in the document.
 */
#include "families/types/Family.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamElem.h"
#include "database/regeneration/AtomKind.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<FamilyTraits> FamilyTraits::kClass{
    "FamilyTraits",
    Version{1},
    {
        field("m_materialType", &FamilyTraits::materialType),
        field("m_symbolicRepType", &FamilyTraits::symbolicRepType),
        field("m_beamCutbackForColumn", &FamilyTraits::beamCutbackForColumn),
        field("m_cutback", &FamilyTraits::cutback),
        field("m_structConnectionApplyTo", &FamilyTraits::structConnectionApplyTo),
        field("m_bottomFromTopFaces", &FamilyTraits::bottomFromTopFaces),
        field("m_hasFlipYControl", &FamilyTraits::hasFlipYControl),
        field("m_inPlace", &FamilyTraits::inPlace),
        field("m_cutsWithVoids", &FamilyTraits::cutsWithVoids),
    }};

const PersistentClass<Family, Element> Family::kClass{"Family",
                                                      Version{1},
                                                      {
                                                          field("m_name", &Family::m_name),
                                                          field("m_familyCategoryId", &Family::m_familyCategoryId),
                                                          field("m_traits", &Family::m_traits),
                                                          field("m_sectionShape", &Family::m_sectionShape),
                                                          field("m_geometry", &Family::m_geometry),
                                                          field("m_defaultParams", &Family::m_defaultParams),
                                                      }};

namespace {

// The name has to be unique within the category only, so two categories may each have a family of
// the same name.
void requireFreeFamilyName(const ADocument& doc, const FamilyDefinition& definition) {
    const auto isNamesake = [&](const Family* family) {
        return family->getName() == definition.name && family->getFamilyCategoryId() == definition.categoryId;
    };
    if (definition.name.empty() || std::ranges::any_of(doc.getAll<Family>(), isNamesake)) {
        throw ArgumentException("name", "A family needs a name that no other family of its category has.");
    }
}

// The kind follows from how the default is stored: any element id makes a material parameter, and
// whatever is not an integer, text or id counts as measured.
ParamKind paramKindOf(const ParameterValue& value) {
    switch (value.getStorageType()) {
        case StorageType::Integer: return ParamKind::Integer;
        case StorageType::String: return ParamKind::Text;
        case StorageType::ElementId: return ParamKind::Material;
        default: return ParamKind::Measured;
    }
}

}  // namespace

Family& Family::create(ADocument& doc, FamilyDefinition definition) {
    requireFreeFamilyName(doc, definition);
    if (!definition.categoryId.isBuiltIn()) {
        throw ArgumentException("categoryId", "A family needs a category.");
    }
    auto created = std::make_unique<Family>();
    created->m_name = std::move(definition.name);
    created->m_familyCategoryId = definition.categoryId;
    created->m_traits = definition.traits;
    // Added before its parameters, since their elements need the family's id and are put in the
    // same document.
    Family& family = doc.addElement(std::move(created));
    for (const FamilyParameter& parameter : definition.parameters) {
        // The lookup sees the parameters added so far, so the second of two entries called "Width"
        // is the one refused.
        if (family.m_defaultParams.lookup(parameter.name).isValid() || !std::isfinite(parameter.value.asDouble())) {
            throw ArgumentException("parameters", "\"" + parameter.name + "\" is named twice or is not finite.");
        }
        // A built-in parameter keeps its own id. Any other gets an element of its own, whose id
        // then stands for the parameter in the family and its types.
        ElementId id = parameter.builtInId;
        if (!id.isValid()) {
            auto element =
                std::make_unique<ParamElemFamily>(ParamDescription{parameter.name, paramKindOf(parameter.value)});
            // This is the id that getContents compares to tell the family's own elements from
            // other children.
            element->setFamilyId(family.getId());
            id = doc.addElement(std::move(element)).getId();
        }
        family.getDefaultParamsForWrite().addParam({id, parameter.name, parameter.isInstance}, parameter.value);
    }
    // Comes after the loop because setGeometry looks up each name in the formulas among the
    // default parameters.
    family.setGeometry(std::move(definition.geometry));
    return family;
}

// Types keep a copy of the category. Touching the definition makes them rebuild, and the rebuild
// takes over the new one.
void Family::setFamilyCategoryId(ElementId categoryId) {
    setField(*this, m_familyCategoryId, categoryId, AtomKind::familyDefinition);
}

void Family::setTraits(const FamilyTraits& traits) {
    setField(*this, m_traits, traits, AtomKind::familyDefinition);
}

void Family::setStructMaterialType(StructuralMaterialType type) {
    setField(*this, m_traits.materialType, type, AtomKind::familyDefinition);
}

bool Family::isCrvDriven() const {
    return getLengthAxis() == Axis::X;
}

// Framing runs along X and columns along Z. An in-place family has no length axis even in those
// categories, and so no section shape or section parameters either.
std::optional<Axis> Family::getLengthAxis() const {
    if (!isInPlace() && m_familyCategoryId == CategoryId::structuralFraming) {
        return Axis::X;
    }
    if (!isInPlace() && m_familyCategoryId == CategoryId::structuralColumns) {
        return Axis::Z;
    }
    return std::nullopt;
}

int Family::getStructuralSectionShape() const {
    return getLengthAxis() ? m_sectionShape : kSectionsNotSupported;
}

// Types show the family's shape as a parameter of their own, so each of them is marked too.
// Nothing is marked when the shape stays the same.
void Family::setStructuralSectionShape(int shape) {
    if (!setParameterField(*this, m_sectionShape, shape, ParamId::sectionShape)) {
        return;
    }
    for (const ElementId typeId : getTypeIds()) {
        getDocument().getElement(typeId)->markParameterTouched(ParamId::sectionShape);
    }
}

std::span<const ElementId> Family::getStructuralSectionParamsOrder() {
    // Their ids follow each other without a gap.
    static const Arr<ElementId> kOrder = [] {
        Arr<ElementId> ids;
        // Counts downwards, so the first id is the highest and the last the lowest.
        // FamilySymbol::takesBuiltInParam relies on this order to test a range by its two ends.
        for (auto id = ParamId::sectionWidth.value(); id >= ParamId::sectionWebThicknessLocation.value(); --id) {
            ids.emplace_back(id);
        }
        return ids;
    }();
    return kOrder;
}

// Every check comes before the first change, so a geometry that is refused leaves the old one in
// place.
void Family::setGeometry(FamilyGeometry geometry) {
    for (const Formula* formula : geometry.getFormulas()) {
        if (!formula->isFinite()) {
            throw ArgumentException("geometry", "A dimension is not a finite number.");
        }
        for (const auto& [name, factor] : formula->getTerms()) {
            // The member length is the one name that formulas may use without a parameter, as each
            // symbol supplies it itself.
            if (name != kMemberLengthName && !m_defaultParams.lookup(name).isValid()) {
                throw ArgumentException("geometry", "The family has no parameter \"" + name + "\".");
            }
        }
    }
    for (const NestedInstance& nested : geometry.nested) {
        // Ids stand for age here: family 50 can nest a type of family 20, but not one of its own
        // or of family 80. Families with a length axis are refused whatever their age.
        const Family& inner = getDocument().require<FamilySymbol>(nested.typeId).getSymbolFamily();
        // An older family cannot hold a newer one, so no family comes to hold itself.
        if (inner.getId() >= getId() || inner.getLengthAxis()) {
            throw ArgumentException("geometry", "Only a point-placed type of an older family can be nested.");
        }
    }
    // Must come before the assignment, as in every other change to a family's fields.
    preTouchElement();
    m_geometry = std::move(geometry);
    markAtomTouched(AtomKind::familyDefinition);
    markAtomTouched(AtomKind::familyStyles);
}

FamilyParams& Family::getDefaultParamsForWrite() {
    preTouchElement();
    return m_defaultParams;
}

// Secondary symbols carry the same family id as their primary, so they have to be left out by a
// test of their own.
Arr<ElementId> Family::getTypeIds() const {
    Arr<ElementId> ids;
    for (const ElementId id : getDocument().viewChildren(getId())) {
        const auto* symbol = getDocument().get<FamilySymbol>(id);
        if (symbol && !symbol->isSecondary() && symbol->getSymbolFamilyId() == getId()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Pre-touches every type, even one that the caller then leaves alone. The pointers lead into the
// symbols themselves and last no longer than they do.
Arr<FamilyParams*> Family::getFamilyTypeTableForWrite() {
    Arr<FamilyParams*> table;
    for (const ElementId typeId : getTypeIds()) {
        table.push_back(&getDocument().get<FamilySymbol>(typeId)->getParamsForWrite());
    }
    return table;
}

Arr<ElementId> Family::getContents() const {
    Arr<ElementId> ids;
    for (const ElementId id : getDocument().viewChildren(getId())) {
        if (getDocument().getElement(id)->getFamilyId() == getId()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Both display options, for framing and for columns, read the same trait. Other ids are sought
// among the default parameters before the base class is asked.
ParameterValue Family::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::structuralMaterialType) {
        return m_traits.materialType;
    }
    if (paramId == ParamId::framingFamilyDisplayOption || paramId == ParamId::columnFamilyDisplayOption) {
        return m_traits.symbolicRepType;
    }
    return m_defaultParams.has(paramId) ? m_defaultParams.getParam(paramId) : Element::getParameterValueImpl(paramId);
}

RejectedViewRules Family::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

// Nested types are registered for copying only, because updateForDeletion lets the family live on
// without them.
void Family::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    for (const NestedInstance& nested : m_geometry.nested) {
        parents.addEssentialForCopy(nested.typeId);
    }
}

void Family::updateForDeletion(UpdateForDeletionArgs& args) {
    Element::updateForDeletion(args);
    const auto isGone = [&](const NestedInstance& nested) { return args.isDeleted(nested.typeId); };
    // Looks before it touches, so a deletion that concerns no nested type leaves the family
    // unmarked. When one is lost, the mark on the definition has the types rebuilt without it.
    if (std::ranges::any_of(m_geometry.nested, isGone)) {
        preTouchElement();
        std::erase_if(m_geometry.nested, isGone);
        markAtomTouched(AtomKind::familyDefinition);
    }
}

// Adds what getContents finds, so the elements of the definition count along with the family
// itself.
void Family::getAllPrimaryIds(IdSet& ids) const {
    Element::getAllPrimaryIds(ids);
    const Arr<ElementId> contents = getContents();
    ids.insert(contents.begin(), contents.end());
}

}  // namespace brelm
