// Dividing and joining the faces of a geometry, as the layers of a floor's section need it.
#pragma once

#include "geometry/solids/Geometry.h"

namespace brelm {

/// Each is null when the face has nothing on that side.
struct FaceSplit {
    Face* behind = nullptr;
    Face* front = nullptr;
};

/// The face itself keeps what lies behind the plane, or all when the plane misses it. The other part is a new face of
/// the same identity, and the two share the edges between them.
FaceSplit splitFaceWithSurface(Geometry& geometry, Face& face, const Plane& plane);

/// Gives `into` the area of `other`, which is removed along with the edges that the two share. Faces that do not touch
/// become regions of one. False, changing nothing, unless they lie on one surface and face the same way.
bool mergeFaces(Geometry& geometry, Face& into, Face& other);

}  // namespace brelm
