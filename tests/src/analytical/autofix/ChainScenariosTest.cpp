// Runs of walls and fields of slabs that autofix lines up behind one leader, and the edges of a floor that keep to the
// walls beside them.
#include <functional>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/FloorEdges.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "app/Sketching.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/failures/FailureLog.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/DebugModes.h"
#include "foundation/Options.h"
#include "geometry/surfaces/Plane.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

class Chains : public AnalysisTest {
protected:
    const AnalyticalAutofixTracker& tracker() { return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()); }
    const AnalyticalCell& cell(ElementId id) { return *AnalyticalCell::getCell(&project.get(id)); }
    const AnalyticalWallCell& wallCell(ElementId id) { return dynamic_cast<const AnalyticalWallCell&>(cell(id)); }
    /// The edge of a floor's sketch that runs along x at the given y, or none.
    ElementId edgeAlong(ElementId floor, double y) {
        for (const ElementId edge : sketchCurves(project, floor)) {
            const GCurve& curve = project.get<CurveElem>(edge).getGeomCurve();
            if (std::abs(curve.getEnd(0).y - y) < 1e-9 && std::abs(curve.getEnd(1).y - y) < 1e-9) {
                return edge;
            }
        }
        return {};
    }
    int chainOf(ElementId id) { return tracker().getChainId(modelId(id)); }
    /// No member of a slab chain keeps the model among its neighbours.
    void expectNoSlabMemberNames(ElementId gone) {
        for (const int id : tracker().getChainsByType(AnalyticalChainType::Slab)) {
            const AnalyticalChain& chain = *tracker().getChain(id);
            for (const ElementId member : chain.getMemberIds()) {
                IdSet neighbors;
                chain.getNeighborIds(member, neighbors);
                EXPECT_FALSE(neighbors.contains(gone)) << member;
            }
        }
    }
    ElementId leaderOf(ElementId id) {
        const AnalyticalChain* chain = tracker().getChain(chainOf(id));
        return chain ? chain->getLeaderId() : kInvalidId;
    }
    /// The leader that the beam follows in height, from its cell as it is now: undo puts another in its place.
    ElementId heightLeaderOf(ElementId member) {
        return dynamic_cast<const AnalyticalFramingCell&>(cell(member)).getLeaderZ();
    }
    /// Where the model lies in plan across a wall along x, or in height.
    double yOf(ElementId id) { return model(id).getBoundingBox().center().y; }
    double zOf(ElementId id) { return model(id).getBoundingBox().max.z; }
};

TEST_F(Chains, AWallRunLinesUpBehindItsLeader) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const ElementId w3 = wall({20, 0.8, 0}, {30, 0.8, 0});
    const ElementId footing = placeWallFoundation(project, addWallFoundationType(project, "Strip", 2, 1), w2);
    EXPECT_EQ(tracker().getChainsByType(AnalyticalChainType::Wall).size(), 1u);
    EXPECT_NEAR(yOf(footing), 0, 1e-9);
    EXPECT_EQ(leaderOf(w2), modelId(w1));
    for (const ElementId w : {w1, w2, w3}) {
        EXPECT_NEAR(yOf(w), 0, 1e-9) << w;
    }

    project.set(modelId(w3), ParamId::wallHorizontalAlignmentMethod, 1);
    EXPECT_EQ(leaderOf(w1), modelId(w3));
    for (const ElementId w : {w1, w2, w3}) {
        EXPECT_NEAR(yOf(w), 0.8, 1e-9) << w;
    }
    EXPECT_TRUE(project.get(modelId(w3)).isParameterModifiable(ParamId::wallHorizontalAlignmentProjection));

    project.undo();
    moveWallEnd(project, w2, 1, {15, 0.4, 0});
    EXPECT_EQ(chainOf(w3), -1);
    EXPECT_EQ(cell(w3).getChainRef(), nullptr);
    EXPECT_NEAR(yOf(w3), 0.8, 1e-9);

    project.set(modelId(w2), ParamId::wallHorizontalAlignmentMethod, 1);
    project.move(IdSet{w1, w2}, {0, 50, 0});
    EXPECT_EQ(chainOf(w1), chainOf(w2));
    EXPECT_EQ(leaderOf(w1), modelId(w2));
    EXPECT_NEAR(yOf(w1), 50.4, 1e-9);
    EXPECT_NEAR(yOf(w2), 50.4, 1e-9);
}

