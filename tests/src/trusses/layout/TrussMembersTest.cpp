/*
 * Checks how a truss becomes a set of framing members and how those members follow later edits.
 * The fixture's truss runs from the origin to x = 20 and is 6 high, and the expected points are
 * mostly worked out from these two sizes. A typical test changes a parameter or drags an end of
 * the truss line, then looks members up by where they now lie. Ids taken before an edit tell
 * whether a member was moved or made anew. Refused edits are checked by the failure they report
 * and by what is left standing.
 */
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "database/failures/PostedWarnings.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/views/DBView.h"
#include "families/definition/StockFamilies.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "framing/StructuralFramingUtils.h"
#include "module/TrabeonFailures.h"
#include "src/trusses/TrussTest.h"
#include "trusses/TrussElement.h"
#include "trusses/layout/TrussLayoutProvider.h"

namespace trabeon {
namespace {

struct Placed {
    StructuralInstanceUsage usage;
    XYZ start;
    XYZ end;
};

class TrussMembers : public TrussTest {
protected:
    // Compares the counts first, because the loop only looks for the expected members and would
    // not notice an extra one. With distinct places in the list, success means the truss has these
    // members and no others.
    testing::AssertionResult hasMembers(const Arr<Placed>& expected) const {
        const Arr<const FamilyInstance*> all = members();
        if (all.size() != expected.size()) {
            return testing::AssertionFailure() << all.size() << " members";
        }
        for (const Placed& placed : expected) {
            const FamilyInstance* member = memberAt(placed.start, placed.end);
            if (!member) {
                return testing::AssertionFailure() << "no member from " << placed.start << " to " << placed.end;
            }
            // Being in the right place is not enough: a laid out member must also carry the usage
            // of its curve, be locked and be hosted by the truss.
            if (member->getStructUsage() != placed.usage || !member->isLocked() || member->getHostId() != truss) {
                return testing::AssertionFailure() << "the member from " << placed.start << " is not the truss's";
            }
        }
        return testing::AssertionSuccess();
    }
};

constexpr auto kChord = StructuralInstanceUsage::TrussChord;
constexpr auto kWeb = StructuralInstanceUsage::TrussWeb;

TEST_F(TrussMembers, ATrussLaysOutItsFamilyAsLockedBeamsAndBraces) {
    // The webs share the panel point at half the length: the post and both diagonals meet at the
    // top in (10, 0, 6), and the diagonals come down to the two ends of the bottom chord.
    EXPECT_TRUE(hasMembers({{kChord, {0, 0, 0}, {20, 0, 0}},
                            {kChord, {0, 0, 6}, {20, 0, 6}},
                            {kWeb, {10, 0, 0}, {10, 0, 6}},
                            {kWeb, {0, 0, 0}, {10, 0, 6}},
                            {kWeb, {10, 0, 6}, {20, 0, 0}}}));
    const FamilyInstance* top = memberAt({0, 0, 6}, {20, 0, 6});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getTypeId(), chordType);
    EXPECT_EQ(top->getStructType(), StructType::Beam);
    EXPECT_EQ(memberAt({10, 0, 0}, {10, 0, 6})->getStructType(), StructType::Brace);
}

TEST_F(TrussMembers, TheTrussNamesItsMembersAndEachMemberItsTrussAndKind) {
    // The two lists are compared as arrays, so the truss has to name its members in the same order
    // as the fixture finds them.
    const Arr<ElementId> listed = getTrussMembers(project, truss);
    Arr<ElementId> held;
    for (const FamilyInstance* member : members()) {
        held.push_back(member->getId());
    }
    EXPECT_EQ(listed, held);

    // One member for each kind; of the two diagonals only the rising one is looked up.
    const std::array<std::pair<std::array<XYZ, 2>, ElementTypeKey>, 4> kinds{{
        {{XYZ{0, 0, 6}, XYZ{20, 0, 6}}, ElementTypeKey::TopChord},
        {{XYZ{0, 0, 0}, XYZ{20, 0, 0}}, ElementTypeKey::BottomChord},
        {{XYZ{10, 0, 0}, XYZ{10, 0, 6}}, ElementTypeKey::VerticalWeb},
        {{XYZ{0, 0, 0}, XYZ{10, 0, 6}}, ElementTypeKey::DiagonalWeb},
    }};
    for (const auto& [ends, kind] : kinds) {
        const TrussMemberInfo info = getTrussMemberInfo(project, memberAt(ends[0], ends[1])->getId());
        EXPECT_EQ(info.trussId, truss);
        EXPECT_TRUE(info.locked);
        EXPECT_EQ(info.kind, kind);
    }
    // A level is an element but no truss member. The query answers with an invalid truss id, no
    // lock and no kind, where the pinning command throws for a wrong element.
    const TrussMemberInfo ofNoMember = getTrussMemberInfo(project, ground);
    EXPECT_FALSE(ofNoMember.trussId.isValid());
    EXPECT_FALSE(ofNoMember.locked);
    EXPECT_EQ(ofNoMember.kind, ElementTypeKey::None);

    // The five member curves, as the truss draws them.
    const OwnerArr<GCurve> curves = getTrussCurves(project, truss);
    EXPECT_EQ(curves.size(), 5);
    // Ends are compared by index, so the post has to be drawn from the bottom up.
    EXPECT_TRUE(std::ranges::any_of(curves, [](const Owner<GCurve>& curve) {
        return vecAlmostEqual(curve->getEnd(0), {10, 0, 0}, kPlaced) &&
               vecAlmostEqual(curve->getEnd(1), {10, 0, 6}, kPlaced);
    }));
}

TEST_F(TrussMembers, PinningTogglesAMembersLockAndIsRefusedForWhatIsNoMember) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6})->getId();
    TrussElement& writable = project.document().require<TrussElement>(truss);
    // The call toggles: laid out members start locked, so the first call unpins the post and the
    // same call made again pins it. The lock is read back both from the instance and from the
    // member info, which have to agree.
    project.edit("Unpin", [&] { EXPECT_EQ(writable.apiTogglePinMember(&project.document(), post), Err::Ok); });
    EXPECT_FALSE(project.get<FamilyInstance>(post).isLocked());
    EXPECT_FALSE(getTrussMemberInfo(project, post).locked);
    project.edit("Pin", [&] { EXPECT_EQ(writable.apiTogglePinMember(&project.document(), post), Err::Ok); });
    EXPECT_TRUE(project.get<FamilyInstance>(post).isLocked());
    EXPECT_TRUE(getTrussMemberInfo(project, post).locked);

    // This beam has the type of the chords but stands by itself at y = 5, so it is the tie to the
    // truss, not the type, that decides. The direct call answers with an error code, and the
    // command turns the same refusal into an exception.
    const ElementId beam = placeBeam(project, chordType, {0, 5, 0}, {10, 5, 0});
    project.edit("Pin", [&] { EXPECT_EQ(writable.apiTogglePinMember(&project.document(), beam), Err::Failed); });
    EXPECT_FALSE(project.get<FamilyInstance>(beam).isLocked());
    EXPECT_THROW(setTrussMemberPinned(project, beam, true), ArgumentException);
    // The warning has to be announced before the call that raises it.
    expectDebugWarning("Need input array!");
    EXPECT_EQ(theTruss().apiGetMembers(nullptr), Err::Failed);
}

