// Which of the grids through a column it attaches to, and that a column that keeps its axis as a curve follows them
// alike.

#include "families/drivers/StructColumnCurveDriver.h"
#include "foundation/DebugModes.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using GridChoice = GridTest;

// The angle counts from +X toward +Y, so a grid drawn from the negative of this vector to the
// vector itself runs through the origin.
XYZ towards(double degrees, double length) {
    const double angle = degrees * kPi / 180;
    return {length * std::cos(angle), length * std::sin(angle), 0};
}

TEST_F(GridChoice, WithoutASquarePairTheGridsMostAlongAndMostAcrossWin) {
    IdSet grids;
    for (const double degrees : {10.0, 20.0, 80.0}) {
        grids.insert(
            grid("G" + std::to_string(static_cast<int>(degrees)), -towards(degrees, 10), towards(degrees, 10)));
    }
    const ElementId id = column({0, 0, 0});
    // The grids differ by 10, 60 and 70 degrees, so no two are square. The one at 10 lies nearest
    // X and the one at 80 nearest Y; created first and last, they stand at the two ends of the
    // ordered set.
    EXPECT_EQ(attachedGrids(id), (IdSet{*grids.begin(), *grids.rbegin()}));
}

TEST_F(GridChoice, ASquarePairOfStraightGridsWinsOverAnArc) {
    a = grid("A", {-10, 0, 0}, {40, 0, 0});
    one = grid("1", {0, -10, 0}, {0, 30, 0});
    // At its angle 0 the arc passes through the origin and runs along Y there, as square to A as
    // grid 1 is.
    addArcGrid(project, "C", {-5, 0, 0}, 5, -kPi / 2, kPi / 2, kHeights);
    const ElementId id = column({0, 0, 0});
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));
}

TEST_F(GridChoice, ACurveDrivenVerticalColumnFollowsItsGrids) {
    const ScopedDebugMode curveDriven{DebugModes::EnableCurveDrivenVerticalColumns, true};
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {3, 0, 0}));
    reopen();
    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {4, 0, 0}));
}

}  // namespace
}  // namespace trabeon
