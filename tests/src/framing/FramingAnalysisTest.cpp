// What the analysis learns from a beam or brace: its projection plane, where an analytical end goes when the user
// takes it onto another member, and what the analytical geometry depends on.

#include "FramingTest.h"
#include "analysis/AnalyticalModel.h"
#include "app/Building.h"
#include "app/EndAdjustment.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/Pick.h"

namespace trabeon {
namespace {

// Places beams, braces, columns and walls in a test project and checks the analytical answers
// their framing data gives. The helpers chain: a pick is built from one member's analytical model,
// handed to another member's data, and the resulting adjustment is compared with the distance its
// end must travel. The later tests read the atoms that a member's analytical model depends on.
// These parents matter because a supporting member's change has to reach the beam that rests on
// it.
class FramingAnalysis : public FramingTest {
protected:
    /// One of the curves of the member's analytical model.
    Pick pickOf(ElementId memberId, int end = -1) const {
        // The member must have an analytical model with at least one curve, since neither is
        // checked here. An end of -1 picks the whole curve, 0 or 1 one of its ends.
        const AnalyticalModel& model = *project.get(memberId).getAnalyticalModel();
        Pick pick(model.getId());
        pick.pushTag(model.getCurves().at(0)->getTag());
        pick.setLinear(end);
        return pick;
    }
    XYZ analyticalEnd(ElementId id, int end) const {
        return project.get(id).getAnalyticalModel()->getCurves(AnalyticalCurveType::Active).at(0)->getEnd(end);
    }
    testing::AssertionResult adjusts(ElementId id, const Pick& pick, const XYZ& expected, Err result = Err::Ok) const {
        // Starts at a value that no test expects, so an expected zero passes only if the call
        // itself resets the adjustment, also when it answers an error.
        XYZ adjustment{9, 9, 9};
        const Err answer = data(id).determineNewAdjustments(pick, 1, adjustment);
        if (answer != result) {
            return testing::AssertionFailure() << "answered " << static_cast<int>(answer);
        }
        return isNear(adjustment, expected);
    }
};

TEST_F(FramingAnalysis, TheProjectionPlaneHoldsTheLineAndTheHorizontalAcrossIt) {
    const std::optional<Plane> level =
        StructFramUserData::getAnalyticalProjectionPlane(instance(beam({0, 0, 0}, {10, 0, 0})));
    ASSERT_TRUE(level);
    EXPECT_TRUE(vecsAreParallel(level->getNorm(), kZAxis));

    const ElementId sloped = placeBrace(project, steel, {0, 0, 0}, {10, 0, 10});
    const std::optional<Plane> plane = StructFramUserData::getAnalyticalProjectionPlane(instance(sloped));
    ASSERT_TRUE(plane);
    // The brace runs along (1, 0, 1) and the horizontal across it is Y, so the normal is
    // perpendicular to both. Testing dot products leaves its sign open.
    EXPECT_NEAR(plane->getNorm().dot(XYZ{1, 0, 1}), 0, kExact);
    EXPECT_NEAR(plane->getNorm().dot(kYAxis), 0, kExact);
    EXPECT_NEAR(plane->signedDistance(analyticalEnd(sloped, 1)), 0, kExact);

    const ElementId upright = placeBrace(project, steel, {30, 0, 0}, {30, 0, 10});
    Err err = Err::Ok;
    // Every horizontal direction lies across a vertical line, so no single plane follows from it.
    EXPECT_FALSE(StructFramUserData::getAnalyticalProjectionPlane(instance(upright), &err));
    EXPECT_EQ(err, Err::VerticalMember);
    EXPECT_TRUE(adjusts(upright, pickOf(sloped), {}, Err::Failed));
}

TEST_F(FramingAnalysis, AnEndGoesWhereThePickedMemberMeetsItsPlane) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    // Read before the adjustment, to show later that the end moved within its plane.
    const double z = analyticalEnd(a, 1).z;
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {14, 3, -10}, 20);
    // The column stands at (14, 3) and the end at (10, 0), which leaves (4, 3) to travel.
    EXPECT_TRUE(adjusts(a, pickOf(column), {4, 3, 0}));

