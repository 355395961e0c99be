/*
 * Holds the analytical checks against members modelled in a small project: how far a model lies
 * from its member, whether a beam lies in its slab's plane, what part a member plays in stability,
 * and which elements are checked at all. The tests build members through the inherited fixture,
 * displace or alter their models, then ask a check again. Of the two helpers, straysWith clears
 * earlier offsets itself, while leavesSlab takes the models as they stand. Many expectations come
 * in pairs just inside and just outside a limit, so a changed limit shows up here.
 */
#include "analytical/checks/ConsistencyChecks.h"

#include "../ModelledMembersTest.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/checks/ElementFilters.h"
#include "app/Datums.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "framing/StructRelease.h"

namespace trabeon::AnalyticalUtil {
namespace {

class ConsistencyCheck : public ModelledMembersTest {
protected:
    bool straysWith(ElementId id, const XYZ& offset,
                    AnalyticalElementSelector part = AnalyticalElementSelector::Whole) {
        // Clears what an earlier call left behind, also at an end that the next line does not
        // move, so that calls in one test do not depend on each other.
        offsetModel(id, {});
        offsetModel(id, offset, part);
        return checkAnalyticalPhysicalDiscrepancy(model(id)).value();
    }
    bool leavesSlab(ElementId floorId, ElementId beamId) {
        // The check needs both the models and the members they belong to. The 0.5 equals the
        // discrepancy tolerance that the first test reads from a fresh document.
        return checkBeamSlab(model(floorId), model(beamId), project.get<Floor>(floorId),
                             project.get<FamilyInstance>(beamId), 0.5);
    }
};

TEST_F(ConsistencyCheck, ToleranceIsNeverZero) {
    // The interface hands on the setting as it stands.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_EQ(getAnalyticalSupportTolerance(doc()), 1);
    EXPECT_EQ(module.getAnalyticalModelSupportDistanceTolerance(doc()), 1);
    EXPECT_EQ(getAnalyticalPhysicalDiscrepancyTolerance(doc()), 0.5);
    EXPECT_TRUE(isGapEnabled(doc()));
    changeStructuralSettings(project, [](StructuralSettings& settings) {
        settings.setAnalyticalModelSupportDistanceTolerance(0);
        settings.setAnalyticalLinkAutofixTolerance(0);
    });
    // Only this reader raises a stored 0 to 1e-9. The module still gives the 0, and so does the
    // reader of the link autofix tolerance.
    EXPECT_EQ(getAnalyticalSupportTolerance(doc()), 1e-9);
    EXPECT_EQ(module.getAnalyticalModelSupportDistanceTolerance(doc()), 0);
    EXPECT_EQ(getAnalyticalLinkAutofixTolerance(doc()), 0);
}

TEST_F(ConsistencyCheck, EachSwitchStartsAsANewDocumentHasItAndFollowsItsSetting) {
    // Pairs a reader with the setter it must follow, so a reader wired to another setting fails in
    // the loop below.
    struct Switch {
        bool (*read)(const ADocument&);
        void (StructuralSettings::*set)(bool);
        bool initially;
    };
    const Switch switches[] = {
        {automaticSupportEnabled, &StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false},
        {automaticConsistencyEnabled, &StructuralSettings::setAnalyticalModelAutoCheckConsistency, false},
        {isSupportChainEnabled, &StructuralSettings::setAnalyticalModelCheckCircularReferences, true},
        {isPhysicalAnalyticalEnabled, &StructuralSettings::setAnalyticalModelCheckDiscrepancy, true},
        {isGapEnabled, &StructuralSettings::setAnalyticalModelCheckSupportDistance, true},
        {isSlabBeamCheckEnabled, &StructuralSettings::setAnalyticalModelCheckBeamSlabDistance, true},
        {isInstabilityEnabled, &StructuralSettings::setAnalyticalModelCheckInstability, true},
        {isAdjustmentWarningEnabled, &StructuralSettings::setAnalyticalModelCheckAdjustment, true},
    };
    for (std::size_t i = 0; i < std::size(switches); ++i) {
        const Switch& check = switches[i];
        EXPECT_EQ(check.read(doc()), check.initially) << i;
        // The flipped value is not put back. Later entries therefore run with the earlier switches
        // already changed, and their initial values show that those changes did not spill over.
        changeStructuralSettings(project,
                                 [&](StructuralSettings& settings) { (settings.*check.set)(!check.initially); });
        EXPECT_EQ(check.read(doc()), !check.initially) << i;
    }
}

TEST_F(ConsistencyCheck, AModelOnItsMemberDoesNotStrayHoweverThatIsCutBack) {
    // The members meet at shared points: the beam and the brace run between the two columns, and
    // the walls share the corner {20, 10, 0}. No model is offset.
    const Arr<ElementId> members{
        column({0, 0, 0}),
        column({20, 0, 0}),
        footing({0, 0, 0}),
        beam({0, 0, 10}, {20, 0, 10}),
        brace({0, 0, 0}, {20, 0, 10}),
        still(placeArcBeam(project, framingType(), {0, 0, 10}, {10, -6, 10}, {20, 0, 10})),
        wall({0, 10, 0}, {20, 10, 0}),
        wall({20, 10, 0}, {20, 30, 0}),
        floor({0, 0, 10}, {20, 30, 10}),
    };
    for (const ElementId id : members) {
        // Comparing with false, not negating, also makes a check that gave no result fail here.
        EXPECT_EQ(checkAnalyticalPhysicalDiscrepancy(member(id)), false) << member(id).getName() << id;
    }
}

TEST_F(ConsistencyCheck, ABeamStraysBeyondItsSection) {
    const ElementId id = beam({0, 0, 10}, {20, 20, 10});
    EXPECT_FALSE(straysWith(id, {0, 0, 1}));
    EXPECT_TRUE(straysWith(id, {0, 0, 1.1}));
    // The beam runs at 45 degrees in plan, so this offset is square to it and 0.71 long. The next
    // one is 0.85 long, which puts the sideways limit between the two. It is applied to one end
    // only, and that is enough to stray.
    EXPECT_FALSE(straysWith(id, {0.5, -0.5, 0}));
    EXPECT_TRUE(straysWith(id, {0.6, -0.6, 0}, AnalyticalElementSelector::End));
}

TEST_F(ConsistencyCheck, OfAColumnOnlyTheTopIsHeldInPlan) {
    const ElementId id = column({5, 5, 2});
    EXPECT_FALSE(straysWith(id, {1, 0, 0}));
    EXPECT_TRUE(straysWith(id, {0, 1.1, 0}, AnalyticalElementSelector::End));
    // The 1.1 that fails at the top passes at the foot. Height is another matter: a shift of 0.6
    // up or down is reported below.
    EXPECT_FALSE(straysWith(id, {0, 1.1, 0}, AnalyticalElementSelector::Start));
    EXPECT_TRUE(straysWith(id, {0, 0, 0.6}));
    EXPECT_TRUE(straysWith(id, {0, 0, -0.6}));
}

TEST_F(ConsistencyCheck, AWallStraysFromItsBoxOrItsFaces) {
    const ElementId id = wall({0, 0, 0}, {20, 20, 0});
    // A unit vector square to the wall's line, so the factors below are plain distances from it:
    // 0.95 is accepted and 1.05 is not.
    const XYZ across = XYZ{1, -1, 0}.unit();
    EXPECT_FALSE(straysWith(id, across * 0.95));
    EXPECT_TRUE(straysWith(id, across * 1.05));
    EXPECT_TRUE(straysWith(id, {0, 0, 0.6}));
}

TEST_F(ConsistencyCheck, AFloorMayLieAnywhereInItsThickness) {
    const ElementId id = floor({0, 0, 10}, {20, 20, 10});
    // The accepted range is lopsided about the modelled level of 10: 1.5 down but only 0.5 up.
    // Less 0.5 at either end, that leaves 1 for the thickness.
    EXPECT_FALSE(straysWith(id, {0, 0, -1.5}));
    EXPECT_TRUE(straysWith(id, {0, 0, -1.6}));
    EXPECT_FALSE(straysWith(id, {0, 0, 0.5}));
    EXPECT_TRUE(straysWith(id, {0, 0, 0.6}));
}

TEST_F(ConsistencyCheck, ABeamInASlabMustLieInItsAnalyticalPlane) {
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    const ElementId inSlab = beam({0, 5, 10}, {20, 5, 10});
    EXPECT_FALSE(leavesSlab(slab, inSlab));
    // The plane is held far more tightly than the 0.5 passed by the helper: 0.0001 still counts as
    // lying in it, 0.001 does not.
    offsetModel(inSlab, {0, 0, 0.0001});
    EXPECT_FALSE(leavesSlab(slab, inSlab));
    offsetModel(inSlab, {0, 0, 0.001});
    EXPECT_TRUE(leavesSlab(slab, inSlab));
    offsetModel(inSlab, {});
    // The whole-model offset was cleared just before, so only one end is out of the plane here,
    // and that suffices.
    offsetModel(inSlab, {0, 0, 0.1}, AnalyticalElementSelector::End);
    EXPECT_TRUE(leavesSlab(slab, inSlab));

    // False does not mean that a beam lies in the plane. A level beam 1 below is reported, but one
    // 5 below is not, nor is one that slopes from 9 up to 10.
    EXPECT_TRUE(leavesSlab(slab, beam({0, 8, 9}, {20, 8, 9})));
    EXPECT_FALSE(leavesSlab(slab, beam({0, 10, 5}, {20, 10, 5})));
    EXPECT_FALSE(leavesSlab(slab, beam({0, 12, 9}, {20, 12, 10})));
}

TEST_F(ConsistencyCheck, ClassifiesMembersForStability) {
    // Returns the three flags in the order wall or brace, stick, pinned, so that one comparison
    // covers them and a failure shows them together.
    const auto roleOf = [this](ElementId id) {
        const StabilityRole role = analyzeForGlobalInstability(doc(), id);
        EXPECT_EQ(role.err, Err::Ok);
        return std::array{role.isWallOrBrace, role.isStick, role.isPinned};
    };
    const ElementId post = column({0, 0, 0});
    // The id of the model is asked here and the id of the column below; both must lead to the same
    // member.
    EXPECT_EQ(roleOf(modelId(post)), (std::array{false, true, true}));
    // Fixing the release at index 1 is enough to end the pinned role; the column remains a stick.
    changeModel<AnalyticalModelStick>(post, [](auto& stick) { stick.setReleaseType(1, ReleaseType::Fixed); });
    EXPECT_EQ(roleOf(post), (std::array{false, true, false}));
    EXPECT_EQ(roleOf(brace({0, 0, 0}, {9, 0, 9})), (std::array{true, true, true}));
    EXPECT_EQ(roleOf(wall({0, 9, 0}, {9, 9, 0})), (std::array{true, false, false}));
    // A member that plays no part is still answered with Err::Ok, which roleOf checks; only its
    // flags are all false.
    EXPECT_EQ(roleOf(wall({0, 19, 0}, {9, 19, 0}, Use::architectural)), (std::array{false, false, false}));
    EXPECT_EQ(roleOf(footing({50, 0, 0})), (std::array{false, false, false}));
}

TEST_F(ConsistencyCheck, ACantileverHasOnePointSupportAtAFixedEnd) {
    using enum StructReleaseType;
    const ElementId post = column({20, 0, 0});
    const AnalyticalModel& cantilever = model(beam({0, 0, 10}, {20, 0, 10}));
    // The steps below share this list and build on each other: one support near the end, then two,
    // then only the one at midspan, then a surface in its place. Their order matters.
    SupportInfos infos;
    const auto addPoint = [&](double x) {
        infos.push_back(
            std::make_unique<AnalyticalSupportPoint>(XYZ{x, 0, 10}, AnalyticalSupportPriority_e::P1, modelId(post)));
    };

    // The beam ends at x = 20, so a support at 19 is 1 short of it and still counts as standing at
    // that end. The releases are given for the start and then the end, hence only Pinned, Fixed
    // finds a fixed support.
    addPoint(19);
    EXPECT_EQ(checkForFixedSupport(cantilever, infos, Pinned, Fixed).supportingElement, modelId(post));
    EXPECT_FALSE(checkForFixedSupport(cantilever, infos, Fixed, Pinned).fixed);
    addPoint(10);
    EXPECT_FALSE(checkForFixedSupport(cantilever, infos, Fixed, Fixed).fixed);
    // Leaves the support at 10, the middle of the beam. Being the only one does not help it, even
    // with both ends fixed.
    infos.erase(infos.begin());
    EXPECT_FALSE(checkForFixedSupport(cantilever, infos, Fixed, Fixed).fixed);
    infos[0] = std::make_unique<AnalyticalSupportSurface>();
    EXPECT_EQ(checkForFixedSupport(cantilever, infos, Fixed, Fixed).err, Err::Failed);
}

TEST_F(ConsistencyCheck, OnlyPlacedStructuralMembersTakePart) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId shear = wall({0, 9, 0}, {9, 9, 0});
    const ElementId partition = wall({0, 19, 0}, {9, 19, 0}, Use::architectural);
    const ElementId preview = beam({0, 30, 10}, {20, 30, 10});
    // A transient member is left out although it is otherwise an ordinary beam like the girder.
    project.edit("Preview", [&] { doc().require(preview).setTransient(true); });
    // Ids of members and of models may be mixed in the input, but the result holds model ids: the
    // girder goes in as a member and comes out as its model. The type and the invalid id are
    // dropped without an error.
    EXPECT_EQ(
        prefilterElementIdsForTracking(doc(), {girder, modelId(shear), partition, preview, framingType(), kInvalidId}),
        (IdSet{modelId(girder), modelId(shear)}));

    EXPECT_TRUE(filterElementForAutofix(doc(), girder, modelId(shear)));
    // The second id must be that of a model; the wall's own id is refused, though the girder's own
    // id is accepted as the first.
    EXPECT_FALSE(filterElementForAutofix(doc(), girder, shear));
    EXPECT_FALSE(filterElementForAutofix(doc(), kInvalidId, modelId(shear)));

    EXPECT_TRUE(isValidForAnalyticalChecks(doc(), modelId(girder)));
    EXPECT_FALSE(isValidForAnalyticalChecks(doc(), framingType()));
    // Comes after the other uses of the girder, since switching off its analytical model makes it
    // invalid for the checks.
    project.set(girder, ParamId::enableAnalyticalModel, false);
    EXPECT_FALSE(isValidForAnalyticalChecks(doc(), girder));

    EXPECT_TRUE(checkValidInplace(project.get<FamilyInstance>(inPlaceFooting({50, 0, 0}))));
    EXPECT_FALSE(checkValidInplace(project.get<FamilyInstance>(footing({60, 0, 0}))));
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
