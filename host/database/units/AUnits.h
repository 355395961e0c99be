// The units of a document: its unit system, and how each kind of quantity is shown.
#pragma once

#include "database/units/UnitTypes.h"
#include "foundation/PersistentClass.h"

namespace brelm {

/// How one kind of quantity is shown. A default one leaves that to the document.
class FormatOptions : public AObject {
public:
    static const PersistentClass<FormatOptions, AObject> kClass;

    FormatOptions() = default;
    /// Values are rounded to multiples of `accuracy`, in that unit. Throws `ArgumentException` unless it is positive.
    FormatOptions(UnitTypeId unit, double accuracy);

    bool usesDefault() const { return m_useDefault; }
    UnitTypeId getUnit() const { return m_unit; }
    double getAccuracy() const { return m_accuracy; }

    bool operator==(const FormatOptions& other) const;

private:
    bool m_useDefault = true;
    UnitTypeId m_unit = UnitTypeId::General;
    double m_accuracy = 0.01;
};

/// A number with its unit.
struct Quantity {
    double value;
    UnitTypeId unit;
};

class AUnits : public AObject {
public:
    static const PersistentClass<AUnits, AObject> kClass;

    explicit AUnits(UnitSystem system = UnitSystem::Imperial) : m_system(system) {}

    UnitSystem getDisplayUnitSystem() const { return m_system; }
    bool isImperial() const { return m_system == UnitSystem::Imperial; }

    /// Never a default one: the format that was set, else that of the unit system.
    FormatOptions getFormatOptions(SpecTypeId specType) const;
    /// Throws `ArgumentException` for a unit that does not measure this kind of quantity.
    void setFormatOptions(SpecTypeId specType, const FormatOptions& options);

    /// In internal units, whichever of two round values belongs to the unit system.
    double getUniversalUnits(Quantity imperial, Quantity metric) const;

    bool operator==(const AUnits& other) const;

private:
    UnitSystem m_system;
    Map<SpecTypeId, FormatOptions> m_formats;
};

}  // namespace brelm