    // A member that crosses the line in plan, at the same height or above it, or one of its ends.
    const ElementId across = beam({5, -5, 0}, {5, 5, 0});
    // The lines cross at x = 5, so the end goes back by 5 from x = 10.
    EXPECT_TRUE(adjusts(a, pickOf(across), {-5, 0, 0}));
    // With an end picked, the target is that end itself, not the crossing.
    EXPECT_TRUE(adjusts(a, pickOf(across, 0), analyticalEnd(across, 0) - analyticalEnd(a, 1)));
    // The beam 3 higher crosses at x = 7 in plan: the end moves by -3 and keeps its height.
    EXPECT_TRUE(adjusts(a, pickOf(beam({7, -5, 3}, {7, 5, 3})), {-3, 0, 0}));
    // Parallel lines never meet, so the adjustment is zero.
    EXPECT_TRUE(adjusts(a, pickOf(beam({0, 8, 0}, {10, 8, 0})), {}, Err::NotMine));

    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {20, -5, -5}, {20, 5, -5}, 10);
    const XYZ moved = adjustAnalyticalEnd(project, a, 1, pickOf(wall));
    // The adjustment is 20 - 10, up to the line the wall was placed on, not to its near face at
    // 19.5.
    EXPECT_TRUE(isNear(moved, {10, 0, 0}));
    EXPECT_NEAR(analyticalEnd(a, 1).z, z, kExact);
}

TEST_F(FramingAnalysis, ABeamOnTheSideOfACurvedBeamDependsOnItsGeometry) {
    const ElementId arc = placeArcBeam(project, steel, {0, 10, 0}, {5, 12, 0}, {10, 10, 0});
    const ElementId b = beam({5, 0, 0}, {5, 12, 0});
    // The parents below come from this attachment, so the test stops if the beam did not join the
    // arc.
    ASSERT_TRUE(instance(b).getCurveDriver()->isAttachedAtEndTo(1, arc));
    Arr<Atom> parents;
    data(b).getBaseAnalyticalModelParents(parents);
    const ElementId model = project.get(arc).getAnalyticalModelId();
    for (const Atom& atom :
         {Atom(AtomKind::analyticalGeometry, model), Atom(AtomKind::parameter, model, ParamId::tessellateCurve),
          Atom(AtomKind::parameter, model, ParamId::tessellationTolerance),
          Atom(AtomKind::parameter, model, ParamId::useHardPoints)}) {
        EXPECT_TRUE(std::ranges::find(parents, atom) != parents.end());
    }

    // The curved beam itself frames into nothing, and depends on none of these.
    Arr<Atom> own;
    data(arc).getBaseAnalyticalModelParents(own);
    EXPECT_TRUE(std::ranges::find(own, Atom(AtomKind::analyticalGeometry, project.get(b).getAnalyticalModelId())) ==
                own.end());
}

TEST_F(FramingAnalysis, ABeamOnAWallDependsOnTheWallsProjectionAndItsModel) {
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {10, -5, 0}, {10, 5, 0}, 10);
    const ElementId b = beam({0, 0, 9.5}, {10, 0, 9.5});
    // The wall supports the end, and the beam is in the end's join itself, which adds nothing.
    ASSERT_EQ(instance(b).getFamInstCurveDriver()->getReferencedElements(1), (Arr<ElementId>{wall, b}));
    Arr<Atom> parents;
    data(b).getBaseAnalyticalModelParents(parents);
    const Arr<Atom> expected{Atom(AtomKind::parameter, wall, ParamId::wallHorizontalProjection),
                             Atom(AtomKind::analyticalGeometry, project.get(wall).getAnalyticalModelId())};
    // Compares whole arrays, so an extra parent, a missing one or another order fails.
    EXPECT_EQ(parents, expected);
}

}  // namespace
}  // namespace trabeon
