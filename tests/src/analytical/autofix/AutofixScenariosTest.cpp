// What a user sees of autofix: members drawn slightly apart get analytical models that meet, and the physical members
// stay where they were drawn.
#include <array>
#include <functional>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Datums.h"
#include "app/Splitting.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenObserver.h"
#include "database/transactions/UndoMgr.h"
#include "families/instances/FamilyInstance.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

class Autofix : public AnalysisTest {
protected:
    /// A column's cell sees its chain change on an ordinary rerun too, and says so.
    void allowChainStatusWarnings() {
        allowDebugWarning("Chain has changed, but chain status reflects NO CHANGE");
        allowDebugWarning("Chain has not changed, but chain status reflects something other than NO CHANGE");
    }
    const AnalyticalAutofixTracker& tracker() { return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc()); }
    const AnalyticalFramingCell& beamCell(ElementId id) {
        return *AnalyticalFramingCell::getFramingCell(&project.get(id));
    }
    const AnalyticalColumnCell& columnCell(ElementId id) {
        return dynamic_cast<const AnalyticalColumnCell&>(*AnalyticalCell::getCell(&project.get(id)));
    }
    /// Where a record of the tracker names an element that is not there, or a leader or follower whose own record does
    /// not name it back.
    Arr<AString> unmatchedLeaderRecords() {
        Arr<AString> found;
        for (const auto& [owner, data] : tracker().getAutofixMap()) {
            for (const bool xy : {true, false}) {
                const auto check = [&](ElementId other, bool otherLeads) {
                    const AnalyticalLeaderData* back = tracker().getAnalyticalLeaderData(other);
                    if (!project.contains(other) ||
                        !(back && (otherLeads ? back->hasFollower(xy, owner) : back->hasLeader(xy, owner)))) {
                        found.push_back(formatString("%s %s %d of %d", xy ? "xy" : "z",
                                                     otherLeads ? "leader" : "follower", other.value(), owner.value()));
                    }
                };
                std::ranges::for_each(data.getLeaders(xy), [&](ElementId leader) { check(leader, true); });
                std::ranges::for_each(data.getFollowers(xy), [&](ElementId follower) { check(follower, false); });
            }
        }
        return found;
    }
    /// Where a column's record of its chain and the tracker's chains disagree: a record of a chain that does not
    /// hold the column under that id or has another leader, or a member of a chain that the map files under another.
    Arr<AString> unmatchedChainRecords(std::initializer_list<ElementId> posts) {
        Arr<AString> found;
        for (const ElementId post : posts) {
            const ElementId id = modelId(post);
            const AnalyticalChainRef* record = columnCell(post).getChainRef();
            const int chainId = tracker().getChainId(id);
            const AnalyticalChain* chain = tracker().getChain(chainId);
            if (record && (record->getChainTag() != chainId || !chain || !chain->isInChain(id) ||
                           chain->getLeaderId() != record->getChainLeaderId())) {
                found.push_back(formatString("record of %d", id.value()));
            } else if (!record && chainId != -1) {
                found.push_back(formatString("no record of %d", id.value()));
            }
        }
        for (int chainId = 0; chainId < static_cast<int>(tracker().getChains().size()); ++chainId) {
            if (const AnalyticalChain* chain = tracker().getChain(chainId)) {
                for (const ElementId member : chain->getMemberIds()) {
                    if (tracker().getChainId(member) != chainId) {
                        found.push_back(formatString("member %d of %d", member.value(), chainId));
                    }
                }
            }
        }
        for (const auto& [member, chainId] : tracker().getChainIdMap()) {
            const AnalyticalChain* chain = tracker().getChain(chainId);
            if (!chain || !chain->isInChain(member)) {
                found.push_back(formatString("%d filed under %d", member.value(), chainId));
            }
        }
        return found;
    }
    AString trackerDump() {
        ADumpContext dc;
        tracker().dumpAutofixTracker(dc, true);
        return AString(dc.text());
    }
    /// Undoes the last command, which took the tracker from `before` to `after`, redoes it and reopens the project,
    /// and checks that what `holds` tests holds after each of the last two.
    void expectUndoRedoAndReopen(const AString& before, const AString& after, const std::function<void()>& holds) {
        project.undo();
        EXPECT_EQ(trackerDump(), before);
        project.redo();
        EXPECT_EQ(trackerDump(), after);
        holds();
        reopen();
        EXPECT_EQ(trackerDump(), after);
        holds();
    }
    /// That the columns, the lowest first, make up one stack that their records name, led by the lowest, and that the
    /// others' lines stand on the lowest one's, at x = 0.
    void expectStack(std::initializer_list<ElementId> posts) {
        EXPECT_EQ(unmatchedChainRecords(posts), Arr<AString>{});
        const int chainId = tracker().getChainId(modelId(*posts.begin()));
        ASSERT_NE(chainId, -1);
        IdSet members;
        for (const ElementId post : posts) {
            members.insert(modelId(post));
            EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0, 1e-9) << post;
        }
        EXPECT_EQ(tracker().getChain(chainId)->getMemberIds(), members);
        EXPECT_EQ(tracker().getChain(chainId)->getLeaderId(), modelId(*posts.begin()));
    }
    /// Three columns 10 high, one on the other, each drawn 0.3 further along x than the one below, in one stack. The
    /// tests of the last pass meet the warning that the passes oscillate.
    std::array<ElementId, 3> aStackForTheLastPass() {
        allowChainStatusWarnings();
        allowDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
        return {column(0, 0), column(0.3, 0, 10, 20), column(0.6, 0, 20, 30)};
    }
    /// As if the end of the transaction that the edit makes had queued members again eleven times already: its
    /// update is the last pass, and no autofix runs after it.
    template <typename Edit>
    decltype(auto) editInTheLastPass(const char* name, Edit&& edit) {
        return project.edit(name, [&] {
            AnalyticalSetTracker& sets = *AnalyticalTrackUtil::getAnalyticalSetTracker(doc());
            for (int pass = 0; pass < 11; ++pass) {
                sets.incrementPass();
            }
            return edit();
        });
    }
    /// A beam offset by the whole tolerance in height beside a deck sloped and then lowered by 0.3: the passes of the
    /// lowering end with the beam on the deck's plane beyond its edge, 0.485 and 0.105 high at its ends, plus its
    /// offset, which the next search would find out of reach.
    std::pair<ElementId, ElementId> aBeamLeftFollowingASlopedDeck() {
        allowDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
        const ElementId deck = slab({16, 32, 0}, {32, 40, 0});
        const ElementId girder = beam({8.3, 15.8, 0}, {15.9, 40.4, 0});
        project.set(girder, ParamId::zJustification, 0);
        setAutofix(project, girder, true);
        setAnalyticalOffset(project, girder, {0, 0, 1});
        slopeFloor(project, deck, {24, 32, 12}, {-0.05, 0, 0});
        project.move(deck, {0, 0, -0.3});
        return {deck, girder};
    }
    /// Whether the beam follows the deck, and the tracker says so on both sides.
    testing::AssertionResult followsInHeight(ElementId girder, ElementId deck) {
        const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(girder));
        if (beamCell(girder).getLeaderZ() != modelId(deck)) {
            return testing::AssertionFailure() << "the beam follows " << beamCell(girder).getLeaderZ().value();
        }
        if (!record || !record->hasLeader(false, modelId(deck))) {
            return testing::AssertionFailure() << "the tracker does not name the deck among the beam's leaders";
        }
        const Arr<AString> unmatched = unmatchedLeaderRecords();
        return unmatched.empty() ? testing::AssertionSuccess()
                                 : testing::AssertionFailure() << "unmatched: " << unmatched.front();
    }
};

