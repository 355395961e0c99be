// Cuts a member's curve and its neighbour's curves down to what can matter, and finds their crossings. Curves are
// lengthened by the tolerance, so that a member that ends just short of its support still meets it. Copies keep the
// tag of their source.
#pragma once

#include <optional>

#include "analytical/geometry/Intersections.h"
#include "foundation/Err.h"
#include "geometry/Outline.h"

namespace trabeon::AnalyticalUtil {

/// Null for an unbound curve. A closed curve grows to one turn at most.
Owner<GCurve> analyticalExtendCurveByTolerance(const GCurve& curve, double tol);

/// Trims the curve to its part inside the box, which is widened by the tolerance, and lengthens that part by as much.
/// A curve that lies wholly inside stays as it is; one that leaves and returns keeps what lies between.
/// `ClippingFailed` when nothing lies inside, `BadArguments` for an empty box, and `UnboundedCurve` for an unbound
/// curve of a kind that cannot be given ends.
Err analyticalLimitCurveWithBBox(GCurve& curve, const Outline& box, double tol);

/// Lengthened copies of the bound curves whose boxes then come within the tolerance of `box`. Nothing when the box is
/// empty or the list has no first curve.
std::optional<OwnerArr<GCurve>> analyticalFilterAnalyticalCurves(const Outline& box, const OwnerArr<GCurve>& curves,
                                                                 double tol);

/// Where the member's curve crosses a neighbour's curves inside the neighbour's box. A crossing is interior when it
/// lies farther than the tolerance from both ends of the limited curve. Nothing when the curve misses the box, the box
/// is empty, or the list has no first curve.
std::optional<CurveCrossings> analyticalIntersectCurveAndCurveArray(const GCurve& curve, const Outline& box,
                                                                    const OwnerArr<GCurve>& curves, double tol);

/// Where the lengthened curve crosses the face's surface or, failing that, its tessellation points that lie within the
/// tolerance of it. The face's edges are not consulted: test the points with `intersectAnalyticalPointAndFace`.
Arr<XYZ> analyticalIntersectCurveWithinFace(const GCurve& curve, const Face& face, double tol);

/// Copies that start with their second curve, which is the order that older analytical models gave their loops.
OwnerArr<CurveLoop> rotateLoopsAfterRemovingGetCurveLoopsFromCurvesOLDMethod(const OwnerArr<CurveLoop>& loops);

}  // namespace trabeon::AnalyticalUtil
