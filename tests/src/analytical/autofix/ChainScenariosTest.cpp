// Runs of walls and fields of slabs that autofix lines up behind one leader, and the edges of a floor that keep to the
// walls beside them.
#include "analysis/FloorEdges.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Sketching.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/failures/PostedWarnings.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/DebugModes.h"
#include "foundation/Options.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

class Chains : public AnalysisTest {
protected:
    const AnalyticalAutofixTracker& tracker() { return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()); }
    const AnalyticalCell& cell(ElementId id) { return *AnalyticalCell::getCell(&project.get(id)); }
    const AnalyticalWallCell& wallCell(ElementId id) { return dynamic_cast<const AnalyticalWallCell&>(cell(id)); }
    int chainOf(ElementId id) { return tracker().getChainId(modelId(id)); }
    ElementId leaderOf(ElementId id) {
        const AnalyticalChain* chain = tracker().getChain(chainOf(id));
        return chain ? chain->getLeaderId() : kInvalidId;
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
    const auto& beamCell = dynamic_cast<const AnalyticalFramingCell&>(cell(girder));
    EXPECT_EQ(beamCell.getLeaderZ(), modelId(f1));
    for (const ElementId member : {f1, f2, girder}) {
        EXPECT_NEAR(zOf(member), 10, 1e-9) << member;
    }

    project.move(f1, {0, 0, 0.2});
    for (const ElementId member : {f1, f2, girder}) {
        EXPECT_NEAR(zOf(member), 10.2, 1e-9) << member;
    }

    project.set(modelId(f2), ParamId::floorAlignmentMethod, 1);
    EXPECT_EQ(leaderOf(f1), modelId(f2));
    EXPECT_EQ(beamCell.getLeaderZ(), modelId(f2));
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

    project.remove(deck);
    EXPECT_NEAR(zOf(bearing), 10, 1e-9);
    EXPECT_EQ(wallCell(bearing).getTopLeader(), kInvalidId);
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

}  // namespace
}  // namespace trabeon