TEST_F(Chains, APassInPlanLeavesTheRecordOfAWallWhoseRunKeepsItsLeader) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const ElementId w3 = wall({20, 0.8, 0}, {30, 0.8, 0});
    ASSERT_EQ(leaderOf(w3), modelId(w1));
    const IdSet before(cell(w1).getChainRef()->getChainMembers().begin(),
                       cell(w1).getChainRef()->getChainMembers().end());
    ASSERT_EQ(before, (IdSet{modelId(w1), modelId(w2)})) << "made before the third wall joined";
    project.edit("Pass in plan", [&] {
        AnalyticalCell& writable = *AnalyticalCell::getCellFW(doc().getElement(w1));
        const Err result = writable.processAutofixXY(doc().require(modelId(w1)),
                                                     *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()));
        EXPECT_EQ(result, Err::NothingToDo);
    });
    const AnalyticalChainRef::Members& after = cell(w1).getChainRef()->getChainMembers();
    EXPECT_EQ(IdSet(after.begin(), after.end()), before);
}

TEST_F(Chains, AWallThatNoLongerKeepsToItsProjectionGivesTheLeadBack) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const ElementId w3 = wall({20, 0.8, 0}, {30, 0.8, 0});
    project.set(modelId(w2), ParamId::wallHorizontalAlignmentMethod, 1);
    project.set(modelId(w3), ParamId::wallHorizontalAlignmentMethod, 1);
    EXPECT_EQ(leaderOf(w1), modelId(w2));
    // The lowest of those that keep to their projection leads, and else the lowest of all.
    project.set(modelId(w2), ParamId::wallHorizontalAlignmentMethod, 0);
    EXPECT_EQ(leaderOf(w1), modelId(w3));
    for (const ElementId w : {w1, w2, w3}) {
        EXPECT_NEAR(yOf(w), 0.8, 1e-9) << w;
    }
    project.set(modelId(w3), ParamId::wallHorizontalAlignmentMethod, 0);
    EXPECT_EQ(leaderOf(w3), modelId(w1));
    for (const ElementId w : {w1, w2, w3}) {
        EXPECT_NEAR(yOf(w), 0, 1e-9) << w;
    }
}

TEST_F(Chains, AWallThatLeavesItsRunSplitsItWhereItWas) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const ElementId w3 = wall({20, 0.8, 0}, {30, 0.8, 0});
    const ElementId w4 = wall({30, 0.4, 0}, {40, 0.4, 0});
    ASSERT_EQ(leaderOf(w4), modelId(w1));
    project.move(w2, {0, 50, 0});
    // Before the gap one wall is left, which follows nothing; beyond it the wall that touched the one that left leads.
    EXPECT_EQ(chainOf(w1), -1);
    EXPECT_EQ(chainOf(w2), -1);
    EXPECT_NE(chainOf(w3), -1);
    EXPECT_EQ(chainOf(w4), chainOf(w3));
    EXPECT_EQ(leaderOf(w4), modelId(w3));
    EXPECT_NEAR(yOf(w1), 0, 1e-9);
    EXPECT_NEAR(yOf(w2), 50.4, 1e-9);
    EXPECT_NEAR(yOf(w3), 0.8, 1e-9);
    EXPECT_NEAR(yOf(w4), 0.8, 1e-9);
}

TEST_F(Chains, AWallThatReachesAnotherRunJoinsTheTwoAndTouchesBoth) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const ElementId w3 = wall({25, 0.8, 0}, {35, 0.8, 0});
    const ElementId w4 = wall({35, 0.4, 0}, {45, 0.4, 0});
    ASSERT_NE(chainOf(w1), chainOf(w3));
    ASSERT_EQ(chainOf(w2), chainOf(w1));
    ASSERT_EQ(chainOf(w4), chainOf(w3));
    // The second wall stays in its run and now also meets the first wall of the other, which its run takes in whole.
    moveWallEnd(project, w2, 1, {25, 0.4, 0});
    const int run = chainOf(w1);
    ASSERT_NE(run, -1);
    for (const ElementId w : {w2, w3, w4}) {
        EXPECT_EQ(chainOf(w), run) << w;
    }
    EXPECT_EQ(leaderOf(w4), modelId(w1));
    const AnalyticalChain& chain = *tracker().getChain(run);
    const auto neighbors = [&](ElementId w) {
        const Arr<ElementId>& ids = chain.getChainInfo(modelId(w))->m_neighborIds;
        return IdSet(ids.begin(), ids.end());
    };
    EXPECT_EQ(neighbors(w2), (IdSet{modelId(w1), modelId(w3)}));
    EXPECT_EQ(neighbors(w3), (IdSet{modelId(w2), modelId(w4)}));
    for (const ElementId w : {w1, w2, w3, w4}) {
        EXPECT_NEAR(yOf(w), 0, 1e-9) << w;
    }
}

