// Views and annotations on real members: a beam between two columns on grids.
#include "app/Annotations.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sketching.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "database/ids/CategoryId.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CurveDriver.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class AnnotatedFrame : public ModelTest {
protected:
    double shownVolume(ElementId viewId, ElementId id) {
        const DBView& view = project.get<DBView>(viewId);
        const std::shared_ptr<const GRep> gRep = view.getGRep(id);
        double volume = 0;
        for (const auto& solid :
             gRep ? parseForGeometry(*gRep, view.initGFilterTestData()) : Arr<PlacedNode<Geometry>>{}) {
            volume += solid.node->volume();
        }
        return volume;
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId grid = addGrid(project, "1", {-6, -5, 0}, {-6, 5, 0});
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 2), {0, 0, 0}, {ground, roof});
    const ElementId beamType = addIShapedType(project, MemberKind::Framing, "I 12", {0.5, 1, 0.1, 0.05});
    const ElementId beam = placeBeam(project, beamType, {10, 0, 12}, {30, 0, 12});
    const ElementId plan = addPlan(project, roof);
};

TEST_F(AnnotatedFrame, ViewsCutMembersWhereTheirPlanesLie) {
    const ElementId lower = addPlan(project, ground);
    const ElementId section = addSection(project, "Across", {25, 0, 0}, kXAxis);
    setDetailLevel(project, lower, DetailLevel::Medium);
    setDetailLevel(project, section, DetailLevel::Medium);
    EXPECT_NEAR(shownVolume(lower, column), 1 * 2 * 4, 1e-9);
    EXPECT_EQ(shownVolume(lower, beam), 0);
    // Two flanges of 0.5 by 0.1 and a web of 0.8 by 0.05, over the 5 feet behind the cut.
    EXPECT_NEAR(shownVolume(section, beam), 0.14 * 5, 1e-9);
}

TEST_F(AnnotatedFrame, AnnotationsFollowTheMembers) {
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId tag = addTag(project, plan, beam);
    const ElementId spot = addSpotElevation(project, plan, GeomRef(beam), {25, 0, 12});
    const GeomRef eastFace(pickFace(project, column, kXAxis));
    const ElementId dimension =
        addDimension(project, plan, {GeomRef(grid), eastFace, GeomRef(beam, kNoTag, 1)}, {0, 4, 12});
    const ElementId onFace = addSketchPlane(project, eastFace);
    EXPECT_NE(drawSvg(project, plan).find(">I 12<"), AString::npos);

    moveEnd(project, beam, 1, {50, 0, 12});
    project.move(column, {2, 0, 0});
    project.move(roof, {0, 0, 3});
    reopen();
    // The tag stands 1/8" beside the middle on paper, which is a foot at 1/96.
    EXPECT_TRUE(isNear(project.get<IndependentTag>(tag).getHeadPos(), {30, 1, 15}));
    EXPECT_TRUE(isNear(project.get<SpotElevation>(spot).getMeasurePt(), {40, 0, 15}));
    EXPECT_NEAR(measure(project, dimension).at(0), 8.5, 1e-9);
    EXPECT_NEAR(measure(project, dimension).at(1), 47.5, 1e-9);
    EXPECT_NEAR(project.get<SketchPlane>(onFace).getOrigin().x, 2.5, 1e-9);
    EXPECT_TRUE(isNear(project.get<SketchPlane>(onFace).getZVector(), kXAxis));

    const IdSet removed = project.remove(beam);
    EXPECT_TRUE(removed.contains(tag) && removed.contains(spot) && !removed.contains(dimension));
}

// A tag beside a beam mirrored with it, or the beam alone, stands where the mirror puts it: on the same side of the
// beam as seen in the mirror. Mirrored twice, it is back beside the beam as placed.
TEST_F(AnnotatedFrame, ATagMirroredWithItsBeamStaysOnItsSide) {
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId tag = addTag(project, plan, beam, XYZ{15, 2, 12});
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    // In x = 40 the head goes from (15, 2) to (65, 2); in y = 5, to (15, 8).
    const struct {
        IdSet ids;
        XYZ point;
        XYZ normal;
        XYZ head;
    } cases[] = {
        {{beam, tag}, {40, 0, 0}, kXAxis, {65, 2, 12}},
        {{beam}, {40, 0, 0}, kXAxis, {65, 2, 12}},
        {{beam, tag}, {0, 5, 0}, kYAxis, {15, 8, 12}},
        {{beam}, {0, 5, 0}, kYAxis, {15, 8, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.head));
        project.mirror(c.ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), c.head)) << head();
        project.mirror(c.ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), {15, 2, 12})) << head();
    }
    project.mirror({beam}, {40, 0, 0}, kXAxis);
    project.move(beam, {0, 3, 0});
    EXPECT_TRUE(isNear(head(), {65, 5, 12})) << head();
}

