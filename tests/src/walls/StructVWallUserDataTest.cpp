/*
 * Checks how an end of a structural wall's analytical model is brought to a picked member, and how
 * the wall keeps its link to that model. A pick names a curve of another member's model; the
 * wall's data answers with an error code and the vector by which the end has to move, and the
 * command then applies such a move to the model. Most tests ask for the vector alone, for end 1.
 * The vectors stay level: a difference in height between the wall and the picked member does not
 * enter them.
 */
#include "walls/StructVWallUserData.h"

#include "analysis/AnalyticalModel.h"
#include "app/EndAdjustment.h"
#include "app/Families.h"
#include "app/Members.h"
#include "foundation/DebugModes.h"
#include "foundation/Exceptions.h"
#include "foundation/ScopeGuard.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "graphics/Pick.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class WallData : public BuildingTest {
protected:
    const HostObjStructUserData& dataOf(ElementId id) const {
        return *project.get<VWall>(id).getHostObjStructUserData();
    }

    /// One of the curves of the member's analytical model.
    Pick pickOf(ElementId memberId, int curve = 0, int end = -1) const {
        const AnalyticalModel& model = *project.get(memberId).getAnalyticalModel();
        Pick pick(model.getId());
        pick.pushTag(model.getCurves().at(curve)->getTag());
        // The default of -1 stands for the curve as a whole, and the end then goes to a point
        // worked out on it. With 0 or 1 the end goes to that end of the curve.
        pick.setLinear(end);
        return pick;
    }

    testing::AssertionResult adjusts(ElementId wallId, const Pick& pick, const XYZ& expected,
                                     Err result = Err::Ok) const {
        // Starts from a value that no test expects. Where zero is expected along with an error,
        // the call must have cleared it.
        XYZ adjustment{9, 9, 9};
        const Err answer = dataOf(wallId).determineNewAdjustments(pick, 1, adjustment);
        return answer == result ? isNear(adjustment, expected) : testing::AssertionFailure() << "answered " << answer;
    }

    ElementId beam(const XYZ& start, const XYZ& end) { return placeBeam(project, beamType, start, end); }

    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
};

TEST_F(WallData, EndGoesToThePickedMember) {
    const ElementId id = wall({0, 2, 0}, {3, 2, 0}, 8);
    const ElementId across = beam({4, -5, 10}, {4, 5, 10});
    // The wall ends at (3, 2) and its line meets the beam at (4, 2), which gives (1, 0, 0).
    // Picking the start of the beam at (4, -5) gives (4 - 3, -5 - 2) = (1, -7), and the beam's
    // height of 10 is left out.
    EXPECT_TRUE(adjusts(id, pickOf(across), {1, 0, 0}));
    EXPECT_TRUE(adjusts(id, pickOf(across, 0, 0), {1, -7, 0}));
    EXPECT_TRUE(adjusts(id, pickOf(beam({0, 20, 10}, {9, 20, 10})), {}, Err::NotFound));
    // A curved beam gives no crossing, unlike the curved walls in a later test.
    EXPECT_TRUE(
        adjusts(id, pickOf(placeArcBeam(project, beamType, {30, 0, 10}, {35, 3, 10}, {40, 0, 10})), {}, Err::NotFound));

    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {10, 12, -3}, 12);
    EXPECT_TRUE(adjusts(id, pickOf(column), {7, 10, 0}));

    const ElementId other = wall({50, 10, 0}, {50, 30, 0});
    // The picked wall starts only at y = 10, but its line is extended to meet this one at (50, 2).
    // Its curve 1 is the upright edge at the far end, so the end goes to (50, 30) itself.
    EXPECT_TRUE(adjusts(id, pickOf(other), {47, 0, 0}));
    EXPECT_TRUE(adjusts(id, pickOf(other, 1), {47, 28, 0}));
    // A parallel wall is answered with NothingToDo, where a parallel beam was answered with
    // NotFound.
    EXPECT_TRUE(adjusts(id, pickOf(wall({0, 40, 0}, {9, 40, 0})), {}, Err::NothingToDo));
}

TEST_F(WallData, CommandMovesTheEndOfTheModelAndLeavesTheWall) {
    const ElementId id = wall({0, 2, 0}, {3, 2, 0}, 8);
    const ElementId across = beam({4, -5, 10}, {4, 5, 10});
    const auto baseEnd = [&] { return project.get(id).getAnalyticalModel()->getCurves().at(0)->getEnd(1); };
    adjustAnalyticalEnd(project, id, 1, pickOf(across));
    EXPECT_TRUE(isNear(baseEnd(), {4, 2, 0}));
    adjustAnalyticalEnd(project, id, 1, pickOf(across, 0, 1));
    EXPECT_TRUE(isNear(baseEnd(), {4, 5, 0}));
    // The base now runs from (0, 2) to (4, 5), which is 5 long, and 5 * 8 = 40. The wall itself
    // keeps its volume of 3 * 1 * 8 = 24.
    EXPECT_NEAR(project.get(id).getAnalyticalModel()->getFace()->area(), 40, 1e-9);
    EXPECT_NEAR(volume(id), 24, 1e-9);
    EXPECT_TRUE(refuses<ArgumentException>([&] { adjustAnalyticalEnd(project, id, 1, Pick(ground)); }));

    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {-5, 1, 0}, 10);
    // The column's top at (-5, 1, 10) goes to the nearest point of the beam, straight across at
    // (4, 1, 10).
    adjustAnalyticalEnd(project, column, 1, pickOf(across));
    EXPECT_TRUE(isNear(project.get(column).getAnalyticalModel()->getCurve()->getEnd(1), {4, 1, 10}));
}

