/*
 * Turns internal values into text and typed text back into internal values. Formatting picks the
 * caller's format or the document's, then writes either a decimal number or feet, inches and a
 * reduced fraction. Parsing takes the sign first, then lets a reader consume the text from the
 * front, piece by piece; text that does not fit gives no value. Lengths are in feet on both paths,
 * so feet and inches need no conversion.
 */
#include "database/units/Formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace brelm {

namespace {

constexpr int kMostDecimals = 12;
constexpr double kFinestInchFraction = 1024;
// Beyond this the count of inch fractions would not be exact.
constexpr double kLongestInFeetAndInches = 1e9;

// Counts the decimals needed to write the accuracy exactly: 0.25 becomes 2.5, then 25, which gives
// 2. The tolerance is relative, to absorb the error of repeated multiplication; it also ends the
// loop early for an accuracy such as 1/3. The cap stops a tiny one such as 1e-15.
int decimalsFor(double accuracy) {
    int decimals = 0;
    while (decimals < kMostDecimals && std::abs(accuracy - std::round(accuracy)) > 1e-6 * accuracy) {
        accuracy *= 10;
        ++decimals;
    }
    return decimals;
}

AString formatDecimal(double value, double accuracy) {
    const double steps = std::round(value / accuracy);
    // Adding zero turns the -0 that a small negative value rounds to into 0.
    const double rounded = std::isfinite(steps) ? steps * accuracy + 0.0 : value;
    // Fixed notation of the largest double takes 309 digits before the point; sign, point and
    // twelve decimals still fit.
    char text[400];
    return {text, std::to_chars(text, std::end(text), rounded, std::chars_format::fixed, decimalsFor(accuracy)).ptr};
}

AString formatFeetAndInches(double feet, double accuracy) {
    // The accuracy is in feet: 1/192 gives 16 fractions per inch. One coarser than an inch gives
    // 1, and the rounding to `step` below then does the work: at 0.5, 0.7 feet becomes 6 inches,
    // not 8.
    const long long perInch = std::llround(std::clamp(1 / (12 * accuracy), 1.0, kFinestInchFraction));
    const double step = std::max(accuracy, 1 / (12 * kFinestInchFraction));
    const long long fractions =
        std::llround(std::round(std::abs(feet) / step) * step * 12 * static_cast<double>(perInch));
    // Splitting a count that is already rounded makes carries come out right: 5.53125 feet is 1062
    // sixteenths, so 66 inches and 6/16, written 5' - 6 3/8", while 0.9999 feet becomes 1' - 0".
    const long long inches = fractions / perInch;

    AString text = feet < 0 && fractions != 0 ? "-" : "";
    text += std::to_string(inches / 12) + "' - " + std::to_string(inches % 12);
    if (const long long rest = fractions % perInch; rest != 0) {
        const long long common = std::gcd(rest, perInch);
        text += " " + std::to_string(rest / common) + "/" + std::to_string(perInch / common);
    }
    return text + "\"";
}

/// Takes a text apart from the front; blanks between the pieces do not count.
class QuantityReader {
public:
    explicit QuantityReader(std::string_view text) : m_rest(text) { skip(0); }

    bool atEnd() const { return m_rest.empty(); }

    bool take(char mark) {
        const bool found = m_rest.starts_with(mark);
        if (found)
            skip(1);
        return found;
    }

    /// `3`, `3.5`, `1/2` or `3 1/2`, without a sign.
    std::optional<double> takeNumber() {
        const std::optional<double> first = takeDecimal();
        if (!first)
            return std::nullopt;
        // In `3 1/2` this is the 1; in `1/2` it is empty, since the slash comes next. Two numbers
        // without a slash, as in `3 4`, are refused.
        const std::optional<double> numerator = takeDecimal();
        if (!take('/'))
            return numerator ? std::nullopt : first;
        const std::optional<double> denominator = takeDecimal();
        if (!denominator || *denominator == 0)
            return std::nullopt;
        return numerator ? *first + *numerator / *denominator : *first / *denominator;
    }

