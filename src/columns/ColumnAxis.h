// The line along which a column's stick and its connection symbols are drawn.
#pragma once

#include "geometry/curves/GLine.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// From the base to the top, less what the planes that cut the column take off. Nothing when the two coincide.
std::optional<GLine> getCutColumnAxis(const FamilyInstance& column);

}  // namespace trabeon
