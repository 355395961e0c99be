/*
 * Tests the geometry read from members and their analytical models: boxes, curves and their tags,
 * ends, side direction, and the surfaces and edges of walls. Each test builds its own members in
 * the project, changes a model where it needs to, and then asks for the geometry. Wall surfaces
 * are checked by their distance from a chosen point, which also shows to which side a surface has
 * moved.
 */
#include "../ModelledMembersTest.h"
#include "analysis/AnalyticalShape.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/geometry/WallGeometry.h"
#include "app/Datums.h"
#include "geometry/curves/GArc.h"
#include "geometry/surfaces/CylSurf.h"
#include "support/Expectations.h"

namespace trabeon::AnalyticalUtil {
namespace {

class MemberGeometry : public ModelledMembersTest {
protected:
    /// How far the point lies from the wall's projection surface.
    double distanceUnder(ElementId wallId, AnalyticalProjectionType type, const XYZ& point) {
        // The type stays set after the call, and the wall is fetched only afterwards, so its
        // surface reflects the change.
        changeModel(wallId, [type](auto& model) { model.setProjectionType(AnalyticalDirection::Horizontal, type); });
        const VWall& wall = project.get<VWall>(wallId);
        const double distance = getWallProjectionSurface(wall)->projectPntToSurf(point).distance;
        // Both ways of getting the surface must agree, and this is checked at each call.
        EXPECT_NEAR(getWallAnalyticalSurface(wall)->projectPntToSurf(point).distance, distance, 1e-9);
        return distance;
    }
};

TEST_F(MemberGeometry, BoxesAndCurvesAreTheAdjustedOnes) {
    const ElementId girder = beam({0, 0, 10}, {20, 5, 10});
    offsetModel(girder, {0, 0, 2});
    const Outline raised{{0, 0, 12}, {20, 5, 12}};
    EXPECT_TRUE(getAnalyticalBBox(doc(), modelId(girder)).value().isAlmostEqual(raised));
    EXPECT_TRUE(getAnalyticalBBoxOld(member(girder)).value().isAlmostEqual(raised));
    EXPECT_TRUE(getAnalyticalBBoxOld(model(girder)).value().isAlmostEqual(raised));
    EXPECT_FALSE(getAnalyticalBBox(doc(), kInvalidId));
    EXPECT_FALSE(getAnalyticalBBoxOld(member(framingType())));

    // A tag of the base shape leads to the adjusted curve, here the one raised from 10 to 12, so
    // callers can go on using base tags.
    const int baseTag = model(girder).getBaseShape().curves.front()->getTag();
    EXPECT_EQ(getAnalyticalCurve(model(girder), baseTag), model(girder).getCurve());
    EXPECT_EQ(translateToAdjustedTag(member(girder), baseTag), model(girder).getCurve()->getTag());
    EXPECT_EQ(translateTesselatedTagToCurveTag(member(girder), 123456), -1);
    EXPECT_EQ(getAnalyticalGStepId(doc(), modelId(girder)), model(girder).getMainGeomStepId());
    // The member's own id is not that of its model and gives -1.
    EXPECT_EQ(getAnalyticalGStepId(doc(), girder), -1);
}

TEST_F(MemberGeometry, TellsTheEndThatAPointLiesAt) {
    const auto endAt = [this](ElementId id, const XYZ& point, Err expected = Err::Ok) {
        // Starts at 0, which is a valid end, so an expected -1 proves that the function wrote it,
        // even where it fails.
        int end = 0;
        EXPECT_EQ(determineEndpointOfSupportPoint(model(id), point, 1, end), expected);
        return end;
    };
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    EXPECT_EQ(endAt(girder, {1, 0, 10}), 0);
    // In the middle neither end is within 1, which is an answer and not an error.
    EXPECT_EQ(endAt(girder, {10, 0, 10}), -1);
    EXPECT_EQ(endAt(column({50, 0, 0}), {50, 0, 10}), 1);
    EXPECT_EQ(endAt(placeArcBeam(project, framingType(), {0, 9, 0}, {5, 12, 0}, {10, 9, 0}), {0, 9, 0}, Err::Failed),
              -1);
    EXPECT_EQ(endAt(wall({0, 30, 0}, {9, 30, 0}), {0, 30, 0}, Err::BadArguments), -1);
}

TEST_F(MemberGeometry, TheSideLiesAcrossTheMember) {
    XYZ side;
    EXPECT_EQ(getSideVec(model(beam({0, 0, 10}, {20, 0, 10})), side), Err::Ok);
    EXPECT_TRUE(isNear(side, -kYAxis));
    EXPECT_EQ(getSideVec(model(floor({0, 0, 20}, {9, 9, 20})), side), Err::Ok);
    EXPECT_TRUE(isNear(side, kZAxis));
    // The vector of the floor is still in side, so the last check shows that it is cleared.
    EXPECT_EQ(getSideVec(model(column({50, 0, 0})), side), Err::NothingToDo);
    EXPECT_EQ(side, XYZ{});
}

TEST_F(MemberGeometry, AWallIsProjectedOntoItsCentreAFaceOrADatum) {
    using enum AnalyticalProjectionType;
    // The wall is 1 thick about y = 0, so from y = -2 its faces are 1.5 and 2.5 away. Flipping
    // swaps the sides.
    const ElementId straight = wall({0, 0, 0}, {20, 0, 0});
    EXPECT_NEAR(distanceUnder(straight, Center, {5, -2, 0}), 2, 1e-9);
    EXPECT_NEAR(distanceUnder(straight, SideOne, {5, -2, 0}), 1.5, 1e-9);
    EXPECT_NEAR(distanceUnder(straight, SideTwo, {5, -2, 0}), 2.5, 1e-9);
    flipWall(project, straight);
    EXPECT_NEAR(distanceUnder(straight, SideOne, {5, -2, 0}), 2.5, 1e-9);

    const ElementId grid = addGrid(project, "A", {0, 0.3, 0}, {20, 0.3, 0});
    changeModel(straight,
                [grid](auto& model) { model.setProjectionDatumPlane(AnalyticalDirection::Horizontal, grid); });
    EXPECT_NEAR(getWallProjectionSurface(project.get<VWall>(straight))->projectPntToSurf({5, -2, 0}).distance, 2.3,
                1e-9);

    const GArc path({0, 50, 0}, 10, 0, kHalfPi);
    const ElementId curved = still(placeWall(project, addWallType(project, "Curved", 1), path, 10));
    // The point is 1 from the centre of the arc, and the faces have radii 9.5 and 10.5. This gives
    // 8.5 for the inner side and 9.5 for the outer one.
    EXPECT_NEAR(distanceUnder(curved, SideOne, {1, 50, 0}), 8.5, 1e-9);
    EXPECT_NEAR(distanceUnder(curved, SideTwo, {1, 50, 0}), 9.5, 1e-9);
}

TEST_F(MemberGeometry, AWallHasABaseATopAndTwoEnds) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    // The base and top curves are plain pointers into this outline, so it has to outlive them.
    const OwnerArr<GCurve> outline = model(id).copyCurves();
    const BaseAndTopCurves edges = getBaseAndTopWallCurves(project.get<VWall>(id), outline, 1).value();
    ASSERT_TRUE(edges.base.size() == 1 && edges.top.size() == 1);
    EXPECT_TRUE(isNear(edges.base[0]->getMidpoint(), {10, 0, 0}));
    EXPECT_TRUE(isNear(edges.top[0]->getMidpoint(), {10, 0, 10}));

    const WallEndCurves ends = findEndCurves(project.get<VWall>(id), model(id).getLoops()).value();
    EXPECT_TRUE(isNear(ends.start->getMidpoint(), {0, 0, 5}));
    EXPECT_TRUE(isNear(ends.end->getMidpoint(), {20, 0, 5}));
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
