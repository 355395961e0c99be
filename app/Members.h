// Commands that place and edit beams, braces, columns, footings and other family instances.
//
// Unless it is given levels, each end is measured from the nearest level, and follows it. Members that meet are joined.
// A column or footing is attached to the grids that it stands on, and a footing to the column above it.
// A member whose kind `TagOnPlacementMap` names is tagged in the active view.
//
// Points and lengths are feet. Placing throws ArgumentException for a type of the wrong category or one that the
// modeller computed for a member's length, a coordinate that is not finite, or a member that would have no length or a
// column whose top would not lie above its base.
#pragma once

#include "app/Project.h"
#include "families/StructuralEnums.h"
#include "families/columns/ColumnAttachment.h"
#include "graphics/Pick.h"
#include "graphics/ViewType.h"

namespace brelm {
class GCurve;
}

namespace trabeon {

/// A beam of a framing type from `start` to `end`, and answers its id.
ElementId placeBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& end);
/// Along the arc through three points; throws ArgumentException when they lie on one line.
ElementId placeArcBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& between, const XYZ& end);
/// Along a line or an arc.
ElementId placeBeam(Project& project, ElementId typeId, const GCurve& curve);
/// A brace of a framing type from `start` to `end`.
ElementId placeBrace(Project& project, ElementId typeId, const XYZ& start, const XYZ& end);

/// The levels that a column spans, and the offsets of its base and top from them, in feet.

struct ColumnSpan {
    ElementId baseLevelId;
    ElementId topLevelId;
    double baseOffset = 0;
    double topOffset = 0;
};

/// A vertical column; only the x and y of the point count.
ElementId placeColumn(Project& project, ElementId typeId, const XYZ& point, const ColumnSpan& span);
/// A vertical column from `base` up to the elevation, in feet.
ElementId placeColumn(Project& project, ElementId typeId, const XYZ& base, double topElevation);
/// A column from `base` to `top`; throws ArgumentException when `columnType` is not a slanted one.
ElementId placeSlantedColumn(Project& project, ElementId typeId, const XYZ& base, const XYZ& top,
                             SlantedOrVericalColumnType columnType = SlantedOrVericalColumnType::SlantedByEnds);
/// Whether placing a column tags it in the active view. It is a choice of the program, not of a project: it holds for
/// every project that the program opens, until it is changed.
bool tagsColumnsOnPlacement();
/// False when the choice could not be kept.
bool setTagColumnsOnPlacement(bool on);
/// A footing of a foundation type, with its top at the point.
ElementId placeFooting(Project& project, ElementId typeId, const XYZ& top);

/// Any type that is placed by a point, an in-place one included. With a sketch plane it stands on that and follows it.
/// Throws ArgumentException for a framing or column type, and for one that must stand upright on a plane that does
/// not.
ElementId placeInstance(Project& project, ElementId typeId, const XYZ& point, ElementId sketchPlaneId = {});
/// An annotation symbol, which only that view shows, at its size on paper.
ElementId placeSymbol(Project& project, ElementId typeId, ElementId viewId, const XYZ& point);

/// Moves an end of a beam, a brace or a slanted column to the point; end 0 is the start or the base. Throws
/// ArgumentException for an end other than 0 or 1, another element, or a member that would have no length, and
/// InvalidOperationException for a pinned one.
void moveEnd(Project& project, ElementId memberId, int end, const XYZ& point);
/// Whether that end of a member may be joined to others. Throws ArgumentException for an element with no ends.
void setJoinAllowed(Project& project, ElementId memberId, int end, bool allowed);
/// Attaches the base (end 0) or top (end 1) of a column to a floor, roof, beam or the like, so that it follows it.
/// Throws ArgumentException when that end does not meet the target, or for an offset that is not finite.
void attachColumn(Project& project, ElementId columnId, int end, ElementId targetId,
                  const ColumnAttachmentOptions& options = {});
/// Undoes `attachColumn` at that end; an end that is not attached stays as it is. Throws ArgumentException for what is
/// no column.
void detachColumn(Project& project, ElementId columnId, int end);
/// Cuts the member with a level, grid or reference plane, and keeps the side that holds its middle. Throws
/// ArgumentException for a member with no length or a datum that is not flat.
void cutWithPlane(Project& project, ElementId memberId, ElementId datumId);
/// A node of the analytical model that stands on its own, attached to the grids through its place.
ElementId placeAnalyticalNode(Project& project, const XYZ& position);
/// Does for an existing column or footing what placing it would: attaches it to its grids and its column.
void attachToGridsAndColumn(Project& project, ElementId instanceId);
/// Attaches an element that can stand on grids to those that cross where it stands.
void attachToGrids(Element& element);

/// The volume of the element's solids at that detail, in cubic feet.
double volumeOf(const Project& project, ElementId id, DetailLevel level = DetailLevel::Fine);
/// The outermost flat face of an instance's family geometry that looks in the direction. Throws ArgumentException
/// when there is none.
Pick pickFace(const Project& project, ElementId instanceId, const XYZ& direction);

}  // namespace trabeon