TEST_F(Chains, AWallGoesBackIntoTheRunThatItsCellNames) {
    const ElementId w1 = wall({0, 0, 0}, {10, 0, 0});
    const ElementId w2 = wall({10, 0.4, 0}, {20, 0.4, 0});
    const int run = chainOf(w1);
    ASSERT_EQ(chainOf(w2), run);
    const auto takeOut = [&] {
        auto& autofix = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
        AnalyticalChainHelper helper(&autofix, doc());
        autofix.getChainFW(run)->removeElementFromChain(helper, modelId(w2), nullptr);
        autofix.updateChainId(modelId(w2), -1);
        AnalyticalCell& writable = *AnalyticalCell::getCellFW(doc().getElement(w2));
        writable.clearChainRef();
        writable.setChainIndex(run);
    };
    project.edit("Back into the run", [&] {
        takeOut();
        DLLAccess_Trabeon::getInstance().updateWallAutofixChain(doc(), doc().getElement(w2));
        EXPECT_TRUE(tracker().getChain(run)->isInChain(modelId(w2)));
        EXPECT_EQ(chainOf(w2), run);
        EXPECT_EQ(cell(w2).getChainIndex(), -1);
        // Once it has gone back it has no index left to go by.
        DLLAccess_Trabeon::getInstance().updateWallAutofixChain(doc(), doc().getElement(w2));
        EXPECT_EQ(chainOf(w2), run);
    });

    // With updating off, the set tracker is left to catch up instead.
    Options::setDontUpdateAnalyticalSupportInfo(true);
    project.edit("Later", [&] {
        takeOut();
        DLLAccess_Trabeon::getInstance().updateWallAutofixChain(doc(), doc().getElement(w2));
        EXPECT_FALSE(tracker().getChain(run)->isInChain(modelId(w2)));
        EXPECT_TRUE(AnalyticalTrackUtil::getAnalyticalSetTracker(doc())->getOutOfDate());
    });
    Options::setDontUpdateAnalyticalSupportInfo(false);
}

TEST_F(Chains, SlabsAndTheBeamOnThemLineUpBehindTheFixedSlab) {
    const ElementId f1 = slab({0, 0, 10}, {10, 10, 10});
    const ElementId f2 = slab({10, 0, 10.4}, {20, 10, 10.4});
    const ElementId girder = beam({5, 5, 9.5}, {15, 5, 9.5});
    EXPECT_EQ(tracker().getChainsByType(AnalyticalChainType::Slab).size(), 1u);
    EXPECT_EQ(leaderOf(f2), modelId(f1));
    EXPECT_EQ(heightLeaderOf(girder), modelId(f1));
    for (const ElementId member : {f1, f2, girder}) {
        EXPECT_NEAR(zOf(member), 10, 1e-9) << member;
    }

    project.move(f1, {0, 0, 0.2});
    for (const ElementId member : {f1, f2, girder}) {
        EXPECT_NEAR(zOf(member), 10.2, 1e-9) << member;
    }

    project.set(modelId(f2), ParamId::floorAlignmentMethod, 1);
    EXPECT_EQ(leaderOf(f1), modelId(f2));
    EXPECT_EQ(heightLeaderOf(girder), modelId(f2));
    for (const ElementId member : {f1, f2, girder}) {
        EXPECT_NEAR(zOf(member), 10.4, 1e-9) << member;
    }
}

TEST_F(Chains, TheEdgeOfAFloorKeepsToTheWallBesideIt) {
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    const ElementId deck = slab({0, 0.5, 10.3}, {20, 10, 10.3});
    EXPECT_NEAR(zOf(bearing), 10.3, 1e-9);
    EXPECT_EQ(wallCell(bearing).getTopLeader(), modelId(deck));
    EXPECT_EQ(wallCell(bearing).getBottomLeader(), kInvalidId);
    int led = 0;
    for (const ElementId edge : sketchCurves(project, deck)) {
        const ElementId primary = getEdgeData(project.get<CurveElem>(edge)).getPrimaryLeader();
        if (primary.isValid()) {
            EXPECT_EQ(primary, modelId(bearing));
            ++led;
        }
    }
    EXPECT_EQ(led, 1);
    EXPECT_NEAR(model(deck).getBoundingBox().min.y, 0, 1e-9);

    // Its edges follow the floor out of reach of the wall, and back.
    const auto leaders = [&] {
        IdSet primaries;
        for (const ElementId edge : sketchCurves(project, deck)) {
            primaries.insert(getEdgeData(project.get<CurveElem>(edge)).getPrimaryLeader());
        }
        return primaries;
    };
    project.move(deck, {0, 2.5, 0});
    EXPECT_EQ(leaders(), IdSet{kInvalidId});
    EXPECT_NEAR(model(deck).getBoundingBox().min.y, 3, 1e-9);
    project.move(deck, {0, -2.5, 0});
    EXPECT_EQ(leaders(), (IdSet{kInvalidId, modelId(bearing)}));
    EXPECT_NEAR(model(deck).getBoundingBox().min.y, 0, 1e-9);

    project.remove(deck);
    EXPECT_NEAR(zOf(bearing), 10, 1e-9);
    EXPECT_EQ(wallCell(bearing).getTopLeader(), kInvalidId);
}