TEST_F(TrussMembers, TheProviderPassesTheFamilysParametersThroughAndSizesTheHiddenInstance) {
    const auto& provider = dynamic_cast<const TrussLayoutProvider&>(*theTruss().getLayoutProvider());
    double length = 0;
    ASSERT_EQ(provider.getFamilyLength(&theTruss(), &length), Err::Ok);
    EXPECT_DOUBLE_EQ(length, 20);
    ASSERT_EQ(provider.getProfLength(&theTruss(), &length), Err::Ok);
    EXPECT_DOUBLE_EQ(length, 20);

    Arr<ElementId> listed;
    ASSERT_EQ(provider.listParams(theTruss(), listed), Err::Ok);
    // Length and height are left out of the list of parameters passed through, although the
    // provider still answers for the length when asked directly, as the last check of this group
    // shows.
    EXPECT_EQ(std::ranges::count(listed, ParamId::trussLength), 0);
    EXPECT_EQ(std::ranges::count(listed, ParamId::trussHeight), 0);
    EXPECT_EQ(std::ranges::count(listed, ParamId::trussTopChordFramingType), 1);
    EXPECT_FALSE(provider.paramNeedsRegenToUpdateOtherParams(theTruss(), ParamId::trussHeight));
    // Two different refusals: a listed framing type is answered with TypeParameter, while a
    // parameter that has nothing to do with the layout is answered with NotMine.
    EXPECT_EQ(provider.getParameterValue(theTruss(), ParamId::trussTopChordFramingType).getErr(), Err::TypeParameter);
    EXPECT_EQ(provider.getParameterValue(theTruss(), ParamId::startReleaseType).getErr(), Err::NotMine);
    EXPECT_DOUBLE_EQ(provider.getParameterValue(theTruss(), ParamId::trussLength).asDouble(), 20);

    // The family's curves lie in its own x and y, with the height along y. The post is in the
    // first group and runs upwards; both diagonals are in the second and run from left to right,
    // even the falling one.
    TrussFamilyCurves family;
    ASSERT_EQ(provider.getCurvesFromFamily(&theTruss(), family), Err::Ok);
    ASSERT_EQ(family.websA.size(), 1);
    ASSERT_EQ(family.websB.size(), 2);
    EXPECT_LT(family.websA[0]->getEnd(0).y, family.websA[0]->getEnd(1).y);
    for (const Owner<GCurve>& web : family.websB) {
        EXPECT_LT(web->getEnd(0).x, web->getEnd(1).x);
    }
    // The reference points are as far apart as this truss is high, so the curves come at the size
    // of the truss.
    EXPECT_DOUBLE_EQ(family.refPoints[1].y - family.refPoints[0].y, 6);
}