TEST_F(Autofix, ABeamMeetsTheColumnsBetweenWhichItIsDrawn) {
    const ElementId first = column(0, 0);
    const ElementId second = column(20, 0);
    const ElementId girder = beam({0.5, 0, 10.4}, {19.25, 0, 10.4});
    EXPECT_TRUE(runs(girder, {0, 0, 10.4}, {20, 0, 10.4}));
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    EXPECT_EQ(beamCell(girder).getLeaderXY(1), modelId(second));
    // The beam itself stays where it was drawn, and its model waits for the columns' rigid links.
    const auto& drawn = project.get<FamilyInstance>(girder);
    EXPECT_TRUE(isNear(drawn.getEnds()[0], {0.5, 0, 10.4}));
    EXPECT_TRUE(isNear(drawn.getEnds()[1], {19.25, 0, 10.4}));
    Arr<Atom> parents;
    model(girder).getAdjustmentParents(parents);
    for (const ElementId post : {first, second}) {
        EXPECT_NE(std::ranges::find(parents, Atom::parameter(modelId(post), ParamId::columnRigidLinks)), parents.end());
    }
    for (const ElementId post : {first, second}) {
        EXPECT_TRUE(
            runs(post, {model(post).getCurve()->getEnd(0).x, 0, 0}, {model(post).getCurve()->getEnd(0).x, 0, 10.4}));
        EXPECT_EQ(columnCell(post).getTopLeader(), modelId(girder));
    }

    project.move(second, {0.2, 0, 0});
    EXPECT_TRUE(runs(girder, {0, 0, 10.4}, {20.2, 0, 10.4}));
    project.move(second, {0.8, 0, 0});
    EXPECT_TRUE(runs(girder, {0, 0, 10.4}, {19.25, 0, 10.4}));
    EXPECT_EQ(beamCell(girder).getLeaderXY(1), modelId(second));
    EXPECT_TRUE(runs(second, {21, 0, 0}, {21, 0, 10}));
    EXPECT_EQ(columnCell(second).getTopLeader(), kInvalidId);
}

TEST_F(Autofix, ABeamEndTakesANearerColumnOverTheOneItFollowed) {
    const ElementId far = column(0, 0);
    column(20, 0);
    const ElementId girder = beam({0.5, 0, 10.4}, {19.25, 0, 10.4});
    ASSERT_EQ(beamCell(girder).getLeaderXY(0), modelId(far));
    // No wall is near, so the columns are the first candidates that there are.
    const ElementId near = column(0.6, 0);
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(near));
    EXPECT_TRUE(runs(girder, {0.6, 0, 10.4}, {20, 0, 10.4}));
}

TEST_F(Autofix, AColumnNearACornerStandsInIt) {
    const ElementId along = wall({0, 0, 0}, {20, 0, 0});
    const ElementId across = wall({0, 0, 0}, {0, 20, 0});
    const ElementId post = column(0.3, 0.4);
    EXPECT_TRUE(runs(post, {0, 0, 0}, {0, 0, 10}));
    EXPECT_EQ(columnCell(post).getLeaders(), (IdSet{modelId(along), modelId(across)}));
    // The corner is 1.063 away, beyond the tolerance, but the first wall is near.
    project.move(post, {0.5, 0.3, 0});
    EXPECT_TRUE(runs(post, {0.8, 0, 0}, {0.8, 0, 10}));
    const ElementId alongModel = modelId(along);
    project.remove(along);
    EXPECT_TRUE(runs(post, {0, 0.7, 0}, {0, 0.7, 10}));
    IdSet tracked;
    tracker().appendTrackedElemIds(tracked);
    EXPECT_FALSE(tracked.contains(alongModel));
    for (const auto& [id, data] : tracker().getAutofixMap()) {
        EXPECT_FALSE(data.mentions(alongModel)) << id;
    }
}

// The tracker is told of every deletion, not only of those of the members, leaders and followers that it names: of a
// deletion that takes none of them it takes no note, and none of its steps runs.
TEST_F(Autofix, TheTrackerTakesNoNoteOfADeletionOfWhatItDoesNotName) {
    allowChainStatusWarnings();
    slab({0, 0, 10.3}, {10, 10, 10.3});
    beam({5, 5, 10}, {25, 5, 10});
    column(25, 5);
    column(0, 20);
    column(0.3, 20, 10, 20);
    const ElementId grid = addGrid(project, "A", {40, -10, 0}, {40, 30, 0});
    ASSERT_FALSE(tracker().getAutofixMap().empty());
    ASSERT_FALSE(tracker().getChainIdMap().empty());
    const ElementId trackerId = tracker().getId();
    const int lastChange = doc().getUndoMgr().getElemLastTransactionNumber(trackerId);
    const AString before = trackerDump();
    const StepTrace trace(doc());
    project.remove(grid);
    EXPECT_EQ(doc().getUndoMgr().getElemLastTransactionNumber(trackerId), lastChange);
    EXPECT_FALSE(trace.ranStepOf(trackerId));
    EXPECT_EQ(trackerDump(), before);
}

TEST_F(Autofix, AFollowerOfAFollowerFollowsInTheSameCommit) {
    const ElementId deck = slab({0, 0, 10.3}, {10, 10, 10.3});
    const ElementId girder = beam({5, 5, 10}, {25, 5, 10});
    const ElementId post = column(25, 5);
    EXPECT_TRUE(runs(girder, {5, 5, 10.3}, {25, 5, 10.3}));
    EXPECT_TRUE(runs(post, {25, 5, 0}, {25, 5, 10.3}));
    project.move(deck, {0, 0, 0.3});
    EXPECT_TRUE(runs(girder, {5, 5, 10.6}, {25, 5, 10.6}));
    EXPECT_TRUE(runs(post, {25, 5, 0}, {25, 5, 10.6}));
    // A column far away changes nothing of the three.
    const auto lastChanges = [&] {
        Arr<int> numbers;
        for (const ElementId id : {deck, girder, post}) {
            numbers.push_back(doc().getUndoMgr().getElemLastTransactionNumber(modelId(id)));
        }
        return numbers;
    };
    const Arr<int> before = lastChanges();
    StepTrace trace(doc());
    column(100, 100);
    EXPECT_EQ(lastChanges(), before);
    for (const ElementId id : {deck, girder, post}) {
        for (const int index : {0, 1}) {
            EXPECT_EQ(trace.countRuns({AtomKind::autofix, modelId(id), index}), 0) << id << " " << index;
        }
    }
    project.move(deck, {0, 0, 1.4});
    EXPECT_TRUE(runs(girder, {5, 5, 10}, {25, 5, 10}));
    EXPECT_TRUE(runs(post, {25, 5, 0}, {25, 5, 10}));
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
}

TEST_F(Autofix, TheEndOfATransactionQueuesMembersAgainElevenTimesAtMost) {
    const ElementId first = column(0, 0);
    const ElementId second = column(20, 0);
    expectDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
    const ElementId girder = editInTheLastPass("Place", [&] { return beam({0.5, 0, 10.4}, {19.25, 0, 10.4}); });
    // Its leaders are found, but the beam's autofix never runs to take them.
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), kInvalidId);
    EXPECT_TRUE(runs(girder, {0.5, 0, 10.4}, {19.25, 0, 10.4}));
    // The next transaction counts afresh.
    project.move(second, {0.2, 0, 0});
    EXPECT_TRUE(runs(girder, {0, 0, 10.4}, {20.2, 0, 10.4}));
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
}

