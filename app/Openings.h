// Commands that cut members or build on them: openings sketched on a face, void instances, solids joined to them, and
// elements modelled in place on a face.
#pragma once

#include "app/Project.h"
#include "graphics/GeomRef.h"

namespace trabeon {

/// The outline runs through the corners in order and closes; they are put into the plane of the face.
ElementId addOpening(Project& project, ElementId memberId, const GeomRef& face, const Arr<XYZ>& corners);
/// An instance of an in-place type whose solid is the outline, put into the plane of the face as for an opening, and
/// extruded from it by the depth along the face's normal. Its sketch follows the face.
ElementId modelInPlace(Project& project, ElementId typeId, const GeomRef& face, const Arr<XYZ>& corners, double depth);
/// The void must be an instance of a family whose geometry cuts (`FamilyTraits::cutsWithVoids`).
void cutWithVoid(Project& project, ElementId memberId, ElementId voidId);
void uncutWithVoid(Project& project, ElementId memberId, ElementId voidId);
/// The two keep a cut step of each other, the first as the one that is cut.
void joinGeometry(Project& project, ElementId cutId, ElementId cutterId);

}  // namespace trabeon
