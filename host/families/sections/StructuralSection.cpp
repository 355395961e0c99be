/*
 * Looks up names for section shapes and fills in the properties that a structural section carries.
 * The names come from constant tables indexed by the enumeration's value, so table order and
 * enumeration order must agree. The properties sit in one array whose order the getters of the
 * section rely on, and a section may have none at all.
 */
#include "families/sections/StructuralSection.h"

namespace brelm {

const PersistentClass<StructuralSectionAnalysisParams> StructuralSectionAnalysisParams::kClass{
    "StructuralSectionAnalysisParams", {field("m_values", &StructuralSectionAnalysisParams::m_values)}};

const PersistentClass<StructuralSection, AObject> StructuralSection::kClass{
    "StructuralSection", {field("m_analysisParams", &StructuralSection::m_analysisParams)}};

namespace {

// The enumerator's own spelling, and the wording for a user.
struct ShapeNaming {
    const char* name;
    const char* text;
};

// By value, from -1.
constexpr std::array<ShapeNaming, kLastStructuralSectionShape + 2> kShapeNames{{
    {"Invalid", "Invalid"},
    {"NotDefined", "Not Defined"},
    {"Reserved1", "Reserved 1"},
    {"RectangleParameterized", "Rectangle Parameterized"},
    {"Reserved3", "Reserved 3"},
    {"Reserved4", "Reserved 4"},
    {"PipeStandard", "Pipe Standard"},
    {"IParallelFlange", "I-shape Parallel Flange"},
    {"ISlopedFlange", "I-shape Sloped Flange"},
    {"IWideFlange", "I-shape Wide Flange"},
    {"CParallelFlange", "C-shape Parallel Flange"},
    {"CSlopedFlange", "C-shape Sloped Flange"},
    {"LAngle", "L-Angle"},
    {"RectangularBar", "Rectangular Bar"},
    {"RoundBar", "Round Bar"},
    {"RectangleHSS", "Rectangle HSS"},
    {"RoundHSS", "Round HSS"},
    {"IWelded", "I-shape Welded"},
    {"ISplitParallelFlange", "I-shape Split Parallel Flange"},
    {"ISplitSlopedFlange", "I-shape Split Sloped Flange"},
    {"StructuralTees", "Structural Tees"},
    {"CProfile", "C-Profile"},
    {"CProfileWithLips", "C-Profile with Lips"},
    {"CProfileWithFold", "C-Profile with Fold"},
    {"LProfile", "L-Profile"},
    {"LProfileWithLips", "L-Profile with Lips"},
    {"ZProfile", "Z-Profile"},
    {"ZProfileWithLips", "Z-Profile with Lips"},
    {"SigmaProfile", "Sigma Profile"},
    {"SigmaProfileWithLips", "Sigma Profile with Lips"},
    {"SigmaProfileWithFold", "Sigma Profile with Fold"},
    {"UserDefined", "User Defined"},
    {"ConcreteRectangle", "Concrete Rectangle"},
    {"ConcreteRectangleCut", "Concrete Rectangle Cut"},
    {"ConcreteT", "Concrete T"},
    {"ConcreteCross", "Concrete Cross"},
    {"ConcreteRound", "Concrete Round"},
}};

// Indexed directly by value, from NotDefined at 0 to GeneralLZ at 12. A new outline needs its name
// at the matching place and a larger array.
constexpr std::array<const char*, 13> kGeneralShapeNames{
    "NotDefined", "GeneralI", "GeneralC", "GeneralU", "GeneralLA",  "GeneralW", "GeneralT",
    "GeneralH",   "GeneralS", "GeneralR", "GeneralF", "GeneralCEx", "GeneralLZ"};

// Null for a value outside -1 to 35, which a cast from a plain number can produce.
const ShapeNaming* findShapeNaming(StructuralSectionShape shape) {
    const int value = static_cast<int>(shape);
    // The table starts at -1, so the index is one more than the value: LAngle, 11, is at index 12.
    return value < -1 || value > kLastStructuralSectionShape ? nullptr : &kShapeNames[value + 1];
}

}  // namespace

const char* getStructuralSectionShapeName(StructuralSectionShape shape) {
    const ShapeNaming* naming = findShapeNaming(shape);
    return naming ? naming->name : nullptr;
}

// Turns the missing entry into an empty text, so that a null pointer never reaches the string.
AString getStructuralSectionShapeText(StructuralSectionShape shape) {
    const ShapeNaming* naming = findShapeNaming(shape);
    return naming ? naming->text : "";
}

const char* getStructuralSectionGeneralShapeName(StructuralSectionGeneralShape shape) {
    // As an unsigned number a negative value becomes huge, so the one comparison below rejects
    // both sides of the range.
    const auto value = static_cast<std::size_t>(shape);
    return value < kGeneralShapeNames.size() ? kGeneralShapeNames[value] : nullptr;
}

// The order of the list below is what gives each number its meaning: the section reads its area
// from index 1 and its nominal weight from index 3. As all fifteen are doubles, the compiler would
// not notice two that were swapped.
StructuralSectionAnalysisParams::StructuralSectionAnalysisParams(
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis)
    : m_values{principalAxesAngle,
               sectionArea,
               perimeter,
               nominalWeight,
               momentOfInertiaStrongAxis,
               momentOfInertiaWeakAxis,
               elasticModulusStrongAxis,
               elasticModulusWeakAxis,
               plasticModulusStrongAxis,
               plasticModulusWeakAxis,
               torsionalMomentOfInertia,
               torsionalModulus,
               warpingConstant,
               shearAreaStrongAxis,
               shearAreaWeakAxis} {}

// With null the optional stays empty; getAnalysisParams then answers null and the property getters
// answer 0.
StructuralSection::StructuralSection(const StructuralSectionAnalysisParams* params) {
    if (params) {
        m_analysisParams = *params;
    }
}

StructuralSection::~StructuralSection() = default;

// A null pointer or an empty owner changes nothing, so properties the section already has are kept
// and not cleared. Otherwise the values are copied before the owner is reset, because the reset
// gives up the object they are read from.
void StructuralSection::acquireAnalysisParams(Owner<StructuralSectionAnalysisParams>* params) {
    if (params && *params) {
        m_analysisParams = **params;
        params->reset();
    }
}

}  // namespace brelm
