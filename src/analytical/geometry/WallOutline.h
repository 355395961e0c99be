// Reads the outline of an analytical wall: where points lie in it, and which curves are its base, top and ends.
// "WallGeometry.h" has the same questions for a wall element.
#pragma once

#include <optional>

#include "foundation/Containers.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace brelm {
class CurveLoop;
class GCurve;
class Surface;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// Where a point's foot on the wall's surface lies.
struct WallPlacement {
    enum class Zone { Outside, Inside, OnTop, OnBase };

    Zone zone = Zone::Outside;
    /// The point is farther than the tolerance from the surface, or the surface is not upright there.
    bool offSurface = false;
    /// How often the outline crosses the vertical through the point, at the point or above it.
    int crossings = 0;

    /// The top and the base belong to the inside.
    bool isInside() const { return zone != Zone::Outside; }
    bool isOutside() const { return zone == Zone::Outside; }
    bool isOnTop() const { return zone == Zone::OnTop; }
    bool isOnBase() const { return zone == Zone::OnBase; }
    bool isOnWall() const { return isInside() && !offSurface; }
};

/// One placement for each point. With the wall's box only the curves near the points are tested, and they are
/// lengthened by the tolerance. Nothing for a level surface, and with a box for a wall without curves.
std::optional<Arr<WallPlacement>> determinePlacementOfPoints(const Surface& surface, const OwnerArr<GCurve>& curves,
                                                             double tol, const Arr<XYZ>& points,
                                                             const Outline* box = nullptr);

/// They point into the curves that were given.
struct BaseAndTopCurves {
    Arr<const GCurve*> base;
    Arr<const GCurve*> top;
};

/// The curves of which both ends lie on the base, or both on the top. Nothing for a level surface.
std::optional<BaseAndTopCurves> getBaseAndTopWallCurves(const Surface& surface, const OwnerArr<GCurve>& curves,
                                                        double tol);

/// They point into the loops that were given; either may be null.
struct WallEndCurves {
    const GCurve* start = nullptr;
    const GCurve* end = nullptr;
};

/// Of the curves that run along `up`, the nearest to each end of the wall. One that is nearest to both belongs to the
/// nearer, and on a tie to the end.
WallEndCurves findEndCurves(const OwnerArr<CurveLoop>& loops, const XYZ& startPoint, const XYZ& endPoint,
                            const XYZ& up);

}  // namespace trabeon::AnalyticalUtil