TEST_F(Chains, AFloorHandsItsChangedLeadersInPlanToTheEdgesThatTheyMeet) {
    const ElementId wallModel = modelId(wall({0, 0, 0}, {20, 0, 0}));
    const ElementId deck = slab({0, 0.5, 10.3}, {20, 10, 10.3});
    const Arr<ElementId> edges = sketchCurves(project, deck);
    // The box of every edge but the far one, grown by the tolerance, meets the wall's.
    IdSet near;
    ElementId far;
    for (const ElementId edge : edges) {
        const GCurve& curve = project.get<CurveElem>(edge).getGeomCurve();
        if (curve.getEnd(0).y > 9 && curve.getEnd(1).y > 9) {
            far = edge;
        } else {
            near.insert(edge);
        }
    }
    ASSERT_EQ(near.size(), 3u);
    project.edit("Hand out", [&] {
        AnalyticalAutofixTracker& autofix = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
        AnalyticalSetTracker& sets = *AnalyticalTrackUtil::getAnalyticalSetTracker(doc());
        // Its edges find their own leaders in plan; what the floor hands out is what its record names.
        autofix.getAutofixMapFW(true);
        autofix.getAnalyticalLeaderDataFW(modelId(deck))->addLeader(true, wallModel);
        // As if the wall had moved in plan in this update.
        auto& wallGeometry = dynamic_cast<AnalyticalModel&>(*doc().getElement(wallModel));
        wallGeometry.noteGeometryChange(wallGeometry.getBoundingBox(), wallGeometry.getBoundingBox(),
                                        AnalyticalOutline::kChangedInPlan);
        const auto handOut = [&](const IdSet& updated, const IdSet& candidates) {
            sets.clearUpdatedElements();
            sets.setUpdatedElements(updated);
            IdSet curves;
            EXPECT_EQ(cell(deck).processAutofixSketch(autofix, candidates, curves), Err::Ok);
            return curves;
        };
        const auto leadersOf = [&](ElementId edge) {
            const AnalyticalLeaderData* data = autofix.getAnalyticalLeaderData(edge);
            return data ? IdSet(data->getLeaders(true).begin(), data->getLeaders(true).end()) : IdSet{};
        };
        IdSet led;
        std::ranges::copy_if(edges, std::inserter(led, led.end()), [&](ElementId e) { return !leadersOf(e).empty(); });
        ASSERT_FALSE(led.empty());

        // A leader that did not change goes to no edge, and the edges that had leaders report that they lost them.
        EXPECT_EQ(handOut({}, {wallModel}), led);
        for (const ElementId edge : edges) {
            ASSERT_NE(autofix.getAnalyticalLeaderData(edge), nullptr);
            EXPECT_TRUE(leadersOf(edge).empty()) << edge;
        }
        EXPECT_EQ(handOut({wallModel}, {}), near);
        for (const ElementId edge : near) {
            EXPECT_EQ(leadersOf(edge), IdSet{wallModel}) << edge;
        }
        EXPECT_TRUE(leadersOf(far).empty());
        // An edge that keeps its leaders is reported only for a candidate among them.
        EXPECT_EQ(handOut({wallModel}, {}), IdSet{});
        EXPECT_EQ(handOut({wallModel}, {wallModel}), near);
        sets.clearUpdatedElements();
    });
}