TEST_F(Autofix, ABeamLiftedByItsOffsetOutOfReachOfASlopedDeckIsQueuedElevenTimesAtMost) {
    // The beam's upper end lies 0.41 beside the deck's corner, so the beam lies over the deck within the tolerance of
    // 1 in height, and takes it as its leader in height, however far it is raised by its offset.
    const auto place = [&](double offset) {
        const ElementId deck = slab({16, 32, 0}, {32, 40, 0});
        const ElementId girder = beam({8.3, 15.8, 0}, {15.9, 40.4, 0});
        project.set(girder, ParamId::zJustification, 0);
        setAutofix(project, girder, true);
        setAnalyticalOffset(project, girder, {0, 0, offset});
        EXPECT_EQ(beamCell(girder).getLeaderZ(), modelId(deck));
        return std::pair{deck, girder};
    };
    // Half the tolerance up: the beam follows the deck's plane beyond its edge, 0.785 and 0.405 high at its ends, and
    // stays within reach of the deck.
    const auto [lowDeck, lowGirder] = place(0.5);
    slopeFloor(project, lowDeck, {24, 32, 12}, {-0.05, 0, 0});
    EXPECT_EQ(beamCell(lowGirder).getLeaderZ(), modelId(lowDeck));
    EXPECT_TRUE(runs(lowGirder, {8.3, 15.8, 1.285}, {15.9, 40.4, 0.905}));
    project.remove(lowGirder);
    project.remove(lowDeck);

    // The whole tolerance up: followed, the beam's end nearest the deck comes 1.005 above the deck's highest point,
    // and the next search no longer finds the deck; let go, it is 1 up again, 0.6 above the deck, and finds it. The
    // end of the transaction queues the beam again eleven times, then stops, with the beam let go.
    const auto [deck, girder] = place(1);
    expectDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
    slopeFloor(project, deck, {24, 32, 12}, {-0.05, 0, 0});
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1}, {15.9, 40.4, 1}));
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
}

TEST_F(Autofix, ABeamLeftFollowingASlopedDeckAfterTheLastPassIsLetGoWhenTheDeckMovesOutOfReach) {
    // Lowered by 0.3, the deck is within reach of the beam let go at 1 again. The beam is left following the deck, and
    // the tracker still names the deck among the beam's leaders, so that the deck's next move takes the beam along.
    const auto [deck, girder] = aBeamLeftFollowingASlopedDeck();
    ASSERT_TRUE(followsInHeight(girder, deck));
    ASSERT_TRUE(runs(girder, {8.3, 15.8, 1.485}, {15.9, 40.4, 1.105}));
    // Five lower, the deck is out of reach of the beam at any height, and the beam goes back to its own.
    project.move(deck, {0, 0, -5});
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1}, {15.9, 40.4, 1}));
}

TEST_F(Autofix, ABeamLeftFollowingASlopedDeckStillFollowsItAfterUndoRedoAndReopening) {
    const auto [deck, girder] = aBeamLeftFollowingASlopedDeck();
    ASSERT_TRUE(followsInHeight(girder, deck));
    project.undo();
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1}, {15.9, 40.4, 1}));
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
    project.redo();
    EXPECT_TRUE(followsInHeight(girder, deck));
    reopen();
    EXPECT_TRUE(followsInHeight(girder, deck));
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1.485}, {15.9, 40.4, 1.105}));
    project.move(deck, {0, 0, -5});
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1}, {15.9, 40.4, 1}));
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
}

TEST_F(Autofix, ABeamLeftFollowingASlopedDeckIsLetGoWhenTheDeckGoes) {
    const auto [deck, girder] = aBeamLeftFollowingASlopedDeck();
    const ElementId deckModel = modelId(deck);
    ASSERT_TRUE(followsInHeight(girder, deck));
    project.remove(deck);
    EXPECT_EQ(beamCell(girder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1}, {15.9, 40.4, 1}));
    EXPECT_EQ(tracker().getAnalyticalLeaderData(deckModel), nullptr);
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
}

TEST_F(Autofix, TheLastPassKeepsNoLeaderThatTheTransactionDeleted) {
    // The column at the beam's lower end leads it in plan, and goes in the same transaction as the deck is lowered.
    allowDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
    const ElementId deck = slab({16, 32, 0}, {32, 40, 0});
    const ElementId post = column(8.3, 15.8, -10, 10);
    const ElementId girder = beam({8.3, 15.8, 0}, {15.9, 40.4, 0});
    project.set(girder, ParamId::zJustification, 0);
    setAutofix(project, girder, true);
    setAnalyticalOffset(project, girder, {0, 0, 1});
    slopeFloor(project, deck, {24, 32, 12}, {-0.05, 0, 0});
    ASSERT_EQ(beamCell(girder).getLeaderXY(0), modelId(post));
    project.edit("Lower and clear", [&] {
        project.move(deck, {0, 0, -0.3});
        project.remove(post);
    });
    EXPECT_TRUE(followsInHeight(girder, deck));
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), kInvalidId);
    EXPECT_TRUE(runs(girder, {8.3, 15.8, 1.485}, {15.9, 40.4, 1.105}));
}

TEST_F(Autofix, TheUpperPieceOfASplitColumnFollowsNothingFarBelowItsBase) {
    // The column's base follows the arc beam through its foot. Split at 8.5, the upper piece's base is 8.5 above the
    // beam, far out of reach, and the tracker gives the piece no leader in height; its cell must follow none.
    allowChainStatusWarnings();
    const ElementId post = column(32, 8, 0, 24);
    const ElementId arc = placeArcBeam(project, beamType, {24, 0, 0}, {32, 8, 0}, {40, 0, 0});
    ASSERT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    const ElementId upper = splitMember(project, post, {32, 8, 8.5});
    EXPECT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    EXPECT_TRUE(runs(upper, {32, 8, 8.5}, {32, 8, 24}));
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(upper));
    EXPECT_TRUE(!record || record->getLeaders(false).empty());
    EXPECT_EQ(columnCell(upper).getBottomLeader(), kInvalidId);
}

TEST_F(Autofix, TheUpperPieceOfASplitColumnStandsInNoWallThatEndsBelowIt) {
    allowChainStatusWarnings();
    const ElementId along = wall({0, 0, 0}, {20, 0, 0});
    const ElementId across = wall({0, 0, 0}, {0, 20, 0});
    const ElementId post = column(0.3, 0.4, 0, 24);
    ASSERT_EQ(columnCell(post).getLeaders(), (IdSet{modelId(along), modelId(across)}));
    // The walls end at 10, five below the upper piece.
    const ElementId upper = splitMember(project, post, {0.3, 0.4, 15});
    EXPECT_EQ(columnCell(post).getLeaders(), (IdSet{modelId(along), modelId(across)}));
    EXPECT_TRUE(columnCell(upper).getLeaders().empty());
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(upper));
    EXPECT_TRUE(!record || record->getLeaders(true).empty());
}

TEST_F(Autofix, AColumnOfAStackSplitInTwoKeepsBothPiecesInTheStack) {
    // The lower column of a stack, split at 5: its lower piece no longer touches the upper column, which only the new
    // piece reaches. The piece comes with no record of a chain, and the update files all three in one stack that their
    // records name, led by the lowest, under whose line the others stand.
    allowChainStatusWarnings();
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    ASSERT_NE(tracker().getChainId(modelId(c1)), -1);
    const AString before = trackerDump();
    const ElementId piece = splitMember(project, c1, {0, 0, 5});
    const auto stacked = [&] {
        expectStack({c1, piece, c2});
        EXPECT_TRUE(runs(c1, {0, 0, 0}, {0, 0, 5}));
        EXPECT_TRUE(runs(piece, {0, 0, 5}, {0, 0, 10}));
    };
    stacked();
    expectUndoRedoAndReopen(before, trackerDump(), stacked);
}

