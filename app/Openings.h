// Commands that cut members or build on them: openings sketched on a face, void instances, solids joined to them, and
// elements modelled in place on a face. Points and depths are feet.
#pragma once

#include "app/Project.h"
#include "graphics/GeomRef.h"

namespace trabeon {

/// The outline runs through the corners in order and closes; they are put into the plane of the face. Throws
/// ArgumentException for a face that is not flat, or fewer than three finite corners.
ElementId addOpening(Project& project, ElementId memberId, const GeomRef& face, const Arr<XYZ>& corners);
/// An instance of an in-place type whose solid is the outline, put into the plane of the face as for an opening, and
/// extruded from it by the depth along the face's normal. Its sketch follows the face. Throws as `addOpening` does.
ElementId modelInPlace(Project& project, ElementId typeId, const GeomRef& face, const Arr<XYZ>& corners, double depth);
/// The void must be an instance of a family whose geometry cuts (`FamilyTraits::cutsWithVoids`), and the member must
/// have a solid; otherwise it throws ArgumentException.
void cutWithVoid(Project& project, ElementId memberId, ElementId voidId);
/// Throws ArgumentException when the void does not cut the member.
void uncutWithVoid(Project& project, ElementId memberId, ElementId voidId);
/// The two keep a cut step of each other, the first as the one that is cut. Throws ArgumentException for one element
/// given twice, or one that has no solid.
void joinGeometry(Project& project, ElementId cutId, ElementId cutterId);

}  // namespace trabeon
