/*
 * Places floors in a real project, changes them through its commands, and reads the result back
 * from the regenerated model: volume, bounding box, faces and sketch. A floor's solid comes from
 * its sketch loops, its level and offset, and the thickness of its type, so a test changes one of
 * these and compares the solid with figures worked out by hand. Other tests follow what must
 * outlast a change, such as face tags, the reference point and a copy's own sketch. The last one
 * gives commands bad input and expects each to be refused.
 */
#include "app/Application.h"
#include "app/Settings.h"
#include "app/Sketching.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class Floors : public BuildingTest {
protected:
    XYZ referencePoint(ElementId id) const { return project.get(id).getMoveHelper()->getElementRefPointTrf()->origin; }

    // Matches a side face to a sketch curve by history, which records the curve's tag; the face's
    // own tag is a different number. Gives null where the curve made no side face, so callers that
    // use the result at once need a curve still in the sketch.
    const Face* faceOfCurve(ElementId floorId, ElementId curveId) const {
        for (const Face* face : project.get<Floor>(floorId).getGeometry()->getFaces()) {
            if (face->getHistory() == FaceHist{FaceOrigin::Side, project.get<CurveElem>(curveId).getTag()}) {
                return face;
            }
        }
        return nullptr;
    }

    // Area 100, so 50 in volume at the usual thickness of 0.5.
    const CurveLoop triangle = CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {0, 10, 0}});
};

TEST_F(Floors, HangsUnderItsLevelWithItsOpenings) {
    // The top is 1 under the roof level, at z = 11. The circle lies wholly inside the triangle and
    // is cut out: (100 - pi) * 0.5.
    const ElementId id = placeFloor(project, floorType, {triangle, CurveLoop::circle({4, 3, 0}, 1)}, roof, -1);
    EXPECT_NEAR(volume(id), (100 - kPi) / 2, 1e-9);
    // The top follows its level to 15 - 1 = 14, and the layers add up to 1, so the underside is at
    // 13.
    project.set(roof, ParamId::levelElevation, 15.0);
    setLayers(project, floorType, {{0.25, LayerFunction::Finish}, {0.75}});
    EXPECT_TRUE(fills(id, {{0, 0, 13}, {20, 10, 14}}));
    const auto& floor = project.get<Floor>(id);
    EXPECT_TRUE(isNear(floor.getBasicTopOrBottomFace(FloorSide::Top)->evaluateNormal(), kZAxis));
    EXPECT_TRUE(isNear(floor.getBasicTopOrBottomFace(FloorSide::Bottom)->evaluateNormal(), -kZAxis));

    // A change of level must not leave an extra sketch plane behind, hence the count before and
    // after.
    const std::size_t planes = doc().getAll<SketchPlane>().size();
    project.set(id, ParamId::referenceLevel, ground);
    EXPECT_EQ(doc().getAll<SketchPlane>().size(), planes);
    // The floor now refers to the ground level, so it outlives the roof level and lies 1 under z =
    // 0.
    project.remove(roof);
    EXPECT_TRUE(fills(id, {{0, 0, -2}, {20, 10, -1}}));
    const ElementId curveId = sketchCurves(project, id).front();
    // The sketch belongs to the floor: its curves are among the ids that go with it.
    EXPECT_TRUE(project.remove(id).contains(curveId));
}

TEST_F(Floors, ReferencePointFollowsMovesAndNotReshaping) {
    const ElementId id = rectangularFloor();
    reshapeFloor(project, id, {CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}})});
    // Still the centre of the 20 by 10 rectangle it was placed with, not of the new triangle.
    EXPECT_TRUE(isNear(referencePoint(id), {10, 5, 0}));
    project.move(id, {7, 0, 2});
    project.rotate({id}, {7, 0, 0}, kHalfPi);
    // The move takes (10, 5, 0) to (17, 5, 2). That is (10, 5) from the pivot, which a quarter
    // turn makes (-5, 10), so the point ends at (2, 10, 2).
    EXPECT_TRUE(isNear(referencePoint(id), {2, 10, 2}));
    EXPECT_TRUE(fills(id, {{3, 0, 1.5}, {7, 4, 2}}));
    EXPECT_NEAR(project.parameter(id, ParamId::floorSpanDirection).asDouble(), kHalfPi, 1e-9);
}

TEST_F(Floors, SideFacesKeepTheirTagsThroughReshaping) {
    const ElementId id = rectangularFloor();
    const Arr<ElementId> edges = sketchCurves(project, id);
    // Taken before the edit, to show that the west face keeps its tag when its neighbours change.
    const int westTag = faceOfCurve(id, edges[3])->getTag();
    // Both changes belong in one edit, since the loop is open between them. The slanted edge
    // closes it without the east one and leaves half of the rectangle.
    editSketch(project, id, [&](SketchEditor& editor) {
        editor.removeCurve(edges[1]);
        editor.setCurve(edges[2], GLine({20, 0, 0}, {0, 10, 0}));
    });
    EXPECT_NEAR(volume(id), 50, 1e-9);
    EXPECT_EQ(faceOfCurve(id, edges[3])->getTag(), westTag);
    const auto& floor = project.get<Floor>(id);
    // The tag alone leads back to the step that made the face, and that step still names sketch
    // curve 3 as its source.
    const GeomStep* step = floor.getGeomSteps()->findGStep(floor.getGeomGeneratorIdFromId(westTag));
    EXPECT_EQ(step->getFaceHistForId(westTag), (FaceHist{FaceOrigin::Side, 3}));
    // Without the south edge the loop cannot close, so the removal fails.
    EXPECT_TRUE(failsWith(SketchFailures::OpenLoopError, [&] { project.remove(edges[0]); }));
}