TEST_F(Autofix, ACopyOfAStackIsAStackOfItsOwn) {
    // The copies come with no record of the chain of their sources, and the update stacks them apart from those.
    allowChainStatusWarnings();
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    const int stack = tracker().getChainId(modelId(c1));
    ASSERT_NE(stack, -1);
    const Map<ElementId, ElementId> copies = project.copy(IdSet{c1, c2}, {40, 0, 0});
    const ElementId d1 = copies.at(c1);
    const ElementId d2 = copies.at(c2);
    EXPECT_EQ(unmatchedChainRecords({c1, c2, d1, d2}), Arr<AString>{});
    EXPECT_EQ(tracker().getChainId(modelId(c1)), stack);
    EXPECT_EQ(tracker().getChain(stack)->getMemberIds(), (IdSet{modelId(c1), modelId(c2)}));
    const int copied = tracker().getChainId(modelId(d1));
    ASSERT_NE(copied, -1);
    EXPECT_NE(copied, stack);
    EXPECT_EQ(tracker().getChain(copied)->getMemberIds(), (IdSet{modelId(d1), modelId(d2)}));
    EXPECT_TRUE(runs(d2, {40, 0, 10}, {40, 0, 20}));
    // A copy of the upper column alone, set on top of the stack, joins it.
    const ElementId d3 = project.copy(c2, {0.3, 0, 10});
    EXPECT_EQ(unmatchedChainRecords({c1, c2, d3}), Arr<AString>{});
    EXPECT_EQ(tracker().getChain(stack)->getMemberIds(), (IdSet{modelId(c1), modelId(c2), modelId(d3)}));
    EXPECT_TRUE(runs(d3, {0, 0, 20}, {0, 0, 30}));
}

TEST_F(Autofix, ThePieceOfASplitBeamFollowsTheColumnAtItsFarEnd) {
    // The piece keeps none of the beam's leaders, and the next update gives it the column that it reaches.
    const ElementId first = column(0, 0);
    const ElementId second = column(20, 0);
    const ElementId girder = beam({0.5, 0, 10.4}, {19.25, 0, 10.4});
    ASSERT_EQ(beamCell(girder).getLeaderXY(1), modelId(second));
    const ElementId piece = splitMember(project, girder, {10, 0, 10.4});
    EXPECT_TRUE(runs(girder, {0, 0, 10.4}, {10, 0, 10.4}));
    EXPECT_TRUE(runs(piece, {10, 0, 10.4}, {20, 0, 10.4}));
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    EXPECT_EQ(beamCell(piece).getLeaderXY(0), kInvalidId);
    EXPECT_EQ(beamCell(piece).getLeaderXY(1), modelId(second));
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(piece));
    EXPECT_TRUE(record && record->hasLeader(true, modelId(second)));
    EXPECT_TRUE(unmatchedLeaderRecords().empty());
}

TEST_F(Autofix, AColumnBackFromAnOptionThatIsNotPrimaryFollowsWhatTheTrackerGivesIt) {
    // The column's top follows the beam. While the column is in the option, the beam is raised out of its reach, and
    // the beam's update takes the column out of the records; the column, out of every update, keeps following it.
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId post = column(10, 0);
    const auto recordedLeaders = [&] {
        const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(post));
        return record ? IdSet(record->getLeaders(false).begin(), record->getLeaders(false).end()) : IdSet{};
    };
    ASSERT_EQ(columnCell(post).getTopLeader(), modelId(girder));
    ASSERT_EQ(recordedLeaders(), IdSet{modelId(girder)});
    project.edit("Design option", [&] { moveToDesignOption(project, {post}, addDesignOption(project, "Other")); });
    project.move(girder, {0, 0, 5});
    ASSERT_EQ(recordedLeaders(), IdSet{});
    ASSERT_EQ(columnCell(post).getTopLeader(), modelId(girder));
    // Back in the main model, the column finds no leader, and follows the beam no more.
    moveToDesignOption(project, {post}, kInvalidId);
    EXPECT_EQ(columnCell(post).getTopLeader(), kInvalidId);
    EXPECT_EQ(recordedLeaders(), IdSet{});
    EXPECT_TRUE(unmatchedLeaderRecords().empty());
    // Lowered again, the beam leads it as before.
    project.move(girder, {0, 0, -5});
    EXPECT_EQ(columnCell(post).getTopLeader(), modelId(girder));
    EXPECT_EQ(recordedLeaders(), IdSet{modelId(girder)});
}

TEST_F(Autofix, AColumnBackFromAnOptionKeepsTheLeaderThatStayedAndLetsGoOfOneDeletedMeanwhile) {
    // Two columns under two beams go into the option. One beam stays as it was, the other is deleted meanwhile.
    const ElementId kept = beam({0, 0, 10}, {20, 0, 10});
    const ElementId gone = beam({0, 30, 10}, {20, 30, 10});
    const ElementId under = column(10, 0);
    const ElementId orphan = column(10, 30);
    const auto recordedLeaders = [&](ElementId post) {
        const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(post));
        return record ? IdSet(record->getLeaders(false).begin(), record->getLeaders(false).end()) : IdSet{};
    };
    ASSERT_EQ(columnCell(under).getTopLeader(), modelId(kept));
    ASSERT_EQ(columnCell(orphan).getTopLeader(), modelId(gone));
    project.edit("Design option", [&] {
        moveToDesignOption(project, {under, orphan}, addDesignOption(project, "Other"));
    });
    project.remove(gone);
    // Back in the main model, the column under the beam that stayed follows it as before, with the same record; the
    // other follows nothing.
    moveToDesignOption(project, {under, orphan}, kInvalidId);
    EXPECT_EQ(columnCell(under).getTopLeader(), modelId(kept));
    EXPECT_EQ(recordedLeaders(under), IdSet{modelId(kept)});
    EXPECT_EQ(columnCell(orphan).getTopLeader(), kInvalidId);
    EXPECT_EQ(recordedLeaders(orphan), IdSet{});
    EXPECT_TRUE(unmatchedLeaderRecords().empty());
}

TEST_F(Autofix, AColumnInAnOptionWhoseStackFallsApartLetsGoOfItsChainWhenItComesBack) {
    // A column of a stack goes into the option: the leader below, or the one above that follows it. Its partner moves
    // away, and the stack, down to one, is gone; the column, out of every update, keeps its record until it is back.
    // Meanwhile a new stack takes the chain's place.
    allowChainStatusWarnings();
    for (const bool leaderGoes : {true, false}) {
        SCOPED_TRACE(leaderGoes ? "the leader goes" : "the follower goes");
        const double x = leaderGoes ? 0 : 100;
        const ElementId below = column(x, 0);
        const ElementId above = column(x + 0.3, 0, 10, 20);
        const ElementId away = leaderGoes ? below : above;
        const ElementId partner = leaderGoes ? above : below;
        const int stack = tracker().getChainId(modelId(away));
        ASSERT_NE(stack, -1);
        ASSERT_EQ(tracker().getChainId(modelId(partner)), stack);
        project.edit("Design option", [&] { moveToDesignOption(project, {away}, addDesignOption(project, "Other")); });
        ASSERT_EQ(tracker().getChainId(modelId(away)), stack);
        project.move(partner, {20, 0, 0});
        EXPECT_EQ(tracker().getChainId(modelId(away)), -1);
        ASSERT_NE(columnCell(away).getChainRef(), nullptr);
        EXPECT_EQ(columnCell(away).getChainRef()->getChainTag(), stack);
        const ElementId base = column(x + 40, 0);
        const ElementId top = column(x + 40.3, 0, 10, 20);
        ASSERT_NE(tracker().getChainId(modelId(base)), -1);
        EXPECT_FALSE(tracker().getChain(tracker().getChainId(modelId(base)))->isInChain(modelId(away)));
        // Back in the main model it stands alone, and neither it nor the new stack records the other's chain.
        moveToDesignOption(project, {away}, kInvalidId);
        EXPECT_EQ(columnCell(away).getChainRef(), nullptr);
        EXPECT_EQ(tracker().getChainId(modelId(away)), -1);
        EXPECT_EQ(unmatchedChainRecords({away, partner, base, top}), Arr<AString>{});
    }
}

