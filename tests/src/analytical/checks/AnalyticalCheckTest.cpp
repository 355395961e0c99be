// The checks of the whole model that a user asks for.

#include "analytical/checks/AnalyticalCheck.h"

#include "analysis/AnalyticalModelStick.h"
#include "app/AnalyticalChecks.h"
#include "app/Settings.h"
#include "foundation/Options.h"
#include "module/TrabeonFailures.h"
#include "settings/StructuralSettings.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

using namespace AnalyticalModelFailures;

class ChecksOnDemand : public TrackerTest {
protected:
    // Takes the newest Data entry, so a check must have written its counts to the journal before
    // this is called.
    AString lastCounts() const { return journalTexts(JournalEntry::Kind::Data).back(); }
    // A beam released at both ends and held by nothing else is what the consistency check counts
    // as one instability, the "1 GI" expected below.
    void pinnedBeam() {
        const ElementId id = beam({0, 0, 10}, {20, 0, 10});
        project.set(id, ParamId::startReleaseType, ReleaseType::Pinned);
        project.set(id, ParamId::endReleaseType, ReleaseType::Pinned);
    }
    void placeFootingAt(const XYZ& top) { placeFooting(project, addFootingType(project, 4, 4, 1), top); }
};

// A null document throws, while a document without an open transaction makes both checks return
// false. The helpers that take the project open a transaction of their own, so calling one inside
// project.edit is refused with an exception.
TEST_F(ChecksOnDemand, NeedADocumentAndATransactionOfTheirOwn) {
    EXPECT_THROW(AnalyticalSupportChecking::checkMemberSupports(nullptr, ""), ArgumentNullException);
    EXPECT_THROW(AnalyticalConsistencyChecking::checkAnalyticalConsistency(nullptr), ArgumentNullException);
    EXPECT_FALSE(AnalyticalSupportChecking::checkMemberSupports(&doc(), ""));
    EXPECT_FALSE(AnalyticalConsistencyChecking::checkAnalyticalConsistency(&doc()));
    EXPECT_TRUE(
        refuses<InvalidOperationException>([&] { project.edit("Edit", [&] { checkMemberSupports(project); }); }));
}

TEST_F(ChecksOnDemand, AnEmptyProjectPassesBoth) {
    EXPECT_TRUE(checkMemberSupports(project));
    EXPECT_EQ(reported(SupportCheckDone).size(), 1u);
    EXPECT_TRUE(checkAnalyticalConsistency(project));
    EXPECT_EQ(reported(AnalyticalPhysicalCheckDone).size(), 1u);
    // Each check writes one line of counts, in the order of the calls, even when it finds nothing.
    EXPECT_EQ(journalTexts(JournalEntry::Kind::Data),
              (Arr<AString>{"0 Unsupported, 0 Circular Support Chains",
                            "Analytical Warnings:  0 GI, 0 LI, 0 AG, 0 ABS, 0 AD"}));
}

TEST_F(ChecksOnDemand, TheConsistencyCheckFindsWhatNoAutomaticOneDid) {
    pinnedBeam();
    EXPECT_EQ(warned(WarningType::modelInstability), IdSet{});
    // The second run must come out like the first: a finding that already stands is counted again
    // but not doubled, so the count stays at 1 GI.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(checkAnalyticalConsistency(project));
        // The instability is filed under the element that sets() returns, not under the beam.
        EXPECT_EQ(warned(WarningType::modelInstability), IdSet{sets().getId()});
        EXPECT_EQ(reported(AnalyticalPhysicalCheckDone).size(), 1u);
        EXPECT_EQ(lastCounts(), "Analytical Warnings:  1 GI, 0 LI, 0 AG, 0 ABS, 0 AD");
    }
    // The check also leaves nothing queued for a later consistency update.
    EXPECT_EQ(list(AnalyticalSet_ConsistencyUpdate), IdSet{});
}

// With the check of material assets on, the consistency check warns of each member whose material has no density.
TEST_F(ChecksOnDemand, CheckingAssetsWarnsOfAMaterialWithoutADensity) {
    const ElementId weighed = beam({0, 0, 10}, {20, 0, 10});
    const ElementId unweighed = beam({0, 10, 10}, {20, 10, 10});
    // The material belongs to the member, whereas the warning below is expected on the id that
    // beam() returned.
    project.set(memberOf(weighed), ParamId::structuralMaterial, addMaterial(project, "Steel", 490));
    project.set(memberOf(unweighed), ParamId::structuralMaterial, addMaterial(project, "Unknown"));
    EXPECT_TRUE(checkAnalyticalConsistency(project));
    EXPECT_EQ(warned(WarningType::invalidStructuralMaterialAsset), IdSet{});

    // Only the setting changes between the two runs, so the new warning comes from it alone. The
    // beam with density 490 stays out of the set.
    changeStructuralSettings(project,
                             [](StructuralSettings& settings) { settings.setCheckAnalyticalModelAsset(true); });
    EXPECT_TRUE(checkAnalyticalConsistency(project));
    EXPECT_EQ(warned(WarningType::invalidStructuralMaterialAsset), IdSet{unweighed});
}

TEST_F(ChecksOnDemand, TheyQueueWhatWasPlacedWhileUpdatingWasOff) {
    // The option is set through a static call and outlasts the edit, so it is put back before the
    // check runs. The column has by then missed its update, and the check itself has to bring it
    // into the octree.
    Options::setDontUpdateAnalyticalSupportInfo(true);
    const ElementId post = column(10, 10);
    Options::setDontUpdateAnalyticalSupportInfo(false);
    EXPECT_TRUE(checkMemberSupports(project));
    EXPECT_TRUE(octreeTracker().isElementInOctree(post));
    EXPECT_FALSE(sets().getOutOfDate());
}

TEST_F(ChecksOnDemand, ACancelledCheckGivesNoAllClear) {
    column(10, 10);
    placeFootingAt({10, 10, 0});
    // The sink lets the check go on at position 0 and cancels it from position 1. A cancelled
    // check still returns true, so only the missing "done" message tells it from a finished one.
    setProgressSink([](const Progress& progress) { return progress.position < 1; });
    EXPECT_TRUE(checkMemberSupports(project));
    EXPECT_TRUE(reported(SupportCheckDone).empty());
    EXPECT_TRUE(checkAnalyticalConsistency(project));
    EXPECT_TRUE(reported(AnalyticalPhysicalCheckDone).empty());
}

TEST_F(ChecksOnDemand, APlayedBackJournalNoticesOtherCounts) {
    checkAnalyticalConsistency(project);
    // A copy, so that entries written by the later checks don't change what is played back.
    const Arr<JournalEntry> recorded = journal();
    JournalData::playBack(recorded);
    checkAnalyticalConsistency(project);
    EXPECT_EQ(journalTexts(JournalEntry::Kind::MatchFailure), Arr<AString>{});

    // The recording holds the counts of an empty project. The pinned beam turns 0 GI into 1 GI,
    // and the replayed check reports the difference as a match failure.
    pinnedBeam();
    JournalData::playBack(recorded);
    checkAnalyticalConsistency(project);
    EXPECT_EQ(journalTexts(JournalEntry::Kind::MatchFailure), Arr<AString>{"Number of errors is different"});
}

}  // namespace
}  // namespace trabeon
