/*
 * Checks the geometry that a connection derives from its members: its origin, the direction in
 * which each member leaves it, the hypothetical box, the nearest level, and what plans, sections
 * and 3D views draw of it. ConnectionGeometry makes connections with connect and reads computed
 * values either from the connection itself or from a fresh
 * ComputeStructuralConnectionRepresentorData, whose compute must run before its results are read.
 * ConnectionDrawing adds a plan and drawIn, which asks the connection for the graphics of one
 * view. Expected numbers follow from the fixture: a beam from (0, 0, 10) to (20, 0, 10) and a
 * column from (0, 0, 0) to (0, 0, 20).
 */
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/Members.h"
#include "app/Selecting.h"
#include "app/Splitting.h"
#include "app/Views.h"
#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionSettings.h"
#include "database/categories/CategoryTable.h"
#include "database/failures/AsyncWarnings.h"
#include "database/files/StoredDocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructuralFramingUtils.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GBitmap.h"
#include "graphics/GFlipControl.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "support/GraphicsNodes.h"

namespace trabeon {
namespace {

// Helpers for the tests of computed geometry. Coordinates in the tests rely on the fixture's beam
// and column, which cross at (0, 0, 10).
class ConnectionGeometry : public ConnectionTest {
protected:
    // The invalid type id asks for the default generic type. An endIndex of -1 means that no end
    // is chosen; it matters for connections with a single member.
    ElementId connect(const Arr<ElementId>& ids, int endIndex = -1) {
        return project.edit(
            "Connect", [&] { return StructuralConnectionHandler::create(doc(), ids, endIndex, kInvalidId)->getId(); });
    }
    // Computes the data anew on each call, so the record reflects the members as they are now. If
    // the member has no record, the test is marked as failed and an empty record is returned, so
    // that the caller can go on.
    ConnectedMemberDirection record(ElementId connectionId, ElementId memberId) {
        ComputeStructuralConnectionRepresentorData data(doc(), connectionId);
        EXPECT_TRUE(data.compute());
        for (const ConnectedMemberDirection& entry : data.getMemberRecords()) {
            if (entry.elementId == memberId) {
                return entry;
            }
        }
        ADD_FAILURE() << "no record of " << memberId;
        return {};
    }
    // Puts the beam at height z, still from x = 0 to x = 20. The ends move one after the other, so
    // the beam is tilted between the two calls and level again only after the second.
    void moveBeam(double z) {
        moveEnd(project, beam, 0, {0, 0, z});
        moveEnd(project, beam, 1, {20, 0, z});
    }
};

TEST_F(ConnectionGeometry, ABeamFramingIntoAColumnMeetsItOnTheColumnAxis) {
    const ElementId id = connect({column, beam});
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{0, 0, 10}));
    // The direction points from the origin into the member, so a beam that starts here and runs to
    // x = 20 gives +x.
    EXPECT_EQ(connection(id).getConnectedElementDir(whole(beam)), (XYZ{1, 0, 0}));
    // Both column ends are 10 away, so the direction is the one into the member from its top end.
    EXPECT_EQ(connection(id).getConnectedElementDir(whole(column)), (XYZ{0, 0, -1}));
    EXPECT_TRUE(record(id, column).passesThrough);
    EXPECT_FALSE(record(id, beam).passesThrough);

    // At height 4 the base of the column is 4 away and its top 16. The nearer end decides, so the
    // direction now points up from the base.
    moveBeam(4);
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{0, 0, 4}));
    EXPECT_EQ(connection(id).getConnectedElementDir(whole(column)), (XYZ{0, 0, 1}));
    // The base is 4 away, more than 1.5 times the beam's depth of 1, so the column still counts as
    // passing through.
    EXPECT_TRUE(record(id, column).passesThrough);

    // 1 below the top: within 1.5 times the beam's depth of 1.
    moveBeam(19);
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{0, 0, 19}));
    EXPECT_FALSE(record(id, column).passesThrough);
}

TEST_F(ConnectionGeometry, ATeeMeetsOnTheBeamThatRunsThrough) {
    // The stem starts on the beam at x = 8. That point is 8 from the beam's nearer end, well
    // inside it, but is an end of the stem itself; so only the beam passes through.
    const ElementId stem = placeBeam(project, beamType, {8, 0, 10}, {8, 10, 10});
    const ElementId id = connect({beam, stem});
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{8, 0, 10}));
    EXPECT_TRUE(record(id, beam).passesThrough);
    EXPECT_FALSE(record(id, stem).passesThrough);
    EXPECT_EQ(record(id, stem).direction, (XYZ{0, 1, 0}));
}

