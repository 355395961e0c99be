/*
 * Decides the unit and accuracy with which each kind of quantity is shown. Formats that were set
 * are held in a map by kind, and a lookup that finds none falls back on the display unit of the
 * unit system. A default format is kept as the absence of an entry, so setting one removes what
 * was set before.
 */
#include "database/units/AUnits.h"

#include <cmath>

#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<FormatOptions, AObject> FormatOptions::kClass{
    "FormatOptions",
    Version{1},
    {
        field("m_useDefault", &FormatOptions::m_useDefault),
        field("m_unit", &FormatOptions::m_unit),
        field("m_accuracy", &FormatOptions::m_accuracy),
    }};

FormatOptions::FormatOptions(UnitTypeId unit, double accuracy)
    : m_useDefault(false), m_unit(unit), m_accuracy(accuracy) {
    // NaN compares false with everything, so `accuracy <= 0` alone would let it through.
    if (!std::isfinite(accuracy) || accuracy <= 0)
        throw ArgumentException("accuracy", "The accuracy must be greater than zero.");
}

bool FormatOptions::operator==(const FormatOptions& other) const {
    return m_useDefault == other.m_useDefault && m_unit == other.m_unit && m_accuracy == other.m_accuracy;
}

const PersistentClass<AUnits, AObject> AUnits::kClass{"AUnits",
                                                      Version{1},
                                                      {
                                                          field("m_system", &AUnits::m_system),
                                                          field("m_formats", &AUnits::m_formats),
                                                      }};

FormatOptions AUnits::getFormatOptions(SpecTypeId specType) const {
    if (const auto found = m_formats.find(specType); found != m_formats.end())
        return found->second;
    // This constructor clears the default flag, so the fallback is not a default one either.
    const auto [unit, accuracy] = UnitUtils::getDefaultDisplayUnit(specType, m_system);
    return {unit, accuracy};
}

void AUnits::setFormatOptions(SpecTypeId specType, const FormatOptions& options) {
    if (options.usesDefault()) {
        m_formats.erase(specType);
        return;
    }
    // Tested before the map is touched, so after a throw the earlier format still stands.
    if (!UnitUtils::isValidUnit(specType, options.getUnit()))
        throw ArgumentException("options", "The unit does not measure this kind of quantity.");
    m_formats[specType] = options;
}

double AUnits::getUniversalUnits(Quantity imperial, Quantity metric) const {
    // Given 1 ft and 300 mm, an imperial document gets 1 and a metric one about 0.984, as lengths
    // are in feet internally.
    const Quantity& chosen = isImperial() ? imperial : metric;
    return UnitUtils::convertToInternalUnits(chosen.value, chosen.unit);
}

bool AUnits::operator==(const AUnits& other) const {
    return m_system == other.m_system && m_formats == other.m_formats;
}

}  // namespace brelm