// Mirrored in a level plane, the beam stays where it was in plan and so does its tag, mirrored with it or not. In a
// plane that holds the beam and slopes by a normal (0, s, c), the head 2 from the beam goes to 2 (1 - 2 s^2) across it
// in plan: to the far side when the plane is nearer upright than level, else it stays on its side.
TEST_F(AnnotatedFrame, ATagBesideABeamMirroredInALevelOrSlopingPlaneGoesWhereItsImageLiesInPlan) {
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId tag = addTag(project, plan, beam, XYZ{15, 2, 12});
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    const struct {
        XYZ point;
        XYZ normal;
        double side;
    } planes[] = {{{0, 0, 20}, kZAxis, 1}, {{0, 0, 12}, {0, 1, 2}, 1}, {{0, 0, 12}, {0, 2, 1}, -1}};
    for (const auto& plane : planes) {
        for (const IdSet& ids : {IdSet{beam, tag}, IdSet{beam}}) {
            SCOPED_TRACE(testing::Message() << plane.normal.y << ", " << plane.normal.z << ", " << ids.size());
            project.mirror(ids, plane.point, plane.normal);
            EXPECT_NEAR(head().x, 15, 1e-9);
            EXPECT_GT(head().y * plane.side, 0.5) << head();
            project.undo();
            EXPECT_TRUE(isNear(head(), {15, 2, 12})) << head();
        }
    }
}

// A model line, a wall and a truss keep no mirrored state of their own, yet a tag beside any of them stands where the
// mirror puts it, mirrored with it or not, and stays there when its host next changes. A wall flipped by hand keeps
// its tag where it is.
TEST_F(AnnotatedFrame, ATagMirroredWithALineAWallOrATrussStaysOnItsSide) {
    // Lines have no tags of their own; a line takes whichever tag type it is given.
    const ElementId tagType = addTagType(project, CategoryId::walls, "Wall tag");
    const ElementId line = addModelCurve(project, roof, GLine({0, 20, 12}, {20, 20, 12}));
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {0, -20, 0}, {20, -20, 0}, 12);
    const XYZ besideLine{5, 22, 12};
    const XYZ besideWall{5, -18, 12};
    const ElementId lineTag = addTag(project, plan, line, besideLine, tagType);
    const ElementId wallTag = addTag(project, plan, wall, besideWall);
    addTagType(project, CategoryId::trusses, "Truss tag");
    const ElementId truss = placeTruss(project, addType(project, postTrussFamily()), roof, {0, 40, 12}, {20, 40, 12});
    const XYZ besideTruss{5, 42, 12};
    const ElementId trussTag = addTag(project, plan, truss, besideTruss);
    // In x = 40 a head at (5, y) goes to (75, y). In y = 25 the one beside the line goes from 22 to 28, and in
    // y = -15 the one beside the wall from -18 to -12, in y = 45 the one beside the truss from 42 to 48.
    const struct {
        ElementId host;
        ElementId tag;
        bool withTag;
        XYZ point;
        XYZ normal;
        XYZ start;
        XYZ mirrored;
    } cases[] = {
        {line, lineTag, true, {40, 0, 0}, kXAxis, besideLine, {75, 22, 12}},
        {line, lineTag, false, {40, 0, 0}, kXAxis, besideLine, {75, 22, 12}},
        {line, lineTag, true, {0, 25, 0}, kYAxis, besideLine, {5, 28, 12}},
        {line, lineTag, false, {0, 25, 0}, kYAxis, besideLine, {5, 28, 12}},
        {wall, wallTag, true, {40, 0, 0}, kXAxis, besideWall, {75, -18, 12}},
        {wall, wallTag, false, {40, 0, 0}, kXAxis, besideWall, {75, -18, 12}},
        {wall, wallTag, true, {0, -15, 0}, kYAxis, besideWall, {5, -12, 12}},
        {wall, wallTag, false, {0, -15, 0}, kYAxis, besideWall, {5, -12, 12}},
        {truss, trussTag, true, {40, 0, 0}, kXAxis, besideTruss, {75, 42, 12}},
        {truss, trussTag, false, {40, 0, 0}, kXAxis, besideTruss, {75, 42, 12}},
        {truss, trussTag, true, {0, 45, 0}, kYAxis, besideTruss, {5, 48, 12}},
        {truss, trussTag, false, {0, 45, 0}, kYAxis, besideTruss, {5, 48, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.mirrored) + (c.withTag ? " with its tag" : " alone"));
        const auto head = [&] { return project.get<IndependentTag>(c.tag).getHeadPos(); };
        const IdSet ids = c.withTag ? IdSet{c.host, c.tag} : IdSet{c.host};
        project.mirror(ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), c.mirrored)) << head();
        project.move(c.host, {0, 3, 0});
        EXPECT_TRUE(isNear(head(), c.mirrored + XYZ{0, 3, 0})) << head();
        project.move(c.host, {0, -3, 0});
        project.mirror(ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), c.start)) << head();
    }
    flipWall(project, wall);
    EXPECT_TRUE(isNear(project.get<IndependentTag>(wallTag).getHeadPos(), besideWall));
    project.mirror({wall}, {40, 0, 0}, kXAxis);
    EXPECT_TRUE(isNear(project.get<IndependentTag>(wallTag).getHeadPos(), {75, -18, 12}));
    project.undo();
    project.move(wall, {0, 3, 0});
    EXPECT_TRUE(isNear(project.get<IndependentTag>(wallTag).getHeadPos(), besideWall + XYZ{0, 3, 0}));
}

