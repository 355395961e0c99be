/*
 * Removes, shortens, raises or moves grids under an attached column, or moves the column itself,
 * and checks which grids it still holds. The attachment and the tracker's nearest crossings are
 * checked separately, because a column can lose a grid and still be near a crossing of it. Undo
 * must restore the attachment as well as the geometry.
 */
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using LosingGrids = GridTest;

TEST_F(LosingGrids, AColumnOutlivesItsGridAndFollowsTheOther) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    project.remove(one);
    ASSERT_TRUE(project.contains(id));
    EXPECT_EQ(attachedGrids(id), IdSet{a});
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_EQ(refs(id).getType(), GridIntRefType::Near);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {a, two}));
    // Without grid 1 the nearest crossing is A/2 at (30, 0), 30 away; B/2 is about 36 away.
    EXPECT_DOUBLE_EQ(refs(id).getGridIntRefs()[0].getDistance(), 30);

    project.move(a, {0, 2, 0});
    EXPECT_TRUE(isNear(origin(id), {0, 2, 0}));
    // Two steps back: first the move of A, then the removal of grid 1.
    project.undo();
    project.undo();
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));

    // Grid 1 goes along to x = 3, but A stays at y = 0 while the column is now at y = 4.
    project.move(IdSet{id, one}, {3, 4, 0});
    EXPECT_EQ(attachedGrids(id), IdSet{one});
    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {4, 4, 0}));

    // The copy lands at (4, 9), still on grid 1, and yet starts without an attachment.
    const ElementId copied = project.copy(id, {0, 5, 0});
    EXPECT_TRUE(attachedGrids(copied).empty());
}

TEST_F(LosingGrids, AGridThatNoLongerReachesTheColumnIsLetGo) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    // A now begins at x = 5, so it no longer crosses grid 1 at x = 0, and B/1, 20 away, becomes
    // the nearest crossing.
    setGridEnd(project, a, 0, {5, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {0, 0, 0}));
    EXPECT_EQ(attachedGrids(id), IdSet{one});
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {b, one}));
    EXPECT_DOUBLE_EQ(refs(id).getGridIntRefs()[0].getDistance(), 20);
    project.undo();

    project.edit("Raise", [&] {
        // The column's top is at 10, below the new lower end of both grids.
        setGridHeights(project, a, {15, 100});
        setGridHeights(project, one, {15, 100});
    });
    EXPECT_TRUE(attachedGrids(id).empty());
    project.undo();

    // One edit loses A and moves grid 1, so the column must follow the one while letting go of the
    // other.
    project.edit("Raise and move", [&] {
        setGridHeights(project, a, {15, 100});
        project.move(one, {2, 0, 0});
    });
    EXPECT_TRUE(isNear(origin(id), {2, 0, 0}));
    EXPECT_EQ(attachedGrids(id), IdSet{one});
}

TEST_F(LosingGrids, AColumnRaisedAboveItsGridsLetsThemGo) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    ASSERT_EQ(attachedGrids(id), (IdSet{a, one}));

    // The column now stands from 150 to 160, above the grids' upper end of 100.
    project.move(id, {0, 0, 150});
    EXPECT_EQ(refs(id).getNumRefs(), 0);
    EXPECT_TRUE(attachedGrids(id).empty());
    project.move(a, {0, 2, 0});
    EXPECT_TRUE(isNear(origin(id), {0, 0, 150}));

    project.undo();
    project.undo();
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));
}

}  // namespace
}  // namespace trabeon
