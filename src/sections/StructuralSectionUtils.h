// The sections of framing and column types and of the members placed from them. A type whose family has a catalogue
// shape chosen has a certified section, read from its parameters; any other type's section is recognised from its
// geometry, or taken from its section cell while "UseStructuralSectionCache" is on.
//
// Each operation throws `ArgumentNullException` for a null argument, and resets its outputs, before its body runs.
// A section's sizes are feet and its angles radians.
#pragma once

#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "sections/SectionTransformation.h"
#include "sections/StructuralElementDefinitionData.h"

namespace trabeon {

extern DebugModes::DebugMode UseStructuralSectionCache;

class StructuralSectionUtils {
public:
    /// `Failure` for a family without a catalogue shape, `IncompleteDefinition` when a parameter that the shape needs
    /// is empty.
    static StructuralSectionErrorCode getCertifiedStructuralSection(const FamilySymbol* famSymbol,
                                                                    Owner<StructuralSection>* section,
                                                                    SectionTransformation* transform);
    /// Recognises the type's cross-section from its solids.
    static StructuralSectionErrorCode detectStructuralSection(const FamilySymbol* famSymbol,
                                                              Owner<StructuralSection>* section,
                                                              SectionTransformation* transform);
    static bool hasCertifiedStructuralSection(const FamilyBase* family);
    /// False for an id of anything but a family type or an instance of one.
    static bool hasCertifiedStructuralSection(const ADocument* document, ElementId elementId);
    /// Throws `ArgumentOutOfRangeException` for a value that is no shape.
    static StructuralSectionGeneralShape getGeneralShape(StructuralSectionShape specificShape);

    /// Chooses the section's shape for the type's family and writes its values into the type. Throws
    /// `ArgumentException` for an id of anything but a type, and `InvalidOperationException` for a family that takes
    /// no section.
    static bool setStructuralSection(ADocument* document, ElementId elementId,
                                     const StructuralSection* structuralSection);
    /// Writes the dimensions of the pattern's outline, if the family's shape has that outline.
    static bool setStructuralSectionGeneralShapeParams(ElementType* famSymbol, const StructuralSection* pattern);
    /// Recognises the member's section and writes its dimensions into those parameters of its type that are empty.
    static bool fillStructuralSectionDefinition(FamilyInstance* famInst);

    /// Of a type or a member; empty when none can be had. Throws `ArgumentException` for an id of anything else.
    static Owner<StructuralSection> getStructuralSection(const ADocument* document, ElementId elementId);
    /// Where the section lies in the family: offset in feet, turned in radians. False, leaving the outputs reset, when
    /// it cannot be had.
    static bool getStructuralSectionTransform(const ADocument* document, ElementId elementId, UV* offset,
                                              bool* mirrored, double* rotation);
    static StructuralSectionErrorCode getStructuralElementDefinitionData(const ADocument* document, ElementId elementId,
                                                                         StructuralElementDefinitionData* data);

private:
    static StructuralSectionErrorCode getCertifiedStructuralSection_(const FamilySymbol* famSymbol,
                                                                     Owner<StructuralSection>* section,
                                                                     SectionTransformation* transform);
    static StructuralSectionErrorCode detectStructuralSection_(const FamilySymbol* famSymbol,
                                                               Owner<StructuralSection>* section,
                                                               SectionTransformation* transform);
    static bool hasCertifiedStructuralSection_(const ADocument* document, ElementId elementId);
    static StructuralSectionGeneralShape getGeneralShape_(StructuralSectionShape specificShape);
    static bool setStructuralSection_(ADocument* document, ElementId elementId,
                                      const StructuralSection* structuralSection);
    static bool setStructuralSectionGeneralShapeParams_(ElementType* famSymbol, const StructuralSection* pattern);
    static bool fillStructuralSectionDefinition_(FamilyInstance* famInst);
    static Owner<StructuralSection> getStructuralSection_(const ADocument* document, ElementId elementId);
    static bool getStructuralSectionTransform_(const ADocument* document, ElementId elementId, UV* offset,
                                               bool* mirrored, double* rotation);
    static StructuralSectionErrorCode getStructuralElementDefinitionData_(const ADocument* document,
                                                                          ElementId elementId,
                                                                          StructuralElementDefinitionData* data);
};

}  // namespace trabeon
