// Commands that make the types of walls, floors and wall foundations, and place and reshape them. Their levels,
// offsets, structural flags and span direction are parameters.
#pragma once

#include "app/Project.h"
#include "building/BuildingParams.h"
#include "building/floors/Floor.h"
#include "building/roofs/Roof.h"
#include "building/types/HostObjTypes.h"
#include "building/walls/VWall.h"

namespace trabeon {

// Types. A name is used once in each kind of type.

ElementId addWallType(Project& project, const AString& name, double width);
ElementId addWallType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers);
ElementId addFloorType(Project& project, const AString& name, double thickness, FloorKind kind = FloorKind::Floor);
ElementId addFloorType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers,
                       FloorKind kind = FloorKind::Floor);
ElementId addRoofType(Project& project, const AString& name, double thickness);
ElementId addWallFoundationType(Project& project, const AString& name, double width, double thickness);
/// Of a wall type or a floor type.
void setLayers(Project& project, ElementId typeId, const Arr<CompoundStructureLayer>& layers);

// Walls and floors are structural unless they are placed as `Use::architectural`.

enum class Use { structural, architectural };

// Walls

/// Along a line or an arc, of which only the place in plan counts.
ElementId placeWall(Project& project, ElementId typeId, const GCurve& path, const WallExtent& extent,
                    Use use = Use::structural);
/// With its base on the line or arc. Base and top are each measured from the nearest level, and follow it.
ElementId placeWall(Project& project, ElementId typeId, const GCurve& base, double topElevation,
                    Use use = Use::structural);
ElementId placeWall(Project& project, ElementId typeId, const XYZ& start, const XYZ& end, double topElevation,
                    Use use = Use::structural);
/// Only the x and y of the point count.
void moveWallEnd(Project& project, ElementId wallId, int end, const XYZ& point);
void flipWall(Project& project, ElementId wallId);
/// Loops in the centre plane of a straight wall, those inside others being openings. None restore the rectangle.
void setWallProfile(Project& project, ElementId wallId, const Arr<CurveLoop>& loops);
/// -1 for the floor detaches the edge.
void attachWall(Project& project, ElementId wallId, WallEdge edge, ElementId floorId);

ElementId placeWallFoundation(Project& project, ElementId typeId, ElementId wallId);

// Floors. The curves of a floor's sketch are in the order of the loops' ("app/Sketching.h" lists and edits them).

/// Loops inside others are openings. Only their place in plan counts.
ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, ElementId levelId,
                     double offset = 0, Use use = Use::structural);
/// With its top at the height of the loops, measured from the nearest level.
ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, Use use = Use::structural);
/// The rectangle between two opposite corners, with its top at the height of the first. Its sketch runs
/// counter-clockwise: the south, east, north and west edge.
ElementId placeFloor(Project& project, ElementId typeId, const XYZ& corner, const XYZ& opposite,
                     Use use = Use::structural);
/// Replaces the curves of the floor's sketch.
void reshapeFloor(Project& project, ElementId floorId, const Arr<CurveLoop>& loops);
/// See `Floor::setSlope`.
void slopeFloor(Project& project, ElementId floorId, const XYZ& pivot, const XYZ& gradient);
/// For one curve of a floor's sketch. A positive value lies to the right of the curve, seen from above.
void setCantilevers(Project& project, ElementId curveElemId, double concrete, double steel);

// Roofs

/// Over the rectangle between two opposite corners in plan, its underside at the height of the first at the eaves and
/// `rise` higher at the ridge or the far side. See `Roof::create`.
ElementId placeRoof(Project& project, ElementId typeId, RoofShape shape, const XYZ& corner, const XYZ& opposite,
                    double rise);

}  // namespace trabeon