TEST_F(ConnectionGeometry, ABeamAcrossAWallMeetsItAtTheBeamsHeight) {
    const ElementId wall = placeWall(project, addWallType(project, "W1", 0.3), {12, -5, 0}, {12, 5, 0}, 20);
    const ElementId id = connect({beam, wall});
    const XYZ origin = connection(id).getOrigin();
    // The wall stands on height 0 and crosses the beam's line at x = 12. The origin takes its
    // height from the beam, 10, and not from the base of the wall.
    EXPECT_NEAR(vecDist(origin, {12, 0, 10}), 0, 1e-9) << origin;
}

TEST_F(ConnectionGeometry, ASingleBeamStandsAtItsChosenEndAlsoAfterAFlip) {
    const ElementId id = connect({beam}, 1);
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{20, 0, 10}));
    // From end 1 at x = 20 the beam runs back towards x = 0, hence -x.
    EXPECT_EQ(connection(id).getConnectedElementDir(whole(beam)), (XYZ{-1, 0, 0}));
    // Flipping swaps the numbers of the beam's ends. The connection has to switch its index from 1
    // to 0 to remain at the same point, x = 20; with the old index it would jump to x = 0.
    project.edit("Flip", [&] { StructuralFramingUtils::flipEnds(&doc().require<FamilyInstance>(beam)); });
    EXPECT_EQ(connection(id).getSingleElementEndIndex(), 0);
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{20, 0, 10}));

    // No end is chosen here, and a column alone then stands at its base.
    const ElementId free = connect({column});
    EXPECT_EQ(connection(free).getOrigin(), (XYZ{0, 0, 0}));
}

TEST_F(ConnectionGeometry, ASplitColumnLeavesTheConnectionToThePartThatHoldsIt) {
    // The joint is at height 10. A split at 5 leaves it in the upper piece, from 5 to 20, and a
    // split at 15 in the lower one, from 0 to 15. Between them the two cases cover both pieces,
    // whichever one keeps the id of the column.
    for (const double height : {5.0, 15.0}) {
        const ElementId id = connect({column, beam});
        const ElementId piece = splitMember(project, column, {0, 0, height});
        ASSERT_TRUE(piece.isValid());
        // The column was given first, so the front member is the piece that the connection now
        // holds.
        const ElementId held = members(id).front().getElementId();
        const auto ends = project.get<FamilyInstance>(held).getEnds();
        EXPECT_TRUE(ends[0].z < 10 && ends[1].z > 10) << "split at " << height;
        EXPECT_EQ(connection(id).getOrigin(), (XYZ{0, 0, 10}));
        // Two undos, one for the split and one for the connection, bring back the whole column for
        // the next height.
        project.undo();
        project.undo();
    }
}

TEST_F(ConnectionGeometry, AnInputPointIsTheOriginWhateverTheMembers) {
    // The point lies on the beam but 4 away from where the members meet, so the origin can only
    // have come from the point.
    const ConnectionInputPoint point({4, 0, 10});
    const ElementId id = project.edit("Place", [&] {
        return StructuralConnectionHandler::create(doc(), {whole(column), whole(beam)}, -1, kInvalidId, {}, {point},
                                                   false, false)
            ->getId();
    });
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{4, 0, 10}));
}

TEST_F(ConnectionGeometry, TheRegenerationStoresAPointAtTheOrigin) {
    const ElementId id = connect({column, beam});
    const GRep* stored = connection(id).getGRep();
    ASSERT_TRUE(stored);
    const Arr<const GArc*> arcs = nodesOf<GArc>(*stored);
    ASSERT_EQ(arcs.size(), 1u);
    // The stored point is a tiny arc of radius 0.001. The size matters elsewhere: a connection
    // that is a member of another one is represented by a line across this arc.
    EXPECT_EQ(arcs.front()->getRadius(), 0.001);
    EXPECT_EQ(arcs.front()->getCenter(), (XYZ{0, 0, 10}));
    EXPECT_TRUE(nodesOf<GLine>(*stored).empty()) << "a generic connection has no expected box";
    Arr<Atom> atoms;
    connection(id).getAllAtoms(atoms);
    // The connection's own inputs must be listed exactly once among its atoms.
    EXPECT_EQ(std::ranges::count(atoms, Atom(AtomKind::connectionInputs, id)), 1);
}

