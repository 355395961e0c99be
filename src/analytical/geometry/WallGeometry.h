// The surface on which a wall's analytical model lies, and the questions of "WallOutline.h" asked of a wall.
#pragma once

#include "analytical/geometry/WallOutline.h"

namespace brelm {
class VWall;
}

namespace trabeon::AnalyticalUtil {

/// Where the wall's projection puts its model: on the leader of its chain, on a datum, or on its centre or a face.
/// Null for a wall without an analytical cell, and when the leader has no surface.
Owner<Surface> getWallProjectionSurface(const VWall& wall);

/// The surface of its model's face, or else the projection surface. Null when there is neither.
Owner<Surface> getWallAnalyticalSurface(const VWall& wall);

/// Nothing when the wall has no surface.
std::optional<BaseAndTopCurves> getBaseAndTopWallCurves(const VWall& wall, const OwnerArr<GCurve>& curves, double tol);

/// Nothing when the wall's path lies in no plane.
std::optional<WallEndCurves> findEndCurves(const VWall& wall, const OwnerArr<CurveLoop>& loops);

}  // namespace trabeon::AnalyticalUtil
