/*
 * Builds walls in a real project and checks the solid that each regeneration gives, mostly by
 * volume and bounding box. A wall depends on its base and top levels, its type, its location curve
 * and its neighbours, so the tests change one of these and see the wall, and often the other wall
 * at a join, adapt. Most walls are 20 long, 10 high and 1 thick, which makes a volume of 200 the
 * plain case that joins, profiles and attachments are measured against. The rest cover sides,
 * structural usage, copies, drawings and refused input.
 */
#include "app/Application.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"
#include "building/BuildingFailures.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class Wall : public BuildingTest {
protected:
    // Asks the first element about its own end, so end counts along that element's curve.
    bool joined(ElementId id, int end, ElementId otherId) const {
        return project.get(id).getCurveDriver()->isAttachedAtEndTo(end, otherId);
    }

    // Looks the face up by its id each time, as the geometry is made anew when the wall changes.
    XYZ sideNormal(ElementId id, WallSide side) const {
        const auto& wall = project.get<VWall>(id);
        return wall.getGeometry()->findFace(wall.getSideFaceId(side))->evaluateNormal();
    }
};

TEST_F(Wall, FollowsItsLevelsTypeAndMoves) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    EXPECT_TRUE(fills(id, {{0, -0.5, 0}, {20, 0.5, 10}}));
    // The top is held 2 below the roof level, so it goes to 13, while the base follows the ground
    // level to 1.
    project.set(roof, ParamId::levelElevation, 15.0);
    project.set(ground, ParamId::levelElevation, 1.0);
    project.set(wallType, ParamId::thickness, 2.0);
    EXPECT_TRUE(fills(id, {{0, -1, 1}, {20, 1, 13}}));

    project.changeType(id, addWallType(project, "Layered", {{0.25, LayerFunction::Finish}, {0.75}}));
    project.move(id, {1, 2, 3});
    project.rotate({id}, {1, 2, 0}, kHalfPi);
    // The layers bring the thickness back to 1. The move puts the wall's start at (1, 2, 4), and
    // the quarter turn about that point lays its length along y, from 2 to 22.
    EXPECT_TRUE(fills(id, {{0.5, 2, 4}, {1.5, 22, 16}}));

    project.remove(roof);
    // Without its top level the wall keeps the height it had, 16 - 4 = 12, as a plain number that
    // can then be set.
    EXPECT_DOUBLE_EQ(project.parameter(id, ParamId::wallHeight).asDouble(), 12);
    project.set(id, ParamId::wallHeight, 5.0);
    EXPECT_NEAR(volume(id), 100, 1e-9);
    // The base level is different: the wall goes with it.
    EXPECT_TRUE(project.remove(ground).contains(id));
}

TEST_F(Wall, IsMitredAtACornerUntilItIsMovedAway) {
    const ElementId south = wall({0, 0, 0}, {20, 0, 0});
    const ElementId east = wall({20, 0, 0}, {20, 10, 0});
    EXPECT_TRUE(joined(south, 1, east));
    EXPECT_TRUE(fills(south, {{0, -0.5, 0}, {20.5, 0.5, 10}}));
    // The mitre makes one side 0.5 longer and the other 0.5 shorter, so the box grows but the
    // volume does not.
    EXPECT_NEAR(volume(south), 200, 1e-9);

    project.move(east, {5, 0, 0});
    EXPECT_FALSE(joined(south, 1, east));
    // South gets its square end at x = 20 back, though only east was moved.
    EXPECT_TRUE(fills(south, {{0, -0.5, 0}, {20, 0.5, 10}}));
    // South's end now reaches east's new start, and the corner is mitred again without any command
    // to join.
    moveWallEnd(project, south, 1, {25, 0, 0});
    EXPECT_TRUE(fills(east, {{24.5, -0.5, 0}, {25.5, 10, 10}}));
    project.remove(south);
    EXPECT_TRUE(fills(east, {{24.5, 0, 0}, {25.5, 10, 10}}));
}

