// Commands for what a model is laid out on: levels, grids and planes, and its phases, design options and groups.
// Points, elevations and heights are feet, angles radians. Each throws ArgumentException for an id of the wrong class.
#pragma once

#include "app/Project.h"
#include "essentials/datums/GeoLocation.h"
#include "essentials/datums/Grid.h"
#include "graphics/GeomRef.h"

namespace trabeon {

/// A level at the elevation. Its elevation and name are then the parameters `levelElevation` and `datumName`. Throws
/// ArgumentException for an empty name or one that another level has, and for an elevation that is not finite.
ElementId addLevel(Project& project, const AString& name, double elevation);
/// The height of the project's own or shared base, from which levels may show their elevations. Throws
/// ArgumentException for a height that is not finite, and InvalidOperationException in a family document.
void setReferenceHeight(Project& project, BaseElevationType type, double height);

// Grids lie in plan: the heights of the points do not count. Adding one throws ArgumentException for an empty name or
// one that another grid has, a grid of no length, or heights whose top is not above their bottom.
/// A straight grid from `start` to `end`.
ElementId addGrid(Project& project, const AString& name, const XYZ& start, const XYZ& end,
                  const Interval& heights = Grid::kDefaultHeights);
/// Counter-clockwise from one angle to the other, both measured from +X, also across the zero angle. Throws
/// ArgumentException for a radius that is not above 0, and for angles a whole number of turns apart.
ElementId addArcGrid(Project& project, const AString& name, const XYZ& center, double radius, double startAngle,
                     double endAngle, const Interval& heights = Grid::kDefaultHeights);
/// Slides an end along the grid to the foot of the point. Throws ArgumentException for an end other than 0 or 1, or
/// when the grid would have no length left.
void setGridEnd(Project& project, ElementId gridId, int end, const XYZ& point);
/// The elevations between which the grid stands. Throws ArgumentException when the top is not above the bottom.
void setGridHeights(Project& project, ElementId gridId, const Interval& heights);
/// Joins the grids into one chain that is named and shown as one grid. Throws ArgumentException for fewer than two,
/// or a grid that is in a chain already.
ElementId chainGrids(Project& project, const IdSet& gridIds);

/// An upright plane through the two points. Throws ArgumentException for points that are one above the other.
ElementId addReferencePlane(Project& project, const XYZ& start, const XYZ& end);
/// A plane to sketch and place on. Throws ArgumentException for a normal with no direction.
ElementId addSketchPlane(Project& project, const XYZ& origin, const XYZ& normal);
/// One that follows a datum or a flat face. For a level it answers the plane that the level has.
ElementId addSketchPlane(Project& project, const GeomRef& datumOrFace);

/// Gives a datum, a view or a type another name. Throws ArgumentException for an element that cannot be renamed, an
/// empty name or one already in use.
void rename(Project& project, ElementId id, const AString& name);

/// The earliest first. A new project has "Existing" and "New"; a family document has none.
Arr<ElementId> phases(const Project& project);
/// A phase after the last. Throws ArgumentException for a name that is empty or taken, and InvalidOperationException
/// in a family document.
ElementId addPhase(Project& project, const AString& name);
/// The phases in which an element is built and demolished; -1 for one that is never demolished. The beams of a beam
/// system that gives them its phases, and the members of a truss, take them with it. Throws ArgumentException for an
/// id that is no phase, for one that demolishes it before it is built, and for such a beam or member on its own.
void setPhases(Project& project, ElementId id, ElementId createdPhaseId, ElementId demolishedPhaseId = {});

/// Throws ArgumentException for an empty name.
ElementId addDesignOption(Project& project, const AString& name, bool primary = false);
// For both, -1 is the main model.
/// The option that new elements go into and that is shown. Throws ArgumentException for a project with no options.
void setActiveDesignOption(Project& project, ElementId optionId);
/// An element that must stay in the main model is left there with a warning, or throws ArgumentException.
void moveToDesignOption(Project& project, const IdSet& ids, ElementId optionId);

/// Gathers the elements into a new group. Throws ArgumentException for no elements or one that cannot be grouped.
ElementId group(Project& project, const IdSet& ids, const AString& name = "Group");
/// Deletes the group and leaves its members as they stand.
void ungroup(Project& project, ElementId groupId);
/// While a group is edited, only its members can be selected, and the members of other groups keep as they are.
/// Throws ArgumentException for an id that is no group, and InvalidOperationException while an edit mode is on.
void editGroup(Project& project, ElementId groupId);
/// The edit, from `editGroup` on, becomes one step of the undo list, so that undoing it leaves no group edited. Throws
/// InvalidOperationException when no group is being edited.
void finishGroupEdit(Project& project);

}  // namespace trabeon
