// Whether two curves lie on one another or in one plane.
#pragma once

#include <optional>

#include "geometry/surfaces/Plane.h"

namespace brelm {

class GArc;

/// Whether they lie on one line: parallel to the eye, with the ends of each within the tolerance of the other's line.
bool linesAreCoincidentUnbounded(const GLine& a, const GLine& b, double tolerance = kEpsilon);
/// Whether they lie on one circle.
bool arcsAreCoincidentUnbounded(const GArc& a, const GArc& b, double tolerance = kEpsilon);
/// Whether they lie on one line, circle or ellipse, wherever they end; of other curves one must hold the other.
bool curvesAreCoincident(const GCurve& a, const GCurve& b, double tolerance = kEpsilon);
/// Whether they share a stretch between their ends that is longer than the tolerance. Touching is no overlap.
bool curvesOverlap(const GCurve& a, const GCurve& b, double tolerance = kEpsilon);

struct CommonPlane {
    Plane plane;
    bool collinear = false;  ///< both lie on one line, so the plane is one of many
};
std::optional<CommonPlane> curvesAreCoplanar(const GCurve& a, const GCurve& b, double tolerance = kEpsilon);

}  // namespace brelm