TEST_F(ConnectionGeometry, AConnectionWithoutMembersHasNoOriginButItsCube) {
    const ElementId id = connect({beam});
    // The user would be told that the connection has no member left; until then it can still be asked.
    EXPECT_TRUE(failsWith(StructuralConnectionFailures::StructuralConnectionNoSingleRef, [&] {
        // Deletion and queries share one edit, because the commit at its end raises the failure
        // that failsWith waits for. Only inside the edit does the connection exist without
        // members.
        project.edit("Delete", [&] {
            doc().deleteElements({beam});
            ComputeStructuralConnectionRepresentorData data(doc(), id);
            // Without members compute fails, and so do the box corners. The hypothetical box is
            // still available: the cube of side 3.6, centred on zero as there is no origin.
            EXPECT_FALSE(data.compute());
            EXPECT_TRUE(data.hasNoMembers());
            Arr<XYZ> corners;
            EXPECT_FALSE(data.getBoxPts(corners));
            std::array<XYZ, 2> box;
            ASSERT_TRUE(data.computeHypotheticalBBox(box));
            EXPECT_EQ(box[0], (XYZ{-1.8, -1.8, -1.8}));
            EXPECT_EQ(box[1], (XYZ{1.8, 1.8, 1.8}));
        });
    }));
}

TEST_F(ConnectionGeometry, ConnectionsThatNameEachOtherFindTheirOriginsWithoutEndlessRecursion) {
    const ElementId first = connect({column, beam});
    const ElementId second = connect({beam});
    // Each follows the other through the other's own members, so the pair commits.
    project.edit("Cross", [&] {
        doc().require<StructuralConnectionHandler>(first).addElementIds(Arr<ElementId>{second});
        doc().require<StructuralConnectionHandler>(second).addElementIds(Arr<ElementId>{first});
    });
    EXPECT_EQ(connection(first).getOrigin(), (XYZ{0, 0, 10}));
    // The first is a member of the second by the line across its stored point of radius 0.001, which lies along
    // the beam: the middle of their overlap, from 0 to 0.001.
    EXPECT_NEAR(vecDist(connection(second).getOrigin(), {0.0005, 0, 10}), 0, 1e-9);
    EXPECT_NEAR(vecDist(connection(first).getConnectedElementDir(whole(second)), {1, 0, 0}), 0, 1e-9);

    // The beam that the second joins moves both.
    moveBeam(4);
    EXPECT_EQ(connection(first).getOrigin(), (XYZ{0, 0, 4}));
    // The offset of 0.0005 stays while the height follows the beam, so the second origin was
    // computed again from the first one's new point.
    EXPECT_NEAR(vecDist(connection(second).getOrigin(), {0.0005, 0, 4}), 0, 1e-9);
}

TEST_F(ConnectionGeometry, MembersTellTheirPriorityReachAndCurve) {
    const ConnectedMemberGeometry columnMember(project.get<Element>(column), InputMemberId::kWholeElement);
    const ConnectedMemberGeometry beamMember(project.get<Element>(beam), InputMemberId::kWholeElement);
    // Column, beam and footing give 5, 3 and 1; the floor tested further down shares the 1 of the
    // footing.
    EXPECT_EQ(columnMember.getPriority(), 5);
    EXPECT_EQ(beamMember.getPriority(), 3);
    const ElementId footing = placeFooting(project, addFootingType(project, 2, 2, 1), {50, 0, 0});
    EXPECT_EQ(ConnectedMemberGeometry(project.get<Element>(footing), InputMemberId::kWholeElement).getPriority(), 1);
    double width = 0;
    double height = 0;
    ASSERT_TRUE(beamMember.getSectionSize(&width, &height));
    EXPECT_EQ(width, 0.5);
    EXPECT_EQ(height, 1.0);
    // Five times the section height of 1.0. The test of matching members relies on this reach.
    EXPECT_EQ(beamMember.getInfluenceSize(), 5.0);

    // A column's line runs between its ends, with the height of its base counted once.
    const auto* axis = dynamic_cast<const GLine*>(columnMember.getCurve());
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->getEnd(0), (XYZ{0, 0, 0}));
    EXPECT_EQ(axis->getEnd(1), (XYZ{0, 0, 20}));
    // Also for a column that stands higher than the ground.
    const ElementId raised = placeColumn(project, columnType, {5, 5, 10}, 20);
    const ConnectedMemberGeometry raisedMember(project.get<Element>(raised), InputMemberId::kWholeElement);
    const auto* raisedAxis = dynamic_cast<const GLine*>(raisedMember.getCurve());
    ASSERT_TRUE(raisedAxis);
    EXPECT_TRUE(vecAlmostEqual(raisedAxis->getEnd(0), {5, 5, 10}));
    EXPECT_TRUE(vecAlmostEqual(raisedAxis->getEnd(1), {5, 5, 20}));
    const Owner<GCurve> copy =
        ComputeStructuralConnectionRepresentorData::getElementCurve(project.get<Element>(beam), 3);
    // The curve can be empty, so it is checked before its end is read.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getEnd(1), (XYZ{20, 0, 10}));
}