TEST_F(TrussMembers, ACoarsePlanShowsTheStickOfTheBearingChord) {
    const ElementId plan = addPlan(project, ground);
    setDetailLevel(project, plan, DetailLevel::Coarse);
    const Arr<std::array<XYZ, 2>> sticks = drawnLines(plan);
    // Both chords and all webs lie over the same line in plan, so the count is what rules out
    // further sticks. The height of the ends then tells the chords apart: 0 is the bottom chord, 6
    // would be the top one.
    ASSERT_EQ(sticks.size(), 1);
    EXPECT_TRUE(vecAlmostEqual(sticks[0][0], {0, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(sticks[0][1], {20, 0, 0}, kPlaced));
}

TEST_F(TrussMembers, ASlopedTrussIsLaidOutOnItsBayAndKeepsItsMembers) {
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6})->getId();
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6})->getId();
    // Raises the far end by 5, so a point at x is raised by 5 * x / 20. At x = 10 that is 2.5,
    // which takes the post from 0 and 6 to 2.5 and 8.5; at x = 20 the top chord reaches 6 + 5 =
    // 11. The post stays upright.
    project.set(truss, ParamId::trussEndOffset, 5.0);
    EXPECT_TRUE(hasMembers({{kChord, {0, 0, 0}, {20, 0, 5}},
                            {kChord, {0, 0, 6}, {20, 0, 11}},
                            {kWeb, {10, 0, 2.5}, {10, 0, 8.5}},
                            {kWeb, {0, 0, 0}, {10, 0, 8.5}},
                            {kWeb, {10, 0, 8.5}, {20, 0, 5}}}));
    // The ids are those from before the slope: the members are moved, not deleted and made again,
    // so whatever refers to them stays valid.
    EXPECT_EQ(memberAt({0, 0, 6}, {20, 0, 11})->getId(), top);
    EXPECT_EQ(memberAt({10, 0, 2.5}, {10, 0, 8.5})->getId(), post);
}

TEST_F(TrussMembers, AHorizontalOffsetMovesTheTopChordAndARotationTurnsTheTrussAboutItsLine) {
    project.set(truss, ParamId::trussHorizontalOffset, 2.0);
    // A positive offset goes towards negative y. The bottom chord stays on the truss line and the
    // height stays 6, so the post now leans from y = 0 to y = -2.
    EXPECT_TRUE(memberAt({0, -2, 6}, {20, -2, 6}));
    EXPECT_TRUE(memberAt({0, 0, 0}, {20, 0, 0}));
    EXPECT_TRUE(memberAt({10, 0, 0}, {10, -2, 6}));

    // Set back first, so that the places below come from the rotation alone.
    project.set(truss, ParamId::trussHorizontalOffset, 0.0);
    const double tilted = 6 * std::cos(kPi / 6);
    // At 30 degrees the top chord lies 6 * cos = 5.196 up and 6 * sin = 3 aside, towards negative
    // y for a positive angle. The second angle is set on top of the first without a reset and
    // still gives the full 3 on the other side, so the angle is absolute.
    for (const double angle : {kPi / 6, -kPi / 6}) {
        project.set(truss, ParamId::trussRotationAngle, angle);
        const double aside = angle > 0 ? -3 : 3;
        EXPECT_TRUE(memberAt({0, aside, tilted}, {20, aside, tilted})) << angle;
        EXPECT_TRUE(memberAt({10, 0, 0}, {10, aside, tilted})) << angle;
    }
}

