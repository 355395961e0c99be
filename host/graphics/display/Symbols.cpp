/*
 * Builds the line figures for icons, arrows and points out of straight segments and half circles.
 * Small helpers each return a list of curves, and the public functions join such lists with the +
 * operator defined here. All sizes are written directly as millimetres, except for arrows, whose
 * measures come in pixels and are converted.
 */
#include "graphics/display/Symbols.h"

namespace brelm {
namespace {

using Figure = Arr<EdgeCurve>;

// An inch is 25.4 mm and is counted as 96 pixels.
constexpr double kMillimetresPerPixel = 25.4 / 96;

Figure operator+(Figure first, const Figure& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Joins each corner to the next and does not close the figure, so a closed one must repeat its
// first corner. Fewer than two corners give no lines.
Figure polyline(const Arr<UV>& corners) {
    Figure lines;
    for (size_t i = 1; i < corners.size(); ++i) {
        lines.push_back(EdgeCurve::line({corners[i - 1].u, corners[i - 1].v}, {corners[i].u, corners[i].v}));
    }
    return lines;
}

Figure rectangle(const UV& low, const UV& high) {
    return polyline({low, {high.u, low.v}, high, {low.u, high.v}, low});
}

// The arc starts at center.u + radius and makes half a turn counterclockwise. A negative radius
// starts it on the left, so that it runs through the lower half, which is how ring closes its
// circle.
Figure upperHalfCircle(const UV& center, double radius) {
    return {EdgeCurve::turn({center.u + radius, center.v}, {center.u, center.v}, kZAxis, kPi)};
}

Figure ring(double radius) {
    return upperHalfCircle({}, radius) + upperHalfCircle({}, -radius);
}

// Shifted by 1.4, the shackle spans 0.7 to 2.1 instead of -0.7 to 0.7. Its left end then stands on
// the right leg, and the left leg is left out.
Figure padlock(double shackleShift) {
    return rectangle({-1.1, -1.4}, {1.1, 0.2}) + upperHalfCircle({shackleShift, 0.7}, 0.7) +
           polyline({{0.7, 0.2}, {0.7, 0.7}}) + (shackleShift == 0 ? polyline({{-0.7, 0.2}, {-0.7, 0.7}}) : Figure{});
}

/// A member that frames into another, or stops short of it.
Figure joint(double gap) {
    // The post stands at -1.2. Without a gap the bar touches it; with a gap of 0.9 the bar begins
    // at -0.3.
    return polyline({{-1.2, -1.4}, {-1.2, 1.4}}) + rectangle({-1.2 + gap, -0.4}, {1.4, 0.4});
}

}  // namespace

Arr<EdgeCurve> iconFigure(BitmapType type) {
    const Figure frame = rectangle({-1.4, -1.4}, {1.4, 1.4});
    const Figure triangle = polyline({{-1.3, -1}, {1.3, -1}, {0, 1.2}, {-1.3, -1}});
    switch (type) {
        case BitmapType::None: return {};
        case BitmapType::Checked: return frame + polyline({{-0.8, 0}, {-0.2, -0.7}, {0.9, 0.8}});
        case BitmapType::Unchecked: return frame;
        case BitmapType::DragPoint: return ring(0.9) + dotFigure();
        case BitmapType::ControlPoint:
        case BitmapType::EmphasisedControlPoint: return polyline({{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
        case BitmapType::Locked: return padlock(0);
        case BitmapType::Unlocked: return padlock(1.4);
        case BitmapType::Slope: return polyline({{-1.4, -0.7}, {1.4, -0.7}, {1.4, 0.7}, {-1.4, -0.7}});
        case BitmapType::JoinAllowed: return joint(0);
        case BitmapType::JoinDisallowed: return joint(0.9);
        case BitmapType::EndReferenceSet: return triangle + dotFigure();
        case BitmapType::EndReferenceUnset: return triangle;
        case BitmapType::PrimaryMember: return ring(1.4) + ring(0.7) + dotFigure();
        case BitmapType::SecondaryMember: return ring(1.4);
        case BitmapType::Warning: return triangle + polyline({{0, 0.6}, {0, -0.2}}) + polyline({{0, -0.5}, {0, -0.6}});
    }
    // Reached by a value that has no case above, which shows as a box with a diagonal.
    return frame + polyline({{-1.4, -1.4}, {1.4, 1.4}});
}

Arr<EdgeCurve> arrowFigure(const GFlipControl::Shape& shape) {
    const double tail = shape.offset * kMillimetresPerPixel;
    const double tip = tail + shape.size * kMillimetresPerPixel;
    // The sign of back turns the head: 1 puts the barbs behind a tip that points along +X, and -1
    // makes the tail point the other way. An offset of 24 and a size of 48 pixels give a tail at
    // 6.35 and a tip at 19.05.
    const auto head = [](double at, double back) { return polyline({{at - back, 0.6}, {at, 0}, {at - back, -0.6}}); };
    return polyline({{tail, 0}, {tip, 0}}) + head(tip, 1) +
           (shape.style == ArrowStyle::Flip ? head(tail, -1) : Figure{});
}

Arr<EdgeCurve> dotFigure() {
    return ring(0.15) + ring(0.3);
}

Arr<EdgeCurve> pointFigure() {
    return ring(0.5);
}

}  // namespace brelm
