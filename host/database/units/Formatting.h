// Numbers as a user reads and types them.
#pragma once

#include "database/units/AUnits.h"

#include <optional>

namespace brelm {

struct FormatValueOptions {
    /// Shown instead of the document's format, unless it is a default one.
    FormatOptions format = {};
    /// Feet and inches always carry their marks.
    bool appendUnitSymbol = true;
};

/// `12' - 6 1/2"`, `3810 mm`, `45.00°`. The value is in internal units.
AString formatValue(const AUnits& units, SpecTypeId specType, double value, const FormatValueOptions& options = {});
AString formatLength(const AUnits& units, double feet, const FormatValueOptions& options = {});
AString formatAngle(const AUnits& units, double radians, const FormatValueOptions& options = {});

/// In internal units. A bare number is in the document's unit; any unit that fits may follow it.
/// Nothing for a text that is no finite quantity of this kind.
std::optional<double> parseValue(const AUnits& units, SpecTypeId specType, const AString& text);

}  // namespace brelm
