/*
 * Tests the findings of the analytical checks one at a time: how they compare with each other,
 * what message they give and how long they stay posted. Most tests build a few members, post a
 * warning by hand in an edit of its own, then change the model, a join, a material, a support
 * record or a setting. Each such edit makes the document test the posted warning again, and
 * stands() tells whether it was kept or withdrawn. Undoing the edit has to bring a withdrawn
 * warning back.
 */
#include "analytical/checks/AnalyticalWarnings.h"

#include "../ModelledMembersTest.h"
#include "analytical/checks/WarningCounts.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/categories/MaterialElem.h"
#include "database/failures/PostedWarnings.h"
#include "module/TrabeonFailures.h"

namespace trabeon {
namespace {

/// The automatic checks are off, so only the warning itself decides how long it stays.
class PostedFinding : public ModelledMembersTest {
protected:
    // Posting doesn't make a warning stand: one whose condition doesn't hold is gone again once
    // the edit is over, as the gap test shows.
    void post(const PostedWarning& warning) {
        project.edit("Check", [&] { warning.updateWarning(doc(), true); });
    }
    // Finds a warning by its content, so a new object built from the same elements matches one
    // posted earlier.
    bool stands(const PostedWarning& warning) { return PostedWarnings::of(doc()).contains(warning); }
};

TEST(AnalyticalWarningOrder, IsATotalOrderOfFindings) {
    // The order of the two ids doesn't count: gap(1, 5) equals gap(5, 1), and gap(5, 1) comes
    // before gap(2, 3) because its lower id, 1, is less than 2.
    const auto gap = [](int a, int b) { return AnalyticalGapWarning(ElementId{a}, ElementId{b}); };
    EXPECT_EQ(gap(1, 5).internalCompare(gap(5, 1)), 0);
    EXPECT_EQ(gap(5, 1).internalCompare(gap(2, 3)), -1);
    EXPECT_EQ(gap(2, 3).internalCompare(gap(1, 5)), 1);

    // Shorter cycles come first whatever their ids, so {8, 9} precedes {1, 2, 3}. Between cycles
    // of equal length the ids decide, and {8, 9} follows {7, 10}. Warnings of different kinds
    // can't be compared and throw.
    const AnalyticalSupportCycleWarning pair({ElementId{8}, ElementId{9}});
    EXPECT_EQ(pair.internalCompare(AnalyticalSupportCycleWarning({ElementId{1}, ElementId{2}, ElementId{3}})), -1);
    EXPECT_EQ(pair.internalCompare(AnalyticalSupportCycleWarning({ElementId{7}, ElementId{10}})), 1);
    EXPECT_THROW(pair.internalCompare(gap(8, 9)), InternalException);
}

TEST_F(PostedFinding, AGapStandsWhileTheMembersAreJoinedAndApart) {
    const ElementId post0 = column({0, 0, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const AnalyticalGapWarning gap(modelId(post0), modelId(girder));
    // The beam starts at the top of the column, so there is no gap yet, and posting leaves neither
    // a warning nor a message.
    post(gap);
    EXPECT_FALSE(stands(gap));
    EXPECT_TRUE(project.messages().empty());

    offsetModel(girder, {0, 0, 2});
    post(gap);
    EXPECT_EQ(reported(AnalyticalModelFailures::AnalyticalGapWarning).at(0).getRefsToShow(),
              (IdSet{modelId(post0), modelId(girder)}));
    // The remedies run on the reopened document, so the warning must also survive being stored and
    // must still be tested again afterwards.
    reopen();

    // Each remedy ends one condition of the warning: the distance, the join, one of the members,
    // or the tolerance. Each has to be a single undoable edit, since one undo follows it.
    const std::function<void()> remedies[] = {
        [&] {
            // An offset of 0.4 is not zero, but it lies within the default tolerance, where 2 did
            // not.
            offsetModel(girder, {0, 0, 0.4});
        },
        [&] { setJoinAllowed(project, girder, 0, false); },
        [&] { project.remove(post0); },
        [&] {
            // The gap stays at 2, and it is the tolerance that grows past it, to 3.
            changeStructuralSettings(project,
                                     [](auto& settings) { settings.setAnalyticalModelDiscrepancyTolerance(3); });
        },
    };
    for (const auto& remedy : remedies) {
        // Asserted before each remedy, as otherwise a warning that the last undo failed to restore
        // would pass for one withdrawn. The ids are swapped on purpose, since either order must
        // find it.
        ASSERT_TRUE(stands(AnalyticalGapWarning(modelId(girder), modelId(post0))));
        remedy();
        EXPECT_FALSE(stands(gap)) << &remedy - remedies;
        project.undo();
    }
}

TEST_F(PostedFinding, ABeamOffItsSlabStandsUntilItIsPutBack) {
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    const ElementId girder = beam({0, 5, 10}, {20, 5, 10});
    const AnalyticalBeamSlabWarning warning(modelId(girder), modelId(slab));
    // An offset of 0.1 is enough here, although a gap between joined members is let pass at 0.4.
    offsetModel(girder, {0, 0, -0.1});
    post(warning);
    EXPECT_EQ(reported(AnalyticalModelFailures::AnalyticalBeamSlabWarning).size(), 1u);
    // Moving the beam further off tests the warning again without ending its cause, so it must
    // stay.
    offsetModel(girder, {0, 0, -0.2});
    EXPECT_TRUE(stands(warning));
    offsetModel(girder, {});
    EXPECT_FALSE(stands(warning));
}

TEST_F(PostedFinding, AModelWarningHasTheMessageOfItsType) {
    const ElementId id = modelId(beam({0, 0, 10}, {20, 0, 10}));
    post(AnalyticalModelWarning(id, WarningType::analyticalDiscrepancy));
    const FailureMessage strays = reported(AnalyticalModelFailures::AnalyticalDiscrepancyWarning).at(0);
    EXPECT_EQ(strays.getRefsToShow(), IdSet{id});
    // The message quotes the tolerance, six inches by default.
    EXPECT_NE(strays.getText().find("6\""), AString::npos) << strays.getText();

    const auto messageOf = [&](WarningType type) {
        return AnalyticalModelWarning(id, type).createBasicFailureMessage(doc());
    };
    // The instability message names no element, although the warning was built with an id. A gap
    // takes two elements, so this class has no message for that type and returns null.
    EXPECT_TRUE(messageOf(WarningType::modelInstability)->getElements().empty());
    EXPECT_FALSE(messageOf(WarningType::invalidStructuralMaterialAsset)->getText().empty());
    EXPECT_FALSE(messageOf(WarningType::analyticalGap));
}

TEST_F(PostedFinding, AnUnstableMemberStandsUntilItsReleasesHoldIt) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const auto setTorsionFree = [&](bool free) {
        changeModel<AnalyticalModelStick>(girder, [free](auto& stick) {
            // Both ends are set in one change, as the beam is to be free to twist along its whole
            // length.
            for (const int end : {0, 1}) {
                stick.setRelease(end, {ReleaseType::UserDefined, {false, false, false, free, false, false}});
            }
        });
    };
    const AnalyticalModelWarning unstable(modelId(girder), WarningType::memberInstability);
    setTorsionFree(true);
    post(unstable);
    EXPECT_TRUE(stands(unstable));
    setTorsionFree(false);
    EXPECT_FALSE(stands(unstable));
}

TEST_F(PostedFinding, AnUnusableMaterialStandsUntilItHasADensity) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId material = addMaterial(project, "Unknown");
    project.set(girder, ParamId::structuralMaterial, material);
    const AnalyticalModelWarning unusable(modelId(girder), WarningType::invalidStructuralMaterialAsset);
    post(unusable);
    EXPECT_TRUE(stands(unusable));
    // The edit touches only the material, which the warning doesn't name, and must still get the
    // warning tested again.
    project.edit("Weigh", [&] { doc().require<MaterialElem>(material).setDensity(490); });
    EXPECT_FALSE(stands(unusable));
}

TEST_F(PostedFinding, AnUnsupportedMemberIsCountedOnce) {
    const AnalyticalModelWarning unsupported(modelId(beam({0, 0, 10}, {20, 0, 10})), WarningType::mayNotBeSupported);
    // The second posting equals the first and adds nothing to the count.
    post(unsupported);
    post(unsupported);
    EXPECT_EQ(AnalyticalUtil::getWarningCount(doc(), WarningType::mayNotBeSupported), 1);
    EXPECT_EQ(AnalyticalUtil::getWarningCount(doc(), WarningType::supportCycle), 0);
}

TEST_F(PostedFinding, ACycleStandsWhileItsChainCloses) {
    // The beams are parallel and 9 apart, so the ring exists only in the support records written
    // below.
    const Arr<ElementId> ring{beam({0, 0, 10}, {20, 0, 10}), beam({0, 9, 10}, {20, 9, 10}),
                              beam({0, 18, 10}, {20, 18, 10})};
    // Replaces all the supports of one beam with a single point on another, so a second call for
    // the same beam drops its earlier support.
    const auto rest = [&](int index, int on) {
        SupportInfos infos;
        infos.push_back(
            std::make_unique<AnalyticalSupportPoint>(kOrigin, AnalyticalSupportPriority_e::P1, modelId(ring[on])));
        project.edit("Rest", [&] {
            AnalyticalUtil::getAnalyticalSupportDataFW(doc().require(ring[index]))->setSupportInfos(infos);
        });
    };
    // Closes the ring: 0 rests on 2, 2 on 1, and 1 on 0.
    rest(0, 2);
    rest(2, 1);
    rest(1, 0);
    // The records were asked for by member, and are kept by model.
    EXPECT_EQ(AnalyticalUtil::getAnalyticalSupportData(model(ring[0]))->getSupportingElements(),
              IdSet{modelId(ring[2])});

    const AnalyticalSupportCycleWarning cycle({modelId(ring[0]), modelId(ring[1]), modelId(ring[2])});
    post(cycle);
    EXPECT_TRUE(stands(cycle));
    // The support tracker changes with nearly every edit, so the warning is not filed under it: only a change of its
    // members' records, or of the settings, tests it again.
    const ElementId trackerId = AnalyticalTrackUtil::getAnalyticalSupportTrackerId(doc());
    EXPECT_TRUE(PostedWarnings::of(doc()).getOfElement(trackerId).empty());
    // Beams 1 and 2 now hold each other up, which is still a cycle, but beam 0 is no longer part
    // of it. The warning names all three, so it has to go.
    rest(1, 2);
    EXPECT_FALSE(stands(cycle));
    project.undo();
    EXPECT_TRUE(stands(cycle));
    changeStructuralSettings(project,
                             [](auto& settings) { settings.setAnalyticalModelCheckCircularReferences(false); });
    EXPECT_FALSE(stands(cycle));
}

}  // namespace
}  // namespace trabeon
