// What a user sets on an analytical model, and the tests that the model answers itself.
#include "app/BeamEnds.h"
#include "app/Sketching.h"
#include "building/floors/Floor.h"
#include "database/failures/HostFailures.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

using ModelSettings = AnalysisTest;
using Direction = AnalyticalDirection;
using Selector = AnalyticalElementSelector;
using Type = AnalyticalProjectionType;

TEST_F(ModelSettings, ProjectionsPlaceEachEndAndOffsetsComeLast) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Read before the projections are set; its lowest z is the height that the start is to be
    // placed at.
    const Outline solid = project.get(girder).getBoundingBox();
    const ElementId level = addLevel(project, "Mezzanine", 7);
    const ElementId grid = addGrid(project, "A", {-5, 2, 0}, {25, 2, 0});
    setProjection(project, girder, Selector::Start, Direction::EndZ, {Type::Bottom});
    setProjection(project, girder, Selector::End, Direction::EndZ, {Type::DatumPlane, level});
    setProjection(project, girder, Selector::End, Direction::EndXY, {Type::DatumPlane, grid});
    setAnalyticalOffset(project, girder, {-1, 0, 0}, Selector::Start);
    // The start drops to the beam's underside and is then shifted by -1 in x. The end takes its
    // height of 7 from the level and its y of 2 from the grid, while its x stays 20.
    EXPECT_TRUE(runs(girder, {-1, 0, solid.min.z}, {20, 2, 7}));
    EXPECT_EQ(project.parameter(modelId(girder), ParamId::beamEndZProjection), ParameterValue(level));
    // This curve is the one before the offset: its start is at the projected height, but x is 0
    // and not -1.
    EXPECT_TRUE(isNear(
        DLLAccess_LoadwiseDB::getInstance().getInstanceAnalyticalCurve(project.get<FamilyInstance>(girder))->getEnd(0),
        {0, 0, solid.min.z}));

    project.move(level, {0, 0, 1});
    project.remove(grid);
    // The end follows its level from 7 to 8. With the grid gone there is nothing to project on in
    // plan, and y goes back to the beam's own 0.
    EXPECT_TRUE(runs(girder, {-1, 0, solid.min.z}, {20, 0, 8}));

    project.set(modelId(girder), ParamId::beamEndAlignmentMethod, AnalyticalAlignmentMethod::Autodetect);
    // Autodetection is set for the end alone. It returns to z 10, while the start keeps its
    // projection and offset.
    EXPECT_TRUE(runs(girder, {-1, 0, solid.min.z}, {20, 0, 10}));
    // The end is back on autodetection when a datum is offered for it. The refusals after it are
    // for a direction that the start of a beam does not have, an offset that is no number and an
    // element that cannot take the setting.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(modelId(girder), ParamId::beamEndZProjection, ground); }));
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] { setProjection(project, girder, Selector::Start, Direction::Top, {Type::Top}); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { setAnalyticalOffset(project, girder, {NAN, 0, 0}); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { setAutofix(project, ground, false); }));
}

TEST_F(ModelSettings, AWallKeepsToAFaceOrADatumAndItsFoundationFollows) {
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    const ElementId strip = placeWallFoundation(project, addWallFoundationType(project, "Strip", 3, 1), bearing);
    EXPECT_TRUE(runs(strip, {0, 0, 0}, {20, 0, 0}));
    setProjection(project, bearing, Selector::Whole, Direction::Horizontal, {Type::SideOne});
    // The method comes first, as the datum in the next line is meant for a top that is aligned by
    // projection.
    project.set(modelId(bearing), ParamId::wallTopAlignmentMethod, AnalyticalAlignmentMethod::Projection);
    project.set(modelId(bearing), ParamId::wallTopAlignmentProjection, addLevel(project, "Roof", 14));
    // Side one is the face at y -0.5, and the top has gone up to the roof at 14. The foundation
    // follows in plan only, its line staying at z 0.
    EXPECT_TRUE(spans(bearing, {0, -0.5, 0}, {20, -0.5, 14}));
    EXPECT_TRUE(runs(strip, {0, -0.5, 0}, {20, -0.5, 0}));
    flipWall(project, bearing);
    setAnalyticalOffset(project, bearing, {0, 1, 0});
    // Flipping brings side one over to y 0.5, and the offset of 1 is added to that: 1.5. The
    // projection is kept to the face and not to the place where the face was.
    EXPECT_TRUE(spans(bearing, {0, 1.5, 0}, {20, 1.5, 14}));
    EXPECT_TRUE(runs(strip, {0, 1.5, 0}, {20, 1.5, 0}));
}

