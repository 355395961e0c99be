// Casts curves onto planes and cylinders. The image keeps the curve's direction, tag, style and flags.
#pragma once

#include "foundation/Containers.h"
#include "geometry/XYZ.h"

namespace brelm {

class CurveLoop;
class GCurve;
class Plane;
class Surface;

/// Along the plane's normal. Normalised parameters keep their meaning, but for a curve seen edge-on, which becomes a
/// line. Null when only a point is left.
Owner<GCurve> projectCurveOnToPlane(const GCurve& curve, const Plane& plane);
Owner<GCurve> projectCurveOnToPlane(const GCurve& curve, const XYZ& origin, const XYZ& normal);

/// Along a direction or against it, onto the nearer side of a cylinder. Null when the curve misses the surface
/// anywhere, or only a point is left.
Owner<GCurve> projectCurveOntoSurface(const Surface& surface, const GCurve& curve, const XYZ& direction);

/// Curves of which only a point is left are dropped. Null when a curve misses the surface, or none is left.
Owner<CurveLoop> projectCurveLoopOntoSurface(const Surface& surface, const CurveLoop& loop, const XYZ& direction);

}  // namespace brelm
