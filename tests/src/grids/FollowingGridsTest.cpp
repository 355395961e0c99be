/*
 * Places columns on grid crossings, moves or turns the grids, and checks that each column lands on
 * the new crossing. Two tests run the same shared check, with and without curve-driven columns; it
 * leaves its column in `id` so that each can confirm the kind it got. The others place their own
 * column.
 */
#include "app/Settings.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "foundation/DebugModes.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

class FollowingGrids : public GridTest {
protected:
    void expectAColumnOnACrossingToFollowItsGrids();

    ElementId id;
};

void FollowingGrids::expectAColumnOnACrossingToFollowItsGrids() {
    addFourGrids();
    // A and B each cross 1 and 2: 2 x 2 = 4.
    EXPECT_EQ(tracker().getGridIntersections().size(), 4u);
    id = column({0, 0, 0});
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_EQ(refs(id).getType(), GridIntRefType::On);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {a, one}));
    EXPECT_EQ(mark(id), "A-1");
    EXPECT_FALSE(project.get(id).isParameterModifiable(ParamId::columnLocationMark));
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));

    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {3, 0, 0}));
    // Only grid 1 stood at x = 0, so a crossing still there would be stale.
    for (const GridIntersection& intersection : tracker().getGridIntersections()) {
        EXPECT_NE(intersection.getPoint().x, 0);
    }
    EXPECT_TRUE(tracker().getChangedGrids().empty());
    EXPECT_TRUE(tracker().getChangedTrackableElements().empty());
    EXPECT_TRUE(tracker().getAffectedGridIntersections().empty());

    // The attachment has to outlast the reopening: from x = 3, one more foot gives 4.
    reopen();
    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {4, 0, 0}));
}

TEST_F(FollowingGrids, AColumnOnACrossingFollowsItsGrids) {
    expectAColumnOnACrossingToFollowItsGrids();
    EXPECT_FALSE(instance(id).isCurveDrivenColumn());
}

TEST_F(FollowingGrids, AColumnAlongACurveOnACrossingFollowsItsGrids) {
    // Set before the shared check, which places the column itself.
    const ScopedDebugMode curveDriven{DebugModes::EnableCurveDrivenVerticalColumns, true};
    expectAColumnOnACrossingToFollowItsGrids();
    EXPECT_TRUE(instance(id).isCurveDrivenColumn());
}

TEST_F(FollowingGrids, AColumnFollowsATurnedGridAndAnArc) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    // Turned about B/1 until it crosses A at x = 5.
    project.rotate({one}, {0, 20, 0}, std::atan2(5.0, 20.0));
    EXPECT_TRUE(isNear(origin(id), {5, 0, 0}));
}

TEST_F(FollowingGrids, OfTwoCrossingsWithAnArcTheColumnKeepsItsOwn) {
    addArcGrid(project, "C", {0, 0, 0}, 5, 0, kPi, kHeights);
    const ElementId line = grid("L", {-10, 3, 0}, {10, 3, 0});
    const ElementId id = column({4, 3, 0});
    EXPECT_EQ(attachedGrids(id).size(), 2u);
    // The line now meets the arc at (3, 4) and (-3, 4); the column came from (4, 3), not (-4, 3),
    // so it takes the first.
    project.move(line, {0, 1, 0});
    EXPECT_TRUE(isNear(origin(id), {3, 4, 0}));
}

}  // namespace
}  // namespace trabeon
