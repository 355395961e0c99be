// Commands that draw lines and edit the sketch of a floor, a beam system or a truss. Curves are in feet.
#pragma once

#include "app/Project.h"
#include "essentials/sketches/SketchEditor.h"

namespace trabeon {

/// A line or arc of its own, on a sketch plane or a level. Throws ArgumentException for an id that is neither.
ElementId addModelCurve(Project& project, ElementId planeOrLevelId, const GCurve& curve);

/// The curve elements of the element's sketch, in the order in which they were drawn. Throws ArgumentException for
/// an element that has no sketch.
Arr<ElementId> sketchCurves(const Project& project, ElementId id);
/// Opens the element's sketch, makes the changes and finishes it, as one command. A sketch that the element finds fault
/// with blocks the command with `CommandFailed`. Throws ArgumentException for an element with no sketch, and
/// InvalidOperationException while another sketch is being edited.
void editSketch(Project& project, ElementId id, const std::function<void(SketchEditor&)>& changes);
/// Moves a sketched element to a parallel sketch plane or level. `keepInPlace` asks it to stay where it stands: a
/// beam system then takes the plane only when its beams, their joins and their analytical model need not move, on a
/// plane through its sketch or, 3D and resting on supports, on another level. Throws ArgumentException for an element
/// with no work plane, a plane that is not parallel or that it cannot lie on, and for a beam system asked to stay in
/// place that cannot.
void setWorkPlane(Project& project, ElementId id, ElementId planeOrLevelId, bool keepInPlace = false);

}  // namespace trabeon