TEST_F(Autofix, UndoingASplitGivesBackTheLeadersBeforeItAndRedoingOrReopeningThoseAfter) {
    // The column's base follows the arc beam and its top the deck at 24. Split at 8.5 and 16, the lower piece keeps the
    // beam and reaches the deck no more, the middle one reaches neither, and the upper one follows the deck only.
    allowChainStatusWarnings();
    const ElementId post = column(32, 8, 0, 24);
    const ElementId arc = placeArcBeam(project, beamType, {24, 0, 0}, {32, 8, 0}, {40, 0, 0});
    const ElementId deck = slab({26, 2, 24}, {38, 14, 24});
    ASSERT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    ASSERT_EQ(columnCell(post).getTopLeader(), modelId(deck));
    const AString before = trackerDump();
    const Arr<ElementId> pieces = splitMember(project, post, Arr<XYZ>{{32, 8, 8.5}, {32, 8, 16}});
    ASSERT_EQ(pieces.size(), 2u);
    const ElementId middle = pieces[0];
    const ElementId upper = pieces[1];
    const AString after = trackerDump();
    const auto splitLeadersHold = [&] {
        EXPECT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
        EXPECT_EQ(columnCell(post).getTopLeader(), kInvalidId);
        EXPECT_EQ(columnCell(middle).getBottomLeader(), kInvalidId);
        EXPECT_EQ(columnCell(middle).getTopLeader(), kInvalidId);
        EXPECT_EQ(columnCell(upper).getBottomLeader(), kInvalidId);
        EXPECT_EQ(columnCell(upper).getTopLeader(), modelId(deck));
        EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
    };
    splitLeadersHold();
    project.undo();
    EXPECT_EQ(trackerDump(), before);
    EXPECT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    EXPECT_EQ(columnCell(post).getTopLeader(), modelId(deck));
    project.redo();
    EXPECT_EQ(trackerDump(), after);
    splitLeadersHold();
    reopen();
    EXPECT_EQ(trackerDump(), after);
    splitLeadersHold();
    // Moved, the beam takes only the lower piece along.
    project.move(arc, {0, 0, 0.2});
    EXPECT_TRUE(runs(post, {32, 8, 0.2}, {32, 8, 8.5}));
    EXPECT_TRUE(runs(middle, {32, 8, 8.5}, {32, 8, 16}));
    EXPECT_TRUE(runs(upper, {32, 8, 16}, {32, 8, 24}));
}

TEST_F(Autofix, APieceOfASplitArcKeepsNoHardPointOfAColumnUnderTheOtherPiece) {
    // A quarter circle of radius 10 about the origin, with a column under it at 30 degrees, split at 60.
    const double diagonal = 10 / std::sqrt(2.0);
    const ElementId arch = placeArcBeam(project, beamType, {10, 0, 10}, {diagonal, diagonal, 10}, {0, 10, 10});
    const ElementId post = column(10 * std::cos(kPi / 6), 5);
    project.set(modelId(arch), ParamId::tessellateCurve, true);
    project.set(modelId(arch), ParamId::useHardPoints, true);
    ASSERT_EQ(beamCell(arch).getHardPointConnections(), IdSet{modelId(post)});
    // Each piece ends on the other at the cut, so each has a hard point there; the column's is the lower piece's alone.
    const ElementId piece = splitMember(project, arch, {5, 10 * std::sin(kPi / 3), 10});
    EXPECT_EQ(beamCell(arch).getHardPointConnections(), (IdSet{modelId(post), modelId(piece)}));
    EXPECT_EQ(beamCell(arch).getHardPointsParams().size(), 2u);
    EXPECT_EQ(beamCell(piece).getHardPointConnections(), IdSet{modelId(arch)});
    EXPECT_EQ(beamCell(piece).getHardPointsParams().size(), 1u);
}

TEST_F(Autofix, ACopyFollowsOnlyWhatItFindsWhereItLands) {
    // The column's base and the beam's ends follow what they stand on. A copy far off finds nothing there to follow,
    // in plan or in height; a copy onto a like arc beam follows that one.
    allowChainStatusWarnings();
    const ElementId post = column(32, 8, 0, 24);
    const ElementId arc = placeArcBeam(project, beamType, {24, 0, 0}, {32, 8, 0}, {40, 0, 0});
    const ElementId other = placeArcBeam(project, beamType, {24, 40, 0}, {32, 48, 0}, {40, 40, 0});
    const ElementId first = column(0, 60);
    const ElementId second = column(20, 60);
    const ElementId girder = beam({0.5, 60, 10.4}, {19.25, 60, 10.4});
    ASSERT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    ASSERT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    ASSERT_EQ(beamCell(girder).getLeaderXY(1), modelId(second));
    ASSERT_EQ(columnCell(first).getTopLeader(), modelId(girder));

    const auto leadersInTracker = [&](ElementId id, bool xy) {
        const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(id));
        return record ? IdSet(record->getLeaders(xy).begin(), record->getLeaders(xy).end()) : IdSet{};
    };
    const ElementId farPost = project.copy(post, {100, 0, 0});
    EXPECT_TRUE(runs(farPost, {132, 8, 0}, {132, 8, 24}));
    EXPECT_EQ(columnCell(farPost).getBottomLeader(), kInvalidId);
    EXPECT_EQ(columnCell(farPost).getTopLeader(), kInvalidId);
    EXPECT_TRUE(leadersInTracker(farPost, false).empty());

    const ElementId farGirder = project.copy(girder, {0, 100, 0});
    EXPECT_EQ(beamCell(farGirder).getLeaderXY(0), kInvalidId);
    EXPECT_EQ(beamCell(farGirder).getLeaderXY(1), kInvalidId);
    EXPECT_EQ(beamCell(farGirder).getLeaderZ(), kInvalidId);
    EXPECT_TRUE(leadersInTracker(farGirder, true).empty());

    const ElementId nearPost = project.copy(post, {0, 40, 0});
    EXPECT_EQ(columnCell(nearPost).getBottomLeader(), modelId(other));
    EXPECT_TRUE(leadersInTracker(nearPost, false).contains(modelId(other)));
    EXPECT_EQ(columnCell(post).getBottomLeader(), modelId(arc));
    EXPECT_TRUE(unmatchedLeaderRecords().empty());
}

TEST_F(Autofix, AColumnTopTakesTheFloorOverANearerBeam) {
    const ElementId girder = beam({-10, 0, 10.1}, {10, 0, 10.1});
    const ElementId deck = slab({-5, -5, 10.5}, {5, 5, 10.5});
    const ElementId post = column(0, 0);
    EXPECT_EQ(columnCell(post).getTopLeader(), modelId(deck));
    EXPECT_NE(modelId(girder), kInvalidId);
}

