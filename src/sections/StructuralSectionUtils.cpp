// The public entries of the section utilities: their argument checks and the resets of their outputs.

#include "sections/StructuralSectionUtils.h"

#include "foundation/Exceptions.h"

namespace trabeon {

// Defined once for the extern declaration in the header, so that every file including it reads the
// same switch.
DebugModes::DebugMode UseStructuralSectionCache{"UseStructuralSectionCache", DebugModeCategory::Graphics,
                                                "Use StructuralSection cache."};

namespace {

// Takes references, so both pointers must have been checked before the call. Resetting the owner
// lets go of a section kept from an earlier call, and a default transform replaces the old
// placement, so a body that fails before writing anything leaves no earlier result behind.
void resetOutputs(Owner<StructuralSection>& section, SectionTransformation& transform) {
    section.reset();
    transform = SectionTransformation();
}

}  // namespace

StructuralSectionErrorCode StructuralSectionUtils::getCertifiedStructuralSection(const FamilySymbol* famSymbol,
                                                                                 Owner<StructuralSection>* section,
                                                                                 SectionTransformation* transform) {
    requireNonNull(famSymbol, "famSymbol");
    requireNonNull(section, "section");
    // The transform is checked while the arguments are evaluated, before resetOutputs is entered,
    // so a null transform throws with the caller's section still untouched.
    resetOutputs(*section, requireNonNull(transform, "transform"));
    return getCertifiedStructuralSection_(famSymbol, section, transform);
}

StructuralSectionErrorCode StructuralSectionUtils::detectStructuralSection(const FamilySymbol* famSymbol,
                                                                           Owner<StructuralSection>* section,
                                                                           SectionTransformation* transform) {
    requireNonNull(famSymbol, "famSymbol");
    requireNonNull(section, "section");
    // The same variables may go first to the certified lookup and then here, because this reset
    // clears what the first attempt left in them.
    resetOutputs(*section, requireNonNull(transform, "transform"));
    return detectStructuralSection_(famSymbol, section, transform);
}

bool StructuralSectionUtils::hasCertifiedStructuralSection(const FamilyBase* family) {
    // The answer rests on the family's shape value alone. Two values mean no: one for a family
    // that takes no sections and one for a family without a shape.
    const int shape = requireNonNull(family, "family").getStructuralSectionShape();
    return shape != Family::kSectionsNotSupported && shape != Family::kNoSectionShape;
}

bool StructuralSectionUtils::hasCertifiedStructuralSection(const ADocument* document, ElementId elementId) {
    requireNonNull(document, "document");
    return publicEntry([&] { return hasCertifiedStructuralSection_(document, elementId); });
}

StructuralSectionGeneralShape StructuralSectionUtils::getGeneralShape(StructuralSectionShape specificShape) {
    // An enum variable can hold an integer that no enumerator names, for instance after a cast.
    // The name lookup gives null for such a value, which stops it here before the body has to map
    // it.
    requireNamedValue(getStructuralSectionShapeName(specificShape) != nullptr, "specificShape",
                      "StructuralSectionShape");
    return getGeneralShape_(specificShape);
}

bool StructuralSectionUtils::setStructuralSection(ADocument* document, ElementId elementId,
                                                  const StructuralSection* structuralSection) {
    requireNonNull(document, "document");
    requireNonNull(structuralSection, "structuralSection");
    return publicEntry([&] { return setStructuralSection_(document, elementId, structuralSection); });
}

bool StructuralSectionUtils::setStructuralSectionGeneralShapeParams(ElementType* famSymbol,
                                                                    const StructuralSection* pattern) {
    requireNonNull(famSymbol, "famSymbol");
    requireNonNull(pattern, "pattern");
    return setStructuralSectionGeneralShapeParams_(famSymbol, pattern);
}

bool StructuralSectionUtils::fillStructuralSectionDefinition(FamilyInstance* famInst) {
    requireNonNull(famInst, "famInst");
    return fillStructuralSectionDefinition_(famInst);
}

Owner<StructuralSection> StructuralSectionUtils::getStructuralSection(const ADocument* document, ElementId elementId) {
    requireNonNull(document, "document");
    return publicEntry([&] { return getStructuralSection_(document, elementId); });
}

bool StructuralSectionUtils::getStructuralSectionTransform(const ADocument* document, ElementId elementId, UV* offset,
                                                           bool* mirrored, double* rotation) {
    // All four pointers are checked before the first output is written, so a null one throws
    // without leaving the others half reset.
    requireNonNull(document, "document");
    requireNonNull(offset, "offset");
    requireNonNull(mirrored, "mirrored");
    requireNonNull(rotation, "rotation");
    *offset = {};
    *mirrored = false;
    *rotation = 0;
    return getStructuralSectionTransform_(document, elementId, offset, mirrored, rotation);
}

StructuralSectionErrorCode StructuralSectionUtils::getStructuralElementDefinitionData(
    const ADocument* document, ElementId elementId, StructuralElementDefinitionData* data) {
    requireNonNull(document, "document");
    // The check hands back the object itself, so checking and resetting are one statement. The
    // document is checked first; if it is null, the caller's data keeps its old content.
    requireNonNull(data, "data") = StructuralElementDefinitionData();
    return publicEntry([&] { return getStructuralElementDefinitionData_(document, elementId, data); });
}

}  // namespace trabeon