TEST_F(Floors, SlopesAboutItsPivot) {
    const ElementId id = placeFloor(project, floorType, {CurveLoop::circle({4, 0, 0}, 4)});
    slopeFloor(project, id, {}, {0.75, 0, 0});
    EXPECT_FALSE(project.get<Floor>(id).isHorizontal());
    // The top rises 0.75 per unit of x from the pivot at the origin: 0 at x = 0 and 6 at x = 8.
    // The thickness is measured square to the slope, so it is 0.5 * 1.25 = 0.625 vertically.
    EXPECT_TRUE(fills(id, {{0, -4, -0.625}, {8, 4, 6}}));
    // The sketch is the plan outline, so the sloping area is 16 pi * 1.25, and times 0.5 that is
    // 10 pi.
    EXPECT_NEAR(volume(id), 10 * kPi, 1e-6);
}

TEST_F(Floors, IsCopiedWithASketchOfItsOwn) {
    const ElementId id = rectangularFloor();
    const ElementId copy = project.copy(id, {0, 20, 3});
    // Reshaping the original after the copy shows that the two share no sketch.
    reshapeFloor(project, id, {triangle});
    EXPECT_TRUE(fills(copy, {{0, 20, 2.5}, {20, 30, 3}}));
    EXPECT_NEAR(volume(copy), 100, 1e-9);

    Project other = app.newProject();
    // Pasted after the reshaping, hence the triangle's volume; the type's thickness must arrive
    // with it.
    EXPECT_NEAR(other.get<Floor>(other.paste(project, {id}).at(id)).getVolume(), 50, 1e-9);
}

TEST_F(Floors, FoundationSlabIsAStructuralMat) {
    const ElementId slabType = addFloorType(project, "Raft", 2, FloorKind::FoundationSlab);
    const auto& slab = project.get<Floor>(placeFloor(project, slabType, {triangle}));
    EXPECT_EQ(slab.getCategoryId(), CategoryId::structuralFoundations);
    EXPECT_EQ(slab.getAnalyzesAs(), AnalyzesAsType::Mat);
    EXPECT_FALSE(slab.isParameterModifiable(ParamId::floorIsStructural));
    EXPECT_FALSE(slab.isValidType(floorType));
}

TEST_F(Floors, LayersOutliveTheirMaterial) {
    const ElementId concrete = addMaterial(project, "Concrete", 150);
    setLayers(project, floorType, {{0.5, LayerFunction::Structure, concrete}, CompoundStructureLayer::deck({})});
    const ElementId id = rectangularFloor();
    EXPECT_TRUE(project.get<Floor>(id).getCompoundStructure()->hasStructuralDeck());
    EXPECT_EQ(project.parameter(id, ParamId::structuralMaterial).asElementId(), concrete);
    project.remove(concrete);
    // The layer stays without its material, and the face gives the invalid id instead of that of a
    // deleted element.
    EXPECT_EQ(project.get<Floor>(id).getBasicTopOrBottomFace(FloorSide::Top)->getRenderStyleId(), kInvalidId);
}

TEST_F(Floors, TakesTheThicknessOfANewTypeAndRefusesOneOfAnotherKind) {
    const ElementId id = rectangularFloor();
    const ElementId thick = addFloorType(project, "Thick", 1.5);
    project.changeType(id, thick);
    EXPECT_NEAR(volume(id), 20 * 10 * 1.5, 1e-9);
    EXPECT_TRUE(fills(id, {{0, 0, -1.5}, {20, 10, 0}}));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(id, wallType); }));
    // The refused change leaves the earlier type in place.
    EXPECT_EQ(project.get(id).getTypeId(), thick);
}

TEST_F(Floors, RefusesBadInput) {
    CurveLoop open = triangle;
    open.remove(0);
    // Held as functions so that nothing runs until refuses() calls it and can catch the exception.
    const std::function<void()> commands[]{
        [&] { placeFloor(project, floorType, {open}); },
        [&] {
            // A circle of radius 3 about the triangle's corner crosses two of its sides.
            placeFloor(project, floorType, {triangle, CurveLoop::circle({}, 3)});
        },
        [&] {
            // Both corners have x = 0, so the rectangle has no width.
            placeFloor(project, floorType, XYZ{0, 0, 0}, XYZ{0, 10, 0});
        },
        [&] { placeFloor(project, floorType, {triangle}, wallType); },
        [&] { placeFloor(project, floorType, {triangle}, ground, NAN); },
        [&] { placeFloor(project, wallType, {triangle}); },
        [&] {
            setLayers(project, floorType, {{0.5}, CompoundStructureLayer::deck(wallType)});
        },
    };
    for (const auto& command : commands) {
        // The loop variable is a reference into the array, so the difference of addresses is the
        // index of the failing case.
        EXPECT_TRUE(refuses<ArgumentException>(command)) << &command - commands;
    }
}

}  // namespace
}  // namespace trabeon
