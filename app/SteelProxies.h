// Commands that sketch the loose objects of steel fabrication: plates, bolts, anchors and shear studs of their own, and
// holes and contour cuts of members. The fabrication model makes or reshapes the object when the sketch finishes.
// Planes and curves are in feet.
//
//     Pick plate = sketchSteelObject(project, GeomObjectType::plate, {}, Plane(kZAxis, {0, 0, 10}),
//                                    [](SketchEditor& sketch) { ... sketch.addCurve(GLine(a, b)); ... });
#pragma once

#include "app/Project.h"
#include "essentials/sketches/SketchEditor.h"
#include "essentials/steel/GeomObjectType.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

/// Sketches a new object on the members, on a sketch of its own in the plane, and answers what the user then has
/// selected: the new proxy element, or the part that a hole or cut became of its first member. A sketch that the
/// proxy finds fault with blocks the command with `CommandFailed`, and a model that makes nothing of it throws
/// InvalidOperationException.
Pick sketchSteelObject(Project& project, GeomObjectType type, const Arr<ElementId>& hostIds, const Plane& plane,
                       const std::function<void(SketchEditor&)>& draw);
/// Redraws the outline of a proxy's object, starting from its present outline; the object keeps its GUID. Throws
/// ArgumentException for what is no proxy, or one whose object the fabrication model lacks or did not make by sketch,
/// and as `sketchSteelObject` does.
Pick reshapeSteelObject(Project& project, ElementId proxyId, const std::function<void(SketchEditor&)>& draw);
/// Redraws the outline of a part that was sketched, such as a hole or cut of a member, and answers what the user then
/// has selected. The element's parts say which may be redrawn: while a custom connection is edited, those of the
/// edited one that the model drew by sketch. Throws ArgumentException "part" for a pick that names no part, and
/// InvalidOperationException for a part whose outline may not be redrawn.
Pick reshapeSteelPart(Project& project, const Pick& part, const std::function<void(SketchEditor&)>& draw);

}  // namespace trabeon
