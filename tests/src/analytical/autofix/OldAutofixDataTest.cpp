// What opening a document of an older release does to the leaders that autofix had chosen in it.
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "database/files/StoredDocument.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

class OldAutofixData : public AnalysisTest {
protected:
    const AnalyticalAutofixTracker& tracker() { return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()); }
    const AnalyticalColumnCell& columnCell(ElementId id) {
        return dynamic_cast<const AnalyticalColumnCell&>(*AnalyticalCell::getCell(&project.get(id)));
    }
    ElementId trackerId() { return AnalyticalTrackUtil::getAnalyticalAutofixTrackerId(doc()); }
};

TEST_F(OldAutofixData, AColumnUnderABeamTakesItAsTopLeader) {
    // Before, a column followed only floors in height. Its top stayed at its level under a beam, no beam was among its
    // leaders, nor it among the beam's followers.
    const ElementId autodetecting = column(50, 50);
    const ElementId first = column(0, 0);
    const ElementId second = column(20, 0);
    for (const ElementId post : {first, second}) {
        project.edit("Fixed ends", [&] {
            for (const auto end : {AnalyticalElementSelector::Start, AnalyticalElementSelector::End}) {
                doc()
                    .require<AnalyticalModel>(modelId(post))
                    .setAlignmentMethod(end, AnalyticalDirection::ColumnEndZ, AnalyticalAlignmentMethod::Projection);
            }
        });
    }
    const ElementId girder = beam({0.5, 0, 10.4}, {19.25, 0, 10.4});
    ASSERT_TRUE(runs(first, {0, 0, 0}, {0, 0, 10}));
    ASSERT_EQ(columnCell(first).getTopLeader(), kInvalidId);

    StoredDocument file(doc());
    file.setUpgradeNumber(2384);
    Map<ElementId, AnalyticalLeaderData> records(tracker().getAutofixMap().begin(), tracker().getAutofixMap().end());
    for (const ElementId post : {first, second}) {
        records.at(modelId(post)).removeLeader(false, modelId(girder));
        records.at(modelId(girder)).removeFollower(false, modelId(post));
        file.element(modelId(post))
            .set("m_heightAlignments", file.element(modelId(autodetecting))["m_heightAlignments"]);
    }
    file.element(trackerId()).set("m_autofixMap", records);
    {
        // Opened as it is, the columns stay where they stood.
        StoredDocument later(file.toBytes());
        later.setUpgradeNumber(2385);
        continueWith(later.open());
        EXPECT_EQ(columnCell(first).getTopLeader(), kInvalidId);
        EXPECT_TRUE(runs(first, {0, 0, 0}, {0, 0, 10}));
    }
    continueWith(file.open());

    for (const ElementId post : {first, second}) {
        EXPECT_EQ(columnCell(post).getTopLeader(), modelId(girder)) << post;
        EXPECT_EQ(columnCell(post).getBottomLeader(), kInvalidId) << post;
        EXPECT_TRUE(tracker().getAnalyticalLeaderData(modelId(post))->hasLeader(false, modelId(girder)));
        EXPECT_TRUE(tracker().getAnalyticalLeaderData(modelId(girder))->hasFollower(false, modelId(post)));
    }
    EXPECT_TRUE(runs(first, {0, 0, 0}, {0, 0, 10.4}));
    EXPECT_TRUE(runs(second, {20, 0, 0}, {20, 0, 10.4}));
}

TEST_F(OldAutofixData, ABeamThatStopsShortOfAColumnLinksToItRigidly) {
    // Before, a beam took no rigid link to the column that its end stops short of, whatever the column asked.
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0.3, 0, 10}, {20, 0, 10});
    setAutofix(project, girder, false);
    ASSERT_EQ(model(girder).getCurves(AnalyticalCurveType::Slots)[2], nullptr);

    StoredDocument file(doc());
    file.setUpgradeNumber(2439);
    file.element(modelId(post)).set("m_rigidLinks", true);
    {
        StoredDocument later(file.toBytes());
        later.setUpgradeNumber(2440);
        continueWith(later.open());
        EXPECT_EQ(model(girder).getCurves(AnalyticalCurveType::Slots)[2], nullptr);
    }
    continueWith(file.open());

    const GCurve* link = model(girder).getCurves(AnalyticalCurveType::Slots)[2];
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(isNear(link->getEnd(0), {0, 0, 10}));
    EXPECT_TRUE(isNear(link->getEnd(1), {0.3, 0, 10}));
}

// A file may hold a column that asks for rigid links while the beam on it never took one, as one whose column a
// newer release changed: the tracker's members take their generated links anew when asked.
TEST_F(OldAutofixData, TheGeneratedLinksOfTheTrackedBeamsAreMadeAnewWhenAsked) {
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0.3, 0, 10}, {20, 0, 10});
    setAutofix(project, girder, false);
    StoredDocument file(doc());
    file.element(modelId(post)).set("m_rigidLinks", true);
    continueWith(file.open());
    ASSERT_EQ(model(girder).getCurves(AnalyticalCurveType::Slots)[2], nullptr);

    project.edit("Links", [&] { AnalyticalTrackUtil::updateGeneratedAnalyticalLinks(doc()); });
    const GCurve* link = model(girder).getCurves(AnalyticalCurveType::Slots)[2];
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(isNear(link->getEnd(0), {0, 0, 10}));
    EXPECT_TRUE(isNear(link->getEnd(1), {0.3, 0, 10}));
}

}  // namespace
}  // namespace trabeon