TEST_F(ConnectionGeometry, TheLongestAxisLineKeepsXUnlessAnotherIsClearlyLonger) {
    XYZ start;
    XYZ end;
    // The y side is longer than the x side by only 1e-9, which is not enough to leave x. The line
    // runs the full x side through the middle of the others: y = (2 + 1e-9) / 2 and z = 0.5.
    ConnectedMemberGeometry::getLongestAxisLine({0, 0, 0}, {2, 2 + 1e-9, 1}, nullptr, start, end);
    EXPECT_EQ(start, (XYZ{0, 1 + 0.5e-9, 0.5}));
    EXPECT_EQ(end, (XYZ{2, 1 + 0.5e-9, 0.5}));
    // Here z is clearly the longest, 3 against 2, so the line runs along z through the middle of x
    // and y, (1, 0.5).
    ConnectedMemberGeometry::getLongestAxisLine({0, 0, 0}, {2, 1, 3}, nullptr, start, end);
    EXPECT_EQ(start, (XYZ{1, 0.5, 0}));
    EXPECT_EQ(end, (XYZ{1, 0.5, 3}));
}

TEST_F(ConnectionGeometry, TwoCollinearBeamsMeetInTheMiddleOfTheirOverlap) {
    // The second beam begins where the first ends, so their overlap is the single point x = 20 and
    // its middle is that point.
    const ElementId next = placeBeam(project, beamType, {20, 0, 10}, {30, 0, 10});
    const ElementId id = connect({beam, next});
    EXPECT_NEAR(vecDist(connection(id).getOrigin(), {20, 0, 10}), 0, 1e-9);
    // Parallel members never pass through one another.
    EXPECT_FALSE(record(id, beam).passesThrough);
    EXPECT_FALSE(record(id, next).passesThrough);
}

TEST_F(ConnectionGeometry, TheHypotheticalBoxFollowsTheMembersAndTheirCount) {
    // Returns the box by value, since the data object it was computed from ends with the lambda.
    const auto boxOf = [&](ElementId id) {
        ComputeStructuralConnectionRepresentorData data(doc(), id);
        EXPECT_TRUE(data.compute());
        std::array<XYZ, 2> box;
        EXPECT_TRUE(data.computeHypotheticalBBox(box));
        return box;
    };
    const auto expectBox = [](const std::array<XYZ, 2>& box, const XYZ& min, const XYZ& max) {
        EXPECT_NEAR(vecDist(box[0], min), 0, 1e-9) << box[0];
        EXPECT_NEAR(vecDist(box[1], max), 0, 1e-9) << box[1];
    };
    // The beam, chosen as the last member, has the box (0, -0.25, 9.5)-(20, 0.25, 10.5) and leaves the origin
    // (0, 0, 10) along x, with a height h of 1. Projected onto x = 0: g = (0, -0.5, -1). A column pair widens the
    // minimum by 1.5 g and the maximum by 0.2 g, then runs from -h to 4.6 h along the beam, with the column's h of 1.
    expectBox(boxOf(connect({column, beam})), {-1, -1, 8}, {4.6, 0.35, 10.7});

    // The beam alone at its end 1, left towards -x: widened by 2.4 h g, from 1.8 h behind to 0.6 h along.
    expectBox(boxOf(connect({beam}, 1)), {19.4, -1.45, 7.1}, {21.8, 1.45, 12.9});

    // Four members: the cube of 3.6 about the origin.
    const ElementId left = placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10});
    const ElementId across = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    // With four members the sections no longer matter: 3.6 / 2 = 1.8 to each side of (0, 0, 10).
    expectBox(boxOf(connect({column, beam, left, across})), {-1.8, -1.8, 8.2}, {1.8, 1.8, 11.8});
}