// The members of a truss follow it when it is mirrored, laid out again along its mirrored line without being mirrored
// themselves: a tag beside a chord stands where the mirror puts it all the same, mirrored with the truss or not, and
// stays there when the truss next moves, through undo and redo.
TEST_F(AnnotatedFrame, ATagBesideAMemberOfAMirroredTrussStaysOnItsSide) {
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId truss = placeTruss(project, addType(project, postTrussFamily()), roof, {0, 40, 12}, {20, 40, 12});
    const Arr<ElementId> members = getTrussMembers(project, truss);
    const auto chord = std::ranges::find_if(members, [&](ElementId member) {
        return getTrussMemberInfo(project, member).kind == ElementTypeKey::TopChord;
    });
    ASSERT_NE(chord, members.end());
    const XYZ beside{5, 42, 12};
    const ElementId tag = addTag(project, plan, *chord, beside);
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    ASSERT_TRUE(isNear(head(), beside)) << head();
    // In x = 40 the head goes from (5, 42) to (75, 42); in y = 45 from 42 to 48.
    const struct {
        bool withTag;
        XYZ point;
        XYZ normal;
        XYZ mirrored;
    } cases[] = {
        {true, {40, 0, 0}, kXAxis, {75, 42, 12}},
        {false, {40, 0, 0}, kXAxis, {75, 42, 12}},
        {true, {0, 45, 0}, kYAxis, {5, 48, 12}},
        {false, {0, 45, 0}, kYAxis, {5, 48, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.mirrored) + (c.withTag ? " with its tag" : " alone"));
        const IdSet ids = c.withTag ? IdSet{truss, tag} : IdSet{truss};
        project.mirror(ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), c.mirrored)) << head();
        project.move(truss, {0, 3, 0});
        EXPECT_TRUE(isNear(head(), c.mirrored + XYZ{0, 3, 0})) << head();
        project.undo();
        project.undo();
        EXPECT_TRUE(isNear(head(), beside)) << head();
        project.redo();
        EXPECT_TRUE(isNear(head(), c.mirrored)) << head();
        project.mirror(ids, c.point, c.normal);
        EXPECT_TRUE(isNear(head(), beside)) << head();
    }
}

// The beams of a beam system are laid out again when it is mirrored alone, each along its own line as the system's
// rule has it: a tag one foot beside the last beam stands where the mirror puts it, in x = 40 and in y = 70.
TEST_F(AnnotatedFrame, ATagBesideABeamOfAMirroredBeamSystemStaysOnItsSide) {
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    OwnerArr<GCurve> sides;
    const XYZ corners[] = {{0, 50, 12}, {20, 50, 12}, {20, 62, 12}, {0, 62, 12}};
    Arr<const GCurve*> profile;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
        profile.push_back(sides.back().get());
    }
    const ElementId system = createBeamSystem(project, roof, profile, XYZ{0, 1, 0});
    const JoistSystem& held = project.get<JoistSystem>(system);
    ASSERT_GT(held.numHeldBeams(), 0);
    const ElementId last = held.getHeldBeam(held.numHeldBeams() - 1).getBeamId();
    const double x = project.get<FamilyInstance>(last).getCurveDriver()->getEnds()[0].x;
    const XYZ beside{x + 1, 56, 12};
    const ElementId tag = addTag(project, plan, last, beside);
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    ASSERT_TRUE(isNear(head(), beside)) << head();
    const struct {
        XYZ point;
        XYZ normal;
        XYZ mirrored;
    } cases[] = {{{40, 0, 0}, kXAxis, {80 - (x + 1), 56, 12}}, {{0, 70, 0}, kYAxis, {x + 1, 84, 12}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.mirrored));
        project.mirror({system}, c.point, c.normal);
        ASSERT_TRUE(project.contains(last));
        EXPECT_TRUE(isNear(head(), c.mirrored)) << head();
        project.undo();
        EXPECT_TRUE(isNear(head(), beside)) << head();
    }
}

