/*
 * Cuts and lengthens curves so that crossings near a box or a face are not lost at their ends. For
 * a curve against an array, a copy is limited to the box, the array is filtered by that copy's
 * outline, and only the survivors are intersected. Most steps work on copies, but
 * analyticalLimitCurveWithBBox changes the curve it is given. The lengthening goes through
 * trimBeyond.
 */
#include "analytical/geometry/CurveLimiting.h"

#include "foundation/Diagnostics.h"
#include "geometry/curves/GCurve.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/GNodeClipper.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Face.h"

namespace trabeon::AnalyticalUtil {
namespace {

// Moves both ends outward by a length measured along the curve, not by a parameter step, hence the
// negative distance at the low end.
bool trimBeyond(GCurve& curve, const Interval& params, double distance) {
    Interval moved{curve.findNextParamGivenDist(params.low, -distance),
                   curve.findNextParamGivenDist(params.high, distance)};
    // A closed curve may not overlap itself, so the range is cut to one period about its middle.
    // On a unit circle, 0 to 6.2 widened by 0.1 is 6.4 long, more than 6.283, and becomes about
    // -0.042 to 6.242.
    if (curve.isPeriodic() && moved.length() > curve.getPeriod()) {
        const double start = moved.middle() - curve.getPeriod() / 2;
        moved = {start, start + curve.getPeriod()};
    }
    return curve.trim(moved);
}

// Gives an unbound curve ends that lie outside the box. Arcs and ellipses take a full turn
// instead.
Err boundPastBox(GCurve& curve, const Outline& box) {
    switch (curve.curveType()) {
        case CurveType::Arc:
        case CurveType::Ellipse: curve.boundCurve(0, kTwoPi); return Err::Ok;
        case CurveType::Line:
        case CurveType::HermiteSpline: {
            // Begins empty so that the corners alone set the range. For a line along x measured
            // from 0 and a box from x = 2 to 5, the corners give 2 to 5 and the trim 1 to 6.
            Interval params = Interval::empty();
            for (int corner = 0; corner < 8; ++corner) {
                params.add(curve.projectPoint(box.getCorner(corner)).param);
            }
            // Any distance will do that leaves the ends outside, where the clipper cuts them off.
            return trimBeyond(curve, params, 1) ? Err::Ok : Err::Failed;
        }
        case CurveType::PolyLine: break;
    }
    dbgWarn("Unable to handle non-simple unbounded curves in analytical trim.");
    return Err::UnboundedCurve;
}

}  // namespace

// Null for an unbound curve or a failed trim; the given curve is never altered.
Owner<GCurve> analyticalExtendCurveByTolerance(const GCurve& curve, double tol) {
    Owner<GCurve> copy = curve.copy();
    return curve.isBound() && trimBeyond(*copy, curve.getEndParams(), tol) ? std::move(copy) : nullptr;
}

// Works in place, and a failure in clipping can leave a formerly unbound curve bounded, so pass a
// copy if the original matters.
Err analyticalLimitCurveWithBBox(GCurve& curve, const Outline& box, double tol) {
    if (box.isEmpty()) {
        return Err::BadArguments;
    }
    const Outline widened = box.withMargin(tol);
    if (!curve.isBound()) {
        if (const Err err = boundPastBox(curve, widened); failed(err)) {
            return err;
        }
    }
    const ClippedCurve clipped = GNodeClipper(widened).clipGNode(curve);
    if (clipped.status != NodeClipStatus::Clipped) {
        // An untouched curve keeps its ends and is not lengthened.
        return clipped.status == NodeClipStatus::Untouched ? Err::Ok : Err::ClippingFailed;
    }
    // Spans from the first piece to the last, so a curve that leaves the box and returns stays
    // whole, outside stretch included. The tolerance counts twice: a line leaving squarely through
    // a side at 10 with tolerance 0.1 is clipped at 10.1 and ends at 10.2.
    const Interval inside{clipped.pieces.front()->getEndParam(0), clipped.pieces.back()->getEndParam(1)};
    return trimBeyond(curve, inside, tol) ? Err::Ok : Err::Failed;
}

// Nothing means unusable input, including a null first curve, while an empty array means that no
// curve is near. Later null or unbound curves are skipped, so positions in the result need not
// match the input.
std::optional<OwnerArr<GCurve>> analyticalFilterAnalyticalCurves(const Outline& box, const OwnerArr<GCurve>& curves,
                                                                 double tol) {
    if (box.isEmpty() || curves.empty() || !curves.front()) {
        return std::nullopt;
    }
    OwnerArr<GCurve> kept;
    for (const Owner<GCurve>& curve : curves) {
        Owner<GCurve> lengthened = curve ? analyticalExtendCurveByTolerance(*curve, tol) : nullptr;
        if (lengthened && lengthened->getOutline().intersects(box, tol)) {
            kept.push_back(std::move(lengthened));
        }
    }
    return kept;
}

std::optional<CurveCrossings> analyticalIntersectCurveAndCurveArray(const GCurve& curve, const Outline& box,
                                                                    const OwnerArr<GCurve>& curves, double tol) {
    const Owner<GCurve> limited = curve.copy();
    if (failed(analyticalLimitCurveWithBBox(*limited, box, tol))) {
        return std::nullopt;
    }
    // The limited curve's outline is used here, not the box, which leaves out curves that are in
    // the box but far from this curve.
    const std::optional<OwnerArr<GCurve>> near = analyticalFilterAnalyticalCurves(limited->getOutline(), curves, tol);
    if (!near) {
        return std::nullopt;
    }
    // A clipped member that ends on an edge has its crossing exactly the tolerance from its new end.
    const auto isClearOfEnd = [&](const XYZ& point, int end) {
        return vecDist(point, limited->getEnd(end)) > tol + kEpsilon;
    };
    CurveCrossings crossings;
    for (const Owner<GCurve>& other : *near) {
        for (const CurveCrossing& crossing : intersectCurves(*limited, *other).points) {
            crossings.points.push_back(crossing.point);
            // One crossing clear of both ends is enough to set the flag. With tolerance 0.1, a
            // crossing 0.1 from an end does not count and one at 0.3 does.
            crossings.interior |= isClearOfEnd(crossing.point, 0) && isClearOfEnd(crossing.point, 1);
        }
    }
    return crossings;
}

Arr<XYZ> analyticalIntersectCurveWithinFace(const GCurve& curve, const Face& face, double tol) {
    const Owner<GCurve> lengthened = analyticalExtendCurveByTolerance(curve, tol);
    if (!lengthened) {
        return {};
    }
    const Surface& surface = face.getSurface();
    Arr<XYZ> points;
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(surface, *lengthened).points) {
        points.push_back(crossing.point);
    }
    if (!points.empty()) {
        return points;
    }
    // Reached only without a crossing, as for a line running 0.05 above a plane with tolerance
    // 0.1. Samples close enough to the surface stand in, and the points returned lie on the curve,
    // not on the surface.
    for (const ProjectedCurvePoint& sample : surface.projectCurve(curve, lengthened->getEndParams())) {
        if (const XYZ point = curve.evaluate(sample.param); vecDist(point, surface.evaluate(sample.uv)) <= tol) {
            points.push_back(point);
        }
    }
    return points;
}

// Copies the loops and moves each start on by one curve, so curves 0, 1, 2, 3 run 1, 2, 3, 0. Null
// loops are dropped, and a loop of one curve has no other start.
OwnerArr<CurveLoop> rotateLoopsAfterRemovingGetCurveLoopsFromCurvesOLDMethod(const OwnerArr<CurveLoop>& loops) {
    OwnerArr<CurveLoop> rotated;
    for (const Owner<CurveLoop>& loop : loops) {
        if (!loop) {
            continue;
        }
        rotated.push_back(loop->copy());
        if (loop->numCurves() > 1) {
            rotated.back()->startAt(1);
        }
    }
    return rotated;
}

}  // namespace trabeon::AnalyticalUtil
