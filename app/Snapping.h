// Finds the axis of a member, or a point on it, that a point in space is drawn to.
#pragma once

#include "app/Project.h"
#include "graphics/GeomRef.h"

namespace trabeon {

struct Snap {
    XYZ point;
    GeomRef ref;
};

/// The nearest of the points that members offer within the reach, in feet, or else the nearest place on one of their
/// lines; nothing when none lies within it. Throws ArgumentException for a point or reach that is not finite, or a
/// reach below 0.
std::optional<Snap> snapInSpace(const Project& project, const XYZ& point, double reach);

}  // namespace trabeon