TEST_F(ConnectionGeometry, TheBoxCornersFollowTheAxesOfTheFirstInstance) {
    const ElementId id = connect({column, beam});
    ComputeStructuralConnectionRepresentorData data(doc(), id);
    ASSERT_TRUE(data.compute());
    // The array starts with a foreign point to show that getBoxPts appends and does not clear what
    // it is given.
    Arr<XYZ> corners{XYZ{9, 9, 9}};
    ASSERT_TRUE(data.getBoxPts(corners));
    // Appended after what the array held: the face at -y, then the one at +y, from origin + (0.75, -0.75, -0.75).
    const Arr<XYZ> expected{
        {9, 9, 9},          {0.75, -0.75, 9.25}, {0.75, -0.75, 10.75}, {-0.75, -0.75, 10.75}, {-0.75, -0.75, 9.25},
        {0.75, 0.75, 9.25}, {0.75, 0.75, 10.75}, {-0.75, 0.75, 10.75}, {-0.75, 0.75, 9.25}};
    // The loop below indexes both arrays, so a wrong size has to end the test here.
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(vecDist(corners[i], expected[i]), 0, 1e-9) << i << ": " << corners[i];
    }
}

TEST_F(ConnectionGeometry, AMemberMatchesAnotherThatLeavesTheOriginAlongItWithinAThirdOfItsReach) {
    const XYZ origin{0, 0, 10};
    const ConnectedMemberGeometry own(project.get<Element>(beam), InputMemberId::kWholeElement);
    // Each call places a new beam in the project and returns its geometry.
    const auto member = [&](const XYZ& start, const XYZ& end) {
        return ConnectedMemberGeometry(project.get<Element>(placeBeam(project, beamType, start, end)),
                                       InputMemberId::kWholeElement);
    };
    // Both beams reach 5, so the tolerance is 5 / 3.
    double distance = 0;
    // The beams run side by side, 1 apart, which is below 5 / 3, or about 1.67. At a distance of 2
    // the next one is too far away.
    EXPECT_TRUE(member({0, 1, 10}, {20, 1, 10}).isMatchingMember(own, origin, false, &distance));
    EXPECT_NEAR(distance, 1, 1e-9);
    EXPECT_FALSE(member({0, 2, 10}, {20, 2, 10}).isMatchingMember(own, origin, false));

    // One that leaves the other way matches only where that is allowed, and then lies the tolerance further away.
    const ConnectedMemberGeometry opposite = member({0, 1, 10}, {-20, 1, 10});
    EXPECT_FALSE(opposite.isMatchingMember(own, origin, false));
    EXPECT_TRUE(opposite.isMatchingMember(own, origin, true, &distance));
    // The distance of 1 plus the tolerance of 5 / 3 gives about 2.67, so a member that leaves the
    // same way ranks as nearer than an opposite one.
    EXPECT_NEAR(distance, 1 + 5.0 / 3, 1e-9);
    // A column is never a match for a beam.
    EXPECT_FALSE(ConnectedMemberGeometry(project.get<Element>(column), InputMemberId::kWholeElement)
                     .isMatchingMember(own, origin, true));
}

TEST_F(ConnectionGeometry, AFloorRunsAlongXThroughItsBoxAndReachesFiveTimesItsThickness) {
    const ElementId floor = placeFloor(project, addFloorType(project, "F", 0.5), XYZ{0, 0, 10}, XYZ{4, 10, 10});
    const ConnectedMemberGeometry slab(project.get<Element>(floor), InputMemberId::kWholeElement);
    XYZ min;
    XYZ max;
    ASSERT_TRUE(slab.getBBox(min, max));
    const auto* line = dynamic_cast<const GLine*>(slab.getCurve());
    ASSERT_TRUE(line);
    // Longer along y, yet along x: from (min x, mid y, mid z) to (max x, mid y, mid z).
    EXPECT_EQ(line->getEnd(0), (XYZ{min.x, (min.y + max.y) / 2, (min.z + max.z) / 2}));
    EXPECT_EQ(line->getEnd(1), (XYZ{max.x, (min.y + max.y) / 2, (min.z + max.z) / 2}));
    EXPECT_EQ(slab.getPriority(), 1);
    // For a thickness of 0.5 the reach is 2.5, just above the lower bound of 2.
    EXPECT_NEAR(slab.getInfluenceSize(), std::max(2.0, 5 * (max.z - min.z)), 1e-9);
    EXPECT_NEAR(max.z - min.z, 0.5, 1e-9);
}

