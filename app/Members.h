// Commands that place and edit beams, braces, columns, footings and other family instances.
//
// Unless it is given levels, each end is measured from the nearest level, and follows it. Members that meet are joined.
// A column or footing is attached to the grids that it stands on, and a footing to the column above it.
// A member whose kind `TagOnPlacementMap` names is tagged in the active view.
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

ElementId placeBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& end);
/// Along the arc through three points.
ElementId placeArcBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& between, const XYZ& end);
/// Along a line or an arc.
ElementId placeBeam(Project& project, ElementId typeId, const GCurve& curve);
ElementId placeBrace(Project& project, ElementId typeId, const XYZ& start, const XYZ& end);

struct ColumnSpan {
    ElementId baseLevelId;
    ElementId topLevelId;
    double baseOffset = 0;
    double topOffset = 0;
};

/// Only the x and y of the point count.
ElementId placeColumn(Project& project, ElementId typeId, const XYZ& point, const ColumnSpan& span);
ElementId placeColumn(Project& project, ElementId typeId, const XYZ& base, double topElevation);
ElementId placeSlantedColumn(Project& project, ElementId typeId, const XYZ& base, const XYZ& top,
                             SlantedOrVericalColumnType columnType = SlantedOrVericalColumnType::SlantedByEnds);
/// With its top at the point.
ElementId placeFooting(Project& project, ElementId typeId, const XYZ& top);

/// Any type that is placed by a point, an in-place one included. With a sketch plane it stands on that and follows it.
ElementId placeInstance(Project& project, ElementId typeId, const XYZ& point, ElementId sketchPlaneId = {});
/// An annotation symbol, which only that view shows, at its size on paper.
ElementId placeSymbol(Project& project, ElementId typeId, ElementId viewId, const XYZ& point);

/// Of a beam, a brace or a slanted column; end 0 is the start or the base.
void moveEnd(Project& project, ElementId memberId, int end, const XYZ& point);
void setJoinAllowed(Project& project, ElementId memberId, int end, bool allowed);
void attachColumn(Project& project, ElementId columnId, int end, ElementId targetId,
                  const ColumnAttachmentOptions& options = {});
void detachColumn(Project& project, ElementId columnId, int end);
/// Cuts the member with a level, grid or reference plane, and keeps the side that holds its middle.
void cutWithPlane(Project& project, ElementId memberId, ElementId datumId);
/// A node of the analytical model that stands on its own, attached to the grids through its place.
ElementId placeAnalyticalNode(Project& project, const XYZ& position);
/// Does for an existing column or footing what placing it would: attaches it to its grids and its column.
void attachToGridsAndColumn(Project& project, ElementId instanceId);
/// Attaches an element that can stand on grids to those that cross where it stands.
void attachToGrids(Element& element);

/// In cubic feet.
double volumeOf(const Project& project, ElementId id, DetailLevel level = DetailLevel::Fine);
/// The outermost flat face of an instance's family geometry that looks in the direction. Throws when there is none.
Pick pickFace(const Project& project, ElementId instanceId, const XYZ& direction);

}  // namespace trabeon
