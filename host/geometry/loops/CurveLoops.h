// Turns the loose curves of a sketch into loops, checks them, and sorts them into regions with holes.
#pragma once

#include "foundation/Err.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

/// Chains copies of the curves, in any order and direction, into continuous loops, open or closed. Each loop keeps the
/// direction of its earliest curve, and a closed one starts with it. Null curves and unbound lines are left out.
OwnerArr<CurveLoop> getCurveLoopsFromCurvesOLD(const Arr<const GCurve*>& curves, double tolerance = kVertexTolerance);
OwnerArr<CurveLoop> getCurveLoopsFromCurvesOLD(const OwnerArr<GCurve>& curves, double tolerance = kVertexTolerance);

struct CheckAndFlipCurveLoopsOptions {
    /// Open loops are checked for crossings and overlaps, and otherwise left alone.
    bool allowOpenLoops = false;
    /// Ends this close together are one corner.
    double tolerance = kVertexTolerance;
};

struct CurveLoopCheck {
    /// Overlapping curves (15) are reported before crossing or touching ones (14), and those before an open loop (20).
    Err error = Err::Ok;
    /// The closed loops that are no holes.
    int outerLoopCount = 0;
    /// The tags of the curves at fault.
    Arr<int> offendingTags;
};

/// Checks loops that lie in a plane with the given normal. When they are sound, it leaves the outer ones
/// counter-clockwise and the holes clockwise; an island in a hole is an outer loop again. Their order is kept.
CurveLoopCheck checkAndFlipCurveLoops(OwnerArr<CurveLoop>& loops, const XYZ& normal,
                                      const CheckAndFlipCurveLoopsOptions& options = {});

/// An outer loop and the holes directly inside it, as indexes.
struct LoopRegion {
    int outer = 0;
    Arr<int> holes;
};

/// Nests closed loops that do not cross, whichever way they run. Open loops are left out.
Arr<LoopRegion> nestCurveLoops(const OwnerArr<CurveLoop>& loops, const XYZ& normal = kZAxis);

/// Where a point lies in the region that closed loops bound, seen along the normal. A hole is outside.
Containment classifyPointInLoops(const OwnerArr<CurveLoop>& loops, const XYZ& point, const XYZ& normal = kZAxis,
                                 double tolerance = kEpsilon);

}  // namespace brelm
