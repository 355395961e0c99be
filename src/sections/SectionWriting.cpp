// Writing a section into a type's parameters: the whole of a certified one, the dimensions of an outline, or what a
// member's recognised section fills in of its type.

#include <cmath>

#include "database/ADocument.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/ScopeGuard.h"
#include "sections/SectionCatalogue.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

namespace {

/// While above 0, a write fills only what is empty, and never with a value next to zero.
int s_fillMode = 0;

// False does not have to mean a failed write: in fill mode it is also the answer for a value that
// was deliberately skipped.
bool setSectionDoubleParam(Element* element, ElementId paramId, const double* value) {
    if (!element || !value) {
        return false;
    }
    // In fill mode a value of 5e-10 is skipped even if the parameter is empty, and 0.2 is written
    // only where no double is held yet. A parameter that holds the double 0 counts as filled.
    if (s_fillMode > 0 && (std::abs(*value) <= 1e-9 || element->getParameterValue(paramId).isDouble())) {
        return false;
    }
    return element->setParameterValue(paramId, *value) == Err::Ok;
}

/// Every write is tried, also after one has failed.
bool writeRows(Element& type, std::span<const SectionParamRow> rows, const StructuralSection& section) {
    bool written = true;
    for (const SectionParamRow& row : rows) {
        const double value = SectionCatalogue::readField(section, row.field);
        // The call stands to the left of the &&, because on the right it would be skipped as soon
        // as one write had failed.
        written = setSectionDoubleParam(&type, row.paramId, &value) && written;
    }
    return written;
}

// The getters must stay in the order of analysisParamIds(), since value and id are paired by index
// alone. getCertifiedStructuralSection_ reads the values back by the same index, so a swap here
// would put one property into another's parameter.
bool writeProperties(Element& type, const StructuralSection& section) {
    const std::array properties{
        section.getPrincipalAxesAngle(),
        section.getSectionArea(),
        section.getPerimeter(),
        section.getNominalWeight(),
        section.getMomentOfInertiaStrongAxis(),
        section.getMomentOfInertiaWeakAxis(),
        section.getElasticModulusStrongAxis(),
        section.getElasticModulusWeakAxis(),
        section.getPlasticModulusStrongAxis(),
        section.getPlasticModulusWeakAxis(),
        section.getTorsionalMomentOfInertia(),
        section.getTorsionalModulus(),
        section.getWarpingConstant(),
        section.getShearAreaStrongAxis(),
        section.getShearAreaWeakAxis(),
    };
    bool written = true;
    for (std::size_t index = 0; index < properties.size(); ++index) {
        written =
            setSectionDoubleParam(&type, SectionCatalogue::analysisParamIds()[index], &properties[index]) && written;
    }
    return written;
}

// Null when the type's family id leads to no element or to one that is not a Family.
Family* findFamily(ADocument& doc, const ElementType& type) {
    return dynamic_cast<Family*>(doc.getElement(type.getSymbolFamilyId()));
}

}  // namespace

