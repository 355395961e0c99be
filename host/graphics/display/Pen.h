// How lines and areas look on paper. Sizes are millimetres, whatever the scale of the drawing.
#pragma once

#include <compare>
#include <cstdint>

#include "foundation/Containers.h"

namespace brelm {

inline constexpr double kMillimetresPerFoot = 304.8;

/// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

struct Pen {
    double width = 0.25;
    Rgb color = 0x000000;
    /// Dash, gap, dash, gap and so on; none for a solid line. A dash of length 0 is a dot.
    Arr<double> dashes;

    auto operator<=>(const Pen&) const = default;
};

struct Brush {
    enum class Pattern { None, Solid, Diagonal, Crosshatch };

    Pattern pattern = Pattern::Solid;
    Rgb color = 0xc8c8c8;

    auto operator<=>(const Brush&) const = default;
};

}  // namespace brelm
