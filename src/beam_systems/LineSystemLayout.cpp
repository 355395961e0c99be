// Laying parallel lines across the extent of boundary loops by a layout rule.
#include <algorithm>
#include <cmath>
#include <limits>

#include "beam_systems/LineSystem.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

constexpr double kLayoutTol = 1e-9;

void widen(Interval& interval, double value) {
    if (value < interval.low) {
        interval.low = value;
    }
    if (value > interval.high) {
        interval.high = value;
    }
}

/// More lines than a 32-bit count can hold are refused as a failed layout, so no count ever wraps round.
std::optional<int> toLineCount(double count) {
    if (!std::isfinite(count) || count > std::numeric_limits<int>::max() || count < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(count);
}

}  // namespace

void findCurveExtrema(const GCurve& curve, const XYZ& origin, const XYZ& direction, Interval& interval,
                      const TessellationTols* tols) {
    const double base = origin.dot(direction);
    const CurveType type = curve.curveType();
    if (type == CurveType::Line || type == CurveType::Arc) {
        // The extreme points of a line or an arc along a direction are its ends and the points where its tangent
        // runs across the direction; the curve finds them exactly.
        const Interval span = curve.spanAlong(direction, curve.getEndParams());
        widen(interval, span.low - base);
        widen(interval, span.high - base);
        return;
    }
    if (tols) {
        const Tessellation tessellation = tessellateCurve(curve, *tols);
        if (!tessellation.points.empty()) {
            for (const XYZ& point : tessellation.points) {
                widen(interval, (point - origin).dot(direction));
            }
            return;
        }
    }
    const Outline box = curve.computeSegmentBBox(curve.getEndParams());
    for (int corner = 0; corner < 8; ++corner) {
        widen(interval, (box.getCorner(corner) - origin).dot(direction));
    }
}

Err computeLineSystemSpacing(const OwnerArr<CurveLoop>& loops, const XYZ& origin, const XYZ& spacingDir,
                             const TessellationTols* tols, const LineSystemLayoutRule& rule, double beamWidth,
                             bool legacyCeiling, LineSystemSpacing& out) {
    Interval extent{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Owner<CurveLoop>& loop : loops) {
        for (const GCurve& curve : *loop) {
            findCurveExtrema(curve, origin, spacingDir, extent, tols);
        }
    }
    if (extent.low > extent.high + kLayoutTol) {
        return Err::Failed;
    }
    out.minExtent = extent.low;
    out.maxExtent = extent.high;
    const double w = rule.getIncludeEnds() ? beamWidth : 0.0;
    const double length = std::abs(out.maxExtent - out.minExtent - w);
    switch (rule.m_ruleType) {
        case LineSystem::FixedDistance: out.spacing = rule.m_spacing; return Err::Ok;
        case LineSystem::FixedNumber: {
            const double gaps = std::abs(static_cast<double>(rule.m_numberOfLines)) + (rule.getIncludeEnds() ? -1 : 1);
            if (gaps < 1) {
                return Err::Failed;
            }
            out.spacing = length / gaps;
            return Err::Ok;
        }
        case LineSystem::MaximumSpacing: {
            if (std::abs(rule.m_spacing) < kLayoutTol) {
                return Err::Failed;
            }
            const double x = length / rule.m_spacing;
            const double gaps = legacyCeiling ? std::ceil(x) + 1 : std::ceil(x - kLayoutTol);
            if (!std::isfinite(gaps) || std::trunc(gaps) < 1) {
                return Err::Failed;
            }
            out.spacing = length / std::trunc(gaps);
            return Err::Ok;
        }
        case LineSystem::ClearSpacing: out.spacing = rule.m_spacing + beamWidth; return Err::Ok;
        default: dbgWarn("Illegal param"); return Err::Failed;
    }
}

