// Commands on beam systems: bays filled with parallel beams, laid out by a spacing rule inside a sketched boundary.
#pragma once

#include <optional>

#include "app/Project.h"
#include "geometry/XYZ.h"

namespace brelm {
class GCurve;
}

namespace trabeon {

// Supports, work planes, tags, dropping and locking

/// Adds a family of beam system tags whose line reaches as far as its left and right extents say, and answers its type.
ElementId addBeamSystemTagType(Project& project, const AString& familyName = "Beam System Tag");
/// Has a beam follow its beam system again, or no longer: an unlocked beam keeps its place and elevation.
void lockBeamToSystem(Project& project, ElementId beamId, bool locked);
/// Says that the system rests on the support along a side of its sketch. In a 3D system such a side can set the
/// slope of the beams. -1 takes the association away. Throws ArgumentException for a curve of no beam system's sketch.
void associateSideWithSupport(Project& project, ElementId sideCurveId, ElementId supportId);

/// The beams run along the profile's line with that index.
ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile,
                           int directionCurveIndex, bool is3D = false);
/// The beams run along the direction, taken into the level's plane, on a line through the middle of the profile.
ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile, const XYZ& direction,
                           bool is3D = false);
/// Has every beam of the system made again, also the ones that the user deleted.
void resetBeamSystem(Project& project, ElementId systemId);

}  // namespace trabeon
