// What a solid adds to a scene: the edges and silhouettes that may be seen, and the patches that hide other lines.
#pragma once

#include "geometry/solids/Geometry.h"
#include "graphics/display/Occluders.h"

namespace brelm {

/// Whether the edge is drawn where nothing hides it. A seam is drawn only where it is the silhouette.
bool edgeShowsFrom(const Edge& edge, const XYZ& towardsViewer, bool isSolid);

/// The faces of a solid that are turned away hide nothing that the others do not, and are left out.
void addOccluders(Occluders& occluders, const Face& face, const Trf& toView, bool isSolid);

}  // namespace brelm
