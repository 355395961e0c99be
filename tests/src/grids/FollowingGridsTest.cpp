#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using FollowingGrids = GridTest;

TEST_F(FollowingGrids, AColumnOnACrossingFollowsItsGrids) {
    addFourGrids();
    EXPECT_EQ(tracker().getGridIntersections().size(), 4u);
    const ElementId id = column({0, 0, 0});
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_EQ(refs(id).getType(), GridIntRefType::On);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {a, one}));
    EXPECT_EQ(mark(id), "A-1");
    EXPECT_FALSE(project.get(id).isParameterModifiable(ParamId::columnLocationMark));
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));

    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {3, 0, 0}));
    for (const GridIntersection& intersection : tracker().getGridIntersections()) {
        EXPECT_NE(intersection.getPoint().x, 0);
    }
    EXPECT_TRUE(tracker().getChangedGrids().empty());
    EXPECT_TRUE(tracker().getChangedTrackableElements().empty());
    EXPECT_TRUE(tracker().getAffectedGridIntersections().empty());

    reopen();
    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {4, 0, 0}));
}

}  // namespace
}  // namespace trabeon
