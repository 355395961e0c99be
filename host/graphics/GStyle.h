// How the lines of a graphics style are drawn. Nodes name their style by the id of the element that holds it.
#pragma once

#include <cstdint>

namespace brelm {

enum class LinePattern { Solid, Dashed, Dotted, DashDot };

struct GStyle {
    /// From 1, the finest pen, to 16.
    int lineWeight = 1;
    /// 0xRRGGBB.
    std::uint32_t color = 0;
    LinePattern pattern = LinePattern::Solid;

    bool operator==(const GStyle&) const = default;
};

}  // namespace brelm
