/*
 * Puts strip foundations under walls and checks that they take their place and length from the
 * wall, and their section from their type. The wall leads: moving, copying, removing or reshaping
 * it changes the foundation, which refuses to be moved by itself. Foundations join one another
 * where their walls meet, and break up where a wall's profile leaves a doorway.
 */
#include "building/foundations/WallFoundation.h"

#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class WallFoundations : public BuildingTest {
protected:
    ElementId found(ElementId wallId) { return placeWallFoundation(project, footingType, wallId); }

    // Looks at the first segment alone, which is enough for a straight wall without a profile. Ask
    // again after each change of the model instead of keeping the reference.
    const Arr<EndInfo>& joinsAt(ElementId id, int end) const {
        return project.get<WallFoundation>(id).getSegments().front().getJoinInfo(end);
    }
};

TEST_F(WallFoundations, FollowsItsWallAndGoesWithIt) {
    const ElementId wallId = wall({0, 0, 0}, {20, 0, 0});
    const ElementId id = found(wallId);
    project.set(id, ParamId::footingStartExtension, 2.0);
    project.move(wallId, {0, 5, -4});
    project.set(footingType, ParamId::thickness, 2.0);
    // The start extension gives x = -2. The wall's line is now at y = 5 and its base at z = -4, so
    // the strip is 1.5 to each side and 2 deep below that.
    EXPECT_TRUE(fills(id, {{-2, 3.5, -6}, {20, 6.5, -4}}));

    EXPECT_TRUE(refuses<ArgumentException>([&] { project.move(id, {1, 0, 0}); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { found(wallId); }, "has a foundation"));
    // Copied together, so the new foundation sits under the new wall.
    EXPECT_TRUE(fills(project.copy({wallId, id}, {0, 10, 0}).at(id), {{-2, 13.5, -6}, {20, 16.5, -4}}));
    EXPECT_TRUE(project.remove(wallId).contains(id));

    // The type is 2 thick by now: a half circle of length 10 pi * 3 * 2.
    EXPECT_NEAR(volume(found(placeWall(project, wallType, GArc({50, 0, 0}, 10, 0, kPi), 10))), 60 * kPi, 1e-9);
}

TEST_F(WallFoundations, JoinsThoseOfTheWallsThatMeetItsOwn) {
    const ElementId south = found(wall({0, 0, 0}, {20, 0, 0}));
    const ElementId eastWall = wall({20, 0, 0}, {20, 10, 0});
    const ElementId east = found(eastWall);
    EXPECT_EQ(joinsAt(south, 1), (Arr<EndInfo>{{east, 0}}));
    // The mitre carries the strip half its width past the corner, to 20 + 1.5.
    EXPECT_TRUE(fills(south, {{0, -1.5, -1}, {21.5, 1.5, 0}}));

    // With the wall's base 3 lower, the two strips no longer meet in height.
    project.set(eastWall, ParamId::baseOffset, -3.0);
    EXPECT_TRUE(joinsAt(south, 1).empty());
    // The join has to be back first, or the next check would pass without the removal doing
    // anything.
    project.undo();
    project.remove(east);
    EXPECT_TRUE(joinsAt(south, 1).empty());
    EXPECT_TRUE(fills(south, {{0, -1.5, -1}, {20, 1.5, 0}}));
}

TEST_F(WallFoundations, StepsWithAProfileAndLeavesOutDoorways) {
    const ElementId wallId = wall({0, 0, 0}, {20, 0, 0});
    const ElementId id = found(wallId);
    setWallProfile(project, wallId,
                   {CurveLoop::polygon({{0, 0, 0},
                                        {4, 0, 0},
                                        {4, 0, 7},
                                        {7, 0, 7},
                                        {7, 0, 0},
                                        {12, 0, 0},
                                        {20, 0, -2},
                                        {20, 0, 10},
                                        {0, 0, 10}})});
    const auto& foundation = project.get<WallFoundation>(id);
    // The lower edge has three runs: 0 to 4, 7 to 12, and the sloping 12 to 20. The last two touch
    // and form one path, so the doorway leaves two paths.
    EXPECT_EQ(foundation.getSegments().size(), 3u);
    EXPECT_EQ(foundation.getContFootingGStep()->getNumPaths(), 2);
    // The runs count by their length in plan: 4 + 5 + 8 = 17, times a section of 3 by 1.
    EXPECT_NEAR(volume(id), 17 * 3, 1e-9);
}

}  // namespace
}  // namespace trabeon
