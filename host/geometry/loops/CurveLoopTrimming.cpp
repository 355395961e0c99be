// Closes a loop again after its curves have been moved apart or across each other, as an offset leaves them.
#include <algorithm>

#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/CurveRelations.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {
namespace {

struct TrimmedCurve {
    const GCurve* curve;
    Interval params;
    bool lostNext = false;    ///< the curve that followed it was dropped
    bool gapFollows = false;  ///< a line must join it to the next

    double signedLength() const {
        return std::copysign(curve->segmentLength(Interval::between(params.low, params.high)), params.length());
    }
};

// The parameter of the same point that moves an end the least.
double nearestToEnd(const GCurve& curve, int end, double param) {
    const double period = curve.getPeriod();
    return period > 0 ? param - period * std::round((param - curve.getEndParam(end)) / period) : param;
}

std::optional<CurveCrossing> findCorner(const GCurve& before, const GCurve& after, bool mayLeaveGap) {
    const XYZ middle = midpoint(before.getEnd(1), after.getEnd(0));
    const double gap = vecDist(before.getEnd(1), after.getEnd(0));
    const CurveCrossing asTheyAre{middle, before.getEndParam(1), after.getEndParam(0)};
    if (gap <= kEpsilon) {
        return asTheyAre;
    }
    if (curvesAreCoincident(before, after)) {
        const CurveProjection foot = before.projectPoint(middle);
        return CurveCrossing{foot.point, foot.param, after.projectPoint(foot.point).param};
    }
    // Curves that run almost in line and lie side by side meet far away, if at all; a step joins them better.
    constexpr double kSlightBend = kPi / 36;
    constexpr double kFarInGaps = 10;
    const std::optional<CurveCrossing> crossing = intersectCurvesNearPnt(before, after, middle);
    const bool inLine = vecsAreParallel(before.getEndTangent(1), after.getEndTangent(0), kSlightBend) == 1;
    const bool far = !crossing || (inLine && vecDist(crossing->point, middle) > kFarInGaps * gap);
    if (far && gap <= kVertexTolerance) {
        return asTheyAre;
    }
    return far && mayLeaveGap ? std::nullopt : crossing;
}

bool meetAtCorners(Arr<TrimmedCurve>& curves, const TrimCurvesOptions& options) {
    for (std::size_t i = 0; i + (options.open ? 1 : 0) < curves.size(); ++i) {
        TrimmedCurve& before = curves[i];
        TrimmedCurve& after = curves[(i + 1) % curves.size()];
        // A line in the place of a curve that has vanished would only bring that curve back the wrong way round.
        const bool mayLeaveGap = options.gapTagHelper && !before.lostNext;
        const std::optional<CurveCrossing> corner = findCorner(*before.curve, *after.curve, mayLeaveGap);
        if (!corner && !mayLeaveGap) {
            return false;
        }
        before.gapFollows = !corner;
        if (corner) {
            before.params.high = nearestToEnd(*before.curve, 1, corner->firstParam);
            after.params.low = nearestToEnd(*after.curve, 0, corner->secondParam);
        }
    }
    return true;
}

// Drops the curve that its neighbours overrun the most, if there is one, and starts the others afresh.
bool dropVanishedCurve(Arr<TrimmedCurve>& curves) {
    const auto worst = std::ranges::min_element(curves, {}, &TrimmedCurve::signedLength);
    if (worst->signedLength() > kVertexTolerance) {
        return false;
    }
    (worst == curves.begin() ? curves.back() : *(worst - 1)).lostNext = true;
    curves.erase(worst);
    for (TrimmedCurve& trimmed : curves) {
        trimmed = {trimmed.curve, trimmed.curve->getEndParams(), trimmed.lostNext};
    }
    return true;
}

std::optional<CurveLoop> assemble(const Arr<TrimmedCurve>& curves, GapTagHelper* gapTags) {
    CurveLoop loop;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Owner<GCurve> curve = curves[i].curve->copy();
        if (!curve->trim(curves[i].params)) {
            return std::nullopt;
        }
        loop.append(std::move(curve));
        if (curves[i].gapFollows) {
            const TrimmedCurve& next = curves[(i + 1) % curves.size()];
            loop.append(GLine(loop.getEnd(1), next.curve->evaluate(next.params.low), gapTags->newTag()));
        }
    }
    return loop;
}

}  // namespace

bool CurveLoop::trimCurvesToNbrs(const TrimCurvesOptions& options) {
    if (numCurves() < 2) {
        return isEmpty() || options.open || !isOpen();
    }
    Arr<TrimmedCurve> curves;
    for (const GCurve& curve : *this) {
        curves.push_back({&curve, curve.getEndParams()});
    }
    do {
        if (curves.size() < (options.open ? 1u : 2u) || !meetAtCorners(curves, options)) {
            return false;
        }
    } while (dropVanishedCurve(curves));

    std::optional<CurveLoop> trimmed = assemble(curves, options.gapTagHelper);
    if (trimmed) {
        *this = std::move(*trimmed);
    }
    return trimmed.has_value();
}

}  // namespace brelm