TEST_F(Autofix, ASlantedColumnAndTheBeamAtItsFootMeetOnTheColumnsLine) {
    // The beam follows the column in plan at its own height, and the column's foot follows the beam in height. The foot
    // moves along the column's line, so the line stays and the beam finds it where it was.
    const ElementId post = placeSlantedColumn(project, columnType, {0, 0, 0}, {8, 8, 12});
    const ElementId girder = beam({0, 0, 0.5}, {8, -16, 0});
    const XYZ meeting{1.0 / 3, 1.0 / 3, 0.5};
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(post));
    EXPECT_EQ(columnCell(post).getBottomLeader(), modelId(girder));
    EXPECT_TRUE(runs(girder, meeting, {8, -16, 0}));
    EXPECT_TRUE(runs(post, meeting, {8, 8, 12}));
}

TEST_F(Autofix, StackedColumnsLineUpBehindTheLowest) {
    allowChainStatusWarnings();
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    const ElementId c3 = column(0.6, 0, 20, 30);
    EXPECT_EQ(tracker().getChainsByType(AnalyticalChainType::Column), Set<int>{0});
    EXPECT_EQ(tracker().getChain(0)->getLeaderId(), modelId(c1));
    EXPECT_TRUE(runs(c2, {0, 0, 10}, {0, 0, 20}));
    EXPECT_TRUE(runs(c3, {0, 0, 20}, {0, 0, 30}));

    project.move(c3, {4.4, 0, 0});
    EXPECT_TRUE(runs(c3, {5, 0, 20}, {5, 0, 30}));
    EXPECT_EQ(tracker().getChainId(modelId(c3)), -1);
    EXPECT_EQ(tracker().getChainId(modelId(c2)), tracker().getChainId(modelId(c1)));
    EXPECT_NE(tracker().getChainId(modelId(c1)), -1);

    project.undo();
    project.remove(c3);
    EXPECT_NE(tracker().getChainId(modelId(c2)), -1);
    EXPECT_EQ(tracker().getChainId(modelId(c1)), tracker().getChainId(modelId(c2)));
    EXPECT_TRUE(runs(c2, {0, 0, 10}, {0, 0, 20}));

    project.undo();
    project.remove(c1);
    const int chainId = tracker().getChainId(modelId(c2));
    ASSERT_NE(chainId, -1);
    EXPECT_EQ(tracker().getChainId(modelId(c3)), chainId);
    EXPECT_EQ(tracker().getChain(chainId)->getLeaderId(), modelId(c2));
    EXPECT_TRUE(runs(c2, {0.3, 0, 10}, {0.3, 0, 20}));
    EXPECT_TRUE(runs(c3, {0.3, 0, 20}, {0.3, 0, 30}));
}

TEST_F(Autofix, ABeamKeptToItsLineInPlanStillFollowsItsDeckInHeight) {
    const ElementId deck = slab({0, 0, 10.3}, {10, 10, 10.3});
    const ElementId girder = beam({2, 5, 10}, {8, 5, 10});
    for (const auto end : {AnalyticalElementSelector::Start, AnalyticalElementSelector::End}) {
        setAlignment(project, girder, end, AnalyticalDirection::EndXY, AnalyticalAlignmentMethod::Projection);
    }
    EXPECT_TRUE(runs(girder, {2, 5, 10.3}, {8, 5, 10.3}));
    // The deck keeps its id as it moves: the beam's leader is the same, and the beam follows it all the same.
    project.move(deck, {0, 0, 0.3});
    EXPECT_EQ(beamCell(girder).getLeaderZ(), modelId(deck));
    EXPECT_TRUE(runs(girder, {2, 5, 10.6}, {8, 5, 10.6}));
}

TEST_F(Autofix, AStackThatSplitsGathersItsRestBehindThePartThatTheyTouch) {
    allowChainStatusWarnings();
    // Placed from the top down, so that the rest reaches the part that stays only over a second pass.
    const ElementId top = column(0, 0, 30, 40);
    const ElementId upper = column(0.3, 0, 20, 30);
    const ElementId lower = column(0.6, 0, 10, 20);
    const ElementId bottom = column(0.3, 0, 0, 10);
    const int chainId = tracker().getChainId(modelId(top));
    ASSERT_NE(chainId, -1);
    EXPECT_EQ(tracker().getChain(chainId)->getLeaderId(), modelId(top));

    project.move(bottom, {5, 0, 0});
    EXPECT_EQ(tracker().getChainId(modelId(bottom)), -1);
    const int rest = tracker().getChainId(modelId(top));
    ASSERT_NE(rest, -1);
    EXPECT_EQ(tracker().getChain(rest)->getMemberIds(), (IdSet{modelId(top), modelId(upper), modelId(lower)}));
    EXPECT_EQ(tracker().getChain(rest)->getLeaderId(), modelId(top));
    for (const ElementId post : {top, upper, lower}) {
        EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0, 1e-9) << post;
    }
    EXPECT_NEAR(model(bottom).getCurve()->getEnd(0).x, 5.3, 1e-9);
}

// A beam's end checked against the wall it was led to. The beam runs from the origin along -x; the wall leans at 30
// degrees to it, so where the wall, carried on, crosses the beam's line lies twice as far from end 0 as the wall
// itself.
TEST_F(Autofix, AnEndIsCheckedAgainstItsWallByWhereTheWallCrossesTheBeamsLine) {
    const ElementId girder = beam({0, 20, 10}, {10, 20, 10});
    const AnalyticalFramingCell& cell = beamCell(girder);
    const double tol = cell.getToleranceXY();
    const auto check = [&](double crossing, bool xy, bool firstCurveMissing) {
        OwnerArr<GCurve> curves;
        if (firstCurveMissing) {
            curves.push_back(nullptr);
        }
        curves.push_back(std::make_unique<GLine>(kOrigin, XYZ{-10, 0, 0}));
        AnalyticalHelper helper(doc(), modelId(girder));
        helper.setCurves(std::move(curves));
        auto target = xy ? AnalyticalAutodetectTarget::inPlan(0) : AnalyticalAutodetectTarget::inHeight(0);
        target.setSurface(std::make_unique<Plane>(XYZ{0.5, std::sqrt(0.75), 0}, XYZ{crossing, 0, 0}));
        target.setOutline(Outline::around({-3, -3, -3}, {3, 3, 3}));
        return cell.validateAutodetectTarget(helper, target);
    };
    const struct {
        double crossing;
        Err expected;
    } rows[] = {
        {0.5 * tol, Err::Ok},            // near enough to the end
        {tol, Err::NothingToDo},         // exactly the tolerance: neither near enough nor beyond it
        {1.5 * tol, Err::Ok},            // beyond it, but the end lies within the tolerance of the wall
        {-1.5 * tol, Err::NothingToDo},  // the same, but the wall cuts the beam within its length
        {2.5 * tol, Err::NothingToDo},   // the end too lies beyond the tolerance of the wall
    };
    for (const auto& row : rows) {
        EXPECT_EQ(check(row.crossing, true, false), row.expected) << row.crossing / tol;
    }
    // Only a target in plan is sought along the beam, and only along its first curve.
    EXPECT_EQ(check(0.5 * tol, false, false), Err::NothingToDo);
    EXPECT_EQ(check(0.5 * tol, true, true), Err::NothingToDo);
}