// Throws while nothing has been changed yet if the target is unsuitable. A false result is
// different: by then the family's shape may be stored and some of the parameters written.
bool StructuralSectionUtils::setStructuralSection_(ADocument* document, ElementId elementId,
                                                   const StructuralSection* structuralSection) {
    auto* type = dynamic_cast<FamilySymbol*>(document->getElement(elementId));
    if (!type) {
        throw ArgumentException("familyId", "Can not get valid family symbol from the provided ID.");
    }
    Family* family = findFamily(*document, *type);
    if (!family) {
        throw ArgumentException("familyId", "Can not get valid family from the provided ID.");
    }
    // The family's shape number doubles as a marker that it takes no sections, so it has to be
    // tested before a shape is stored over it.
    if (family->getStructuralSectionShape() == Family::kSectionsNotSupported) {
        throw InvalidOperationException("This type of family does not support Structural Section Properties.");
    }
    // Tested after the target, so an unsuitable id throws even when no section is given.
    if (!structuralSection) {
        return false;
    }
    // The shape is chosen first, and stays whatever the writes below make of it.
    const StructuralSectionShape shape = structuralSection->getStructuralSectionShape();
    family->setStructuralSectionShape(static_cast<int>(shape));
    if (shape == StructuralSectionShape::Invalid) {
        return false;
    }
    // No parameters belong to an undefined shape, so storing it is the whole job. Values written
    // earlier for another shape remain in the type.
    if (shape == StructuralSectionShape::NotDefined) {
        return true;
    }
    const CertifiedShapeRow* row = SectionCatalogue::findShapeRow(shape);
    if (!row) {
        dbgWarn(SectionCatalogue::kShapeEnumExtended);
        return false;
    }
    // The row's fields are those of its class, so a section of another class is turned away before
    // any parameter is written. The shape has already been stored by then.
    if (!structuralSection->isKindOf(row->shapeClass)) {
        dbgWarn(row->shapeClass.name() +
                " class have wrong StructuralSectionShape enum assigned, or bug is here in code. Is a serious issue");
        return false;
    }
    // Each group is written even if an earlier one failed, and the result is true only if every
    // write succeeded. The row's readOnlyExtras are not written; getCertifiedStructuralSection_
    // only reads them.
    bool written = writeRows(*type, row->dimensions, *structuralSection);
    written = writeRows(*type, SectionCatalogue::centroidRows(), *structuralSection) && written;
    written = writeProperties(*type, *structuralSection) && written;
    return writeRows(*type, row->extras, *structuralSection) && written;
}

// Writes only the fields that the catalogue lists for the pattern's general shape. The family's
// own shape is compared but not changed, and centroid and analysis values are not written as
// groups of their own.
bool StructuralSectionUtils::setStructuralSectionGeneralShapeParams_(ElementType* famSymbol,
                                                                     const StructuralSection* pattern) {
    if (!famSymbol || !pattern) {
        dbgWarn("Null pointer argument.");
        return false;
    }
    const auto* family =
        dynamic_cast<const Family*>(famSymbol->getDocument().getElement(famSymbol->getSymbolFamilyId()));
    if (!family) {
        return false;
    }
    const auto familyShape = static_cast<StructuralSectionShape>(family->getStructuralSectionShape());
    const StructuralSectionGeneralShape generalShape = pattern->getStructuralSectionGeneralShape();
    // General shapes are compared, so the family's specific shape need not equal the pattern's.
    // Two NotDefined shapes pass this test and are left to the row lookup below.
    if (getGeneralShape_(familyShape) != generalShape) {
        return false;
    }
    const GeneralShapeRow* row = SectionCatalogue::findGeneralShapeRow(generalShape);
    if (!row) {
        return false;
    }
    if (!pattern->isKindOf(row->shapeClass)) {
        dbgWarn(row->shapeClass.name() + " class has wrong StructuralSectionGeneralShape enum assigned");
        return false;
    }
    return writeRows(*famSymbol, row->fields, *pattern);
}

// Recognises the section on the member's computed symbol but writes to the type that the member
// refers to. True means that a section was recognised, not that any parameter was filled.
bool StructuralSectionUtils::fillStructuralSectionDefinition_(FamilyInstance* famInst) {
    const FamilySymbol& computed = famInst->getComputedSymbol();
    auto* type = dynamic_cast<FamilySymbol*>(famInst->getDocument().getElement(famInst->getTypeId()));
    if (!type) {
        return false;
    }
    Owner<StructuralSection> section;
    SectionTransformation transform;
    if (detectStructuralSection(&computed, &section, &transform) != StructuralSectionErrorCode::Success) {
        return false;
    }
    // The mode is a counter shared by the writes in this source, and the guard lowers it on every
    // way out, exceptions included. Without that, later ordinary writes would go on skipping
    // filled parameters.
    ++s_fillMode;
    const ScopeGuard leaveFillMode{[] { --s_fillMode; }};
    // The result is not passed on, because in fill mode false may just mean that a parameter
    // already had its value.
    setStructuralSectionGeneralShapeParams(type, section.get());
    return true;
}

}  // namespace trabeon
