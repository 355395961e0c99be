#include "database/moving/Moving.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

// Columns on the crossings of arc grids with straight grids and with other arcs. A straight grid and an arc, or two
// arcs, can cross twice: the attachment keeps in mind which of the two crossings its column stands on.
class ArcGrids : public GridTest {
protected:
    /// The parameter that the column's grid attachment keeps for its reference to the grid.
    double storedParameter(ElementId columnId, ElementId gridId) const {
        const StructAttachInfo& info = *attachments(columnId)->findAtt(JoinType::Grids);
        return info.getFullRef(info.findRef(gridId))->getOrientation().interXparam;
    }
};

// An arc of radius 5 about the origin, open only at its zero angle, and a line that crosses it at (4, 3) and (-4, 3).
class LineAcrossAnArc : public ArcGrids {
protected:
    const ElementId arc = addArcGrid(project, "C", {0, 0, 0}, 5, 0.2, 2 * kPi - 0.2, kHeights);
    const ElementId line = grid("L", {-10, 3, 0}, {10, 3, 0});
    const ElementId id = column({4, 3, 0});
};

TEST_F(LineAcrossAnArc, AColumnFollowsTheCrossingItStandsOn) {
    ASSERT_EQ(attachedGrids(id), (IdSet{arc, line}));
    project.move(line, {0, 1, 0});
    EXPECT_TRUE(isNear(origin(id), {3, 4, 0}));
    project.move(arc, {-1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {2, 4, 0}));
    project.undo();
    EXPECT_TRUE(isNear(origin(id), {3, 4, 0}));
}

// Moved to the other side of the centre, the line meets the arc at (4, -3) and (-4, -3): along the line the column's
// crossing is still the later one, but along the arc the crossing that comes first is now the other. The grid that
// did not move decides.
TEST_F(LineAcrossAnArc, WhenTheGridsDisagreeTheOneThatStayedDecides) {
    ASSERT_EQ(attachedGrids(id), (IdSet{arc, line}));
    project.move(line, {0, -6, 0});
    EXPECT_TRUE(isNear(origin(id), {-4, -3, 0}));
    EXPECT_EQ(attachedGrids(id), (IdSet{arc, line}));
}

// Both grids moved in one edit, and they disagree: neither can decide, and the column, now on neither grid, lets go.
TEST_F(LineAcrossAnArc, WhenBothGridsMovedAndDisagreeTheColumnLetsGo) {
    project.edit("Move both", [&] {
        moveElements(doc(), {line}, {0, -6, 0});
        moveElements(doc(), {arc}, {0.5, 0, 0});
    });
    EXPECT_TRUE(isNear(origin(id), {4, 3, 0}));
    EXPECT_TRUE(attachedGrids(id).empty());
}

// Two arcs of radius 5, one about the origin opening to the left and one about (6, 0) opening to the right, cross at
// (3, 4) and (3, -4).
TEST_F(ArcGrids, AColumnOnTwoArcsFollowsItsCrossing) {
    const ElementId west = addArcGrid(project, "C1", {0, 0, 0}, 5, -1.5, 1.5, kHeights);
    const ElementId east = addArcGrid(project, "C2", {6, 0, 0}, 5, 1.7, 4.6, kHeights);
    const ElementId id = column({3, 4, 0});
    ASSERT_EQ(attachedGrids(id), (IdSet{west, east}));
    // Centres 5 apart: the crossings are at x = 2.5, 4.33 above and below.
    project.move(east, {-1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {2.5, std::sqrt(25 - 2.5 * 2.5), 0}));
    // About (0, -1) and (5, 0): the upper crossing lies half way between the centres and 4.3 off their line.
    project.move(west, {0, -1, 0});
    const XYZ across = XYZ{-1, 5, 0}.unit() * std::sqrt(25 - 26.0 / 4);
    EXPECT_TRUE(isNear(origin(id), XYZ{2.5, -0.5, 0} + across));
}

// An arc that runs through its zero angle, from 5.5 to 0.5: its crossings with a line on either side of that angle
// both lie within it.
TEST_F(ArcGrids, AnArcThroughItsZeroAngleKeepsBothItsCrossings) {
    const ElementId arc = addArcGrid(project, "C", {0, 0, 0}, 5, 5.5, 0.5, kHeights);
    const ElementId line = grid("L", {4.5, -10, 0}, {4.5, 10, 0});
    const double height = std::sqrt(25 - 4.5 * 4.5);
    const ElementId above = column({4.5, height, 0});
    const ElementId below = column({4.5, -height, 0});
    ASSERT_EQ(attachedGrids(above), (IdSet{arc, line}));
    ASSERT_EQ(attachedGrids(below), (IdSet{arc, line}));
    project.move(line, {0.2, 0, 0});
    EXPECT_TRUE(isNear(origin(above), {4.7, std::sqrt(25 - 4.7 * 4.7), 0}));
    EXPECT_TRUE(isNear(origin(below), {4.7, -std::sqrt(25 - 4.7 * 4.7), 0}));
}

// Left on its arc alone, a column stands at the parameter that its attachment keeps: turned about its centre, the arc
// takes the column with it, and later edits of the arc start from there.
TEST_F(LineAcrossAnArc, AColumnOnItsArcAloneTurnsWithIt) {
    project.remove(line);
    ASSERT_EQ(attachedGrids(id), IdSet{arc});
    const double angle = std::atan2(3.0, 4.0) + 0.3;
    const XYZ turned{5 * std::cos(angle), 5 * std::sin(angle), 0};
    project.rotate({arc}, kOrigin, 0.3);
    EXPECT_TRUE(isNear(origin(id), turned));
    project.move(arc, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), turned + XYZ{1, 0, 0}));
    setGridHeights(project, arc, {-20, 100});
    project.move(arc, {0, 1, 0});
    EXPECT_TRUE(isNear(origin(id), turned + XYZ{1, 1, 0}));
}

// The arc's start slid back past its zero angle: the arc now runs from 2 pi - 0.1 to 2 pi + 2 pi - 0.2, and the
// attachment takes the column's parameter from that range, one turn on from where it was.
TEST_F(LineAcrossAnArc, AnArcWhoseStartSlidesKeepsTheParameterOfTheColumnCurrent) {
    project.remove(line);
    EXPECT_NEAR(storedParameter(id, arc), std::atan2(3.0, 4.0), 1e-9);
    setGridEnd(project, arc, 0, {5 * std::cos(-0.1), 5 * std::sin(-0.1), 0});
    EXPECT_TRUE(isNear(origin(id), {4, 3, 0}));
    EXPECT_NEAR(storedParameter(id, arc), std::atan2(3.0, 4.0) + 2 * kPi, 1e-9);
}

}  // namespace
}  // namespace trabeon