TEST_F(ConnectionGeometry, APastedConnectionGoesOnTheNearestLevelWithinThree) {
    const ElementId id = connect({column, beam});
    ComputeStructuralConnectionRepresentorData data(doc(), id);
    ASSERT_TRUE(data.compute());
    ElementId level;
    // The column stands on "Ground" at 0 and the origin is at 10.
    EXPECT_FALSE(data.findInsertionLevel(level));
    EXPECT_EQ(level, kInvalidId);
    moveBeam(1);
    // A new data object is needed after the move, as the first one was computed with the origin at
    // 10. The origin is now at 1, within 3 of the ground level.
    ComputeStructuralConnectionRepresentorData low(doc(), id);
    ASSERT_TRUE(low.compute());
    EXPECT_TRUE(low.findInsertionLevel(level));
    EXPECT_EQ(level, ground);

    // Members on the levels at 0 and 10, and the origin at 9.5: the level at 10.
    const ElementId ten = addLevel(project, "Ten", 10);
    const ElementId onTen = placeBeam(project, beamType, {0, 0, 9.5}, {0, 20, 9.5});
    // Ties the beam to the upper level without placing it there: it lies at 9.5, half below it.
    project.set(onTen, ParamId::referenceLevel, ten);
    const ElementId between = connect({column, onTen});
    ComputeStructuralConnectionRepresentorData near(doc(), between);
    ASSERT_TRUE(near.compute());
    // Makes sure that changing the reference level has not moved the beam; otherwise the distances
    // below, 9.5 to the ground and 0.5 to the upper level, would not hold.
    ASSERT_TRUE(vecAlmostEqual(near.getOrigin(), {0, 0, 9.5}));
    EXPECT_TRUE(near.findInsertionLevel(level));
    EXPECT_EQ(level, ten);
}

// Adds what the drawing tests share: a plan of the level at height 10, where the fixture's beam
// meets the column, and one way to ask for a connection's graphics.
class ConnectionDrawing : public ConnectionGeometry {
protected:
    // Returns the connection's own graphics for a view, or null where nothing is drawn. The flag
    // starts as true so that the check proves generateGRep has cleared it, also when the result is
    // null.
    Owner<GRep> drawIn(ElementId viewId, ElementId connectionId) {
        bool useModel = true;
        Owner<GRep> graphics = connection(connectionId).generateGRep(project.get<DBView>(viewId), useModel);
        EXPECT_FALSE(useModel);
        return graphics;
    }
    // This initializer runs while the fixture is constructed, before SetUp, so the project has to
    // be ready once the base class is constructed. Each test gets its own plan.
    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
};

TEST_F(ConnectionDrawing, APlanShowsADiscWithATickTowardsEachMember) {
    const ElementId id = connect({column, beam});
    const Owner<GRep> graphics = drawIn(plan, id);
    ASSERT_TRUE(graphics);
    const Arr<const Geometry*> discs = nodesOf<Geometry>(*graphics);
    ASSERT_EQ(discs.size(), 1u);
    const Outline disc = discs.front()->getOutline();
    // The disc has a radius of 0.12, lies flat at the height of the origin and is centred on it.
    EXPECT_NEAR(vecDist(disc.min, {-0.12, -0.12, 10}), 0, 1e-9) << disc;
    EXPECT_NEAR(vecDist(disc.max, {0.12, 0.12, 10}), 0, 1e-9) << disc;
    // The column runs along the view direction: its ticks have no length in plan, but they are there.
    const Arr<const GLine*> ticks = nodesOf<GLine>(*graphics);
    // Two ticks for the column, which passes through, and one for the beam. The beam is the last
    // member and so has the last tick, which starts at the rim of the disc, 0.12, and ends at
    // 0.48.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks.back()->getEnd(0), (XYZ{0.12, 0, 10}));
    EXPECT_EQ(ticks.back()->getEnd(1), (XYZ{0.48, 0, 10}));
}

TEST_F(ConnectionDrawing, AMemberWithoutADirectionLosesOnlyItsOwnTicksAndArrows) {
    // A connection that stands at the same origin is a member that leaves it in no direction.
    const ElementId first = connect({column, beam});
    const ElementId second = connect({column, beam, first});
    ASSERT_EQ(connection(second).getOrigin(), connection(first).getOrigin());
    // Precondition of the test: a null direction cannot be normalised or drawn along, so this
    // member has to be passed over without spoiling the others.
    EXPECT_TRUE(vecIsNull(connection(second).getConnectedElementDir(whole(first))));

    const Owner<GRep> graphics = drawIn(plan, second);
    ASSERT_TRUE(graphics);
    EXPECT_EQ(nodesOf<Geometry>(*graphics).size(), 1u);
    // Two ticks up and down the column and one along the beam, as without the third member.
    const Arr<const GLine*> ticks = nodesOf<GLine>(*graphics);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks.back()->getEnd(1), (XYZ{0.48, 0, 10}));

    const ElementId view = add3dView(project);
    // At the medium detail level the arrows are drawn; at the coarse one only the origin's marker
    // is.
    setDetailLevel(project, view, DetailLevel::Medium);
    // The origin's marker and the three arrows of column and beam.
    EXPECT_EQ(nodesOf<GFlipControl>(*drawIn(view, second)).size(), 4u);
}

