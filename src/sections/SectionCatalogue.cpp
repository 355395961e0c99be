/*
 * Ties the dimensions of structural sections to their parameters and gives access to them by name.
 * Rows pair a field name with a parameter id; two tables list, for a certified shape and for a
 * general shape, the section class and the rows that apply to it. The lookups return pointers into
 * these tables or null. A caller can thus find the row of a shape, go through its parameter rows
 * and hand their field names to findField or readField, which search the class layout of the
 * actual section. The tables are constant once built.
 */
#include "sections/SectionCatalogue.h"

#include <algorithm>

#include "database/ids/ParamId.h"
#include "foundation/persistence/ClassLayout.h"
#include "sections/shapes/StructuralSectionShapes.h"

namespace trabeon {

namespace {

using Shape = StructuralSectionShape;
using General = StructuralSectionGeneralShape;

// The text must be the name under which the section class saves the field, and the field must be a
// double. With another spelling findField gives null and readField gives 0, without an error, so a
// renamed field has to be renamed here too.
const SectionParamRow kWidth{"m_width", ParamId::sectionWidth};
const SectionParamRow kHeight{"m_height", ParamId::sectionHeight};
const SectionParamRow kDiameter{"m_diameter", ParamId::sectionDiameter};
const SectionParamRow kWallNominal{"m_wallNominalThickness", ParamId::sectionWallNominalThickness};
// Unlike the nominal thickness, the design thickness is not in kRequired: where it is absent it
// reads as 0 and the section still counts as complete.
const SectionParamRow kWallDesign{"m_wallDesignThickness", ParamId::sectionWallDesignThickness};
const SectionParamRow kCentroidHorizontal{"m_centroidHorizontal", ParamId::sectionCentroidHorizontal};
const SectionParamRow kCentroidVertical{"m_centroidVertical", ParamId::sectionCentroidVertical};
const SectionParamRow kFlangeThickness{"m_flangeThickness", ParamId::sectionFlangeThickness};
const SectionParamRow kFlangeThicknessLocation{"m_flangeThicknessLocation", ParamId::sectionFlangeThicknessLocation};
const SectionParamRow kWebThickness{"m_webThickness", ParamId::sectionWebThickness};
const SectionParamRow kWebThicknessLocation{"m_webThicknessLocation", ParamId::sectionWebThicknessLocation};
const SectionParamRow kWebHeight{"m_webHeight", ParamId::sectionWebHeight};
const SectionParamRow kFlangeFillet{"m_flangeFillet", ParamId::sectionFlangeFillet};
const SectionParamRow kWebFillet{"m_webFillet", ParamId::sectionWebFillet};
const SectionParamRow kTopWebFillet{"m_topWebFillet", ParamId::sectionTopWebFillet};
const SectionParamRow kInnerFillet{"m_innerFillet", ParamId::sectionInnerFillet};
const SectionParamRow kOuterFillet{"m_outerFillet", ParamId::sectionOuterFillet};
const SectionParamRow kTopFlangeThickness{"m_topFlangeThickness", ParamId::sectionTopFlangeThickness};
const SectionParamRow kTopFlangeWidth{"m_topFlangeWidth", ParamId::sectionTopFlangeWidth};
const SectionParamRow kBottomFlangeThickness{"m_bottomFlangeThickness", ParamId::sectionBottomFlangeThickness};
const SectionParamRow kBottomFlangeWidth{"m_bottomFlangeWidth", ParamId::sectionBottomFlangeWidth};
const SectionParamRow kClearWebHeight{"m_clearWebHeight", ParamId::sectionClearWebHeight};
const SectionParamRow kFlangeToeOfFillet{"m_flangeToeOfFillet", ParamId::sectionFlangeToeOfFillet};
const SectionParamRow kWebToeOfFillet{"m_webToeOfFillet", ParamId::sectionWebToeOfFillet};
const SectionParamRow kBoltSpacing{"m_boltSpacing", ParamId::sectionBoltSpacing};
const SectionParamRow kBoltDiameter{"m_boltDiameter", ParamId::sectionBoltDiameter};
const SectionParamRow kBoltSpacingTwoRows{"m_boltSpacingTwoRows", ParamId::sectionBoltSpacingTwoRows};
const SectionParamRow kBoltSpacingBetweenRows{"m_boltSpacingBetweenRows", ParamId::sectionBoltSpacingBetweenRows};
const SectionParamRow kBoltSpacingWeb{"m_boltSpacingWeb", ParamId::sectionBoltSpacingWeb};
const SectionParamRow kBoltSpacing1LongerFlange{"m_boltSpacing1LongerFlange", ParamId::sectionBoltSpacing1LongerFlange};
const SectionParamRow kBoltSpacing2LongerFlange{"m_boltSpacing2LongerFlange", ParamId::sectionBoltSpacing2LongerFlange};
const SectionParamRow kBoltSpacingShorterFlange{"m_boltSpacingShorterFlange", ParamId::sectionBoltSpacingShorterFlange};
const SectionParamRow kBoltDiameterLongerFlange{"m_boltDiameterLongerFlange", ParamId::sectionBoltDiameterLongerFlange};
const SectionParamRow kBoltDiameterShorterFlange{"m_boltDiameterShorterFlange",
                                                 ParamId::sectionBoltDiameterShorterFlange};
const SectionParamRow kLipLength{"m_lipLength", ParamId::sectionLipLength};
// Belongs to the C profile with fold, and kFoldWidth to the sigma profile with fold. Both rows
// lead to sectionFoldLength, so the parameter id alone does not tell which field is meant; the
// shape's row does.
const SectionParamRow kFoldLength{"m_foldLength", ParamId::sectionFoldLength};
// One parameter holds the fold of a C profile and that of a sigma profile.
const SectionParamRow kFoldWidth{"m_foldWidth", ParamId::sectionFoldLength};
const SectionParamRow kBottomFlangeLength{"m_bottomFlangeLength", ParamId::sectionBottomFlangeLength};
const SectionParamRow kBendWidth{"m_bendWidth", ParamId::sectionBendWidth};
const SectionParamRow kMiddleBendLength{"m_middleBendLength", ParamId::sectionMiddleBendLength};
const SectionParamRow kTopBendLength{"m_topBendLength", ParamId::sectionTopBendLength};
const SectionParamRow kTopCutWidth{"m_topCutWidth", ParamId::sectionTopCutWidth};
const SectionParamRow kTopCutHeight{"m_topCutHeight", ParamId::sectionTopCutHeight};
const SectionParamRow kBottomCutWidth{"m_bottomCutWidth", ParamId::sectionBottomCutWidth};
const SectionParamRow kBottomCutHeight{"m_bottomCutHeight", ParamId::sectionBottomCutHeight};
const SectionParamRow kCantileverLength{"m_cantileverLength", ParamId::sectionCantileverLength};
const SectionParamRow kCantileverHeight{"m_cantileverHeight", ParamId::sectionCantileverHeight};
const SectionParamRow kSlopedFlangeAngle{"m_slopedFlangeAngle", ParamId::sectionSlopedFlangeAngle};
const SectionParamRow kSlopedWebAngle{"m_slopedWebAngle", ParamId::sectionSlopedWebAngle};

// Kept apart because the rows in shapeRows leave the centroid out. Code that handles a certified
// shape has to add these two, while the rows in generalRows already contain them.
const std::array kCentroid{kCentroidHorizontal, kCentroidVertical};

// These are parameter ids without a field name, so they cannot be passed to findField. None of
// them is in kRequired.
const std::array kAnalysisParamIds{
    ParamId::sectionPrincipalAxesAngle,
    ParamId::sectionArea,
    ParamId::sectionPerimeter,
    ParamId::sectionNominalWeight,
    ParamId::sectionMomentOfInertiaStrongAxis,
    ParamId::sectionMomentOfInertiaWeakAxis,
    ParamId::sectionElasticModulusStrongAxis,
    ParamId::sectionElasticModulusWeakAxis,
    ParamId::sectionPlasticModulusStrongAxis,
    ParamId::sectionPlasticModulusWeakAxis,
    ParamId::sectionTorsionalMomentOfInertia,
    ParamId::sectionTorsionalModulus,
    ParamId::sectionWarpingConstant,
    ParamId::sectionShearAreaStrongAxis,
    ParamId::sectionShearAreaWeakAxis,
};

// Those whose absence makes a certified section incomplete; the others read as 0.
const std::array kRequired{
    ParamId::sectionWidth,
    ParamId::sectionHeight,
    ParamId::sectionDiameter,
    ParamId::sectionWallNominalThickness,
    ParamId::sectionCentroidHorizontal,
    ParamId::sectionCentroidVertical,
    ParamId::sectionFlangeThickness,
    ParamId::sectionWebThickness,
    ParamId::sectionWebHeight,
    ParamId::sectionFlangeFillet,
    ParamId::sectionWebFillet,
    ParamId::sectionInnerFillet,
    ParamId::sectionOuterFillet,
    ParamId::sectionTopFlangeThickness,
    ParamId::sectionTopFlangeWidth,
    ParamId::sectionBottomFlangeThickness,
    ParamId::sectionBottomFlangeWidth,
    ParamId::sectionLipLength,
    ParamId::sectionFoldLength,
    ParamId::sectionBottomFlangeLength,
    ParamId::sectionBendWidth,
    ParamId::sectionMiddleBendLength,
    ParamId::sectionTopBendLength,
    ParamId::sectionCantileverLength,
    ParamId::sectionCantileverHeight,
    ParamId::sectionSlopedFlangeAngle,
    ParamId::sectionSlopedWebAngle,
    ParamId::sectionTopWebFillet,
    ParamId::sectionFlangeThicknessLocation,
    ParamId::sectionWebThicknessLocation,
};

// Shortens the table rows and ties a row to its class at compile time: a misspelt class name does
// not compile.
template <class Section>
const ARuntimeClass& classOf() {
    return ARuntimeClass::of<Section>();
}

// Common to the C, L, Z and sigma profiles. What sets them apart, such as the lip or the fold,
// stands in the second list of their rows.
const Arr<SectionParamRow> kColdFormed{kWidth, kHeight, kWallNominal, kWallDesign, kInnerFillet};
const Arr<SectionParamRow> kRolledParallel{kWidth, kHeight, kFlangeThickness, kWebThickness, kWebFillet};
// The five rows of kRolledParallel and two more: a sloped flange varies in thickness, so the place
// where it is measured matters, and it has a fillet of its own.
const Arr<SectionParamRow> kRolledSloped{kWidth,        kHeight,    kFlangeThickness, kFlangeThicknessLocation,
                                         kWebThickness, kWebFillet, kFlangeFillet};
const Arr<SectionParamRow> kParallelExtras{kClearWebHeight, kFlangeToeOfFillet, kWebToeOfFillet, kBoltSpacing,
                                           kBoltDiameter};
// Differs from kParallelExtras in two rows: it has the flange angle and lacks kFlangeToeOfFillet.
const Arr<SectionParamRow> kSlopedExtras{kClearWebHeight, kWebToeOfFillet, kBoltSpacing, kBoltDiameter,
                                         kSlopedFlangeAngle};
// Serves the plain rectangles and also the concrete shapes other than the round one, which add
// cuts or cantilevers in their second list.
const Arr<SectionParamRow> kRectangle{kWidth, kHeight};

const Arr<CertifiedShapeRow>& shapeRows() {
    // Built on the first call by copying the lists above. That call must come after this file's
    // own constants are initialized; from the static initializer of another file it could copy
    // lists that are still empty.
    static const Arr<CertifiedShapeRow> rows{
        {Shape::RectangleParameterized,
         General::GeneralF,
         classOf<StructuralSectionRectangleParameterized>(),
         kRectangle,
         {}},
        {Shape::PipeStandard,
         General::GeneralR,
         classOf<StructuralSectionPipeStandard>(),
         {kDiameter, kWallNominal, kWallDesign},
         {}},
        {Shape::IParallelFlange, General::GeneralI, classOf<StructuralSectionIParallelFlange>(), kRolledParallel,
         kParallelExtras},
        {Shape::ISlopedFlange, General::GeneralI, classOf<StructuralSectionISlopedFlange>(), kRolledSloped,
         kSlopedExtras},
        {Shape::IWideFlange,
         General::NotDefined,
         classOf<StructuralSectionIWideFlange>(),
         kRolledParallel,
         {kClearWebHeight, kFlangeToeOfFillet, kWebToeOfFillet, kBoltSpacing, kBoltSpacingTwoRows,
          kBoltSpacingBetweenRows, kBoltDiameter}},
        {Shape::CParallelFlange, General::GeneralU, classOf<StructuralSectionCParallelFlange>(), kRolledParallel,
         kParallelExtras},
        {Shape::CSlopedFlange, General::GeneralU, classOf<StructuralSectionCSlopedFlange>(), kRolledSloped,
         kSlopedExtras},
        {Shape::LAngle,
         General::GeneralW,
         classOf<StructuralSectionLAngle>(),
         {kWidth, kHeight, kFlangeThickness, kWebThickness, kWebFillet, kFlangeFillet, kTopWebFillet},
         {kBoltSpacing1LongerFlange, kBoltSpacing2LongerFlange, kBoltSpacingShorterFlange, kBoltDiameterLongerFlange,
          kBoltDiameterShorterFlange}},
        {Shape::RectangularBar, General::GeneralF, classOf<StructuralSectionRectangularBar>(), kRectangle, {}},
        {Shape::RoundBar, General::GeneralS, classOf<StructuralSectionRoundBar>(), {kDiameter}, {}},
        {Shape::RectangleHSS,
         General::GeneralH,
         classOf<StructuralSectionRectangleHSS>(),
         {kWidth, kHeight, kWallNominal, kWallDesign, kInnerFillet, kOuterFillet},
         {}},
        {Shape::RoundHSS,
         General::GeneralR,
         classOf<StructuralSectionRoundHSS>(),
         {kDiameter, kWallNominal, kWallDesign},
         {}},
        {Shape::IWelded,
         General::NotDefined,
         classOf<StructuralSectionIWelded>(),
         {kWidth, kHeight, kTopFlangeThickness, kTopFlangeWidth, kBottomFlangeThickness, kBottomFlangeWidth,
          kWebThickness, kWebHeight},
         {}},
        {Shape::ISplitParallelFlange,
         General::GeneralT,
         classOf<StructuralSectionISplitParallelFlange>(),
         kRolledParallel,
         {},
         kParallelExtras},
        {Shape::ISplitSlopedFlange,
         General::GeneralT,
         classOf<StructuralSectionISplitSlopedFlange>(),
         kRolledSloped,
         {kSlopedFlangeAngle},
         {kClearWebHeight, kWebToeOfFillet, kBoltSpacing, kBoltDiameter}},
        {Shape::StructuralTees,
         General::GeneralT,
         classOf<StructuralSectionStructuralTees>(),
         {kWidth, kHeight, kFlangeThickness, kFlangeThicknessLocation, kWebThickness, kWebThicknessLocation, kWebFillet,
          kFlangeFillet},
         {kBoltSpacing, kBoltSpacingWeb, kBoltDiameter, kSlopedFlangeAngle, kSlopedWebAngle, kTopWebFillet}},
        {Shape::CProfile, General::GeneralC, classOf<StructuralSectionCProfile>(), kColdFormed, {}},
        {Shape::CProfileWithLips,
         General::GeneralC,
         classOf<StructuralSectionCProfileWithLips>(),
         kColdFormed,
         {kLipLength}},
        {Shape::CProfileWithFold,
         General::GeneralCEx,
         classOf<StructuralSectionCProfileWithFold>(),
         kColdFormed,
         {kLipLength, kFoldLength}},
        {Shape::LProfile, General::GeneralLA, classOf<StructuralSectionLProfile>(), kColdFormed, {}},
        {Shape::LProfileWithLips,
         General::GeneralLA,
         classOf<StructuralSectionLProfileWithLips>(),
         kColdFormed,
         {kLipLength}},
        {Shape::ZProfile, General::GeneralLZ, classOf<StructuralSectionZProfile>(), kColdFormed, {kBottomFlangeLength}},
        {Shape::ZProfileWithLips,
         General::GeneralLZ,
         classOf<StructuralSectionZProfileWithLips>(),
         kColdFormed,
         {kBottomFlangeLength, kLipLength}},
        {Shape::SigmaProfile,
         General::NotDefined,
         classOf<StructuralSectionSigmaProfile>(),
         kColdFormed,
         {kBendWidth, kMiddleBendLength, kTopBendLength}},
        {Shape::SigmaProfileWithLips,
         General::NotDefined,
         classOf<StructuralSectionSigmaProfileWithLips>(),
         kColdFormed,
         {kBendWidth, kMiddleBendLength, kTopBendLength, kLipLength}},
        {Shape::SigmaProfileWithFold,
         General::NotDefined,
         classOf<StructuralSectionSigmaProfileWithFold>(),
         kColdFormed,
         {kBendWidth, kMiddleBendLength, kTopBendLength, kLipLength, kFoldWidth}},
        {Shape::UserDefined, General::NotDefined, classOf<StructuralSectionUserDefined>(), kRectangle, {}},
        {Shape::ConcreteRectangle, General::NotDefined, classOf<StructuralSectionConcreteRectangle>(), kRectangle, {}},
        {Shape::ConcreteRectangleCut,
         General::NotDefined,
         classOf<StructuralSectionConcreteRectangleCut>(),
         kRectangle,
         {kTopCutWidth, kTopCutHeight, kBottomCutWidth, kBottomCutHeight}},
        {Shape::ConcreteT,
         General::NotDefined,
         classOf<StructuralSectionConcreteT>(),
         kRectangle,
         {kCantileverLength, kCantileverHeight}},
        {Shape::ConcreteCross,
         General::NotDefined,
         classOf<StructuralSectionConcreteCross>(),
         kRectangle,
         {kCantileverLength, kCantileverHeight}},
        {Shape::ConcreteRound, General::NotDefined, classOf<StructuralSectionConcreteRound>(), {kDiameter}, {}},
    };
    // The table is static and const, so references and pointers to its rows stay valid after the
    // call.
    return rows;
}

// Has no row for NotDefined, GeneralCEx or GeneralLZ, although shapeRows uses these values. For
// the C profile with fold, whose general shape is GeneralCEx, findGeneralShapeRow therefore gives
// null.
const Arr<GeneralShapeRow>& generalRows() {
    // For GeneralI and GeneralU, which take in parallel and sloped flanges alike: the seven rows
    // of kRolledSloped, the two of the centroid, two toes of fillet and the flange angle make
    // twelve.
    const Arr<SectionParamRow> rolled{
        kWidth,          kHeight,           kFlangeThickness,    kFlangeThicknessLocation, kWebThickness,
        kWebFillet,      kFlangeFillet,     kCentroidHorizontal, kCentroidVertical,        kFlangeToeOfFillet,
        kWebToeOfFillet, kSlopedFlangeAngle};
    // For GeneralC and GeneralLA. The lip length is included because profiles with and without
    // lips share these general shapes.
    const Arr<SectionParamRow> coldFormed{
        kWidth, kHeight, kWallNominal, kWallDesign, kInnerFillet, kCentroidHorizontal, kCentroidVertical, kLipLength};
    // The two lists above are copied into the rows, so the table does not depend on them after the
    // first call has returned.
    static const Arr<GeneralShapeRow> rows{
        {General::GeneralI, classOf<StructuralSectionGeneralI>(), rolled},
        {General::GeneralC, classOf<StructuralSectionGeneralC>(), coldFormed},
        {General::GeneralU, classOf<StructuralSectionGeneralU>(), rolled},
        {General::GeneralLA, classOf<StructuralSectionGeneralLA>(), coldFormed},
        {General::GeneralW,
         classOf<StructuralSectionGeneralW>(),
         {kWidth, kHeight, kFlangeThickness, kWebThickness, kWebFillet, kFlangeFillet, kTopWebFillet,
          kCentroidHorizontal, kCentroidVertical}},
        {General::GeneralT,
         classOf<StructuralSectionGeneralT>(),
         {kWidth, kHeight, kFlangeThickness, kFlangeThicknessLocation, kWebThickness, kWebThicknessLocation, kWebFillet,
          kFlangeFillet, kCentroidHorizontal, kCentroidVertical, kSlopedFlangeAngle, kSlopedWebAngle, kTopWebFillet}},
        {General::GeneralH,
         classOf<StructuralSectionGeneralH>(),
         {kWidth, kHeight, kWallNominal, kWallDesign, kInnerFillet, kOuterFillet, kCentroidHorizontal,
          kCentroidVertical}},
        {General::GeneralS, classOf<StructuralSectionGeneralS>(), {kDiameter, kCentroidHorizontal, kCentroidVertical}},
        {General::GeneralR,
         classOf<StructuralSectionGeneralR>(),
         {kDiameter, kWallNominal, kWallDesign, kCentroidHorizontal, kCentroidVertical}},
        {General::GeneralF,
         classOf<StructuralSectionGeneralF>(),
         {kWidth, kHeight, kCentroidHorizontal, kCentroidVertical}},
    };
    return rows;
}

}  // namespace

namespace SectionCatalogue {

// The span refers to the constant array and owns nothing; it can be kept without copying the rows.
std::span<const SectionParamRow> centroidRows() {
    return kCentroid;
}

std::span<const ElementId> analysisParamIds() {
    return kAnalysisParamIds;
}

// Goes through the table from the start and returns the first row of that shape, or null for a
// shape that is not listed. IWelded gives the row with eight dimensions, whose general shape is
// NotDefined.
const CertifiedShapeRow* findShapeRow(StructuralSectionShape shape) {
    const Arr<CertifiedShapeRow>& rows = shapeRows();
    const auto found = std::ranges::find(rows, shape, &CertifiedShapeRow::shape);
    // Turns the iterator into a plain pointer. The test for end has to come first, as the end
    // iterator must not be dereferenced.
    return found == rows.end() ? nullptr : &*found;
}

// Takes the general shape from a certified row to its own class and parameters: LAngle has
// GeneralW, which leads here to StructuralSectionGeneralW and nine rows. The result must be tested
// for null.
const GeneralShapeRow* findGeneralShapeRow(StructuralSectionGeneralShape generalShape) {
    const Arr<GeneralShapeRow>& rows = generalRows();
    const auto found = std::ranges::find(rows, generalShape, &GeneralShapeRow::generalShape);
    return found == rows.end() ? nullptr : &*found;
}

// True for sectionWidth, false for sectionBoltSpacing. A parameter that is added to the rows above
// but not to kRequired counts as optional.
bool isRequired(ElementId paramId) {
    return std::ranges::find(kRequired, paramId) != kRequired.end();
}

// Returns a pointer into the section itself, so writing through it changes the section, and it is
// valid no longer than the section. The cast to void* yields the start of the most derived object,
// even when the reference is to a base that lies further in; adding an offset to the address of
// the reference could miss the field.
double* findField(StructuralSection& section, std::string_view field) {
    // The offsets of a layout count from the start of the whole object.
    char* object = static_cast<char*>(dynamic_cast<void*>(&section));
    // Goes through the levels of the actual class, so fields saved by its base classes are found
    // as well. If two levels saved a field of the same name, the first in layout order would be
    // returned.
    for (const ClassLayout::Level& level : section.getRuntimeClass().layout().levels) {
        for (const ClassLayout::Slot& slot : level.saved) {
            // The name alone does not suffice, because the address is handed out as a double. The
            // slot must also have a double's size and no copy function, so a field that needs
            // special copying is passed over.
            if (slot.name == field && slot.type.size == sizeof(double) && !slot.type.copy) {
                return reinterpret_cast<double*>(object + slot.offset);
            }
        }
    }
    // Reached when the class of this section has no such field, for instance m_diameter asked of a
    // section that saves only width and height.
    return nullptr;
}

// Gives 0 for a field that the section does not have, which cannot be told from a stored 0. Where
// the difference matters, findField and its null are the way to ask.
double readField(const StructuralSection& section, std::string_view field) {
    // findField takes a section that may be changed, since its callers can write through the
    // result. The const is cast away just for the search; the value is only read here.
    const double* value = findField(const_cast<StructuralSection&>(section), field);
    return value ? *value : 0;
}

}  // namespace SectionCatalogue

}  // namespace trabeon