TEST_F(ModelSettings, AFloorEdgeKeepsToAGridOrAnOffsetAndItsNeighboursFollow) {
    const ElementId deck = slab({0, 0, 10}, {20, 10, 10});
    // The first edge is the side at y 0 and the second the one at x 20, as the results below show.
    const Arr<ElementId> edges = sketchCurves(project, deck);
    const ElementId grid = addGrid(project, "A", {-5, -3, 0}, {25, -3, 0});
    project.set(edges[0], ParamId::floorEdgeAlignmentMethod, AnalyticalAlignmentMethod::Projection);
    project.set(edges[0], ParamId::floorEdgeProjection, grid);
    project.set(edges[1], ParamId::floorEdgeOffset, 0.5);
    EXPECT_TRUE(spans(deck, {0, -3, 10}, {20.5, 10, 10}));
    // The sides next to the moved edges are stretched to meet them, so the loop stays closed: 20.5
    // wide and 10 + 3 = 13 deep.
    EXPECT_NEAR(model(deck).getLoops().front()->getSignedArea(), 20.5 * 13, 1e-6);
    project.move(grid, {0, 1, 0});
    // The edge holds on to the grid itself, so it goes along from y -3 to -2.
    EXPECT_TRUE(spans(deck, {0, -2, 10}, {20.5, 10, 10}));
}

TEST_F(ModelSettings, ReleasesDecideWhetherAMemberIsStable) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    EXPECT_EQ(project.parameter(modelId(girder), ParamId::endReleaseType), ParameterValue(ReleaseType::Pinned));
    // Pinned at both ends is the state to start from, and it counts as stable.
    EXPECT_FALSE(model(girder).isLocallyUnstable());
    for (const auto& [paramId, unstable] :
         {std::pair{ParamId::startReleaseFx, false}, {ParamId::startReleaseMx, true}, {ParamId::endReleaseFz, true}}) {
        project.set(modelId(girder), paramId, true);
        EXPECT_EQ(model(girder).isLocallyUnstable(), unstable) << paramId.value();
        // Takes the release back, so each answer is for a single release added to the pinned ends
        // and not for a growing set.
        project.undo();
    }
    project.set(modelId(girder), ParamId::startReleaseFx, true);
    // One changed component no longer fits the pinned type, so the type turns into the user's own.
    EXPECT_EQ(project.parameter(modelId(girder), ParamId::startReleaseType), ParameterValue(ReleaseType::UserDefined));
}

TEST_F(ModelSettings, FlippingHandsEachEndsSettingsToTheOther) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Only the start is given a release and an offset, so that it can be seen which end has them
    // after the flip.
    setRelease(project, girder, 0, ReleaseType::Fixed);
    setAnalyticalOffset(project, girder, {0, 0, 1}, Selector::Start);
    project.edit("Flip", [&] {
        // The model alone is flipped, not its member, and the call is made straight on the
        // element, so it needs the edit around it.
        DLLAccess_LoadwiseDB::getInstance().flipAnalyticalModel(doc().require<AnalyticalModel>(modelId(girder)));
    });
    EXPECT_EQ(project.parameter(modelId(girder), ParamId::endReleaseType), ParameterValue(ReleaseType::Fixed));
    // The line still runs from x 0 to x 20: the settings have changed ends, not the points. The
    // lift of 1 is now at the end.
    EXPECT_TRUE(runs(girder, {0, 0, 10}, {20, 0, 11}));
}

TEST_F(ModelSettings, AFloorAndItsModelShareOneAnalyzeAs) {
    const ElementId deck = slab({0, 0, 10}, {20, 10, 10});
    project.set(modelId(deck), ParamId::floorAnalyzeAs, AnalyzesAsType::TwoWaySlab);
    // The value is set on the model, in the floor's own enumeration. It has to be readable from
    // the model as an AnalyzeAs and from the floor as an AnalyzesAsType, so neither side may keep
    // a value that the other does not see.
    EXPECT_EQ(model(deck).getAnalyzeAs(), AnalyzeAs::SlabTwoWay);
    EXPECT_EQ(project.get<Floor>(deck).getAnalyzesAs(), AnalyzesAsType::TwoWaySlab);
    // A value that makes no sense for a slab is refused, though the enumeration has it.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setAnalyzeAs(project, deck, AnalyzeAs::Hanger); }));
}

TEST_F(ModelSettings, AColumnWithRigidLinksReachesTheBeamsThatStopShortOfIt) {
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0.3, 0, 10}, {20, 0, 10});
    // Keeps the beam's model at its own end, 0.3 from the column's axis. Adjusted to the column,
    // it would leave no gap for a link to bridge.
    setAutofix(project, girder, false);
    EXPECT_EQ(model(girder).getCurves(AnalyticalCurveType::Active).size(), 1u);
    project.set(modelId(post), ParamId::columnRigidLinks, true);
    const Arr<const GCurve*> slots = model(girder).getCurves(AnalyticalCurveType::Slots);
    // The places in the slots are fixed: the beam's own curve is first and the link at this end
    // third, with null for a link that is not there. The active curves leave the empty places out,
    // so the same link comes second among them.
    EXPECT_EQ(slots[1], nullptr);
    ASSERT_NE(slots[2], nullptr);
    EXPECT_TRUE(isNear(slots[2]->getEnd(0), {0, 0, 10}));
    EXPECT_EQ(model(girder).getCurves(AnalyticalCurveType::Active), (Arr<const GCurve*>{slots[0], slots[2]}));

    setAnalyticalOffset(project, post, {-1, 0, 0});
    // The link follows the column's model and not the column, so it now starts at x -1. When the
    // column goes, the link goes too, and the beam's model starts at 0.3 again.
    EXPECT_TRUE(spans(girder, {-1, 0, 10}, {20, 0, 10}));
    project.remove(post);
    EXPECT_TRUE(spans(girder, {0.3, 0, 10}, {20, 0, 10}));
}

