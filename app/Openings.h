// Commands that cut members: openings sketched on a face, void instances, and solids joined to them.
#pragma once

#include "app/Project.h"
#include "graphics/GeomRef.h"

namespace trabeon {

/// The outline runs through the corners in order and closes; they are put into the plane of the face.
ElementId addOpening(Project& project, ElementId memberId, const GeomRef& face, const Arr<XYZ>& corners);
/// The void must be an instance of a family whose geometry cuts (`FamilyTraits::cutsWithVoids`).
void cutWithVoid(Project& project, ElementId memberId, ElementId voidId);
void uncutWithVoid(Project& project, ElementId memberId, ElementId voidId);
/// The two keep a cut step of each other, the first as the one that is cut.
void joinGeometry(Project& project, ElementId cutId, ElementId cutterId);

}  // namespace trabeon
