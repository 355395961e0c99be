// Where in height the base of a wall is analysed, for the foundation that carries it.
#pragma once

#include "geometry/surfaces/Surface.h"
#include "shared/Trabeon.h"

namespace brelm {
class VWall;
}

namespace trabeon {

/// The datum that the base is projected onto, or else the analytical plane of the floor that it stands on, or else the
/// target of its autodetection. Null for a base that stays where the wall's is.
Owner<Surface> resolveBottomProjectionSurface(const VWall& wall);

}  // namespace trabeon
