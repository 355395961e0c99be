// Helpers of the symbolic cutback that other drawings of members use too.
#pragma once

#include <optional>

#include "geometry/Interval.h"
#include "shared/Trabeon.h"

namespace brelm {
class DBView;
class FamilyInstance;
class GCurve;
}  // namespace brelm

namespace trabeon {

/// The parameters at which the curve enters and leaves the box grown by the margin. Nothing when it misses the box.
std::optional<Interval> curveParamRangeInBox(const GCurve& curve, double margin, const XYZ& min, const XYZ& max);

/// The member, seen in the view, is a point.
bool isAlignedWithViewDirection(const DBView& view, const FamilyInstance& instance);

}  // namespace trabeon