TEST_F(Chains, AnEdgeBesideTwoColumnsKeepsToThePlaneThroughThem) {
    const ElementId first = modelId(column(0, 0));
    const ElementId second = modelId(column(19, 0));
    const ElementId deck = slab({0, 0.5, 10}, {20, 10, 10});
    const ElementId south = edgeAlong(deck, 0.5);
    const ElementId north = edgeAlong(deck, 10);
    ASSERT_TRUE(south.isValid() && north.isValid());
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const Plane sketchPlane(kZAxis, {0, 0, 10});
    project.edit("Lead", [&] {
        const auto ledBy = [&](ElementId edge, ElementId primary, ElementId secondary) -> const CurveElem& {
            auto& curve = dynamic_cast<CurveElem&>(*doc().getElement(edge));
            auto& data = static_cast<SlopeOffsetCurveData&>(*curve.getUserDataForWrite());
            data.setPrimaryLeader(primary);
            data.setSecondaryLeader(secondary);
            return curve;
        };
        // One column gives an edge no direction.
        auto target = AnalyticalAutodetectTarget::inPlan(0, 1);
        EXPECT_EQ(module.checkSketchCurveAgainstLeaders(ledBy(south, first, kInvalidId), target, &sketchPlane, nullptr),
                  Err::NothingToDo);
        EXPECT_EQ(target.getSurface(), nullptr);

        // Two span the plane through the axis of the first and the feet of both.
        EXPECT_EQ(module.checkSketchCurveAgainstLeaders(ledBy(south, first, second), target, &sketchPlane, nullptr),
                  Err::Ok);
        ASSERT_NE(target.getSurface(), nullptr);
        EXPECT_TRUE(surfacesAreCoincident(*target.getSurface(), Plane(kYAxis, {0, 0, 0})));
        EXPECT_EQ(target.getTargetElementId(), first);

        // The far edge is refused where the sketch's plane is known, and its target left alone; without the plane
        // nothing is measured.
        auto farTarget = AnalyticalAutodetectTarget::inPlan(0, 1);
        const CurveElem& far = ledBy(north, first, second);
        EXPECT_EQ(module.checkSketchCurveAgainstLeaders(far, farTarget, &sketchPlane, nullptr), Err::NothingToDo);
        EXPECT_EQ(farTarget.getSurface(), nullptr);
        EXPECT_EQ(module.checkSketchCurveAgainstLeaders(far, farTarget, nullptr, nullptr), Err::Ok);
        EXPECT_NE(farTarget.getSurface(), nullptr);
    });
}

// A column and the one that carries it on in line span no plane: the edge that they lead is left where it is drawn.
TEST_F(Chains, AnEdgeBesideAColumnAndOneInLineWithItHasNoPlane) {
    const ElementId lower = modelId(column(0, 0, 0, 10));
    const ElementId upper = modelId(column(0, 0, 10, 20));
    const ElementId deck = slab({0, 0.5, 10}, {20, 10, 10});
    const ElementId south = edgeAlong(deck, 0.5);
    ASSERT_TRUE(south.isValid());
    const Plane sketchPlane(kZAxis, {0, 0, 10});
    project.edit("Lead", [&] {
        auto& curve = dynamic_cast<CurveElem&>(*doc().getElement(south));
        auto& data = static_cast<SlopeOffsetCurveData&>(*curve.getUserDataForWrite());
        data.setPrimaryLeader(lower);
        data.setSecondaryLeader(upper);
        auto target = AnalyticalAutodetectTarget::inPlan(0, 1);
        EXPECT_EQ(DLLAccess_Trabeon::getInstance().checkSketchCurveAgainstLeaders(curve, target, &sketchPlane, nullptr),
                  Err::Failed);
        EXPECT_EQ(target.getSurface(), nullptr);
    });
}

TEST_F(Chains, UnderTheOldSchemeAMemberThatLeavesItsChainIsWarnedOfUnlessItLedIt) {
    enum Kind { Walls, Slabs };
    const struct {
        Kind kind;
        bool oldScheme;
        bool leaderLeaves;
        bool warned;
    } rows[] = {
        {Walls, true, false, true}, {Walls, true, true, false}, {Walls, false, false, false},
        {Slabs, true, false, true}, {Slabs, true, true, false}, {Slabs, false, false, false},
    };
    for (const auto& row : rows) {
        const ScopedDebugMode scheme(DebugModes::UseOldAnalyticalProjectionParameters, row.oldScheme);
        const double y = 100.0 * static_cast<double>(&row - rows);
        const ElementId lower = row.kind == Walls ? wall({0, y, 0}, {10, y, 0}) : slab({0, y, 10}, {10, y + 10, 10});
        const ElementId higher =
            row.kind == Walls ? wall({10, y + 0.4, 0}, {20, y + 0.4, 0}) : slab({10, y, 10.4}, {20, y + 10, 10.4});
        ASSERT_EQ(leaderOf(higher), modelId(lower)) << &row - rows;
        const ElementId leaving = row.leaderLeaves ? lower : higher;
        project.move(leaving, row.kind == Walls ? XYZ{0, 50, 0} : XYZ{0, 0, 5});
        ASSERT_EQ(chainOf(leaving), -1) << &row - rows;
        const Arr<FailureMessage> messages = doc().getFailureLog().getMessages();
        const bool warned = std::ranges::any_of(messages, [&](const FailureMessage& message) {
            return &message.getDefinition() == &AnalyticalModelFailures::AutoDetectIgnoreLeaderWarning &&
                   message.getFailingElements().contains(modelId(leaving));
        });
        EXPECT_EQ(warned, row.warned) << &row - rows;
    }
}