namespace {

/// Where the first line stands and how many there are, measured along the spacing direction from the origin.
struct LinePlan {
    double first = 0.0;
    double count = 0.0;
    /// Lines on both edges: the first stands at `first` and the last at `last`, and those between them from
    /// `firstInner` on, the spacing apart. A single line stands at `first`.
    bool onEdges = false;
    double last = 0.0;
    double firstInner = 0.0;
};

/// The reference line of direction-curve justification: the direction line itself, or the first multiple of the pitch
/// at or beyond the near edge when the whole extent lies on one side of it. A multiple on the edge is moved in by
/// `edgeStep`, as the justification from that edge would have it; `offEdge` learns which edge that was: -1 the
/// minimum, 1 the maximum, 0 none.
double directionCurveReference(double min, double max, double pitch, double edgeStep, std::optional<double>* shift,
                               int* offEdge = nullptr) {
    if (offEdge) {
        *offEdge = 0;
    }
    if (min + kLayoutTol > 0) {
        double r = std::ceil(std::abs(min) / pitch) * pitch;
        if (scalarAlmostEqual(r, min)) {
            r += edgeStep;
            if (offEdge) {
                *offEdge = -1;
            }
        }
        if (shift) {
            *shift = 0.0;
        }
        return r;
    }
    if (max < kLayoutTol) {
        double r = -std::ceil(std::abs(max) / pitch) * pitch;
        if (scalarAlmostEqual(r, max)) {
            r -= edgeStep;
            if (offEdge) {
                *offEdge = 1;
            }
        }
        if (shift) {
            *shift = 1.0;
        }
        return r;
    }
    if (shift) {
        *shift = std::abs(min / (max - min));
    }
    return 0.0;
}

/// Whether two lines `distance` apart can both bear a beam of width `w` without the beams overlapping; lines with no
/// width must not coincide.
bool beamsClear(double distance, double w) {
    return distance > kLayoutTol && distance + kLayoutTol >= w;
}

/// A beam on each edge of the extent, its face flush with the edge, and between them the lines `s` apart through the
/// reference `r` whose beams keep clear of the edge beams; an extent too narrow for two edge beams gets one line in its
/// middle. The reference line is the edge line on the justified side, or, about the middle or the direction line, the
/// line nearest the reference. Every outermost line lies within one beam width of its edge.
Err planEdgeLines(double r, double s, double min, double max, double w, std::int32_t justify, LinePlan& plan,
                  LineSystemLayout& out) {
    const double low = min + w / 2;
    const double high = max - w / 2;
    // The first and the last multiple of the spacing from the reference that keep clear of the edge lines.
    const double reach = std::max(w, 0.0);
    double kLow = std::ceil((low + reach - r) / s);
    double kHigh = std::floor((high - reach - r) / s);
    if (!std::isfinite(kLow) || !std::isfinite(kHigh) || !std::isfinite(low) || !std::isfinite(high)) {
        return Err::Failed;
    }
    out.maxEdgeTight = true;
    out.minEdgeTight = true;
    if (!beamsClear(high - low, w)) {
        plan = {(min + max) / 2, 1, true, (min + max) / 2, 0};
        out.refIndex = 0;
        return Err::Ok;
    }
    // The estimates are off by rounding only, which a step or two puts right; where the positions are too large for
    // the spacing to tell them apart, no number of steps would.
    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps && !beamsClear(r + kLow * s - low, w); ++step) {
        ++kLow;
    }
    for (int step = 0; step < kSteps && beamsClear(r + (kLow - 1) * s - low, w); ++step) {
        --kLow;
    }
    for (int step = 0; step < kSteps && !beamsClear(high - (r + kHigh * s), w); ++step) {
        --kHigh;
    }
    for (int step = 0; step < kSteps && beamsClear(high - (r + (kHigh + 1) * s), w); ++step) {
        ++kHigh;
    }
    const double inner = std::max(0.0, kHigh - kLow + 1);
    plan = {low, inner + 2, true, high, r + kLow * s};

    double reference = 0;
    if (justify == LineSystem::End) {
        reference = inner + 1;
    } else if (justify != LineSystem::Begin) {
        // Nearest the reference: the minimum edge line, the inner line nearest it, or the maximum edge line.
        double nearest = std::abs(low - r);
        if (inner > 0) {
            const double k = std::clamp(0.0, kLow, kHigh);
            if (const double d = std::abs(r + k * s - r); d < nearest) {
                nearest = d;
                reference = 1 + k - kLow;
            }
        }
        if (std::abs(high - r) < nearest) {
            reference = inner + 1;
        }
    }
    // Below the count, so it fits whenever the lines are made.
    out.refIndex = reference <= std::numeric_limits<int>::max() ? static_cast<int>(reference) : 0;
    return Err::Ok;
}

