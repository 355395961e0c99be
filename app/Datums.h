// Commands for what a model is laid out on: levels, grids and planes, and its phases, design options and groups.
#pragma once

#include "app/Project.h"
#include "essentials/datums/GeoLocation.h"
#include "essentials/datums/Grid.h"
#include "graphics/GeomRef.h"

namespace trabeon {

/// Its elevation and name are then the parameters `levelElevation` and `datumName`.
ElementId addLevel(Project& project, const AString& name, double elevation);
void setReferenceHeight(Project& project, BaseElevationType type, double height);

// Grids lie in plan: the heights of the points do not count.
ElementId addGrid(Project& project, const AString& name, const XYZ& start, const XYZ& end,
                  const Interval& heights = Grid::kDefaultHeights);
/// Counter-clockwise from one angle to the other, both measured from +X.
ElementId addArcGrid(Project& project, const AString& name, const XYZ& center, double radius, double startAngle,
                     double endAngle, const Interval& heights = Grid::kDefaultHeights);
/// Slides an end along the grid to the foot of the point.
void setGridEnd(Project& project, ElementId gridId, int end, const XYZ& point);
void setGridHeights(Project& project, ElementId gridId, const Interval& heights);
ElementId chainGrids(Project& project, const IdSet& gridIds);

/// An upright plane through the two points.
ElementId addReferencePlane(Project& project, const XYZ& start, const XYZ& end);
ElementId addSketchPlane(Project& project, const XYZ& origin, const XYZ& normal);
/// One that follows a datum or a flat face. For a level it answers the plane that the level has.
ElementId addSketchPlane(Project& project, const GeomRef& datumOrFace);

/// Gives a datum, a view or a type another name.
void rename(Project& project, ElementId id, const AString& name);

/// The earliest first. A new project has "Existing" and "New".
Arr<ElementId> phases(const Project& project);
ElementId addPhase(Project& project, const AString& name);
/// -1 for an element that is never demolished.
void setPhases(Project& project, ElementId id, ElementId createdPhaseId, ElementId demolishedPhaseId = {});

ElementId addDesignOption(Project& project, const AString& name, bool primary = false);
// For both, -1 is the main model.
void setActiveDesignOption(Project& project, ElementId optionId);
void moveToDesignOption(Project& project, const IdSet& ids, ElementId optionId);

ElementId group(Project& project, const IdSet& ids, const AString& name = "Group");
void ungroup(Project& project, ElementId groupId);
/// While a group is edited, only its members can be selected, and the members of other groups keep as they are.
/// Throws ArgumentException for an id that is no group, and InvalidOperationException while an edit mode is on.
void editGroup(Project& project, ElementId groupId);
/// Throws InvalidOperationException when no group is being edited.
void finishGroupEdit(Project& project);

}  // namespace trabeon