TEST_F(Chains, AWallRunOrSlabFieldIsLedByTheLowestFixedMemberUnderEitherScheme) {
    enum Kind { Walls, Slabs };
    struct Step {
        int member;
        ElementId value;
        int leader;
    };
    using namespace brelm::AnalyticalPlaneId;
    const ElementId fixed{1};
    const ElementId autodetecting{0};
    const struct {
        Kind kind;
        bool oldScheme;
        Arr<Step> steps;
    } rows[] = {
        // The alignment method says who is fixed: the lowest fixed member leads, and else the lowest of all.
        {Slabs, false, {{2, fixed, 2}, {1, fixed, 1}, {1, autodetecting, 2}, {2, autodetecting, 0}}},
        // A wall's old projection that is neither autodetected nor a face, its centre or a datum cannot lead.
        {Walls, true, {{0, ElementId{-8}, 1}, {2, center, 2}, {1, ElementId{-2}, 1}, {0, center, 0}}},
        // Every old projection of a floor but autodetection fixes it.
        {Slabs, true, {{1, top, 1}, {2, ElementId{-10}, 1}, {0, center, 0}, {1, autodetect, 0}, {0, autodetect, 2}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(&row - rows);
        const ScopedDebugMode scheme(DebugModes::UseOldAnalyticalProjectionParameters, row.oldScheme);
        const double y = 100.0 * static_cast<double>(&row - rows);
        Arr<ElementId> members;
        for (int i = 0; i < 3; ++i) {
            const double step = 0.4 * i;
            members.push_back(row.kind == Walls ? wall({10.0 * i, y + step, 0}, {10.0 * (i + 1), y + step, 0})
                                                : slab({10.0 * i, y, 10 + step}, {10.0 * (i + 1), y + 10, 10 + step}));
        }
        ASSERT_EQ(leaderOf(members[2]), modelId(members[0]));
        const ElementId param =
            row.oldScheme
                ? (row.kind == Walls ? ParamId::wallHorizontalProjection : ParamId::floorProjection)
                : (row.kind == Walls ? ParamId::wallHorizontalAlignmentMethod : ParamId::floorAlignmentMethod);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(&step - row.steps.data());
            const ParameterValue value =
                row.oldScheme ? ParameterValue(step.value) : ParameterValue(static_cast<int>(step.value.value()));
            project.set(modelId(members[step.member]), param, value);
            for (const ElementId member : members) {
                EXPECT_EQ(leaderOf(member), modelId(members[step.leader]));
            }
        }
        // Undo gives back each leader in turn.
        for (std::size_t i = row.steps.size(); i-- > 0;) {
            SCOPED_TRACE(i);
            project.undo();
            EXPECT_EQ(leaderOf(members[0]), modelId(members[i == 0 ? 0 : row.steps[i - 1].leader]));
        }
    }
}

TEST_F(Chains, UnderTheOldSchemeAWallThatLosesItsFloorIsWarnedOf) {
    const ScopedDebugMode oldScheme(DebugModes::UseOldAnalyticalProjectionParameters, true);
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    const ElementId deck = slab({0, 0.5, 10.3}, {20, 10, 10.3});
    EXPECT_EQ(wallCell(bearing).getTopLeader(), modelId(deck));
    project.move(deck, {0, 0, 1.7});
    EXPECT_EQ(wallCell(bearing).getTopLeader(), kInvalidId);
    EXPECT_TRUE(PostedWarnings::of(doc()).contains(BasicWarning{modelId(bearing), WarningType::endNotAdjusted}));
}

TEST_F(Chains, AFloorKeepsToItsKindOfAnalysis) {
    const ElementId deck = slab({0, 0, 10}, {10, 10, 10});
    const auto& floorCell = dynamic_cast<const AnalyticalFloorCell&>(cell(deck));
    EXPECT_EQ(floorCell.getAnalyzesAs(), AnalyzesAsType::OneWaySlab);
    // A slab stays a slab, and a mat on grade stays on the ground.
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] { project.set(modelId(deck), ParamId::floorAnalyzeAs, static_cast<int>(AnalyzesAsType::Mat)); }));
    project.set(modelId(deck), ParamId::floorAnalyzeAs, static_cast<int>(AnalyzesAsType::TwoWaySlab));
    EXPECT_EQ(floorCell.getAnalyzesAs(), AnalyzesAsType::TwoWaySlab);
}