TEST_F(TrussMembers, ABraceOfOnesOwnKeepsItsPlaceAlongTheMembersItIsJoinedTo) {
    // The brace meets both chords at 4 of 20, a fifth of their length. When the truss is dragged
    // to 30 it keeps that share, and 30 / 5 puts it at x = 6.
    const ElementId brace = addTrussBrace(project, truss, webType, {4, 0, 0}, {4, 0, 6});
    EXPECT_EQ(project.get<FamilyInstance>(brace).getHostId(), truss);
    project.edit("Drag", [&] { CDUtil::setLineEnd(doc().require<TrussElement>(truss), 1, {30, 0, 0}); });
    EXPECT_TRUE(vecAlmostEqual(project.get<FamilyInstance>(brace).getEnds()[0], {6, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(project.get<FamilyInstance>(brace).getEnds()[1], {6, 0, 6}, kPlaced));

    // Turned once and then again, it is turned by the last angle only.
    project.set(truss, ParamId::trussRotationAngle, kPi / 6);
    project.set(truss, ParamId::trussRotationAngle, kPi / 3);
    // At 60 degrees the upper end is 6 * sin = 5.196 aside and 6 * cos = 3 up. Had the two angles
    // been added, the truss would lie flat at 90 degrees, with this end at y = -6 and z = 0.
    EXPECT_TRUE(vecAlmostEqual(project.get<FamilyInstance>(brace).getEnds()[1], {6, -6 * std::sin(kPi / 3), 3}, 1e-6));
}

// A new member lets all members go of their joins after it is made; they join again where they meet, so the brace
// keeps its ends on the bottom chord and the post.
TEST_F(TrussMembers, ABraceOfOnesOwnStaysJoinedWhenTheTrussGainsAMember) {
    const ElementId brace = addTrussBrace(project, truss, webType, {4, 0, 0}, {10, 0, 3});
    project.set(truss, ParamId::trussCreateTopChord, 0);
    project.set(truss, ParamId::trussCreateTopChord, 1);
    ASSERT_TRUE(project.contains(brace));
    // Five members of the layout, with the top chord back among them, and the brace, which counts
    // as a member too.
    EXPECT_EQ(members().size(), 6);
    const auto* driver = project.get<FamilyInstance>(brace).getCurveDriver();
    EXPECT_TRUE(driver->isJoinedAtEnd(0));
    EXPECT_TRUE(driver->isJoinedAtEnd(1));
    EXPECT_TRUE(vecAlmostEqual(project.get<FamilyInstance>(brace).getEnds()[1], {10, 0, 3}, kPlaced));
}

TEST_F(TrussMembers, ABraceOfOnesOwnThatIsNoLongerJoinedIsOfferedForDeletion) {
    const ElementId brace = addTrussBrace(project, truss, webType, {4, 0, 0}, {4, 0, 6});
    // Looks the brace up anew on each run. The refused edit must therefore leave it in place, or
    // the second run would have nothing to unjoin.
    const auto unjoin = [&] { StructuralFramingUtils::disallowJoinAtEnd(doc().get<FamilyInstance>(brace), 0); };
    EXPECT_TRUE(failsWith(TrussFailures::TrussUserDefinedMemberNotJoined, [&] { project.edit("Unjoin", unjoin); }));
    const Arr<FailureMessage> shown = reported(TrussFailures::TrussUserDefinedMemberNotJoined);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].getFailingElements(), IdSet{brace});
    // The same edit again, this time with the failure resolved: the brace is deleted, and the five
    // members of the layout remain.
    project.editResolving("Unjoin", unjoin);
    EXPECT_FALSE(project.contains(brace));
    EXPECT_EQ(members().size(), 5);
}

