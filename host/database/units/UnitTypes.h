// Kinds of quantity, the units that they are shown in, and conversion between units.
//
// Inside, everything is measured in feet, kilograms, seconds and radians; a force is in kg·ft/s².
#pragma once

#include <optional>
#include <string_view>

namespace brelm {

enum class UnitSystem { Metric = 0, Imperial = 1 };

/// What a number measures. The values are stored.
enum class SpecTypeId {
    Number,
    Length,
    SheetLength,
    Angle,
    Area,
    Volume,
    Mass,
    MassDensity,
    Force,
    LinearForce,
    AreaForce,
    ForceScale,
    SectionDimension,
    SectionProperty,
    SectionArea,
    SectionModulus,
    MomentOfInertia,
    WarpingConstant,
    SurfaceAreaPerUnitLength,
    WeightPerUnitLength,
};
inline constexpr int kSpecTypeCount = static_cast<int>(SpecTypeId::WeightPerUnitLength) + 1;

/// The values are stored.
enum class UnitTypeId {
    General,
    Feet,
    FeetAndInches,
    Inches,
    Meters,
    Centimeters,
    Millimeters,
    Radians,
    Degrees,
    SquareFeet,
    SquareInches,
    SquareMeters,
    SquareCentimeters,
    CubicFeet,
    CubicInches,
    CubicMeters,
    CubicCentimeters,
    InchesToTheFourth,
    CentimetersToTheFourth,
    InchesToTheSixth,
    CentimetersToTheSixth,
    SquareFeetPerFoot,
    SquareMetersPerMeter,
    Kilograms,
    Pounds,
    KilogramsPerCubicMeter,
    PoundsPerCubicFoot,
    Kips,
    Kilonewtons,
    KipsPerFoot,
    KilonewtonsPerMeter,
    PoundsForcePerFoot,
    KilogramsForcePerMeter,
    KipsPerSquareFoot,
    KilonewtonsPerSquareMeter,
    FeetPerKip,
    MetersPerKilonewton,
};

// Each throws `ArgumentOutOfRangeException` for a unit or a kind of quantity that is not one of these.
namespace UnitUtils {

double convertToInternalUnits(double value, UnitTypeId from);
double convertFromInternalUnits(double value, UnitTypeId to);
/// Throws `ArgumentException` for units that do not measure the same thing.
double convert(double value, UnitTypeId from, UnitTypeId to);
bool isValidUnit(SpecTypeId specType, UnitTypeId unit);

/// A unit, and the step to which numbers in it are rounded.
struct DisplayUnit {
    UnitTypeId unit;
    double accuracy;
};
DisplayUnit getDefaultDisplayUnit(SpecTypeId specType, UnitSystem system);

std::string_view getSymbol(UnitTypeId unit);
/// The unit with that symbol, if it measures this kind of quantity.
std::optional<UnitTypeId> findUnit(SpecTypeId specType, std::string_view symbol);

}  // namespace UnitUtils

}  // namespace brelm
