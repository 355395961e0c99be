// The true section of a solid by a plane.
#pragma once

#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

/// Outer loops, counter-clockwise about the plane's normal, then holes. None when the plane does not cut the solid.
OwnerArr<CurveLoop> computeSectionLoops(const Geometry& solid, const Plane& plane);

}  // namespace brelm
