/*
 * Looks up two constant tables to convert values, name units and choose defaults. One table gives
 * each unit what it measures, its size in internal units and its symbol; the other gives each kind
 * of quantity an imperial and a metric display unit with a rounding step. A conversion multiplies
 * by the size of the source unit and divides by that of the target, so no pair of units needs a
 * factor of its own. Validity checks compare what two units measure, and both lookups throw when a
 * value has no row.
 */
#include "database/units/UnitTypes.h"

#include <algorithm>
#include <numbers>

#include "foundation/Exceptions.h"

namespace brelm::UnitUtils {

namespace {

using enum UnitTypeId;

// Two units can be converted into each other exactly when they share one of these values. A unit
// filed under the wrong one would be converted by a meaningless factor, without an exception.
enum class Measures {
    Number,
    Angle,
    Length,
    Length2,
    Length3,
    Length4,
    Length6,
    AreaPerLength,
    Mass,
    Density,
    Force,
    ForcePerLength,
    ForcePerArea,
    LengthPerForce,
};

// Multiplies recursively, so the exponent must not be negative: counting down would never reach
// zero. For example, `power(kInch, 2)` is 1/12 · 1/12 = 1/144, the square feet in a square inch.
constexpr double power(double base, int exponent) {
    return exponent == 0 ? 1 : base * power(base, exponent - 1);
}

// Lengths are in feet, so a meter is 1 / 0.3048 ≈ 3.28084 and an inch is 1/12.
constexpr double kInch = 1.0 / 12;
constexpr double kMeter = 1 / 0.3048;
constexpr double kCentimeter = 1 / 30.48;
constexpr double kPound = 0.45359237;
// Standard gravity in ft/s², about 32.174. It turns a mass in kilograms into a weight in the
// internal unit of force.
constexpr double kGravity = 9.80665 * kMeter;
// A kip is the weight of 1000 pounds: 1000 · 0.45359237 · 32.174 ≈ 14594 kg·ft/s².
constexpr double kKip = 1000 * kPound * kGravity;
// A newton is 1 kg·m/s², so only its meter has to be turned into feet; a kilonewton is about
// 3280.84.
constexpr double kKilonewton = 1000 * kMeter;

struct UnitRow {
    UnitTypeId unit;
    Measures measures;
    double size;  // in internal units
    std::string_view symbol;
};

// A compound size follows the formula of its unit: kN/m is `kKilonewton / kMeter` = 1000, because
// the feet cancel out. Feet and FeetAndInches share the size 1 and differ just in symbol and
// display. Symbols must stay distinct, since `findUnit` takes the first row that matches.
constexpr UnitRow kUnits[] = {
    {General, Measures::Number, 1, ""},
    {Feet, Measures::Length, 1, "ft"},
    {FeetAndInches, Measures::Length, 1, "'"},
    {Inches, Measures::Length, kInch, "in"},
    {Meters, Measures::Length, kMeter, "m"},
    {Centimeters, Measures::Length, kCentimeter, "cm"},
    {Millimeters, Measures::Length, 1 / 304.8, "mm"},
    {Radians, Measures::Angle, 1, "rad"},
    {Degrees, Measures::Angle, std::numbers::pi / 180, "°"},
    {SquareFeet, Measures::Length2, 1, "ft²"},
    {SquareInches, Measures::Length2, power(kInch, 2), "in²"},
    {SquareMeters, Measures::Length2, power(kMeter, 2), "m²"},
    {SquareCentimeters, Measures::Length2, power(kCentimeter, 2), "cm²"},
    {CubicFeet, Measures::Length3, 1, "ft³"},
    {CubicInches, Measures::Length3, power(kInch, 3), "in³"},
    {CubicMeters, Measures::Length3, power(kMeter, 3), "m³"},
    {CubicCentimeters, Measures::Length3, power(kCentimeter, 3), "cm³"},
    {InchesToTheFourth, Measures::Length4, power(kInch, 4), "in⁴"},
    {CentimetersToTheFourth, Measures::Length4, power(kCentimeter, 4), "cm⁴"},
    {InchesToTheSixth, Measures::Length6, power(kInch, 6), "in⁶"},
    {CentimetersToTheSixth, Measures::Length6, power(kCentimeter, 6), "cm⁶"},
    {SquareFeetPerFoot, Measures::AreaPerLength, 1, "ft²/ft"},
    {SquareMetersPerMeter, Measures::AreaPerLength, kMeter, "m²/m"},
    {Kilograms, Measures::Mass, 1, "kg"},
    {Pounds, Measures::Mass, kPound, "lb"},
    {KilogramsPerCubicMeter, Measures::Density, 1 / power(kMeter, 3), "kg/m³"},
    {PoundsPerCubicFoot, Measures::Density, kPound, "lb/ft³"},
    {Kips, Measures::Force, kKip, "kip"},
    {Kilonewtons, Measures::Force, kKilonewton, "kN"},
    {KipsPerFoot, Measures::ForcePerLength, kKip, "kip/ft"},
    {KilonewtonsPerMeter, Measures::ForcePerLength, kKilonewton / kMeter, "kN/m"},
    {PoundsForcePerFoot, Measures::ForcePerLength, kKip / 1000, "lbf/ft"},
    {KilogramsForcePerMeter, Measures::ForcePerLength, kGravity / kMeter, "kgf/m"},
    {KipsPerSquareFoot, Measures::ForcePerArea, kKip, "kip/ft²"},
    {KilonewtonsPerSquareMeter, Measures::ForcePerArea, kKilonewton / power(kMeter, 2), "kN/m²"},
    {FeetPerKip, Measures::LengthPerForce, 1 / kKip, "ft/kip"},
    {MetersPerKilonewton, Measures::LengthPerForce, kMeter / kKilonewton, "m/kN"},
};

struct QuantityRow {
    SpecTypeId specType;
    DisplayUnit imperial;
    DisplayUnit metric;
};

// The step is in the display unit itself, not in internal units. FeetAndInches counts in feet, so
// its `kInch / 32` is 1/384 ft, or 1/32 of an inch, whereas 0.001 beside Inches is a thousandth of
// an inch. Both units of a row must measure the same thing, because `isValidUnit` looks at the
// metric one alone.
constexpr QuantityRow kQuantities[] = {
    {SpecTypeId::Number, {General, 0.001}, {General, 0.001}},
    {SpecTypeId::Length, {FeetAndInches, kInch / 32}, {Millimeters, 1}},
    {SpecTypeId::SheetLength, {Inches, 0.001}, {Millimeters, 0.01}},
    {SpecTypeId::Angle, {Degrees, 0.01}, {Degrees, 0.01}},
    {SpecTypeId::Area, {SquareFeet, 0.01}, {SquareMeters, 0.001}},
    {SpecTypeId::Volume, {CubicFeet, 0.01}, {CubicMeters, 0.001}},
    {SpecTypeId::Mass, {Pounds, 0.01}, {Kilograms, 0.01}},
    {SpecTypeId::MassDensity, {PoundsPerCubicFoot, 0.01}, {KilogramsPerCubicMeter, 0.1}},
    {SpecTypeId::Force, {Kips, 0.01}, {Kilonewtons, 0.01}},
    {SpecTypeId::LinearForce, {KipsPerFoot, 0.001}, {KilonewtonsPerMeter, 0.01}},
    {SpecTypeId::AreaForce, {KipsPerSquareFoot, 0.0001}, {KilonewtonsPerSquareMeter, 0.01}},
    {SpecTypeId::ForceScale, {FeetPerKip, 0.01}, {MetersPerKilonewton, 0.01}},
    {SpecTypeId::SectionDimension, {Inches, 0.001}, {Millimeters, 0.1}},
    {SpecTypeId::SectionProperty, {Inches, 0.001}, {Millimeters, 0.1}},
    {SpecTypeId::SectionArea, {SquareInches, 0.01}, {SquareCentimeters, 0.01}},
    {SpecTypeId::SectionModulus, {CubicInches, 0.01}, {CubicCentimeters, 0.01}},
    {SpecTypeId::MomentOfInertia, {InchesToTheFourth, 0.01}, {CentimetersToTheFourth, 0.01}},
    {SpecTypeId::WarpingConstant, {InchesToTheSixth, 0.1}, {CentimetersToTheSixth, 0.1}},
    {SpecTypeId::SurfaceAreaPerUnitLength, {SquareFeetPerFoot, 0.001}, {SquareMetersPerMeter, 0.001}},
    {SpecTypeId::WeightPerUnitLength, {PoundsForcePerFoot, 0.01}, {KilogramsForcePerMeter, 0.01}},
};
// A kind of quantity that is counted in `kSpecTypeCount` but has no row here stops the build
// instead of throwing at run time.
static_assert(std::size(kQuantities) == kSpecTypeCount);

// The reference points into a constant table, so it stays valid for callers such as `getSymbol`
// that hand out parts of the row.
const UnitRow& rowOf(UnitTypeId unit) {
    const auto* row = std::ranges::find(kUnits, unit, &UnitRow::unit);
    if (row == std::end(kUnits))
        throw ArgumentOutOfRangeException("unit", "There is no such unit.");
    return *row;
}

const QuantityRow& rowOf(SpecTypeId specType) {
    const auto* row = std::ranges::find(kQuantities, specType, &QuantityRow::specType);
    if (row == std::end(kQuantities))
        throw ArgumentOutOfRangeException("specType", "There is no such kind of quantity.");
    return *row;
}

}  // namespace

// For example, 6 inches become 6 · 1/12 = 0.5 ft.
double convertToInternalUnits(double value, UnitTypeId from) {
    return value * rowOf(from).size;
}

double convertFromInternalUnits(double value, UnitTypeId to) {
    return value / rowOf(to).size;
}

double convert(double value, UnitTypeId from, UnitTypeId to) {
    // Must come before the arithmetic, which would turn kilograms into feet without complaint.
    // With matching units, 25.4 mm become 1/12 ft and then 1 in.
    if (rowOf(from).measures != rowOf(to).measures)
        throw ArgumentException("to", "The two units do not measure the same thing.");
    return convertFromInternalUnits(convertToInternalUnits(value, from), to);
}

bool isValidUnit(SpecTypeId specType, UnitTypeId unit) {
    // The metric unit stands for the whole row, so feet are valid for a Length although its metric
    // default is millimeters.
    return rowOf(unit).measures == rowOf(rowOf(specType).metric.unit).measures;
}

DisplayUnit getDefaultDisplayUnit(SpecTypeId specType, UnitSystem system) {
    const QuantityRow& row = rowOf(specType);
    return system == UnitSystem::Imperial ? row.imperial : row.metric;
}

std::string_view getSymbol(UnitTypeId unit) {
    return rowOf(unit).symbol;
}

std::optional<UnitTypeId> findUnit(SpecTypeId specType, std::string_view symbol) {
    // Each row holds one symbol, so the inch mark is mapped to "in" before the search. The match
    // is exact, with no trimming or change of case.
    const auto* row = std::ranges::find(kUnits, symbol == "\"" ? "in" : symbol, &UnitRow::symbol);
    // A known symbol of another dimension counts as not found: "kg" gives nothing for a Length.
    if (row == std::end(kUnits) || !isValidUnit(specType, row->unit))
        return std::nullopt;
    return row->unit;
}

}  // namespace brelm::UnitUtils