TEST_F(Wall, JoinsLeaveNeitherGapNorOverlap) {
    // On a side, in a star of three, and at a corner with a lower wall.
    wall({0, 0, 0}, {20, 0, 0});
    // The wall stops at the other's side face, 0.5 from its centre line: 9.5 * 10.
    EXPECT_NEAR(volume(wall({10, 0, 0}, {10, 10, 0})), 95, 1e-9);

    const Arr<ElementId> star{wall({0, 50, 0}, {10, 50, 0}), wall({10, 50, 0}, {20, 50, 0}),
                              wall({10, 60, 0}, {10, 50, 0})};
    // As one straight wall of 200 and one that stops against its side, 95. A gap or an overlap at
    // the centre would change the sum.
    EXPECT_NEAR(volume(star[0]) + volume(star[1]) + volume(star[2]), 295, 1e-9);

    const ElementId tall = wall({0, 100, 0}, {20, 100, 0});
    // Walls of different heights get no mitre. The low one stops at the tall one's side, 9.5 * 4 =
    // 38, and the tall one runs on to the outer corner, 20.5 * 10 = 205.
    EXPECT_NEAR(volume(wall({20, 100, 0}, {20, 110, 0}, 4)), 38, 1e-9);
    EXPECT_NEAR(volume(tall), 205, 1e-9);

    const ElementId above = wall({0, 100, 10}, {20, 100, 10}, 20);
    // Its start is right above tall's, but it begins at z = 10, where tall ends: touching there is
    // not a join.
    EXPECT_FALSE(joined(above, 0, tall));
}

TEST_F(Wall, RunsAlongAnArc) {
    const ElementId arc = placeWall(project, wallType, GArc({}, 10, 0, kHalfPi), 10);
    // A quarter circle of radius 10 is 5 pi long, times 10 high and 1 thick.
    EXPECT_NEAR(volume(arc), 50 * kPi, 1e-9);
    EXPECT_NEAR(project.get<CurvedWall>(arc).getCenterFace()->area(), 50 * kPi, 1e-9);
    const ElementId radial = wall({10, 0, 0}, {20, 0, 0});
    EXPECT_TRUE(joined(arc, 0, radial));
    EXPECT_TRUE(project.get<VWall>(arc).getGeometry()->isSolid());
    // The arc starts at (10, 0) heading along y, so the join with the radial wall carries it half
    // a thickness past y = 0.
    EXPECT_NEAR(project.get(arc).getGRep()->getBBox().min.y, -0.5, 1e-9);
    // Half of 21 is more than the radius of 10, so the inner side would pass through the arc's
    // centre.
    EXPECT_TRUE(failsWith(BuildingFailures::CannotMakeSolid, [&] { project.set(wallType, ParamId::thickness, 21.0); }));
}

TEST_F(Wall, KeepsItsSidesThroughJoinsFlipsAndMirrors) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const int tag = project.get<VWall>(id).getSideFaceId(WallSide::Exterior);
    // Two more walls at the same end reshape it, yet the id of the exterior face must stay.
    wall({20, 0, 0}, {30, 10, 0});
    wall({20, 0, 0}, {30, -10, 0});
    EXPECT_EQ(project.get<VWall>(id).getSideFaceId(WallSide::Exterior), tag);
    EXPECT_TRUE(isNear(sideNormal(id, WallSide::Exterior), kYAxis));
    project.mirror({id}, {}, kXAxis);
    // Mirroring across x leaves a normal along y as it was, although the wall's direction is
    // reversed. The side must therefore not be worked out from the direction alone.
    EXPECT_TRUE(isNear(sideNormal(id, WallSide::Exterior), kYAxis));
    flipWall(project, id);
    EXPECT_TRUE(isNear(sideNormal(id, WallSide::Exterior), -kYAxis));
}

TEST_F(Wall, TakesAProfileWithAnOpening) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const CurveLoop gable = CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 14}, {0, 0, 10}});
    setWallProfile(project, id, {gable, CurveLoop::polygon({{4, 0, 3}, {8, 0, 3}, {8, 0, 6}, {4, 0, 6}})});
    project.move(id, {0, 5, 1});
    // The gable is 200 + 20 * 4 / 2 = 240 in area, less an opening of 4 * 3 = 12.
    EXPECT_NEAR(volume(id), 228, 1e-9);
    EXPECT_TRUE(fills(id, {{0, 4.5, 1}, {20, 5.5, 15}}));
    // The gable's corners turn about -y, but they do not decide which side is the exterior.
    EXPECT_TRUE(isNear(sideNormal(id, WallSide::Exterior), kYAxis));
    // The wall now stands at y = 5, while the gable is still drawn at y = 0.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setWallProfile(project, id, {gable}); }, "centre plane"));
    // No loops means no profile: the wall is a plain rectangle again.
    setWallProfile(project, id, {});
    EXPECT_NEAR(volume(id), 200, 1e-9);
}

