/*
 * Table-driven checks of unit conversion, of picking a quantity by unit system, and of turning
 * lengths into text and back. Lengths are plain doubles in feet: the formatting table starts from
 * feet and the parsing table ends in feet, whatever unit the text shows. The two constant unit
 * sets are shared, so a test that needs other format options changes a copy.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "database/units/Formatting.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

const AUnits kImperial{UnitSystem::Imperial};
const AUnits kMetric{UnitSystem::Metric};

TEST(Units, ConvertsBetweenUnitsOfOneKind) {
    using enum UnitTypeId;
    const struct {
        UnitTypeId from, to;
        double factor;
    } cases[] = {
        {Feet, Meters, 0.3048},
        {Inches, Millimeters, 25.4},
        {InchesToTheFourth, CentimetersToTheFourth, 2.54 * 2.54 * 2.54 * 2.54},
        {Kips, Kilonewtons, 4.4482216152605},
        {KipsPerFoot, KilonewtonsPerMeter, 4.4482216152605 / 0.3048},
        {KipsPerSquareFoot, KilonewtonsPerSquareMeter, 4.4482216152605 / 0.3048 / 0.3048},
        {FeetPerKip, MetersPerKilonewton, 0.3048 / 4.4482216152605},
        {PoundsForcePerFoot, KilogramsForcePerMeter, 0.45359237 / 0.3048},
        {PoundsPerCubicFoot, KilogramsPerCubicMeter, 0.45359237 / 0.3048 / 0.3048 / 0.3048},
    };
    // The tolerance scales with the factor, since the factors run from about 0.07 to 48.
    for (const auto& c : cases)
        EXPECT_NEAR(UnitUtils::convert(1, c.from, c.to), c.factor, 1e-12 * c.factor) << UnitUtils::getSymbol(c.from);
    EXPECT_THROW(UnitUtils::convert(1, Feet, Kips), ArgumentException);
}

TEST(Units, AWeightPerLengthIsNewtonsPerMetreInside) {
    // One kilogram-force is 9.80665 N, and no 0.3048 enters here although plain lengths are held
    // in feet.
    EXPECT_DOUBLE_EQ(UnitUtils::convertToInternalUnits(1, UnitTypeId::KilogramsForcePerMeter), 9.80665);
}

TEST(Units, UniversalUnitsTakeTheValueOfTheSystem) {
    const Quantity inch{1, UnitTypeId::Inches}, millimetres{20, UnitTypeId::Millimeters};
    EXPECT_DOUBLE_EQ(kImperial.getUniversalUnits(inch, millimetres), 1.0 / 12);
    EXPECT_DOUBLE_EQ(kMetric.getUniversalUnits(inch, millimetres), 20 / 304.8);
}

TEST(Formatting, ShowsLengthsInTheDocumentsUnits) {
    // 0.99999 ft is 11.99988 inches, which rounds to 12 and has to carry into 1' - 0". -1e-6 ft
    // rounds to zero and then has to lose its minus sign.
    const struct {
        double feet;
        const char *imperial, *metric;
    } cases[] = {
        {0, "0' - 0\"", "0 mm"},        {12.5, "12' - 6\"", "3810 mm"},  {1 + 3.25 / 12, "1' - 3 1/4\"", "387 mm"},
        {-0.5, "-0' - 6\"", "-152 mm"}, {0.99999, "1' - 0\"", "305 mm"}, {-1e-6, "0' - 0\"", "0 mm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatLength(kImperial, c.feet), c.imperial);
        EXPECT_EQ(formatLength(kMetric, c.feet), c.metric);
    }
    EXPECT_EQ(formatAngle(kMetric, std::numbers::pi / 4), "45.00°");
}

TEST(Formatting, AFormatOfTheCallerGoesBeforeThatOfTheDocument) {
    AUnits units = kMetric;
    units.setFormatOptions(SpecTypeId::Length, {UnitTypeId::Meters, 0.005});
    // 10 ft is 3.048 m, which the step of 0.005 m takes to 3.050.
    EXPECT_EQ(formatLength(units, 10), "3.050 m");
    EXPECT_EQ(formatLength(units, 10, {.appendUnitSymbol = false}), "3.050");
    // The step counts in feet: 10.3 / 0.5 is 20.6, rounded to 21 steps, or 10.5 ft.
    EXPECT_EQ(formatLength(units, 10.3, {.format = {UnitTypeId::FeetAndInches, 0.5}}), "10' - 6\"");
    EXPECT_THROW(units.setFormatOptions(SpecTypeId::Length, {UnitTypeId::Kips, 1}), ArgumentException);
    EXPECT_THROW(FormatOptions(UnitTypeId::Feet, 0), ArgumentException);
}

TEST(Formatting, ReadsLengths) {
    // A minus sign covers feet and inches together, so -1'6 is -1.5 and not -0.5.
    const std::pair<const char*, double> cases[] = {
        {"2.5", 2.5}, {"12' - 6\"", 12.5}, {" -1'6 ", -1.5},    {"1' 3 1/4\"", 1 + 3.25 / 12},
        {"3'", 3},    {"1/2\"", 1.0 / 24}, {"1 1/2 in", 0.125}, {"3048mm", 10},
    };
    for (const auto& [text, feet] : cases)
        EXPECT_NEAR(parseValue(kImperial, SpecTypeId::Length, text).value_or(1e9), feet, 1e-12) << text;
    // A bare number takes the unit of the document, here millimetres.
    EXPECT_DOUBLE_EQ(parseValue(kMetric, SpecTypeId::Length, "3048").value(), 10);

    // 1e308 m is finite in metres but overflows at about 3.3e308 ft.
    for (const char* text :
         {"", "-", "nan", "inf", "1e999", "1e308 m", "1/0", "2 3", "3 kip", "1' 2' ", "--1", "4 m m"})
        EXPECT_EQ(parseValue(kImperial, SpecTypeId::Length, text), std::nullopt) << text;
    EXPECT_EQ(parseValue(kImperial, SpecTypeId::Angle, "3'"), std::nullopt);
}

}  // namespace
}  // namespace brelm
