/*
 * Adds types for walls, floors, roofs and wall foundations, and places and reshapes elements of
 * them. Short overloads lead into fuller ones: a thickness becomes a single layer, two points
 * become a line or a rectangle, and an elevation becomes a level with an offset. The fullest
 * overload then opens the edit and calls the element class. New types share one helper that keeps
 * their names apart.
 */
#include "app/Building.h"

#include "app/Sketching.h"
#include "building/foundations/WallFoundation.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/CDUtil.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"

namespace trabeon {

namespace {

// `Type` is named by the caller; the further arguments go to its constructor after the document
// and the name.
template <class Type, class... Args>
ElementId addHostObjType(Project& project, const AString& name, const Args&... args) {
    return project.edit("Add type", [&] {
        ADocument& doc = project.document();
        // Built first, because the full name is asked of the type itself. It joins the document
        // only after the loop, so it cannot clash with itself, and a clash destroys it with the
        // `unique_ptr`.
        auto type = std::make_unique<Type>(doc, name, args...);
        // Only types of the same class are compared, so as far as this check goes a wall type and
        // a roof type may share a name.
        for (const Type* other : doc.getAll<Type>()) {
            if (other->getFullName() == type->getFullName()) {
                throw ArgumentException("name", "The name \"" + name + "\" is in use.");
            }
        }
        return doc.addElement(std::move(type)).getId();
    });
}

// Lets callers think in elevations while elements are tied to levels. If a level at 10 matches
// best, an elevation of 12 comes back as that level with an offset of 2.
LevelAndOffset measureFromNearestLevel(const ADocument& doc, double elevation) {
    // NaN and infinity are stopped before the search, where comparing distances would mean
    // nothing.
    if (!std::isfinite(elevation)) {
        throw ArgumentException("elevation", "The elevation must be finite.");
    }
    const std::optional<LevelAndOffset> nearest = findBestMatchingLevel(doc, elevation);
    if (!nearest) {
        throw InvalidOperationException("The project has no level to stand on.");
    }
    return *nearest;
}

// The element classes take loops that they own, so each one is copied and the caller's loops stay
// untouched.
OwnerArr<CurveLoop> ownedLoops(const Arr<CurveLoop>& loops) {
    OwnerArr<CurveLoop> owned;
    for (const CurveLoop& loop : loops) {
        owned.push_back(loop.copy());
    }
    return owned;
}

}  // namespace

ElementId addWallType(Project& project, const AString& name, double width) {
    // The element type is spelled out to pick the overload that takes layers; the inner braces
    // make one layer of the given width.
    return addWallType(project, name, Arr<CompoundStructureLayer>{{width}});
}

ElementId addWallType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers) {
    return addHostObjType<WallType>(project, name, CompoundStructure(layers));
}

ElementId addFloorType(Project& project, const AString& name, double thickness, FloorKind kind) {
    return addFloorType(project, name, Arr<CompoundStructureLayer>{{thickness}}, kind);
}

ElementId addFloorType(Project& project, const AString& name, const Arr<CompoundStructureLayer>& layers,
                       FloorKind kind) {
    return addHostObjType<FloorType>(project, name, CompoundStructure(layers), kind);
}

ElementId addRoofType(Project& project, const AString& name, double thickness) {
    return addHostObjType<RoofType>(project, name, CompoundStructure(Arr<CompoundStructureLayer>{{thickness}}));
}

ElementId addWallFoundationType(Project& project, const AString& name, double width, double thickness) {
    // Width and thickness go to the type as they are; unlike the types above, no layers are built.
    return addHostObjType<WallFoundationType>(project, name, width, thickness);
}

void setLayers(Project& project, ElementId typeId, const Arr<CompoundStructureLayer>& layers) {
    project.edit("Set layers", [&] {
        // Fetched as `LayeredType`, so one command serves the different layered types. The
        // structure is replaced as a whole, not merged with the old layers.
        project.document().require<LayeredType>(typeId).setCompoundStructure(CompoundStructure(layers));
    });
}

ElementId placeWall(Project& project, ElementId typeId, const GCurve& path, const WallExtent& extent, Use use) {
    return project.edit("Place wall", [&] {
        return VWall::create(project.document(), typeId, path, extent, use == Use::structural).getId();
    });
}

ElementId placeWall(Project& project, ElementId typeId, const GCurve& base, double topElevation, Use use) {
    // Only the start of the base curve is read for the height. Bottom and top are matched
    // separately and may get different levels: with levels at 0 and 10, a wall from 0 to 12 stands
    // on the first with offset 0 and ends 2 above the second.
    const LevelAndOffset bottom = measureFromNearestLevel(project.document(), base.getEnd(0).z);
    const LevelAndOffset top = measureFromNearestLevel(project.document(), topElevation);
    return placeWall(project, typeId, base, WallExtent{bottom.levelId, bottom.offset, top.levelId, top.offset}, use);
}

ElementId placeWall(Project& project, ElementId typeId, const XYZ& start, const XYZ& end, double topElevation,
                    Use use) {
    return placeWall(project, typeId, GLine(start, end), topElevation, use);
}