/// Lines a fixed distance apart about a reference that the justification sets; the edge flags tell whether a beam of
/// width `w` on the outermost lines would reach past the edges. No plan when the spacing leaves no lines.
Err planFixedDistance(const LineSystemLayoutRule& rule, const LineSystemSpacing& extent, double w,
                      const LegacyLayout& legacy, LinePlan& plan, LineSystemLayout& out) {
    const double s = extent.spacing;
    const double min = extent.minExtent;
    const double max = extent.maxExtent;
    double r = 0;
    int offEdge = 0;
    switch (rule.m_justifyType) {
        case LineSystem::Center: r = (min + max) / 2; break;
        case LineSystem::End: r = legacy.endJustification ? s - max : max - s; break;
        case LineSystem::Begin: r = min + s; break;
        case LineSystem::DirectionCurve: r = directionCurveReference(min, max, s, s, nullptr, &offEdge); break;
        default: dbgWarn("Illegal param"); return Err::Failed;
    }
    if (s <= kLayoutTol) {
        return Err::Ok;
    }
    if (rule.getIncludeEnds()) {
        // Begin and end justification, and the direction line on an edge, measure from the edge line on their side;
        // older systems took the end's with its sign turned.
        if (rule.m_justifyType == LineSystem::Begin || offEdge < 0) {
            r = min + w / 2;
        } else if (rule.m_justifyType == LineSystem::End) {
            r = legacy.endJustification ? -(max - w / 2) : max - w / 2;
        } else if (offEdge > 0) {
            r = max - w / 2;
        }
        return planEdgeLines(r, s, min, max, w, rule.m_justifyType, plan, out);
    }
    const double a = std::floor((max - kLayoutTol - r) / s);
    const double b = std::floor((r - kLayoutTol - min) / s);
    plan = {r - b * s, a + 1 + b};
    out.maxEdgeTight = a != std::floor((max - w - r) / s);
    out.minEdgeTight = b != std::floor((r - w - min) / s);
    return Err::Ok;
}

/// As many lines as keep each gap at most the rule's spacing.
LinePlan planMaximumSpacing(const LineSystemLayoutRule& rule, const LineSystemSpacing& extent, double w,
                            const LegacyLayout& legacy) {
    const double s = extent.spacing;
    const double min = extent.minExtent;
    const double max = extent.maxExtent;
    const double x0 = std::abs(max - min) / rule.m_spacing;
    if (legacy.ceiling) {
        return {rule.getIncludeEnds() ? min + w / 2 : min + s, std::ceil(x0)};
    }
    double n = std::ceil(x0 - kLayoutTol) - 1;
    if (rule.getIncludeEnds()) {
        n += 2;
    }
    return {rule.getIncludeEnds() ? min + w / 2 : min + s, n};
}

/// Lines whose beams of width `w` keep the rule's clear gap between them, about a reference that the justification
/// sets; the layout learns the reference's place and index and the edge flags.
Err planClearSpacing(const LineSystemLayoutRule& rule, const LineSystemSpacing& extent, double w, LinePlan& plan,
                     LineSystemLayout& out) {
    const double s = extent.spacing;
    const double c = rule.m_spacing;
    const double min = extent.minExtent;
    const double max = extent.maxExtent;
    if (s < kLayoutTol) {
        return Err::Failed;
    }
    double r = 0;
    double shift = 0;
    int offEdge = 0;
    switch (rule.m_justifyType) {
        case LineSystem::Center: r = (min + max) / 2, shift = 0.5; break;
        case LineSystem::End: r = max - w / 2 - c, shift = 1; break;
        case LineSystem::Begin: r = min + w / 2 + c, shift = 0; break;
        case LineSystem::DirectionCurve: {
            std::optional<double> found;
            r = directionCurveReference(min, max, c + w, w / 2 + c, &found, &offEdge);
            shift = *found;
            break;
        }
        default: dbgWarn("Illegal param"); return Err::Failed;
    }
    if (rule.getIncludeEnds()) {
        // Begin and end justification, and the direction line on an edge, measure from the edge line on their side.
        if (rule.m_justifyType == LineSystem::Begin || offEdge < 0) {
            r = min + w / 2;
        } else if (rule.m_justifyType == LineSystem::End || offEdge > 0) {
            r = max - w / 2;
        }
        out.shift = shift;
        return planEdgeLines(r, s, min, max, w, rule.m_justifyType, plan, out);
    }
    const double h = w / 2 - kLayoutTol;
    const double a = std::max(0.0, std::floor((max - h - r) / s));
    const double b = std::max(0.0, std::floor((r - h - min) / s));
    out.shift = shift;
    // Below the count, so it fits whenever the lines are made.
    out.refIndex = b <= std::numeric_limits<int>::max() ? static_cast<int>(b) : 0;
    out.maxEdgeTight = a != std::floor((max - w - r) / s);
    out.minEdgeTight = b != std::floor((r - w - min) / s);
    plan = {r - b * s, a + 1 + b};
    return Err::Ok;
}