// A wall flipped by hand and then mirrored keeps its tag on its side as the mirror shows it through undo and redo,
// and in the file saved and opened; mirrored again in another plane with its tag, the tag is where both mirrors put it.
TEST_F(AnnotatedFrame, ATagBesideAMirroredWallKeepsItsSideThroughUndoRedoAndTheFile) {
    addTagType(project, CategoryId::walls, "Wall tag");
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {0, -20, 0}, {20, -20, 0}, 12);
    const ElementId tag = addTag(project, plan, wall, XYZ{5, -18, 12});
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    flipWall(project, wall);
    // In x = 40 the head goes from (5, -18) to (75, -18).
    project.mirror({wall}, {40, 0, 0}, kXAxis);
    project.undo();
    EXPECT_TRUE(isNear(head(), {5, -18, 12})) << head();
    project.redo();
    EXPECT_TRUE(isNear(head(), {75, -18, 12})) << head();
    reopen();
    project.move(wall, {0, 3, 0});
    EXPECT_TRUE(isNear(head(), {75, -15, 12})) << head();
    // The wall now runs along y = -17; in y = 0 it goes to y = 17, and the head from -15 to 15.
    project.mirror({wall, tag}, {0, 0, 0}, kYAxis);
    EXPECT_TRUE(isNear(head(), {75, 15, 12})) << head();
    reopen();
    project.move(wall, {0, -1, 0});
    EXPECT_TRUE(isNear(head(), {75, 14, 12})) << head();
    project.undo();
    project.redo();
    project.move(wall, {0, 1, 0});
    EXPECT_TRUE(isNear(head(), {75, 15, 12})) << head();
}

// A mirror in a level plane leaves a tag's side across a level line as it was: seen in plan, the line and its tag
// stay where they were, mirrored with the tag or without it, and the tag follows the line's next move.
TEST_F(AnnotatedFrame, ATagBesideALineMirroredInALevelPlaneKeepsItsPlaceInPlan) {
    const ElementId tagType = addTagType(project, CategoryId::walls, "Wall tag");
    const ElementId line = addModelCurve(project, roof, GLine({0, 20, 12}, {20, 20, 12}));
    const ElementId tag = addTag(project, plan, line, XYZ{5, 22, 12}, tagType);
    const auto head = [&] { return project.get<IndependentTag>(tag).getHeadPos(); };
    for (const bool withTag : {false, true}) {
        SCOPED_TRACE(withTag ? "with its tag" : "alone");
        project.mirror(withTag ? IdSet{line, tag} : IdSet{line}, {0, 0, 20}, kZAxis);
        EXPECT_NEAR(head().x, 5, 1e-9);
        EXPECT_NEAR(head().y, 22, 1e-9);
        project.move(line, {0, 3, 0});
        EXPECT_NEAR(head().y, 25, 1e-9);
        project.move(line, {0, -3, 0});
    }
}

// Lines and walls stay level or upright: a mirror in a sloping plane is refused and leaves the tag beside them where
// it was.
TEST_F(AnnotatedFrame, AMirrorInASlopingPlaneLeavesALineOrWallAndItsTagAsTheyWere) {
    const ElementId tagType = addTagType(project, CategoryId::walls, "Wall tag");
    const ElementId line = addModelCurve(project, roof, GLine({0, 20, 12}, {20, 20, 12}));
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {0, -20, 0}, {20, -20, 0}, 12);
    const ElementId lineTag = addTag(project, plan, line, XYZ{5, 22, 12}, tagType);
    const ElementId wallTag = addTag(project, plan, wall, XYZ{5, -17, 0}, tagType);
    for (const ElementId host : {line, wall}) {
        const ElementId tag = host == line ? lineTag : wallTag;
        const XYZ head = project.get<IndependentTag>(tag).getHeadPos();
        for (const IdSet& ids : {IdSet{host}, IdSet{host, tag}}) {
            EXPECT_ANY_THROW(project.mirror(ids, {0, 0, 6}, {0, 2, 1}));
            EXPECT_TRUE(isNear(project.get<IndependentTag>(tag).getHeadPos(), head));
        }
    }
}

}  // namespace
}  // namespace trabeon
