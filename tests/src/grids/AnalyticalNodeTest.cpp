#include "essentials/points/PointElement.h"
#include "foundation/DebugModes.h"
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

TEST_F(AnalyticalNode, WithTheOldModelANodeDoesNotFollow) {
    const ScopedDebugMode oldModel{DebugModes::EnableOldAnalyticalModel, true};
    addFourGrids();
    const ElementId node = placeAnalyticalNode(project, {0, 20, 0});
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(project.get<ReferencePoint>(node).getPosition(), {0, 20, 0}));
    EXPECT_FALSE(tracker().getGridsForTrackableElement(node));
}

}  // namespace
}  // namespace trabeon
