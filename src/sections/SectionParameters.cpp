// The definitions of the section parameters of framing and column types: the shape, which reads as the shape's text,
// the dimensions and the properties, and the name key.

#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "sections/ParamDefStructuralSectionShape.h"

namespace trabeon {

namespace {

// The keys are repeated as plain literals in the loadString calls of formatStringImpl and
// scanStringImpl. Nothing ties them together at compile time, so a renamed key must change in both
// places.
const ResourceTable kSectionTexts{
    {"String_Generated_Enum_StructuralSectionShape_Invalid", "Invalid"},
    {"String_Structural_EnterValidStructuralSectionShape", "Enter the name of a structural section shape."},
};

// Tried in this order when a text is read. -1 is never read.
constexpr std::array kScannedShapes{-1, 0,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19,
                                    16, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// One numeric parameter to define. Both tables of this type go through the same kind of loop in
// addSectionParams, so a row holds all that differs between two definitions.
struct ValueParamRow {
    ElementId id;
    // The quantity the number stands for, handed to ParamDefValue along with the id. It must match
    // the parameter's dimension: an area, a length, an angle and so on.
    SpecTypeId specType;
};

// The array deduces its element type and its size from the rows, so each row must spell out
// ValueParamRow, and a new row needs no count changed. The perimeter is typed as surface area per
// unit length, which comes to a length: a member with 2 square metres of surface per metre has a
// perimeter of 2 metres.
const std::array kValueParams{
    ValueParamRow{ParamId::sectionArea, SpecTypeId::SectionArea},
    ValueParamRow{ParamId::sectionWidth, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionHeight, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionCentroidHorizontal, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionCentroidVertical, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionPrincipalAxesAngle, SpecTypeId::Angle},
    ValueParamRow{ParamId::sectionPerimeter, SpecTypeId::SurfaceAreaPerUnitLength},
    ValueParamRow{ParamId::sectionNominalWeight, SpecTypeId::WeightPerUnitLength},
    ValueParamRow{ParamId::sectionMomentOfInertiaStrongAxis, SpecTypeId::MomentOfInertia},
    ValueParamRow{ParamId::sectionMomentOfInertiaWeakAxis, SpecTypeId::MomentOfInertia},
    ValueParamRow{ParamId::sectionElasticModulusStrongAxis, SpecTypeId::SectionModulus},
    ValueParamRow{ParamId::sectionElasticModulusWeakAxis, SpecTypeId::SectionModulus},
    ValueParamRow{ParamId::sectionPlasticModulusStrongAxis, SpecTypeId::SectionModulus},
    ValueParamRow{ParamId::sectionPlasticModulusWeakAxis, SpecTypeId::SectionModulus},
    ValueParamRow{ParamId::sectionTorsionalMomentOfInertia, SpecTypeId::MomentOfInertia},
    ValueParamRow{ParamId::sectionTorsionalModulus, SpecTypeId::SectionModulus},
    ValueParamRow{ParamId::sectionWarpingConstant, SpecTypeId::WarpingConstant},
    ValueParamRow{ParamId::sectionShearAreaStrongAxis, SpecTypeId::SectionArea},
    ValueParamRow{ParamId::sectionShearAreaWeakAxis, SpecTypeId::SectionArea},
    ValueParamRow{ParamId::sectionDiameter, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWallNominalThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWallDesignThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionFlangeThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionFlangeThicknessLocation, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWebThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWebThicknessLocation, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWebHeight, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionFlangeFillet, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionWebFillet, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionInnerFillet, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionOuterFillet, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionTopFlangeThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionTopFlangeWidth, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionBottomFlangeThickness, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionBottomFlangeWidth, SpecTypeId::SectionProperty},
    ValueParamRow{ParamId::sectionClearWebHeight, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionFlangeToeOfFillet, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionWebToeOfFillet, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacing, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltDiameter, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacingTwoRows, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacingBetweenRows, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacingWeb, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacing1LongerFlange, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacing2LongerFlange, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltSpacingShorterFlange, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltDiameterLongerFlange, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBoltDiameterShorterFlange, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionLipLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionFoldLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBottomFlangeLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBendWidth, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionMiddleBendLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionTopBendLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionSlopedFlangeAngle, SpecTypeId::Angle},
    ValueParamRow{ParamId::sectionSlopedWebAngle, SpecTypeId::Angle},
    ValueParamRow{ParamId::sectionTopWebFillet, SpecTypeId::SectionProperty},
};

// Texts that no operation of the module reads or writes.
const std::array kNoteParams{ParamId::sectionNote, ParamId::sectionSecondNote};

// These rows are defined in the same way as those of kValueParams, but in a loop of their own that
// runs after the note texts.
const std::array kCutAndCantileverParams{
    ValueParamRow{ParamId::sectionTopCutWidth, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionTopCutHeight, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBottomCutWidth, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionBottomCutHeight, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionCantileverLength, SpecTypeId::SectionDimension},
    ValueParamRow{ParamId::sectionCantileverHeight, SpecTypeId::SectionDimension},
};

// Adds the shape first, then the numeric parameters, the notes, and last the cuts and cantilevers.
// A parameter put into one of the three arrays is picked up here without further code; the shape
// stands alone because it has its own definition class.
void addSectionParams(ParamTable& table) {
    table.add<ParamDefStructuralSectionShape>(ParamId::sectionShape);
    for (const ValueParamRow& row : kValueParams) {
        // No limit on sign or range is asked for, so a rule such as a thickness above zero has to
        // be kept by the code that uses the value.
        table.add<ParamDefValue>(row.id, row.specType, AllowedValues::Unrestricted);
    }
    for (const ElementId id : kNoteParams) {
        table.add<ParamDefString>(id);
    }
    for (const ValueParamRow& row : kCutAndCantileverParams) {
        table.add<ParamDefValue>(row.id, row.specType, AllowedValues::Unrestricted);
    }
}

// Kept apart from addSectionParams because this definition depends on a debug mode, while those
// above are the same in every run.
void addStructuralSectionNameKeyParam(ParamTable& table) {
    // Read-only unless the debug mode is on. The flag is evaluated when this function runs, so the
    // mode has to be set before then to make the key editable.
    table.add<ParamDefString>(ParamId::sectionNameKey)
        .setReadOnly(!DebugModes::EnableStructuralSectionAndFamilyNameKey);
}

// Must stay below the arrays. Objects at namespace scope are initialised in the order they are
// defined within a file, so the rows are ready before this object gets the function that loops
// over them.
const ParamTableInit kSectionParams{addSectionParams};
const ParamTableInit kSectionNameKeyParam{addStructuralSectionNameKeyParam};

}  // namespace

// The name is a string literal, so renaming the C++ class does not change it.
const PersistentClass<ParamDefStructuralSectionShape, ParamDefBrowseEdit> ParamDefStructuralSectionShape::kClass{
    "ParamDefStructuralSectionShape"};

// Turns the stored integer into the text shown to the user. Shape texts come from
// getStructuralSectionShapeText, the same source scanStringImpl compares against, so the two
// directions agree as long as both keep using it.
AString ParamDefStructuralSectionShape::formatStringImpl(const ADocument& /*doc*/, const ParameterValue& value) const {
    const auto shape = static_cast<StructuralSectionShape>(value.asInteger());
    // Only Invalid is caught here; every other number goes on to getStructuralSectionShapeText.
    if (shape == StructuralSectionShape::Invalid) {
        dbgWarn(
            "Wrong value assigned. Invalid value should not ever be assigned nor serialized. Find how it happen "
            "and fix code there");
        // The warning does not stop the call: the caller still gets a text to show. That text
        // cannot be typed back in to select Invalid, since the scan skips that value.
        return loadString("String_Generated_Enum_StructuralSectionShape_Invalid");
    }
    return getStructuralSectionShapeText(shape);
}

// The reverse of formatStringImpl: searches the listed shapes for one whose text equals the input
// and returns its integer. The input is compared whole, without trimming or partial matches.
std::optional<ParameterValue> ParamDefStructuralSectionShape::scanStringImpl(const Element& /*element*/,
                                                                             const AString& text,
                                                                             AString& errorText) const {
    // The first match wins, so the order would decide between two shapes with the same text: 19
    // stands before 16 and would be taken. For the text of shape 5, the loop skips -1, finds no
    // match at 0 and 2, and returns 5. Shapes 1, 3 and 4 are not listed, so they are never
    // returned.
    for (const int value : kScannedShapes) {
        const auto shape = static_cast<StructuralSectionShape>(value);
        // Letter case counts.
        if (shape != StructuralSectionShape::Invalid && getStructuralSectionShapeText(shape).compare(text) == 0) {
            // Returns the plain integer, the form formatStringImpl reads back with asInteger.
            // errorText is left untouched on this path.
            return ParameterValue(value);
        }
    }
    // Reached only when no listed shape matched. The empty result signals the failure, and
    // errorText tells the user what to enter.
    errorText = loadString("String_Structural_EnterValidStructuralSectionShape");
    return std::nullopt;
}

}  // namespace trabeon