TEST_F(Wall, ReachesToTheFloorThatItIsAttachedTo) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const ElementId floor = placeFloor(project, floorType, XYZ{0, -5, 12}, XYZ{20, 5, 12});
    attachWall(project, id, WallEdge::Top, floor);
    project.set(floor, ParamId::floorOffset, 2.0);
    // The floor's top is at 12 + 2 = 14 and its underside at 13.5, where the wall now ends: 20 *
    // 13.5.
    EXPECT_NEAR(volume(id), 270, 1e-9);
    project.remove(floor);
    // Without the floor the wall returns to its own top at 10.
    EXPECT_NEAR(volume(id), 200, 1e-9);
}

TEST_F(Wall, CarriesTheEndOfABeam) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0}, 12);
    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {5, 0, 12}, {5, 10, 12});
    EXPECT_TRUE(joined(beam, 0, id));
    // The wall's top drops from 12 to 9, away from the beam's end.
    project.set(id, ParamId::topOffset, -3.0);
    EXPECT_FALSE(joined(beam, 0, id));
}

TEST_F(Wall, StructuralFlagAndUsageAgree) {
    const ElementId id = placeWall(project, wallType, XYZ{0, 0, 0}, XYZ{20, 0, 0}, 10, Use::architectural);
    project.set(id, ParamId::wallStructuralUsage, StructuralWallUsage::Shear);
    EXPECT_TRUE(project.parameter(id, ParamId::wallIsStructural).asBool());
    // Clearing the flag also resets the usage, here from Shear to NonBearing, so the two cannot
    // contradict each other.
    project.set(id, ParamId::wallIsStructural, false);
    EXPECT_EQ(project.get<VWall>(id).getWallStructuralUsage(), StructuralWallUsage::NonBearing);
    project.edit("Resolve", [&] { MakeWallBearing(id).execute(doc()); });
    EXPECT_EQ(project.get<VWall>(id).getWallStructuralUsage(), StructuralWallUsage::Bearing);
}

TEST_F(Wall, IsCopiedAndDrawn) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const ElementId view = add3dView(project, "3D");
    const AString drawing = drawSvg(project, view);
    const ElementId copy = project.copy(id, {20, 0, 0});
    // The copy starts where the original ends, so they join at once.
    EXPECT_TRUE(joined(id, 1, copy));
    EXPECT_GT(drawSvg(project, view).size(), drawing.size());

    Project other = app.newProject();
    EXPECT_NEAR(other.get<VWall>(other.paste(project, {id}).at(id)).getVolume(), 200, 1e-9);
}

TEST_F(Wall, RefusesBadInput) {
    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
    const std::function<void()> commands[]{
        [&] {
            wall({1, 1, 0}, {1, 1, 0});
        },
        [&] {
            // The ends differ in height, and a wall's line has to be level.
            wall({0, 0, 0}, {10, 0, 1});
        },
        [&] {
            wall({0, 0, 0}, {NAN, 0, 0});
        },
        [&] {
            // The top would be below the base.
            wall({0, 0, 0}, {10, 0, 0}, -1);
        },
        [&] {
            placeWall(project, floorType, XYZ{0, 0, 0}, XYZ{10, 0, 0}, 10);
        },
        [&] { addWallType(project, "Wall", 2); },
        [&] { addWallType(project, "Thin", 0); },
        [&] { project.changeType(id, floorType); },
        [&] { project.set(id, ParamId::wallStructuralUsage, 9); },
        [&] { project.mirror({id}, {}, kZAxis); },
    };
    for (const auto& command : commands) {
        EXPECT_TRUE(refuses<ArgumentException>(command)) << &command - commands;
    }
    // An offset of 11 is valid as a number but puts the base above the top at 10. That shows up as
    // a failure of the model and not as a refused argument.
    EXPECT_TRUE(failsWith(BuildingFailures::WallHasNoHeight, [&] { project.set(id, ParamId::baseOffset, 11.0); }));
}

}  // namespace
}  // namespace trabeon