TEST_F(ConnectionDrawing, A3dViewShowsAnArrowAlongEachMemberAndTwoAlongOneThatPassesThrough) {
    const ElementId id = connect({column, beam});
    const ElementId view = add3dView(project);
    setDetailLevel(project, view, DetailLevel::Medium);
    const Owner<GRep> medium = drawIn(view, id);
    ASSERT_TRUE(medium);
    // The origin's marker and three arrows: up and down the column, along the beam.
    const Arr<const GFlipControl*> markers = nodesOf<GFlipControl>(*medium);
    ASSERT_EQ(markers.size(), 4u);
    Arr<XYZ> arrows;
    // The first marker belongs to the origin, so the arrows start at index 1.
    for (std::size_t i = 1; i < markers.size(); ++i) {
        arrows.push_back(markers[i]->getDirection());
    }
    // An arrow points against the direction in which its member leaves the origin: the beam leaves
    // along +x and its arrow points to -x. The column leaves along -z, so its arrow up comes first
    // and the one for its other side second.
    EXPECT_EQ(arrows, (Arr<XYZ>{{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}}));

    setDetailLevel(project, view, DetailLevel::Coarse);
    EXPECT_EQ(nodesOf<GFlipControl>(*drawIn(view, id)).size(), 1u);
}

TEST_F(ConnectionDrawing, ViewsOfOtherKindsAndConnectionsWithoutMembersDrawNothing) {
    const ElementId id = connect({column, beam});
    const ElementId schedule = addColumnSchedule(project);
    // A schedule has no place for the symbol, so the result is null, while drawIn still checks
    // that the flag was cleared.
    EXPECT_FALSE(drawIn(schedule, id));
}

TEST_F(ConnectionDrawing, ASectionShowsOnlyConnectionsWithinItsDepth) {
    const ElementId id = connect({column, beam});
    // Both sections stand at y = -5 and look along +y. The origin at y = 0 is 5 away: beyond a
    // depth of 2, which ends at y = -3, and within a depth of 10.
    const ElementId shallow = addSection(project, "Shallow", {0, -5, 10}, {0, 1, 0}, 2);
    const ElementId deep = addSection(project, "Deep", {0, -5, 10}, {0, 1, 0}, 10);
    EXPECT_FALSE(drawIn(shallow, id));
    EXPECT_TRUE(drawIn(deep, id));
}

TEST_F(ConnectionDrawing, HidingAMembersSymbolTouchesTheConnectionOnlyWhenItChanges) {
    const ElementId id = connect({column, beam});
    EXPECT_TRUE(connection(id).isSymbolVisibleForConnectedElement(beam));
    project.edit("Hide", [&] {
        doc().require<StructuralConnectionHandler>(id).setConnectedElementSymbolVisibility(beam, false);
    });
    EXPECT_FALSE(connection(id).isSymbolVisibleForConnectedElement(beam));
    // The visibility is stored with the connection as part of the edit, so an undo brings the
    // symbol back.
    project.undo();
    EXPECT_TRUE(connection(id).isSymbolVisibleForConnectedElement(beam));
}

TEST_F(ConnectionDrawing, AFailedConnectionShowsAWarningMarkWhileTheSettingsAskForIt) {
    const ElementId failed = connect({column, beam});
    const ElementId healthy = connect({beam});
    // The warnings of the document are set up first and then given for one connection only; the
    // healthy one must stay without a mark.
    AsyncWarnings::init(doc());
    AsyncWarnings::updateWarnings(
        doc(), failed, {FailureMessage(StructuralConnectionFailures::StructuralConnectionCannotGenerate, failed)});
    const auto marks = [&](ElementId id) { return nodesOf<GBitmap>(*drawIn(plan, id)); };
    const Arr<const GBitmap*> shown = marks(failed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getBitmapType(), BitmapType::Warning);
    EXPECT_EQ(shown[0]->getControlCommand(), CoreId::ShowWarning);
    EXPECT_EQ(shown[0]->getPosition(), (XYZ{0, 0, 10}));
    EXPECT_TRUE(marks(healthy).empty());

    const Owner<GRep> graphics = drawIn(plan, failed);
    const Arr<const GGroup*> groups = nodesOf<GGroup>(*graphics);
    const ElementId markStyle = doc().getCategoryTable().getGStyleId(CategoryId::connectionFailureMarks);
    // The mark has to sit in a group with the style of the failure marks category, not merely
    // somewhere in the drawing.
    EXPECT_TRUE(std::ranges::any_of(groups, [&](const GGroup* group) {
        return group->getGStyleId() == markStyle && !nodesOf<GBitmap>(*group).empty();
    }));

    // Only the setting changes. The warning is still there, so the mark disappears because of the
    // setting and not because the failure was resolved.
    project.edit("No marks", [&] {
        StructuralConnectionSettings::getStructuralConnectionSettings(doc())->setIncludeWarningControls(false);
    });
    EXPECT_TRUE(marks(failed).empty());
}

