// Commands that make the types of walls, floors and wall foundations, and place and reshape them. Their levels,
// offsets, structural flags and span direction are parameters. Points, sizes, offsets and elevations are feet. Each
// throws ArgumentException for an id of the wrong class.
#pragma once

#include "app/Project.h"
#include "building/BuildingParams.h"
#include "building/floors/Floor.h"
#include "building/roofs/Roof.h"
#include "building/types/HostObjTypes.h"
#include "building/walls/VWall.h"

namespace trabeon {

// Types. A name is used once in each kind of type. Adding one throws ArgumentException for an empty name or one in
// use, and for a size or layers of no width.

ElementId addWallType(Project& project, const AString& name, double width);
ElementId addWallType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers);
ElementId addFloorType(Project& project, const AString& name, double thickness, FloorKind kind = FloorKind::Floor);
ElementId addFloorType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers,
                       FloorKind kind = FloorKind::Floor);
ElementId addRoofType(Project& project, const AString& name, double thickness);
ElementId addWallFoundationType(Project& project, const AString& name, double width, double thickness);
/// Of a wall type or a floor type; what has the type follows. Throws ArgumentException for layers of no width.
void setLayers(Project& project, ElementId typeId, const Arr<CompoundStructureLayer>& layers);

// Walls and floors are structural unless they are placed as `Use::architectural`.

enum class Use { structural, architectural };

// Walls

/// Along a line or an arc, of which only the place in plan counts. Throws ArgumentException for a path with no
/// length, an extent that is not finite or a top that does not lie above the base.
ElementId placeWall(Project& project, ElementId typeId, const GCurve& path, const WallExtent& extent,
                    Use use = Use::structural);
/// With its base on the line or arc. Base and top are each measured from the nearest level, and follow it. Throws as
/// the first does, and InvalidOperationException for a project with no level.
ElementId placeWall(Project& project, ElementId typeId, const GCurve& base, double topElevation,
                    Use use = Use::structural);
ElementId placeWall(Project& project, ElementId typeId, const XYZ& start, const XYZ& end, double topElevation,
                    Use use = Use::structural);
/// Only the x and y of the point count. Throws ArgumentException for a pinned wall, an end other than 0 or 1, or a
/// wall that would have no length.
void moveWallEnd(Project& project, ElementId wallId, int end, const XYZ& point);
/// Turns the wall's inside out, about its path.
void flipWall(Project& project, ElementId wallId);
/// Loops in the centre plane of a straight wall, those inside others being openings. None restore the rectangle.
/// Throws ArgumentException for a curved wall, or loops that are not closed, clear of each other and in that plane.
void setWallProfile(Project& project, ElementId wallId, const Arr<CurveLoop>& loops);
/// The wall's top or base then follows the floor. -1 for the floor detaches the edge.
void attachWall(Project& project, ElementId wallId, WallEdge edge, ElementId floorId);

/// A foundation under the whole length of the wall, which follows it. Throws ArgumentException for a wall that has
/// one.
ElementId placeWallFoundation(Project& project, ElementId typeId, ElementId wallId);

// Floors. The curves of a floor's sketch are in the order of the loops' ("app/Sketching.h" lists and edits them).

/// Loops inside others are openings. Only their place in plan counts; the top stands at the offset from the level.
/// Throws ArgumentException for loops that are not closed and clear of each other, or an offset that is not finite.
ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, ElementId levelId,
                     double offset = 0, Use use = Use::structural);
/// With its top at the height of the loops, measured from the nearest level. Throws as the first does, and
/// InvalidOperationException for a project with no level.
ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, Use use = Use::structural);
/// The rectangle between two opposite corners, with its top at the height of the first. Its sketch runs
/// counter-clockwise: the south, east, north and west edge. Throws ArgumentException for corners that span no
/// rectangle in plan.
ElementId placeFloor(Project& project, ElementId typeId, const XYZ& corner, const XYZ& opposite,
                     Use use = Use::structural);
/// Replaces the curves of the floor's sketch. Throws `CommandFailed` when the floor finds fault with the new sketch.
void reshapeFloor(Project& project, ElementId floorId, const Arr<CurveLoop>& loops);
/// Tilts the floor about a point in plan, where its top stays at its offset. The gradient points uphill, and its
/// length is the rise for each foot. Throws ArgumentException unless both are finite.
void slopeFloor(Project& project, ElementId floorId, const XYZ& pivot, const XYZ& gradient);
/// How far the concrete and the steel deck reach past one curve of a floor's sketch. A positive value lies to the
/// right of the curve, seen from above. Throws as `Project::set` does.
void setCantilevers(Project& project, ElementId curveElemId, double concrete, double steel);

// Roofs

/// Over the rectangle between two opposite corners in plan, its underside at the height of the first at the eaves and
/// `rise` higher at the ridge or the far side. See `Roof::create`. Throws ArgumentException for a rectangle of no
/// size or a rise that is not finite.
ElementId placeRoof(Project& project, ElementId typeId, RoofShape shape, const XYZ& corner, const XYZ& opposite,
                    double rise);

}  // namespace trabeon