TEST_F(Autofix, AColumnInAStackRenewsItsRecordOnEveryPassInPlanAndSaysItChanged) {
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    const int stack = tracker().getChainId(modelId(c2));
    ASSERT_NE(stack, -1);
    ASSERT_EQ(tracker().getChainId(modelId(c1)), stack);
    expectDebugWarning("Chain has changed, but chain status reflects NO CHANGE");
    project.edit("Pass in plan", [&] {
        auto& writable = *AnalyticalCell::getCellFW(doc().getElement(c2));
        const AnalyticalChainRef* before = writable.getChainRef();
        EXPECT_EQ(writable.processAutofixXY(doc().require(modelId(c2)),
                                            *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc())),
                  Err::Ok);
        ASSERT_NE(writable.getChainRef(), nullptr);
        EXPECT_NE(writable.getChainRef(), before) << "a new record";
        EXPECT_EQ(writable.getChainRef()->getChainLeaderId(), modelId(c1));
    });
}

TEST_F(Autofix, AStackThatLosesAMemberKeepsThePartsThatStillTouch) {
    allowChainStatusWarnings();
    const ElementId c1 = column(0, 0);
    const ElementId c2 = column(0.3, 0, 10, 20);
    const ElementId c3 = column(0.6, 0, 20, 30);
    const ElementId c4 = column(0.3, 0, 30, 40);
    const auto members = [&](ElementId id) {
        const AnalyticalChainRef* record = columnCell(id).getChainRef();
        return record ? record->getChainMembers().toSet() : IdSet{};
    };

    // Below the gap one column is left, which follows nothing; above it the lowest leads.
    project.remove(c2);
    EXPECT_EQ(tracker().getChainId(modelId(c1)), -1);
    EXPECT_EQ(columnCell(c1).getChainRef(), nullptr);
    EXPECT_TRUE(runs(c1, {0, 0, 0}, {0, 0, 10}));
    const int above = tracker().getChainId(modelId(c3));
    ASSERT_NE(above, -1);
    EXPECT_EQ(tracker().getChainId(modelId(c4)), above);
    EXPECT_EQ(tracker().getChain(above)->getLeaderId(), modelId(c3));
    EXPECT_TRUE(runs(c3, {0.6, 0, 20}, {0.6, 0, 30}));
    EXPECT_TRUE(runs(c4, {0.6, 0, 30}, {0.6, 0, 40}));
    EXPECT_EQ(members(c4), (IdSet{modelId(c3), modelId(c4)}));

    // Losing its top takes the chain apart, and the three below chain again behind the lowest, where they were.
    project.undo();
    const ElementId top = modelId(c4);
    project.remove(c4);
    const int chainId = tracker().getChainId(modelId(c1));
    ASSERT_NE(chainId, -1);
    for (const ElementId post : {c1, c2, c3}) {
        EXPECT_EQ(tracker().getChainId(modelId(post)), chainId);
        ASSERT_NE(columnCell(post).getChainRef(), nullptr);
        EXPECT_EQ(columnCell(post).getChainRef()->getChainLeaderId(), modelId(c1));
        EXPECT_FALSE(members(post).contains(top));
        EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0, 1e-9);
    }
    EXPECT_EQ(tracker().getChain(chainId)->getLeaderId(), modelId(c1));
}

TEST_F(Autofix, AStackThatLosesItsTopChainsAgainAndLeavesTheBeamsBelowAsTheyWere) {
    allowChainStatusWarnings();
    // Drawn a little apart, as a stack is; each storey carries two beams from the column's head.
    const double xs[] = {0, 0.3, 0.6, 0.3};
    Arr<ElementId> posts;
    Arr<ElementId> beams;
    for (int storey = 0; storey < 4; ++storey) {
        const double top = 10.0 * (storey + 1);
        posts.push_back(column(xs[storey], 0, top - 10, top));
        beams.push_back(beam({xs[storey], 0, top}, {xs[storey] + 20, 0, top}));
        beams.push_back(beam({xs[storey], 0, top}, {xs[storey], 20, top}));
    }
    // Every beam starts on the stack's line, where its column's model stands.
    for (std::size_t i = 0; i < beams.size(); ++i) {
        const double top = 10.0 * static_cast<double>(i / 2 + 1);
        const double x = xs[i / 2];
        ASSERT_TRUE(runs(beams[i], {0, 0, top}, i % 2 == 0 ? XYZ{x + 20, 0, top} : XYZ{x, 20, top})) << i;
    }
    ADumpContext dumped;
    tracker().dumpAutofixTracker(dumped, true);
    const ElementId top = modelId(posts[3]);

    project.remove(posts[3]);
    // The three left chain again behind the lowest, and stand where they stood.
    const int chainId = tracker().getChainId(modelId(posts[0]));
    ASSERT_NE(chainId, -1);
    EXPECT_EQ(tracker().getChain(chainId)->getMemberIds(),
              (IdSet{modelId(posts[0]), modelId(posts[1]), modelId(posts[2])}));
    for (int storey = 0; storey < 3; ++storey) {
        const AnalyticalChainRef* record = columnCell(posts[storey]).getChainRef();
        ASSERT_NE(record, nullptr) << storey;
        EXPECT_EQ(record->getChainLeaderId(), modelId(posts[0])) << storey;
        EXPECT_FALSE(record->getChainMembers().toSet().contains(top)) << storey;
        EXPECT_TRUE(runs(posts[storey], {0, 0, 10.0 * storey}, {0, 0, 10.0 * (storey + 1)})) << storey;
    }
    // The beams below keep their leaders and their place; those at the top lose their column, and the one along x
    // goes back to where it was drawn.
    for (std::size_t i = 0; i < 6; ++i) {
        const double height = 10.0 * static_cast<double>(i / 2 + 1);
        const double x = xs[i / 2];
        EXPECT_EQ(beamCell(beams[i]).getLeaderXY(0), modelId(posts[i / 2])) << i;
        EXPECT_TRUE(runs(beams[i], {0, 0, height}, i % 2 == 0 ? XYZ{x + 20, 0, height} : XYZ{x, 20, height})) << i;
    }
    for (std::size_t i = 6; i < 8; ++i) {
        EXPECT_EQ(beamCell(beams[i]).getLeaderXY(0), kInvalidId) << i;
    }
    EXPECT_TRUE(runs(beams[6], {0.3, 0, 40}, {20.3, 0, 40}));

    project.undo();
    ADumpContext undone;
    tracker().dumpAutofixTracker(undone, true);
    EXPECT_EQ(undone.text(), dumped.text());
    for (int storey = 0; storey < 4; ++storey) {
        EXPECT_TRUE(runs(posts[storey], {0, 0, 10.0 * storey}, {0, 0, 10.0 * (storey + 1)})) << storey;
    }
    EXPECT_TRUE(runs(beams[6], {0, 0, 40}, {20.3, 0, 40}));
}

TEST_F(Autofix, ANewcomerCanLeadTheChainThatItJoins) {
    allowChainStatusWarnings();
    const ElementId a = column(50, 0, 20, 30);
    const ElementId b = column(0, 0, 0, 10);
    const ElementId c = column(0, 0, 10, 20);
    const ElementId d = column(0.5, 0, 30, 40);
    ADumpContext before;
    tracker().dumpAutofixTracker(before, true);
    project.move(a, {-49.8, 0, 0});
    for (const ElementId post : {a, b, c, d}) {
        EXPECT_EQ(tracker().getChainId(modelId(post)), 0);
        EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0.2, 1e-9);
    }
    EXPECT_EQ(tracker().getChain(0)->getLeaderId(), modelId(a));
    project.undo();
    ADumpContext after;
    tracker().dumpAutofixTracker(after, true);
    EXPECT_EQ(after.text(), before.text());
}