TEST_F(Chains, ABeamOverASlabThatLeavesItsFieldFollowsTheSlabInsteadOfTheFieldsLeader) {
    // A beam 0.5 under two slabs of one field follows the field's leader, the first slab. Turned away about its
    // corner, the first slab still leads the field, and the beam, now over the second slab alone, still follows it.
    const ElementId f1 = slab({0, 0, 10}, {10, 10, 10});
    const ElementId f2 = slab({10, 0, 10}, {20, 10, 10});
    const ElementId girder = beam({5, 5, 9.5}, {18, 5, 9.5});
    ASSERT_EQ(leaderOf(f2), modelId(f1));
    ASSERT_EQ(heightLeaderOf(girder), modelId(f1));
    project.rotate({f1}, {0, 0, 0}, kPi / 2);
    ASSERT_EQ(chainOf(f2), chainOf(f1));
    ASSERT_EQ(heightLeaderOf(girder), modelId(f1));
    // Beside a third slab, the first one takes the field along, and the second slab is left out of it. Nothing in
    // the second slab moves, but the beam over it no longer follows a leader of its field: it follows the slab, 0.5
    // above it and within reach, and the tracker names the slab among its leaders.
    const ElementId f3 = slab({-20, 0, 10}, {-10, 10, 10});
    project.move(f1, {-0.1, 0, 0});
    EXPECT_NE(chainOf(f1), -1);
    EXPECT_EQ(chainOf(f3), chainOf(f1));
    EXPECT_EQ(chainOf(f2), -1);
    EXPECT_EQ(heightLeaderOf(girder), modelId(f2));
    EXPECT_NEAR(zOf(girder), 10, 1e-9);
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(girder));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->hasLeader(false, modelId(f2)));
}

TEST_F(Chains, ABeamOverAFieldFollowsTheFieldsNewLeaderWhenAnOlderSlabJoinsItBesideANewOne) {
    // A slab alone, then a field of two, the beam under the field's second slab following the field's leader.
    const ElementId alone = slab({-20, 0, 10}, {-10, 10, 10});
    const ElementId f2 = slab({0, 0, 10}, {10, 10, 10});
    const ElementId f3 = slab({10, 0, 10}, {20, 10, 10});
    const ElementId girder = beam({12, 5, 9.5}, {18, 5, 9.5});
    ASSERT_EQ(leaderOf(f3), modelId(f2));
    ASSERT_EQ(heightLeaderOf(girder), modelId(f2));
    // A new slab between the lone one and the field joins the field and takes the lone one in with it, which, the
    // oldest, leads the field now: the beam follows it, though nothing under or over the beam moved.
    const ElementId bridge = slab({-10, 0, 10}, {0, 10, 10});
    ASSERT_EQ(chainOf(alone), chainOf(f2));
    ASSERT_EQ(chainOf(bridge), chainOf(f2));
    ASSERT_EQ(leaderOf(f3), modelId(alone));
    EXPECT_EQ(heightLeaderOf(girder), modelId(alone));
}

TEST_F(Chains, ABeamOverAFieldFollowsTheFieldsNewLeaderWhenASlabThatStaysInItBringsInAnOlderOne) {
    // An older slab beside a field of three, apart from it; the beam over the field's last slab follows the leader.
    const ElementId alone = slab({10, 15, 10}, {20, 25, 10});
    const ElementId f1 = slab({0, 0, 10}, {10, 10, 10});
    const ElementId f2 = slab({10, 0, 10}, {20, 10, 10});
    const ElementId f3 = slab({20, 0, 10}, {30, 10, 10});
    const ElementId girder = beam({22, 5, 9.5}, {28, 5, 9.5});
    ASSERT_EQ(chainOf(alone), -1);
    ASSERT_EQ(leaderOf(f3), modelId(f1));
    ASSERT_EQ(heightLeaderOf(girder), modelId(f1));
    // The middle slab, which does not lead, moves up to the older one and still meets both of its own: it stays in
    // the field and takes the older slab in, which leads it now. Nothing under or over the beam moved.
    project.move(f2, {0, 5, 0});
    ASSERT_EQ(chainOf(f2), chainOf(f1));
    ASSERT_EQ(chainOf(f3), chainOf(f1));
    ASSERT_EQ(chainOf(alone), chainOf(f1));
    ASSERT_EQ(leaderOf(f3), modelId(alone));
    EXPECT_EQ(heightLeaderOf(girder), modelId(alone));
}

