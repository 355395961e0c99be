// The one analytical line of a column or an isolated foundation.
#pragma once

#include <optional>

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

/// Nothing for a member without an analytical model, and for a model whose first curve is no line.
std::optional<XYZ> findAnalyticalLineEnd(const Element& member, int end);

/// If the element holds an `AnalyticalIsolatedFoundationGStep` with a curve: hands the step a copy of that curve, as
/// one that is part of the model, and touches the step.
void renewOwnAnalyticalCurve(Element& holder);

}  // namespace trabeon
