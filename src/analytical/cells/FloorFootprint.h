// Where a floor lies in plan, as the members above and below it see it: the members that lie over it follow it in
// height.
#pragma once

#include "geometry/Polygon.h"
#include "shared/Trabeon.h"

namespace brelm {
class CurveLoop;
class GCurve;
class Plane;
}  // namespace brelm

namespace trabeon {

class FloorFootprint {
public:
    /// Of the floor's first loop, on its plane.
    FloorFootprint(const CurveLoop& loop, const Plane& plane);

    /// Whether the curve, projected onto the floor's plane, crosses an edge of the floor.
    bool isCrossedBy(const GCurve& curve) const;
    /// Whether the point lies over the floor, or over its edge within the tolerance.
    bool covers(const XYZ& point, double tolerance) const;

private:
    const CurveLoop& m_loop;
    const Plane& m_plane;
    Arr<UV> m_polygon;
};

}  // namespace trabeon