TEST_F(WallData, OfTwoCrossingsOneOnThePickedWallWinsThenTheNearer) {
    const ElementId id = wall({0, 0, 0}, {3, 0, 0});
    // The wall's line cuts the full circle at x = 15 and x = 25. The arc from -1 to 1 radians
    // holds only the second, so it wins although the first is nearer: 25 - 3 = 22.
    EXPECT_TRUE(adjusts(id, pickOf(placeWall(project, wallType, GArc({20, 0, 0}, 5, -1, 1), 10)), {22, 0, 0}));
    // The arc from 1 to 2 radians holds neither crossing, at x = 45 or x = 55, so the nearer one
    // counts: 45 - 3 = 42.
    EXPECT_TRUE(adjusts(id, pickOf(placeWall(project, wallType, GArc({50, 0, 0}, 5, 1, 2), 10)), {42, 0, 0}));
}

TEST_F(WallData, ReferencePlaneCountsOnlyBehindItsSwitch) {
    const ElementId id = wall({0, 0, 0}, {3, 0, 0});
    const Pick plane(addReferencePlane(project, {5, 0, 0}, {0, 5, 0}));
    EXPECT_TRUE(adjusts(id, plane, {}, Err::BadArguments));
    DebugModes::AMEnableToNewWorkflow.setEnabled(true);
    // The switch is shared by the whole program, so it is put back even when the test leaves
    // early.
    const ScopeGuard restore([] { DebugModes::AMEnableToNewWorkflow.setEnabled(false); });
    // The plane follows x + y = 5, and the end goes square to it, from (3, 0) to (4, 1). Along the
    // wall it would have moved by (2, 0, 0).
    EXPECT_TRUE(adjusts(id, plane, {1, 1, 0}));
}

TEST_F(WallData, BadPicksAndEndsMoveNothing) {
    const ElementId id = wall({0, 2, 0}, {3, 2, 0});
    const ElementId across = beam({6, -5, 10}, {6, 5, 10});
    EXPECT_TRUE(adjusts(id, Pick(), {}, Err::BadArguments));
    // Names the beam itself instead of a curve of its model, which is not enough.
    EXPECT_TRUE(adjusts(id, Pick(across), {}, Err::Failed));
    EXPECT_TRUE(adjusts(id, pickOf(rectangularFloor()), {}, Err::Failed));
    // For an end other than 0 or 1 the vector is left as it was, not cleared, so the helper with
    // its expected zero does not fit here.
    for (const int end : {-1, 2}) {
        XYZ adjustment = kXAxis;
        EXPECT_EQ(dataOf(id).determineNewAdjustments(pickOf(across), end, adjustment), Err::BadArguments);
        EXPECT_EQ(adjustment, kXAxis);
    }
    project.set(id, ParamId::wallIsStructural, false);
    // A wall that is not structural answers Ok with no movement, though the same pick would
    // otherwise give (3, 0, 0).
    EXPECT_TRUE(adjusts(id, pickOf(across), {}));
}

TEST_F(WallData, SavedCurvesFollowTheModelAndANullCurveIsNoChange) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    OwnerArr<GCurve> curves = project.get(id).getAnalyticalModel()->copyCurves();
    EXPECT_FALSE(dataOf(id).checkForChangedAM(curves));
    curves[0].reset();
    EXPECT_FALSE(dataOf(id).checkForChangedAM(curves));
    project.move(id, {0, 1, 0});
    // The first curve is still null here, so the move is noticed by the remaining ones.
    EXPECT_TRUE(dataOf(id).checkForChangedAM(curves));
}

TEST_F(WallData, WallOutlivesItsModel) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const ElementId modelId = dataOf(id).getAnalyticalModelId();
    EXPECT_FALSE(project.remove(modelId).contains(id));
    EXPECT_EQ(dataOf(id).getAnalyticalModelId(), kInvalidId);
    // Undo brings back the model under its old id and the wall's link to it.
    project.undo();
    EXPECT_EQ(dataOf(id).getAnalyticalModelId(), modelId);
}

}  // namespace
}  // namespace trabeon
