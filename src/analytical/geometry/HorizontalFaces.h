// The level faces in an element's graphics, which are all that the support rules know of an in-place foundation.
#pragma once

#include <optional>

#include "foundation/Containers.h"
#include "shared/Trabeon.h"

namespace brelm {
class CurveLoop;
class Element;
class GNode;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

enum class Facing { Up, Down };

/// The outer loops of the faces that look up, in the coordinates of the graphics.
OwnerArr<CurveLoop> getActiveCurveLoops(const GNode& graphics);
/// Nothing for an element without graphics.
std::optional<OwnerArr<CurveLoop>> getActiveCurveLoops(const Element& element);

/// The heights of the faces that look up (the tops) or down (the bottoms).
Set<double> getTopBottomElevations(const GNode& graphics, Facing facing);
/// Nothing for an element without graphics.
std::optional<Set<double>> getTopBottomElevations(const Element& element, Facing facing);

}  // namespace trabeon::AnalyticalUtil
