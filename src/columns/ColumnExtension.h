// Whether an end of a column runs on through the beams that join it.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// False for an instance without column data, and for a number that is no end.
bool isColumnExtendedAtEnd(const FamilyInstance& column, int end);
/// Warns, and changes nothing, for those.
void setColumnExtendAtEnd(FamilyInstance& column, int end, bool extend);

}  // namespace trabeon