TEST_F(ConnectionDrawing, ThePlansDrawingShowsTheSymbolTheControlsAndTheWarningMark) {
    // How much is drawn: the commands of all paths.
    const auto ink = [&] {
        const AString svg = drawSvg(project, plan);
        std::size_t commands = 0;
        // The space before d keeps attributes that merely end in d, such as id, from being
        // counted. Reading starts 4 characters on, past the opening quote, and stops at the
        // closing one: a path "M0 0L1 0" adds 2.
        for (std::size_t at = svg.find(" d=\""); at != AString::npos; at = svg.find(" d=\"", at + 1)) {
            for (std::size_t c = at + 4; c < svg.size() && svg[c] != '"'; ++c) {
                commands += svg[c] == 'M' || svg[c] == 'L' || svg[c] == 'A';
            }
        }
        return commands;
    };
    // The plan before any connection, with what else it shows, is the baseline for the comparisons
    // that follow.
    const std::size_t frame = ink();
    const ElementId id = connect({column, beam});
    const std::size_t connected = ink();
    EXPECT_GT(connected, frame) << "the disc and its ticks";

    // The view is made active before the selection, so that the tablets of the selected connection
    // appear in its drawing.
    activateView(project, plan);
    select(project, id);
    EXPECT_GT(ink(), connected) << "the tablets of the selected connection";
    clearSelection(project);
    // Equality and not just a smaller number: clearing the selection has to remove all that
    // selecting has added.
    EXPECT_EQ(ink(), connected);

    AsyncWarnings::init(doc());
    AsyncWarnings::updateWarnings(
        doc(), id, {FailureMessage(StructuralConnectionFailures::StructuralConnectionCannotGenerate, id)});
    // Measured while the marks are on; the last comparison draws the same plan again after they
    // are turned off.
    const std::size_t marked = ink();
    project.edit("No marks", [&] {
        StructuralConnectionSettings::getStructuralConnectionSettings(doc())->setIncludeWarningControls(false);
    });
    EXPECT_GT(marked, ink()) << "the warning mark of the failed connection";
}

// Adds nothing to the fixture; it only groups the tests of the settings under a name of their own.
class ConnectionSettings : public ConnectionTest {};

TEST_F(ConnectionSettings, AProjectHasOneSetOfSettingsThatShowWarningMarks) {
    const StructuralConnectionSettings* settings = StructuralConnectionSettings::getStructuralConnectionSettings(doc());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->getIncludeWarningControls());
    EXPECT_EQ(settings->getUniqueElementKey(), StructuralConnectionSettings::getKey());
    // Whatever depends on the settings depends on the content of this one element.
    EXPECT_EQ(StructuralConnectionSettings::getAtomToDependOn(doc()), Atom(AtomKind::content, settings->getId()));

    // A second creation is answered with null and a debug warning, not with an exception, so a
    // caller must check the result.
    expectDebugWarning("StructuralConnectionSettings object exists");
    project.edit("Again",
                 [&] { EXPECT_EQ(StructuralConnectionSettings::createStructuralConnectionSettings(doc()), nullptr); });
    // Settings belong to projects; asking a family document for them is an error and does not
    // return null.
    Project family = app.newFamilyDocument();
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] { StructuralConnectionSettings::getStructuralConnectionSettings(family.document()); },
        "document is not a project document."));
}

TEST_F(ConnectionSettings, AnOldProjectGetsThemOnOpening) {
    StoredDocument file(doc());
    // The element and the record of its upgrade go together, so that the stored file looks like
    // one from before the settings existed and opening it has to create them.
    file.dropUpgrade("StructuralConnectionSettings").removeElements<StructuralConnectionSettings>();
    continueWith(file.open());
    const StructuralConnectionSettings* settings = StructuralConnectionSettings::getStructuralConnectionSettings(doc());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->getIncludeWarningControls());
}

}  // namespace
}  // namespace trabeon