/// The planned lines, unbounded, `s` apart across the spacing direction; a count past what a line count holds fails.
Err addPlannedLines(const LinePlan& plan, double s, const XYZ& origin, const XYZ& lineDir, const XYZ& spacingDir,
                    const LegacyLayout& legacy, OwnerArr<GCurve>& lines) {
    const std::optional<int> count = toLineCount(plan.count);
    if (!count) {
        return Err::Failed;
    }
    if (plan.onEdges) {
        for (int i = 0; i < *count; ++i) {
            double position = plan.firstInner + (i - 1) * s;
            if (i == 0) {
                position = plan.first;
            } else if (i == *count - 1) {
                position = plan.last;
            }
            const XYZ at = origin + spacingDir * position;
            if (legacy.reversedLines) {
                lines.push_back(std::make_unique<GLine>(GLine::unbound(at + lineDir * 10, -lineDir, i)));
            } else {
                lines.push_back(std::make_unique<GLine>(GLine::unbound(at - lineDir * 10, lineDir, i)));
            }
        }
        return Err::Ok;
    }
    const XYZ base = origin + spacingDir * plan.first;
    for (int i = 0; i < *count; ++i) {
        const XYZ across = spacingDir * (i * s);
        if (legacy.reversedLines) {
            lines.push_back(std::make_unique<GLine>(GLine::unbound(base + lineDir * 10 + across, -lineDir, i)));
        } else {
            lines.push_back(std::make_unique<GLine>(GLine::unbound(base - lineDir * 10 + across, lineDir, i)));
        }
    }
    return Err::Ok;
}

}  // namespace

Err makeLineSystem(const OwnerArr<CurveLoop>& loops, const XYZ& origin, const XYZ& lineDir, const XYZ& spacingDir,
                   const LineSystemLayoutRule& rule, double beamWidth, OwnerArr<GCurve>& lines,
                   LineSystemLayout* layout, const TessellationTols* tols, LegacyLayout legacy) {
    lines.clear();
    const double w = beamWidth;
    if (w < 0) {
        dbgWarn("Negative beam width");
    }
    LineSystemSpacing extent;
    if (const Err error = computeLineSystemSpacing(loops, origin, spacingDir, tols, rule, w, legacy.ceiling, extent);
        failed(error)) {
        return error;
    }
    const double s = extent.spacing;
    LineSystemLayout out;
    LinePlan plan;
    const bool noLines = s <= kLayoutTol;

    switch (rule.m_ruleType) {
        case LineSystem::FixedDistance:
            if (const Err error = planFixedDistance(rule, extent, w, legacy, plan, out); failed(error)) {
                return error;
            }
            break;
        case LineSystem::FixedNumber:
            plan = {rule.getIncludeEnds() ? extent.minExtent + w / 2 : extent.minExtent + s,
                    static_cast<double>(rule.m_numberOfLines)};
            break;
        case LineSystem::MaximumSpacing: plan = planMaximumSpacing(rule, extent, w, legacy); break;
        case LineSystem::ClearSpacing:
            if (const Err error = planClearSpacing(rule, extent, w, plan, out); failed(error)) {
                return error;
            }
            break;
        default: dbgWarn("Illegal param"); return Err::Failed;
    }

    out.span = std::abs(extent.maxExtent - extent.minExtent);
    out.spacing = s;
    if (!noLines) {
        // The count is known before any line is made, so a caller that caps it can be told the count alone.
        out.lineCount = std::max(0.0, plan.count);
        if (!layout || !layout->countOnly) {
            if (const Err error = addPlannedLines(plan, s, origin, lineDir, spacingDir, legacy, lines); failed(error)) {
                return error;
            }
        }
    }
    if (layout) {
        const bool countOnly = layout->countOnly;
        *layout = out;
        layout->countOnly = countOnly;
    }
    return Err::Ok;
}

}  // namespace trabeon
