// Whether analytical curves and points are the same.
#pragma once

#include "foundation/Containers.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class GCurve;
}

namespace trabeon::AnalyticalUtil {

/// Start against start and end against end, so a curve differs from its reverse.
bool compareCurveEnds(const GCurve& a, const GCurve& b, double tol);

/// Whether both exist, lie on one another and share their ends.
bool analyticalModelCurvesEqual(const GCurve* a, const GCurve* b);

/// True for every arc and ellipse, and for a spline that closes on itself.
bool analyticalIsCurvePeriodic(const GCurve* curve);

/// Whether one of the points lies within the tolerance of `point`.
bool analyticalDuplicatePoint(const Arr<XYZ>& points, const XYZ& point, double tol);

}  // namespace trabeon::AnalyticalUtil