TEST_F(ModelSettings, ABeamKeepsItsRigidLinkWhateverTheMembersAtItsEndAndTheColumnAreMadeInto) {
    // A beam and then a brace meet the girder where it stops short of the column. Neither can be made a column, nor
    // the column anything else: it takes a type of another family of columns, and the family of its type keeps its
    // category while it stands. Undoing, redoing, opening and copying keep the link too.
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0.3, 0, 10}, {20, 0, 10});
    const ElementId joist = beam({0.3, 0, 10}, {0.3, 15, 10});
    setAutofix(project, girder, false);
    project.set(modelId(post), ParamId::columnRigidLinks, true);
    // Tells a missing link from one that starts at the wrong point. The slot is tested for null
    // before its end is read.
    const auto linksAt = [&](ElementId member, const XYZ& point) -> testing::AssertionResult {
        const Arr<const GCurve*> slots = model(member).getCurves(AnalyticalCurveType::Slots);
        if (slots[2] && isNear(slots[2]->getEnd(0), point)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << (slots[2] ? "its link starts elsewhere" : "it has no link");
    };
    const auto* driver = project.get<FamilyInstance>(girder).getFamInstCurveDriver();
    ASSERT_NE(driver, nullptr);
    // Makes sure that the joist really meets the girder at this end. If it did not, changing the
    // joist below could not disturb the link and the test would prove nothing.
    EXPECT_EQ(std::ranges::count(driver->getReferencedElements(0), joist), 1);
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));

    setFramingKind(project, joist, StructType::Brace);
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));
    // These three refusals must leave nothing on the undo list, as the undos further down count on
    // it.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setFramingKind(project, joist, StructType::Column); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(joist, columnType); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(post, beamType); }));

    const ElementId otherColumnType = addRectangularType(project, MemberKind::Column, 1.5, 1.5);
    project.changeType(post, otherColumnType);
    // The column now has a type of this family, which is why the family may not become framing.
    // This is reported as a failure of the command and not as a bad argument.
    EXPECT_TRUE(failsWith(FamilyFailures::CannotChangeCategory, [&] {
        setFamilyCategory(project, familyOf(project, otherColumnType), CategoryId::structuralFraming);
    }));
    EXPECT_EQ(project.get<FamilyInstance>(post).getStructType(), StructType::Column);
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));

    // Three commands went through since the first check of the link: the change to a brace, the
    // new type and the column's change to it. The undos therefore lead back to the joist as a
    // beam.
    for (int i = 0; i < 3; ++i) {
        project.undo();
    }
    EXPECT_EQ(project.get<FamilyInstance>(joist).getStructType(), StructType::Beam);
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));
    for (int i = 0; i < 3; ++i) {
        project.redo();
    }
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));
    reopen();
    EXPECT_TRUE(linksAt(girder, {0, 0, 10}));
    // The column is copied along with the girder, so the copied link can start at a column of its
    // own, at y 50.
    const Map<ElementId, ElementId> copies = project.copy(IdSet{post, girder, joist}, {0, 50, 0});
    EXPECT_TRUE(linksAt(copies.at(girder), {0, 50, 10}));
}

TEST_F(ModelSettings, AModelMovedOffItsMemberStraysAndLeavesGaps) {
    const ElementId post = column(0, 0);
    const ElementId bearing = wall({20, -5, 0}, {20, 5, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId deck = slab({-5, -5, 10}, {25, 5, 10});
    for (const ElementId id : {post, bearing, girder, deck}) {
        // With autofix on, the models could be drawn back together after the offsets below, and no
        // gap would be left to measure.
        setAutofix(project, id, false);
    }
    // The slab touches the girder as well but is not among its joined elements; only the column
    // and the wall are. Those two stand 20 apart and have no join with each other.
    EXPECT_EQ(model(girder).getStructuralJoinedElems(), (IdSet{modelId(post), modelId(bearing)}));
    EXPECT_TRUE(model(post).hasStructuralJoinTo(model(girder)));
    EXPECT_FALSE(model(post).hasStructuralJoinTo(model(bearing)));

    // The tolerance is 0.5: a lift of 0.4 stays within it and one of 2 does not. The first three
    // checks ask whether the models still meet, the last whether the model has left its member, so
    // its answer is the opposite.
    for (const auto& [lift, near] : {std::pair{0.4, true}, {2.0, false}}) {
        setAnalyticalOffset(project, girder, {0, 0, lift});
        EXPECT_EQ(model(girder).checkStickIntersection(model(post), 0.5), near);
        EXPECT_EQ(model(girder).checkVPlaneIntersection(model(bearing), 0.5), near);
        EXPECT_EQ(model(girder).checkHPlaneIntersection(model(deck), 0.5), near);
        EXPECT_EQ(model(girder).checkAnalyticalPhysicalDiscrepancy(0.5), !near);
    }
}

}  // namespace
}  // namespace trabeon
