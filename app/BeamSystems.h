// Commands on beam systems: bays filled with parallel beams, laid out by a spacing rule inside a sketched boundary.
// Profiles and points are feet. Creating one throws ArgumentException for a level with no plan, a null curve or a
// direction that cannot be set, and InvalidOperationException for a profile that makes no closed boundary. A system
// created while a plan is active is tagged there, itself or in each of its beams, as `TagOnPlacementMap` chooses; its
// beams, then also those that a later layout adds, are tagged in the plan that it keeps as its tagging view.
#pragma once

#include <optional>

#include "app/Project.h"
#include "geometry/XYZ.h"

namespace brelm {
class GCurve;
}

namespace trabeon {

/// The beams run along the profile's line with that index. Throws ArgumentException for an index that names no line
/// of the profile.
ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile,
                           int directionCurveIndex, bool is3D = false);
/// The beams run along the direction, taken into the level's plane, on a line through the middle of the profile.
ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile, const XYZ& direction,
                           bool is3D = false);
/// On a work plane in place of a level; the profile must lie in that plane. Throws ArgumentException for a plane that
/// a model element cannot stand on and for a profile that leaves it.
ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  int directionCurveIndex);
/// A 3D system on a work plane must have a level's plane, or the command throws InvalidOperationException.
ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  const XYZ& direction, bool is3D = false);
/// Has every beam of the system made again, also the ones that the user deleted. Throws ArgumentException for an
/// element that is no beam system.
void resetBeamSystem(Project& project, ElementId systemId);

// Tags, dropping and locking

/// Adds a family of beam system tags whose line reaches as far as its left and right extents say, and answers its type.
/// Throws ArgumentException for an empty name or one that another family of beam system tags has.
ElementId addBeamSystemTagType(Project& project, const AString& familyName = "Beam System Tag");
/// Has a beam follow its beam system again, or no longer: an unlocked beam keeps its place and elevation. Throws
/// ArgumentException for an element that is no beam of a beam system.
void lockBeamToSystem(Project& project, ElementId beamId, bool locked);
/// Without a head the tag stands at the middle of the system. Throws ArgumentException for a view that is not
/// valid, an element that is no beam system and a type that is no beam system tag.
ElementId tagBeamSystem(Project& project, ElementId viewId, ElementId systemId, ElementId typeId,
                        const std::optional<XYZ>& head = {});
/// Dissolves the system; its beams stay where they are, no longer hosted or locked. Throws InvalidOperationException
/// when the system cannot be dropped.
void dropBeamSystem(Project& project, ElementId systemId);

}  // namespace trabeon