TEST_F(Chains, ABeamOverASlabOfAFieldLetsGoOfTheFieldsLeaderWhenTheSlabOrItsModelGoes) {
    // The beam 0.5 under the field's second slab alone follows the field's leader, the first slab, in its place. With
    // the slab or its model gone nothing is over the beam, which then follows nothing in height; with it back, the beam
    // follows the field's leader through the slab again. Each case has a field of its own, apart from the others.
    struct Case {
        const char* name;
        std::function<void(ElementId slab)> takeAway;
        std::function<void(ElementId slab)> bringBack;
        std::function<void(ElementId slab)> takeAwayAgain;
    };
    const Case cases[] = {
        {"the slab removed, undone and redone", [&](ElementId f2) { project.remove(f2); },
         [&](ElementId) { project.undo(); }, [&](ElementId) { project.redo(); }},
        // The slab's model goes with it, and what followed the model with it.
        {"the slab's model switched off, on and off",
         [&](ElementId f2) { setAnalyticalModelEnabled(project, f2, false); },
         [&](ElementId f2) { setAnalyticalModelEnabled(project, f2, true); },
         [&](ElementId f2) { setAnalyticalModelEnabled(project, f2, false); }},
    };
    double y = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ElementId f1 = slab({0, y, 10}, {10, y + 10, 10});
        const ElementId f2 = slab({10, y, 10}, {20, y + 10, 10});
        const ElementId girder = beam({12, y + 5, 9.5}, {18, y + 5, 9.5});
        y += 100;
        ASSERT_EQ(leaderOf(f2), modelId(f1));
        ASSERT_EQ(heightLeaderOf(girder), modelId(f1));
        test.takeAway(f2);
        EXPECT_EQ(heightLeaderOf(girder), kInvalidId);
        const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(girder));
        EXPECT_TRUE(!record || record->getLeaders(false).empty());
        test.bringBack(f2);
        EXPECT_EQ(heightLeaderOf(girder), modelId(f1));
        test.takeAwayAgain(f2);
        EXPECT_EQ(heightLeaderOf(girder), kInvalidId);
    }
}

TEST_F(Chains, ASlabThatLeavesItsFieldAndThenGoesIsNoNeighbourOfWhatStayed) {
    // The last slab of a field leaves it, by a move or by losing an edge of its sketch, whose error is resolved; then
    // it goes, and no member of the field may name its model still.
    struct Case {
        const char* name;
        std::function<void(ElementId slab)> leave;
    };
    const Case cases[] = {
        {"moved up and away",
         [&](ElementId f3) {
             project.move(f3, {0, 50, 3});
         }},
        {"an edge removed from its sketch",
         [&](ElementId f3) {
             const ElementId edge = edgeAlong(f3, 0);
             const FailureResolver before =
                 doc().getFailureLog().setResolver([](const FailureMessage&) { return true; });
             try {
                 editSketch(project, f3, [&](SketchEditor& sketch) { sketch.removeCurve(edge); });
             } catch (const std::exception&) {
             }
             doc().getFailureLog().setResolver(before);
         }},
    };
    double y = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ElementId f1 = slab({0, y, 10}, {10, y + 10, 10});
        const ElementId f2 = slab({10, y, 10}, {20, y + 10, 10});
        const ElementId f3 = slab({20, y, 10}, {30, y + 10, 10});
        y += 100;
        ASSERT_EQ(chainOf(f3), chainOf(f1));
        const ElementId gone = modelId(f3);
        test.leave(f3);
        if (project.contains(f3)) {
            project.remove(f3);
        }
        ASSERT_FALSE(project.contains(gone));
        expectNoSlabMemberNames(gone);
        EXPECT_EQ(chainOf(f2), chainOf(f1));
    }
}

TEST_F(Chains, ASlabThatLosesItsOutlineAndGoesSplitsItsFieldWhereItHeldItTogether) {
    // Five slabs in a row; the middle one loses an edge of its sketch, and the error's resolution deletes it. Without
    // an outline its model has no box: it leaves the field and can enter no chain, and the field falls apart into the
    // two slabs on either side of it, with no member naming the model that went.
    Arr<ElementId> slabs;
    for (int i = 0; i < 5; ++i) {
        slabs.push_back(slab({10.0 * i, 0, 10}, {10.0 * (i + 1), 10, 10}));
    }
    ASSERT_EQ(chainOf(slabs[0]), chainOf(slabs[4]));
    const ElementId middle = slabs[2];
    const ElementId gone = modelId(middle);
    const ElementId edge = edgeAlong(middle, 0);
    const FailureResolver before = doc().getFailureLog().setResolver([](const FailureMessage&) { return true; });
    editSketch(project, middle, [&](SketchEditor& sketch) { sketch.removeCurve(edge); });
    doc().getFailureLog().setResolver(before);
    ASSERT_FALSE(project.contains(gone));

    EXPECT_GE(chainOf(slabs[0]), 0);
    EXPECT_EQ(chainOf(slabs[1]), chainOf(slabs[0]));
    EXPECT_GE(chainOf(slabs[3]), 0);
    EXPECT_EQ(chainOf(slabs[4]), chainOf(slabs[3]));
    EXPECT_NE(chainOf(slabs[3]), chainOf(slabs[0]));
    EXPECT_EQ(tracker().getChainsByType(AnalyticalChainType::Slab).size(), 2u);
    expectNoSlabMemberNames(gone);
}

}  // namespace
}  // namespace trabeon