TEST_F(TrussMembers, EachTrussWhoseWebsStopOnNothingHasAWarningOfItsOwn) {
    FamilyDefinition loose = postTrussFamily();
    loose.name = "Loose Web Truss";
    const Formula rise = Formula::parameter("Truss Height");
    // This web starts on the bottom line but ends at half the height, between the chords, where no
    // other curve meets it. The formula keeps it there whatever the height of the truss.
    loose.geometry.curves.push_back(
        {.start = {-2, 0}, .end = {2, rise * 0.5}, .categoryId = CategoryId::trussWebCurves});
    const ElementId looseType = addType(project, loose);
    const ElementId first = placeTruss(project, looseType, ground, {0, 20, 0}, {20, 20, 0});
    const ElementId second = placeTruss(project, looseType, ground, {0, 40, 0}, {20, 40, 0});
    // Only the layout by bays joins webs, and so only it warns.
    project.set(first, ParamId::trussHorizontalOffset, 1.0);
    project.set(second, ParamId::trussHorizontalOffset, 1.0);
    const PostedWarnings& warnings = PostedWarnings::of(doc());
    EXPECT_TRUE(warnings.contains(TrussNonJoinedWebsWarning(first)));
    EXPECT_TRUE(warnings.contains(TrussNonJoinedWebsWarning(second)));
    EXPECT_FALSE(warnings.contains(TrussNonJoinedWebsWarning(truss)));
    // Warnings are kept per truss: deleting one truss takes its own warning away and leaves the
    // equal one of its neighbour.
    project.remove(second);
    EXPECT_TRUE(warnings.contains(TrussNonJoinedWebsWarning(first)));
    EXPECT_FALSE(warnings.contains(TrussNonJoinedWebsWarning(second)));
}

TEST_F(TrussMembers, ATrussThatWouldStandUpRightIsRefused) {
    const Arr<const FamilyInstance*> before = members();
    EXPECT_TRUE(failsWith(TrussFailures::TrussInvalidSymbolGeom, [&] {
        // Puts the end straight above the start, which leaves the truss line no horizontal run to
        // lay the members along.
        project.edit("Drag", [&] { CDUtil::setLineEnd(doc().require<TrussElement>(truss), 1, {0, 0, 10}); });
    }));
    // Compares pointers, not places: after the refusal the truss must still have the very same
    // member objects.
    EXPECT_EQ(members(), before);
}

TEST_F(TrussMembers, NewMembersAreTaggedInTheTrussesTaggingView) {
    const ElementId elevation = addSection(project, "Elevation", {10, -10, 3}, kYAxis);
    addType(project, {"Framing tag", CategoryId::framingTags});
    project.set(truss, ParamId::trussTaggingView, elevation);
    // The tagging view is already set here, yet the four members that stay get no tag. Only a
    // member made afterwards is tagged, so the chord has to go and come back.
    project.set(truss, ParamId::trussCreateTopChord, 0);
    EXPECT_TRUE(doc().getAll<IndependentTag>().empty());

    project.set(truss, ParamId::trussCreateTopChord, 1);
    const FamilyInstance* top = memberAt({0, 0, 6}, {20, 0, 6});
    ASSERT_TRUE(top);
    const auto tags = doc().getAll<IndependentTag>();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0]->getFirstTaggedLocalElementId(), top->getId());
    EXPECT_EQ(tags[0]->getOwnerDBViewId(), elevation);
}

TEST_F(TrussMembers, AnUnpinnedChordThatCannotKeepItsShapeTakesItsPlaceInTheLayout) {
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0})->getId();
    setTrussMemberPinned(project, bottom, false);
    project.edit("Drag", [&] { CDUtil::setLineEnd(doc().require<TrussElement>(truss), 1, {30, 0, 0}); });
    // The edit is not refused: the failure is reported for the chord alone, and the unpinned chord
    // still follows the drag to x = 30 under its old id.
    const Arr<FailureMessage> shown = reported(TrussFailures::TrussChordUntransformable);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].getFailingElements(), IdSet{bottom});
    EXPECT_EQ(memberAt({0, 0, 0}, {30, 0, 0})->getId(), bottom);
}

TEST_F(TrussMembers, EachMemberKnowsItsTrussAndItsFellows) {
    const FamilyInstance& post = *memberAt({10, 0, 0}, {10, 0, 6});
    // Set to the opposite of the expected answer before each call, so that a call which left it
    // unwritten would be noticed.
    bool locked = false;
    EXPECT_TRUE(post.getFamInstUserData()->isTrussMember(&locked));
    EXPECT_TRUE(locked);
    IdSet fellows;
    post.getFamInstUserData()->getTrussMemberIds(fellows);
    // The fellows include the member that is asked.
    EXPECT_EQ(fellows.size(), members().size());
    EXPECT_TRUE(fellows.contains(post.getId()));

    const ElementId loose = placeBeam(project, chordType, {0, 9, 0}, {10, 9, 0});
    locked = true;
    EXPECT_FALSE(project.get<FamilyInstance>(loose).getFamInstUserData()->isTrussMember(&locked));
    EXPECT_FALSE(locked);
}

}  // namespace
}  // namespace trabeon