TEST_F(Autofix, AStackWhoseLeaderTheLastPassTakesAwayStaysAsItsColumnsRecordItAndTakesTheLeaderBack) {
    const auto [c1, c2, c3] = aStackForTheLastPass();
    ASSERT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
    const int stack = tracker().getChainId(modelId(c1));
    ASSERT_NE(stack, -1);
    // The last pass finds the lowest column out of the stack, but no column's autofix runs to take that in: the
    // stack stays as the columns record it, led by the lowest. The two above no longer reach its line, and stand
    // where they were drawn.
    editInTheLastPass("Move", [&] { project.move(c1, {4.4, 0, 0}); });
    EXPECT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
    EXPECT_EQ(tracker().getChain(stack)->getLeaderId(), modelId(c1));
    EXPECT_TRUE(runs(c1, {4.4, 0, 0}, {4.4, 0, 10}));
    EXPECT_TRUE(runs(c2, {0.3, 0, 10}, {0.3, 0, 20}));
    EXPECT_TRUE(runs(c3, {0.6, 0, 20}, {0.6, 0, 30}));
    const auto restacked = [&] {
        EXPECT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
        const int chainId = tracker().getChainId(modelId(c1));
        ASSERT_NE(chainId, -1);
        EXPECT_EQ(tracker().getChain(chainId)->getMemberIds(), (IdSet{modelId(c1), modelId(c2), modelId(c3)}));
        EXPECT_EQ(tracker().getChain(chainId)->getLeaderId(), modelId(c1));
        for (const ElementId post : {c1, c2, c3}) {
            EXPECT_NEAR(model(post).getCurve()->getEnd(0).x, 0, 1e-9) << post;
        }
    };
    // Back under the stack, the lowest column leads it again, and the others line up behind it.
    project.move(c1, {-4.4, 0, 0});
    restacked();
    project.undo();
    EXPECT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
    project.redo();
    reopen();
    restacked();
}

TEST_F(Autofix, AStackThatTheLastPassWouldFormWaitsForTheNextChangeOfItsColumns) {
    allowChainStatusWarnings();
    allowDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
    const ElementId lower = column(0, 0);
    const ElementId upper = column(5, 0, 10, 20);
    const std::size_t entries = tracker().getChains().size();
    const AString before = trackerDump();
    // The last pass finds the upper column over the lower one, but no column's autofix runs after it to take the
    // stack in: as before, each stands alone in no chain, and the array of chains keeps its entries.
    editInTheLastPass("Move", [&] { project.move(upper, {-4.7, 0, 0}); });
    const auto alone = [&] {
        EXPECT_EQ(unmatchedChainRecords({lower, upper}), Arr<AString>{});
        EXPECT_EQ(tracker().getChainId(modelId(lower)), -1);
        EXPECT_EQ(tracker().getChainId(modelId(upper)), -1);
        EXPECT_EQ(tracker().getChains().size(), entries);
        EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
    };
    alone();
    expectUndoRedoAndReopen(before, trackerDump(), alone);
    // The next change of the upper column stacks it, and its line comes under the lower one's.
    project.move(upper, {0.01, 0, 0});
    expectStack({lower, upper});
}

TEST_F(Autofix, AColumnDeletedWithTheLastPassStaysOutOfTheChainsThatThePassGivesBack) {
    const auto [c1, c2, c3] = aStackForTheLastPass();
    const ElementId gone = modelId(c3);
    ASSERT_NE(tracker().getChainId(modelId(c1)), -1);
    const AString before = trackerDump();
    // One transaction deletes the top column and takes the lowest out from under the stack, and its update is the
    // last pass: the column that went is in no chain that the pass gives back, and what is left agrees with the
    // records of the columns.
    editInTheLastPass("Move", [&] {
        project.remove(c3);
        project.move(c1, {4.4, 0, 0});
    });
    const auto goneStaysGone = [&] {
        EXPECT_EQ(unmatchedChainRecords({c1, c2}), Arr<AString>{});
        EXPECT_EQ(tracker().getChainId(gone), -1);
        for (const AnalyticalChain* chain : tracker().getChains()) {
            EXPECT_FALSE(chain && chain->isInChain(gone));
        }
        EXPECT_EQ(tracker().getAnalyticalLeaderData(gone), nullptr);
        EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
    };
    goneStaysGone();
    expectUndoRedoAndReopen(before, trackerDump(), goneStaysGone);
    // Back under the other, the lowest column stacks with it again.
    project.move(c1, {-4.4, 0, 0});
    expectStack({c1, c2});
}

TEST_F(Autofix, AColumnThatTheLastPassMovesAsideKeepsItsNewBoxInTheStackUntilItChangesNext) {
    const auto [c1, c2, c3] = aStackForTheLastPass();
    const int stack = tracker().getChainId(modelId(c1));
    ASSERT_NE(stack, -1);
    ASSERT_EQ(tracker().getChainId(modelId(c3)), stack);
    // The top column goes far aside in the last pass. The stack keeps it as the columns record it, but under the box
    // that it has now.
    editInTheLastPass("Move", [&] { project.move(c3, {4.4, 0, 0}); });
    EXPECT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
    ASSERT_EQ(tracker().getChainId(modelId(c3)), stack);
    const AnalyticalChainInfo* info = tracker().getChain(stack)->getChainInfo(modelId(c3));
    ASSERT_TRUE(info && info->m_oOutline);
    EXPECT_TRUE(info->m_oOutline->isAlmostEqual(project.get(c3).getBoundingBox(), 1e-9)) << *info->m_oOutline;
    // Its own next change takes it out of the stack, and it stands where it was drawn.
    project.move(c3, {0.01, 0, 0});
    EXPECT_EQ(unmatchedChainRecords({c1, c2, c3}), Arr<AString>{});
    EXPECT_EQ(tracker().getChain(stack)->getMemberIds(), (IdSet{modelId(c1), modelId(c2)}));
    EXPECT_EQ(tracker().getChainId(modelId(c3)), -1);
    EXPECT_TRUE(runs(c3, {5.01, 0, 20}, {5.01, 0, 30}));
}

TEST_F(Autofix, ABeamLeftFollowingAColumnInPlanByTheLastPassKeepsItAsItsLeaderInTheTracker) {
    allowDebugWarning("Analytical Autofix Callback is oscillating between sets of elements");
    const ElementId first = column(0, 0);
    const ElementId second = column(20, 0);
    const ElementId girder = beam({0.5, 0, 10.4}, {19.25, 0, 10.4});
    ASSERT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    // The last pass finds the first column out of reach of the beam, and takes it from the beam's leaders in plan;
    // the beam's autofix no longer runs, and its start still follows the column. So the tracker keeps the column
    // among its leaders in plan, and the beam among the column's followers.
    editInTheLastPass("Move", [&] { project.move(first, {-5, 0, 0}); });
    ASSERT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    ASSERT_EQ(beamCell(girder).getLeaderXY(1), modelId(second));
    const AnalyticalLeaderData* record = tracker().getAnalyticalLeaderData(modelId(girder));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->hasLeader(true, modelId(first)));
    EXPECT_TRUE(tracker().getAnalyticalLeaderData(modelId(first))->hasFollower(true, modelId(girder)));
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
    // Brought back within reach, the column takes the beam's start along again.
    project.move(first, {4.8, 0, 0});
    EXPECT_EQ(beamCell(girder).getLeaderXY(0), modelId(first));
    EXPECT_TRUE(runs(girder, {-0.2, 0, 10.4}, {20, 0, 10.4}));
    EXPECT_EQ(unmatchedLeaderRecords(), Arr<AString>{});
}

}  // namespace
}  // namespace trabeon