void moveWallEnd(Project& project, ElementId wallId, int end, const XYZ& point) {
    project.edit("Move wall end", [&] {
        VWall& wall = project.document().require<VWall>(wallId);
        // The order of the tests counts: the move is tried only for an unlocked wall and a valid
        // end index. The height of the point is replaced by that of the wall's path, so the end
        // moves level: for a path at 0, the point (5, 3, 20) is taken as (5, 3, 0). All three
        // failures give the same exception.
        if (wall.isLocked() || !isEndIndex(end) ||
            failed(CDUtil::setLineEnd(wall, end, point.withZ(wall.getPathCurve().getEnd(0).z)))) {
            throw ArgumentException("point", "The end of the wall cannot be moved there.");
        }
    });
}

void flipWall(Project& project, ElementId wallId) {
    project.edit("Flip wall", [&] { project.document().require<VWall>(wallId).flip(); });
}

void setWallProfile(Project& project, ElementId wallId, const Arr<CurveLoop>& loops) {
    project.edit("Set wall profile",
                 [&] { project.document().require<VWall>(wallId).setElevationProfile(ownedLoops(loops)); });
}

void attachWall(Project& project, ElementId wallId, WallEdge edge, ElementId floorId) {
    project.edit("Attach wall", [&] { project.document().require<VWall>(wallId).attachTo(edge, floorId); });
}

ElementId placeWallFoundation(Project& project, ElementId typeId, ElementId wallId) {
    return project.edit("Place wall foundation",
                        [&] { return WallFoundation::create(project.document(), typeId, wallId).getId(); });
}

ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, ElementId levelId, double offset,
                     Use use) {
    return project.edit("Place floor", [&] {
        return Floor::create(project.document(), typeId, ownedLoops(loops), levelId, offset, use == Use::structural)
            .getId();
    });
}

ElementId placeFloor(Project& project, ElementId typeId, const Arr<CurveLoop>& loops, Use use) {
    // Needed before the first loop is read below, as there would be no start point to take a
    // height from.
    if (loops.empty() || loops.front().isEmpty()) {
        throw ArgumentException("loops", "A floor needs an outline.");
    }
    // The start of the first loop sets the level and offset for the whole floor; the heights of
    // other points are not looked at here.
    const LevelAndOffset top = measureFromNearestLevel(project.document(), loops.front().getEnd(0).z);
    return placeFloor(project, typeId, loops, top.levelId, top.offset, use);
}

ElementId placeFloor(Project& project, ElementId typeId, const XYZ& corner, const XYZ& opposite, Use use) {
    if (!corner.isFinite() || !opposite.isFinite()) {
        throw ArgumentException("corner", "The corners must be finite.");
    }
    // The opposite corner is brought to the height of the first, which alone decides how high the
    // floor lies. The corners may come in either order, as the box sorts them.
    const Outline box = Outline::around(corner, opposite.withZ(corner.z));
    // Corners 2 and 3 are swapped to walk round the box. For a box from (0, 0) to (10, 8) the loop
    // runs (0, 0), (10, 0), (10, 8), (0, 8); in plain numeric order its sides would cross.
    return placeFloor(project, typeId,
                      {CurveLoop::polygon({box.getCorner(0), box.getCorner(1), box.getCorner(3), box.getCorner(2)})},
                      use);
}

void reshapeFloor(Project& project, ElementId floorId, const Arr<CurveLoop>& loops) {
    // Looked up only to make sure that the id names a floor, since the sketch functions below work
    // from a bare element id.
    project.get<Floor>(floorId);
    // Collected before the editing starts, so that the list holds the old curves alone and none of
    // the new ones is removed.
    const Arr<ElementId> oldCurveIds = sketchCurves(project, floorId);
    editSketch(project, floorId, [&](SketchEditor& editor) {
        for (const ElementId id : oldCurveIds) {
            editor.removeCurve(id);
        }
        // Boundary and openings are added alike, curve by curve; the sketch is not told which loop
        // a curve came from.
        for (const CurveLoop& loop : loops) {
            for (const GCurve& curve : loop) {
                editor.addCurve(curve);
            }
        }
    });
}

void slopeFloor(Project& project, ElementId floorId, const XYZ& pivot, const XYZ& gradient) {
    project.edit("Slope floor", [&] { project.document().require<Floor>(floorId).setSlope(pivot, gradient); });
}

void setCantilevers(Project& project, ElementId curveElemId, double concrete, double steel) {
    // One edit around both values, so they change in a single step.
    project.edit("Set cantilevers", [&] {
        project.set(curveElemId, ParamId::concreteCantilever, concrete);
        project.set(curveElemId, ParamId::steelCantilever, steel);
    });
}

// Roofs

ElementId placeRoof(Project& project, ElementId typeId, RoofShape shape, const XYZ& corner, const XYZ& opposite,
                    double rise) {
    // The two corners and the rise are handed on as given; no level is looked up here, unlike for
    // walls and floors placed by points.
    return project.edit(
        "Place Roof", [&] { return Roof::create(project.document(), typeId, shape, corner, opposite, rise).getId(); });
}

}  // namespace trabeon
