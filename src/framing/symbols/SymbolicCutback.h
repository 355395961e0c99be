// Helpers of the symbolic cutback that other drawings of members use too.
#pragma once

#include <functional>
#include <optional>

#include "geometry/Interval.h"
#include "shared/Trabeon.h"

namespace brelm {
class DBView;
class Element;
class FamilyInstance;
class GCurve;
struct XYZ;
}  // namespace brelm

namespace trabeon {

/// The parameters at which the curve enters and leaves the box grown by the margin. Nothing when it misses the box.
std::optional<Interval> curveParamRangeInBox(const GCurve& curve, double margin, const XYZ& min, const XYZ& max);

/// The distance from the stick's end to where it meets the graphics of what the end is joined to, if it does: framing
/// and columns as the stick enters them, anything else as it leaves.
std::optional<double> measureToSupport(const DBView& view, const GCurve& stick, int end, const Element& other,
                                       double cutback);

/// Shortens a stick at both ends: to the nearest graphics of what `supportsAt` gives for the end, and then by the
/// cutback, a length in the model. At least 5% of the stick remains. `self` is never its own support.
void cutBackStickEnds(const DBView& view, GCurve& stick, double cutback, ElementId self,
                      const std::function<Arr<ElementId>(int end)>& supportsAt);

/// The member, seen in the view, is a point.
bool isAlignedWithViewDirection(const DBView& view, const FamilyInstance& instance);

}  // namespace trabeon
