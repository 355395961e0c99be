#include "analytical/hubs/Hub.h"
#include "app/AnalyticalNodes.h"
#include "essentials/controls/Selection.h"
#include "essentials/points/PointElement.h"
#include "foundation/DebugModes.h"
#include "grids/cells/ReferencePointGridNetTrackerCell.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

class AnalyticalNode : public GridTest {
protected:
    const ScopedDebugMode newModel{DebugModes::EnableOldAnalyticalModel, false};
};

TEST_F(AnalyticalNode, AFreeNodeFollowsItsGridsUntilToldNotTo) {
    addFourGrids();
    const ElementId node = placeAnalyticalNode(project, {0, 20, 0});
    const auto position = [&] { return project.get<ReferencePoint>(node).getPosition(); };
    EXPECT_EQ(attachedGrids(node), (IdSet{b, one}));
    EXPECT_EQ(project.parameter(node, ParamId::pointLocationMark).asString(), "B-1");

    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(position(), {3, 20, 0}));

    project.set(node, ParamId::pointMovesWithGrids, 0);
    EXPECT_TRUE(attachedGrids(node).empty());
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(position(), {3, 20, 0}));
}

// Where three grids cross, the user picks a crossing by its location mark: the node lets go of the grid that is not in
// it, and keeps following the other.
TEST_F(AnalyticalNode, ANodeLetsGoOfTheGridThatTheCrossingThatTheUserPicksLacks) {
    addFourGrids();
    grid("D", {-10, 10, 0}, {10, 30, 0});
    const ElementId node = placeAnalyticalNode(project, {0, 20, 0});
    const auto position = [&] { return project.get<ReferencePoint>(node).getPosition(); };
    ASSERT_EQ(attachedGrids(node), (IdSet{b, one}));

    project.set(node, ParamId::pointLocationMark, "B-D");
    EXPECT_EQ(project.parameter(node, ParamId::pointLocationMark).asString(), "B-D");
    EXPECT_EQ(attachedGrids(node), IdSet{b});
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(position(), {0, 20, 0}));
    project.move(b, {0, 1, 0});
    EXPECT_TRUE(isNear(position(), {0, 21, 0}));

    EXPECT_ANY_THROW(project.set(node, ParamId::pointLocationMark, "A-2"));
    EXPECT_EQ(attachedGrids(node), IdSet{b});
}

// The crossing that the user picked is forgotten when one of its grids is deleted, or moves so far that it no longer
// crosses the other near the node: the node's mark goes back to the first crossing that it stands on.
TEST_F(AnalyticalNode, ANodeForgetsThePickedCrossingThatIsGone) {
    addFourGrids();
    const ElementId d = grid("D", {-10, 10, 0}, {10, 30, 0});
    const ElementId node = placeAnalyticalNode(project, {0, 20, 0});
    project.set(node, ParamId::pointLocationMark, "B-D");
    const auto cell = [&] { return project.get(node).getCell<ReferencePointGridNetTrackerCell>(); };
    ASSERT_EQ(cell()->getFirstUserSelectedGrid(), b);

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"deleted", [&] { project.remove(d); }},
        {"moved away",
         [&] {
             project.move(d, {200, 0, 0});
         }},
    };
    for (const auto& [how, lose] : ways) {
        SCOPED_TRACE(how);
        lose();
        EXPECT_FALSE(cell()->getFirstUserSelectedGrid().isValid());
        EXPECT_FALSE(cell()->getSecondUserSelectedGrid().isValid());
        EXPECT_EQ(project.parameter(node, ParamId::pointLocationMark).asString(), "B-1");
        project.undo();
        EXPECT_EQ(project.parameter(node, ParamId::pointLocationMark).asString(), "B-D");
    }
}

TEST_F(AnalyticalNode, WithTheOldModelANodeDoesNotFollow) {
    const ScopedDebugMode oldModel{DebugModes::EnableOldAnalyticalModel, true};
    addFourGrids();
    const ElementId node = placeAnalyticalNode(project, {0, 20, 0});
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(project.get<ReferencePoint>(node).getPosition(), {0, 20, 0}));
    EXPECT_FALSE(tracker().getGridsForTrackableElement(node));
}

TEST_F(AnalyticalNode, AMovedNodeKeepsOnlyTheGridsThatMoveWithIt) {
    addFourGrids();
    const auto pointOfNode = [&](const XYZ& place) {
        return project.get<Hub>(addFreeNode(project, place)).getPointId();
    };
    const ElementId alone = pointOfNode({0, 20, 0});
    const ElementId withGrid = pointOfNode({30, 0, 0});
    ASSERT_EQ(attachedGrids(alone), (IdSet{b, one}));
    ASSERT_EQ(attachedGrids(withGrid), (IdSet{a, two}));

    // The command's own elements are its scope, whatever the user has selected.
    Selection::of(project.document()).select({b, one});
    project.move({alone}, {0, 1, 0});
    EXPECT_TRUE(attachedGrids(alone).empty());

    project.move({withGrid, two}, {0, 1, 0});
    EXPECT_EQ(attachedGrids(withGrid), (IdSet{two}));
}

}  // namespace
}  // namespace trabeon
