// The shape in plan of something long and of even width, a wall or its footing, with its ends fitted to its neighbours.
#pragma once

#include <array>
#include <optional>

#include "geometry/loops/CurveLoop.h"

namespace brelm {

struct Band {
    /// Keeps the curve, a line that is not upright or a level arc, as it lies in plan.
    Band(const GCurve& path, double bandWidth, const Interval& bandHeights);

    Owner<GCurve> center;
    double width;
    Interval heights;
};

// The tags of an outline's curves. Those of its ends follow.
inline constexpr int kBandRightTag = 0;
inline constexpr int kBandLeftTag = 1;

/// The band's outline at z = 0, given the bands that meet each end. Bands of the same heights that end at one point are
/// mitred. Otherwise an end stops at the face of a band that covers its heights. Nothing for an arc too tight for the
/// width.
std::optional<CurveLoop> outlineOfBand(const Band& band, const std::array<Arr<Band>, 2>& neighbours);

}  // namespace brelm