    std::string_view rest() const { return m_rest.substr(0, m_rest.find_last_not_of(' ') + 1); }

private:
    void skip(std::size_t count) {
        // When only blanks are left the search returns `npos`, and removing more than the view
        // holds would be undefined.
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(' ', count), m_rest.size()));
    }

    std::optional<double> takeDecimal() {
        // `from_chars` would also accept a minus sign, `inf` and `nan`; requiring a digit or point
        // first keeps them out.
        if (m_rest.find_first_of("0123456789.") != 0)
            return std::nullopt;
        double value = 0;
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (error != std::errc())
            return std::nullopt;
        skip(static_cast<std::size_t>(end - m_rest.data()));
        return value;
    }

    std::string_view m_rest;
};

/// What may follow the foot mark: nothing, or inches with an optional dash before and mark after.
std::optional<double> readInchesAfterFeet(QuantityReader& reader) {
    if (reader.atEnd())
        return 0.0;
    reader.take('-');
    const std::optional<double> inches = reader.takeNumber();
    reader.take('"');
    return reader.atEnd() ? inches : std::nullopt;
}

std::optional<double> readMagnitude(QuantityReader& reader, SpecTypeId specType, UnitTypeId defaultUnit) {
    const std::optional<double> number = reader.takeNumber();
    if (!number)
        return std::nullopt;
    // The mark is consumed only where feet can measure the quantity; otherwise it stays for the
    // unit lookup.
    if (UnitUtils::isValidUnit(specType, UnitTypeId::Feet) && reader.take('\'')) {
        const std::optional<double> inches = readInchesAfterFeet(reader);
        return inches ? std::optional(*number + *inches / 12) : std::nullopt;
    }
    const auto unit = reader.atEnd() ? defaultUnit : UnitUtils::findUnit(specType, reader.rest());
    return unit ? std::optional(UnitUtils::convertToInternalUnits(*number, *unit)) : std::nullopt;
}

}  // namespace

AString formatValue(const AUnits& units, SpecTypeId specType, double value, const FormatValueOptions& options) {
    const FormatOptions format = options.format.usesDefault() ? units.getFormatOptions(specType) : options.format;
    const UnitTypeId unit = format.getUnit();
    // The value goes in unconverted, being in feet already. NaN fails the comparison and so takes
    // the decimal path, as very long lengths do.
    if (unit == UnitTypeId::FeetAndInches) {
        return std::abs(value) < kLongestInFeetAndInches ? formatFeetAndInches(value, format.getAccuracy())
                                                         : formatDecimal(value, 1) + "'";
    }
    AString text = formatDecimal(UnitUtils::convertFromInternalUnits(value, unit), format.getAccuracy());
    if (options.appendUnitSymbol && unit != UnitTypeId::General)
        text.append(unit == UnitTypeId::Degrees ? "" : " ").append(UnitUtils::getSymbol(unit));
    return text;
}

AString formatLength(const AUnits& units, double feet, const FormatValueOptions& options) {
    return formatValue(units, SpecTypeId::Length, feet, options);
}

AString formatAngle(const AUnits& units, double radians, const FormatValueOptions& options) {
    return formatValue(units, SpecTypeId::Angle, radians, options);
}

std::optional<double> parseValue(const AUnits& units, SpecTypeId specType, const AString& text) {
    QuantityReader reader(text);
    // Taken once for the whole text, so that -5' - 6" means -5.5 and not -4.5.
    const double sign = reader.take('-') ? -1 : 1;
    const std::optional<double> magnitude = readMagnitude(reader, specType, units.getFormatOptions(specType).getUnit());
    if (!magnitude || !std::isfinite(*magnitude))
        return std::nullopt;
    return sign * *magnitude;
}

}  // namespace brelm
