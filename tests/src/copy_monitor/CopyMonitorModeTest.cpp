/*
 * Tests of a copy-and-monitor session: how it starts on a link, copies elements of the linked
 * model into the host with a watch for each, and ends by finishing or cancelling. Tests link the
 * second project, take a document snapshot where the state must come back, run the session and
 * compare afterwards. Between start and end the mode holds one transaction group open, so a finish
 * becomes a single undo step and a cancel leaves no trace. Event observers play the embedding
 * program, or make a step fail to show which state the mode is left in.
 */
#include "analysis/AnalyticalModel.h"
#include "app/Selecting.h"
#include "columns/StructColumnUserData.h"
#include "copy_monitor/CopyWatchFunctionTable.h"
#include "database/events/DocumentEvents.h"
#include "database/events/FrameworkEvents.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/EditModeMgr.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/datums/Grid.h"
#include "essentials/links/BlmLink.h"
#include "foundation/Events.h"
#include "module/TrabeonFailures.h"
#include "src/copy_monitor/CopyMonitorTest.h"

namespace trabeon {
namespace {

using CopyMonitorMode = CopyMonitorTest;

// Settings are made along with the link, not by starting the mode, and share its life: removed
// with it, brought back by undo under the same id, and still paired with it after reopening.
TEST_F(CopyMonitorMode, ALinkOfTheMainModelHasSettingsThatGoWithIt) {
    const ElementId link = linkIt();
    const ElementId settingsId = copySettingsOf(project, link);
    EXPECT_EQ(project.get<CopyWatchProperties>(settingsId).getLinkId(), link);
    EXPECT_EQ(count<CopyWatchProperties>(), 1u);
    // Other libraries of the host find the same settings through the interface; no session is on.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    // Through a const reference the lookup has to work on a document that is only being read, and
    // give the same settings as the writable one.
    const ADocument& reading = doc();
    ASSERT_TRUE(module.getCopyWatchPropertiesForLink(doc(), link));
    EXPECT_EQ(module.getCopyWatchPropertiesForLink(doc(), link)->getId(), settingsId);
    ASSERT_TRUE(module.getCopyWatchPropertiesForLink(reading, link));
    EXPECT_EQ(module.getCopyWatchPropertiesForLink(reading, link)->getId(), settingsId);
    EXPECT_EQ(module.getCurrentCopyWatchProperties(reading), nullptr);
    XYZ origin;
    EXPECT_TRUE(module.getInstanceTrfOrigin(doc(), link, origin));
    // The origin of the linked model goes through the quarter turn unchanged and is then moved by
    // (100, 0, 2), so the result is the translation alone.
    EXPECT_TRUE(isNear(origin, {100, 0, 2}));

    // A link placed in a design option gets no settings, so the count stays at the one that
    // belongs to the main model's link.
    const ElementId inOption = linkModel(project, linked, placement(), addDesignOption(project, "Option"));
    EXPECT_FALSE(copySettingsOf(project, inOption).isValid());
    EXPECT_EQ(count<CopyWatchProperties>(), 1u);

    project.remove(link);
    EXPECT_EQ(count<CopyWatchProperties>(), 0u);
    EXPECT_FALSE(copySettingsOf(project, link).isValid());
    // One undo has to restore link and settings together, since the settings went as part of the
    // same removal. The id must be the old one, or whatever refers to the settings would lose
    // them.
    project.undo();
    EXPECT_EQ(copySettingsOf(project, link), settingsId);
    EXPECT_EQ(count<CopyWatchProperties>(), 1u);
    reopen();
    EXPECT_EQ(copySettingsOf(project, link), settingsId);
    EXPECT_EQ(project.get<CopyWatchProperties>(settingsId).getLinkId(), link);
}

TEST_F(CopyMonitorMode, StartingOnWhatIsNoLinkChangesNothing) {
    const ElementId grid = addGrid(project, "C", {0, 0, 0}, {10, 0, 0});
    // The expected warning is announced before the call that raises it. An id of an existing
    // element is not enough: the grid is in the project but is no link, so the start throws and
    // neither a session nor settings appear for it.
    expectDebugWarning("Bad link Id");
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { startCopyMonitor(project, grid); }));
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_FALSE(copySettingsOf(project, grid).isValid());
}

// Unlike a mode that edits one element, copying and monitoring leaves every element of the model to be picked.
TEST_F(CopyMonitorMode, WhileOnAnyElementCanBeSelected) {
    const ElementId link = linkIt();
    const ElementId grid = addGrid(project, "C", {0, 0, 0}, {10, 0, 0});
    startCopyMonitor(project, link);
    select(project, {level0, grid, link});
    EXPECT_EQ(selection(project), (IdSet{level0, grid, link}));
    finishCopyMonitor(project);
}

TEST_F(CopyMonitorMode, CopyingEverythingMakesACopyAndAWatchOfEachOriginal) {
    const ElementId link = linkIt();
    startCopyMonitor(project, link);
    const AString report = copyAllFromLink(project);
    // Six originals: two grids, three levels and one column. Each gets its own watch and its own
    // entry in the map of copied elements, so all three counts agree.
    EXPECT_EQ(count<WatchElem>(), 6u);
    Arr<ElementId> watches;
    EXPECT_EQ(settings().getWatchElems(watches), 6);
    EXPECT_EQ(settings().getCopiedElemsMap().size(), 6u);
    EXPECT_EQ(count<Grid>(), 2u);
    EXPECT_EQ(columns().size(), 1u);
    Arr<double> elevations;
    for (const Level* level : doc().getAll<Level>()) {
        elevations.push_back(level->getElevation());
    }
    // The host's own four levels come first, then the copies of 0, 10 and 20, each raised by the
    // link's 2. A copied level is a new level even where the host has one close by.
    EXPECT_EQ(elevations, (Arr<double>{0, 10, 20, 30, 2, 12, 22}));
    EXPECT_EQ(report, "Copied and monitored elements:\nGrids: 2\nLevels: 3\nStructural Columns: 1\n");

    // A second pass finds all six originals already copied: it reports no new copies, posts one
    // failure for each original and leaves the element count as it was.
    const std::size_t elements = doc().getElementCount();
    EXPECT_EQ(copyAllFromLink(project), "");
    EXPECT_EQ(reported(CopyMonitorFailures::AlreadyCopiedAndStopWatch).size(), 6u);
    EXPECT_EQ(doc().getElementCount(), elements);
    finishCopyMonitor(project);
}

TEST_F(CopyMonitorMode, AColumnLandsOnTheLevelsThatMatchItsEnds) {
    const ElementId link = linkIt();
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedColumn});
    ASSERT_EQ(columns().size(), 1u);
    const FamilyInstance& column = *columns().front();
    // The link maps (x, y, z) to (100 - y, x, z + 2). The column stands at (10, 0) with its foot 1
    // above the level at 0, which gives (100, 10, 3). Its reference direction turns with it, from
    // x to y.
    EXPECT_TRUE(isNear(column.getInstanceOrigin(), {100, 10, 3}));
    EXPECT_TRUE(isNear(column.getRefDir(), {0, 1, 0}));
    // Only the column was picked, so no linked level is copied and the ends must refer to levels
    // of the host. The foot at 3 goes to level 0 with offset 3; the top, at 20 + 2 + 2 = 24, goes
    // to level 20 with offset 4.
    EXPECT_EQ(column.getRefIds(), (std::array{level0, level20}));
    EXPECT_DOUBLE_EQ(column.getRefLevelOffset(0), 3);
    EXPECT_DOUBLE_EQ(column.getRefLevelOffset(1), 4);
    EXPECT_NE(column.getUserData<StructColumnUserData>(), nullptr);
    EXPECT_NE(column.getAnalyticalModel(), nullptr);
    // Cancelling clears the first copy, so the same column can be copied again below without
    // counting as already copied.
    cancelCopyMonitor(project);
    EXPECT_TRUE(columns().empty());

    startCopyMonitor(project, link);
    setSplitColumnsByLevels(project, true);
    copyFromLink(project, {linkedColumn});
    const Arr<const FamilyInstance*> pieces = columns();
    ASSERT_EQ(pieces.size(), 3u);
    // The copy runs from 3 to 24 and is cut at the host levels strictly between its ends, 10 and
    // 20. That makes three pieces that meet without gaps: 3 to 10, 10 to 20 and 20 to 24.
    const std::array<std::array<double, 2>, 3> heights{{{3, 10}, {10, 20}, {20, 24}}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_DOUBLE_EQ(pieces[i]->getRefElevation(0), heights[i][0]) << i;
        EXPECT_DOUBLE_EQ(pieces[i]->getRefElevation(1), heights[i][1]) << i;
    }
    // No host level lies at 24, so the last piece has level 20 at both ends and reaches its top by
    // an offset.
    EXPECT_EQ(pieces[2]->getRefIds(), (std::array{level20, level20}));
    // The map is keyed by original, not by copy: one column gives one entry that lists all three
    // pieces.
    ASSERT_EQ(settings().getCopiedElemsMap().size(), 1u);
    EXPECT_EQ(settings().getCopiedElemsMap().begin()->second.size(), 3u);
    finishCopyMonitor(project);
}

TEST_F(CopyMonitorMode, CancellingLeavesAllAsBeforeTheStartAndFinishingIsOneUndoStep) {
    const ElementId link = linkIt();
    // Taken after linking, so the link and its settings belong to the state that a cancel, or the
    // undo of a finished session, has to restore.
    const DocumentSnapshot beforeStart(doc());
    const Arr<AString> undoList = doc().getUndoMgr().getUndoTexts();
    startCopyMonitor(project, link);
    copyAllFromLink(project);
    cancelCopyMonitor(project);
    EXPECT_TRUE(beforeStart.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoList);
    EXPECT_EQ(CopyWatchModeMgr::getCurrentCopyWatchProperties(doc()), nullptr);

    startCopyMonitor(project, link);
    // Two separate copy calls in one session, to show that the finish folds them into one step:
    // three watches exist afterwards, for two grids and a column, and a single undo removes them
    // all.
    copyFromLink(project, {linkedGridA, linkedGridB});
    copyFromLink(project, {linkedColumn});
    finishCopyMonitor(project);
    const DocumentSnapshot afterFinish(doc());
    EXPECT_EQ(count<Grid>(), 2u);
    EXPECT_EQ(count<WatchElem>(), 3u);
    project.undo();
    EXPECT_TRUE(beforeStart.matches(doc()));
    project.redo();
    EXPECT_TRUE(afterFinish.matches(doc()));

    // The batch copy relies on a running session. Called from an ordinary edit it warns and
    // returns a failure, even though the settings it is given are valid, because those exist
    // whether the mode is on or not.
    expectDebugWarning("doBatchCopyAndCreateWatches is called in a wrong context");
    project.edit("Copy outside the mode", [&] {
        auto& linkSettings = doc().require<CopyWatchProperties>(copySettingsOf(project, link));
        EXPECT_EQ(doBatchCopyAndCreateWatches(doc(), linked.document(), linkSettings, false), Err::Failed);
    });
}

// A cancel whose clean-up cannot commit has cancelled nothing: the mode is on with its group, its copies and the
// temporary elements of the user at work, and the embedding program hears of no end. Cancelling again takes the whole
// session back, and those elements with it.
TEST_F(CopyMonitorMode, ACancelWhoseCleanUpIsRolledBackKeepsTheModeOnUntilItIsCancelledAgain) {
    const ElementId link = linkIt();
    const DocumentSnapshot beforeStart(doc());
    const Arr<AString> undoList = doc().getUndoMgr().getUndoTexts();
    startCopyMonitor(project, link);
    copyAllFromLink(project);
    doc().addTemporaryElement(doc().copyElement(doc().require(level10), [](ElementId) { return false; }));
    const DocumentSnapshot copied(doc());
    // The ids of the temporary elements are compared on their own, next to the snapshot, before
    // and after the refused cancel.
    const IdSet temporary = doc().getTemporaryElementIds();
    bool refuse = true;
    int notices = 0;
    const EventObserver<EndOfTransactionEnterLeave> refuser{"RefuseTheCancel", [&](EndOfTransactionEnterLeave& event) {
                                                                // Failing only the entry to the end of the outermost
                                                                // transaction makes the clean-up as a whole roll
                                                                // back. The flag stays set until the test clears it,
                                                                // so the refusal does not depend on how many
                                                                // transactions the cancel opens.
                                                                if (refuse && event.entering && event.outermost) {
                                                                    event.error = Err::Failed;
                                                                }
                                                            }};
    const EventObserver<FrameworkNotification> hearNotices{"HearNotices", [&](FrameworkNotification&) { ++notices; }};
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { cancelCopyMonitor(project); }));
    EXPECT_TRUE(isInCopyMonitor(project));
    EXPECT_TRUE(getCopyWatchModeMgr(doc())->isPersistentTransactionGroupOpen());
    // The copies are compared with the state after copying, not the one before the start: a
    // refused cancel may not undo even a part of the session.
    EXPECT_TRUE(copied.matches(doc()));
    EXPECT_EQ(doc().getTemporaryElementIds(), temporary);
    EXPECT_EQ(notices, 0);

    refuse = false;
    cancelCopyMonitor(project);
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(beforeStart.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoList);
    EXPECT_EQ(doc().getTemporaryElementIds(), IdSet{});
}

// A cancel whose group fails to roll back leaves the mode on with its group, and the embedding program hears of no end
// until a second cancel has ended it.
TEST_F(CopyMonitorMode, ACancelWhoseGroupFailsToRollBackAnnouncesNoEnd) {
    const ElementId link = linkIt();
    const DocumentSnapshot beforeStart(doc());
    startCopyMonitor(project, link);
    const CopyWatchProperties* current = DLLAccess_Trabeon::getInstance().getCurrentCopyWatchProperties(doc());
    ASSERT_TRUE(current);
    EXPECT_EQ(current->getLinkId(), link);
    copyAllFromLink(project);
    bool fail = true;
    int notices = 0;
    // The handler throws on the first restore only, since the exchange clears the flag as it reads
    // it. The second cancel therefore meets the same observer and gets through.
    const EventObserver<DocumentRestored> failOnce{"FailOnce", [&](DocumentRestored&) {
                                                       if (std::exchange(fail, false)) {
                                                           throw std::runtime_error("refused");
                                                       }
                                                   }};
    const EventObserver<FrameworkNotification> hearNotices{"HearNotices", [&](FrameworkNotification&) { ++notices; }};
    // Its clean-up has committed, which has emptied the session's type map; the copies are still there.
    EXPECT_TRUE(throws<std::runtime_error>([&] { cancelCopyMonitor(project); }));
    // Mode and group must stay on together. A mode switched off with its group still open could
    // not be cancelled again.
    EXPECT_TRUE(isInCopyMonitor(project));
    EXPECT_TRUE(getCopyWatchModeMgr(doc())->isPersistentTransactionGroupOpen());
    EXPECT_EQ(count<WatchElem>(), 6u);
    EXPECT_EQ(notices, 0);

    cancelCopyMonitor(project);
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(beforeStart.matches(doc()));
}

/// An element whose finishing fails while it is armed.
class Tripwire final : public Element {
public:
    static const PersistentClass<Tripwire, Element> kClass;
    // Fails only when called without a list of parents. A call that asks for the parents gets the
    // normal answer even while armed, so the failure comes from the finishing itself.
    Err finishOrGetParents(Arr<Atom>* parents) override {
        return armed && !parents ? Err::Failed : Element::finishOrGetParents(parents);
    }
    // Shared by all tripwires, so the test has to disarm it before it finishes the session for the
    // second time.
    static inline bool armed = false;
};
const PersistentClass<Tripwire, Element> Tripwire::kClass{"CopyMonitorTripwire"};

TEST_F(CopyMonitorMode, AFinishWhoseRegenerationFailsStaysInTheModeWithItsCopies) {
    const ElementId link = linkIt();
    const DocumentSnapshot beforeStart(doc());
    // Added by an edit of its own before the mode starts, which makes it a separate undo step: at
    // the end the first undo takes back the session and the second one the tripwire.
    const ElementId tripwire =
        project.edit("Tripwire", [&] { return doc().addElement(std::make_unique<Tripwire>()).getId(); });
    const DocumentSnapshot withTripwire(doc());
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedGridA});
    Arr<EndEditMode> ends;
    int notices = 0;
    // An untouched element would not be regenerated. Touching the tripwire from the end event puts
    // it among the elements the finish has to regenerate, where it then fails. Once disarmed it is
    // left untouched, and the second finish succeeds.
    const EventObserver<OnEndOrCancelEditingEvent> armAtTheEnd{
        "ArmAtTheEnd", [&](OnEndOrCancelEditingEvent& event) {
            ends.push_back(event.mode);
            if (event.mode == EndEditMode::end && Tripwire::armed) {
                event.doc.markAtomTouched({AtomKind::element, tripwire});
            }
        }};
    const EventObserver<FrameworkNotification> hearNotices{"HearNotices", [&](FrameworkNotification&) { ++notices; }};
    Tripwire::armed = true;
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { finishCopyMonitor(project); }));
    Tripwire::armed = false;
    // The failed finish raises the end event once and no cancel event after it: the session is
    // carried on, not called off.
    EXPECT_EQ(ends, (Arr<EndEditMode>{EndEditMode::end}));
    // Unlike a failed cancel, a failed finish has already sent its notification, so the count is 1
    // while the mode is still on.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(isInCopyMonitor(project));
    EXPECT_EQ(count<WatchElem>(), 1u);

    // The mode goes on: finishing again makes all one undo step.
    copyFromLink(project, {linkedGridB});
    finishCopyMonitor(project);
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_EQ(count<WatchElem>(), 2u);
    project.undo();
    EXPECT_TRUE(withTripwire.matches(doc()));
    project.undo();
    EXPECT_TRUE(beforeStart.matches(doc()));
}

// Undo inside the mode takes back its copies, never its start: that would leave the mode off with its group open,
// gathering every later step. A cancel after an undo takes the whole session back, and once finished one undo does.
TEST_F(CopyMonitorMode, UndoInsideTheModeStopsAtItsStart) {
    const ElementId link = linkIt();
    const DocumentSnapshot beforeStart(doc());
    const Arr<AString> undoList = doc().getUndoMgr().getUndoTexts();
    startCopyMonitor(project, link);
    const DocumentSnapshot started(doc());
    copyFromLink(project, {linkedGridA});
    project.undo();
    EXPECT_TRUE(started.matches(doc()));
    // The undo list of the document may hold earlier steps, such as the linking, but none can be
    // reached from inside the session.
    EXPECT_FALSE(project.canUndo());
    EXPECT_THROW(project.undo(), InvalidOperationException);
    EXPECT_TRUE(isInCopyMonitor(project));
    EXPECT_TRUE(getCopyWatchModeMgr(doc())->isPersistentTransactionGroupOpen());
    // Saving stays refused even with every copy undone, because it is the open session that
    // forbids it and not its contents.
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { project.save("never.brelm"); }));
    cancelCopyMonitor(project);
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(beforeStart.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoList);

    // A step undone and redone inside the session counts like any other: after the finish its
    // single watch goes with the one undo. The last start and cancel show that this undo leaves
    // the mode ready for use.
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedGridA});
    project.undo();
    project.redo();
    EXPECT_EQ(count<WatchElem>(), 1u);
    finishCopyMonitor(project);
    project.undo();
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(beforeStart.matches(doc()));
    startCopyMonitor(project, link);
    cancelCopyMonitor(project);
}

TEST_F(CopyMonitorMode, WhileTheModeIsOnSavingAndASecondStartAreRefused) {
    const ElementId link = linkIt();
    startCopyMonitor(project, link);
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { startCopyMonitor(project, link); }));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { project.save("never.brelm"); }));
    finishCopyMonitor(project);
}

// A start that fails after the mode's group has begun, inside its transaction, takes the group back too: the mode can
// start again, and the redo list is as it was.
TEST_F(CopyMonitorMode, AStartThatFailsLeavesNoGroupOpen) {
    const ElementId link = linkIt();
    // Adding a grid and undoing it leaves a step on the redo list. Without one, the test could not
    // tell whether the failed start had cleared that list.
    const ElementId grid = addGrid(project, "C", {0, 0, 0}, {10, 0, 0});
    project.undo();
    const Arr<AString> redo = doc().getUndoMgr().getRedoTexts();
    bool refuse = true;
    // Throws on the first start only, so the same observer lets the next one pass.
    const EventObserver<OnStartEditingEvent> refuser{"RefuseTheStart", [&](OnStartEditingEvent&) {
                                                         if (std::exchange(refuse, false)) {
                                                             throw std::runtime_error("refused");
                                                         }
                                                     }};
    EXPECT_TRUE(refuses<std::runtime_error>([&] { startCopyMonitor(project, link); }));
    EXPECT_FALSE(isInCopyMonitor(project));
    EXPECT_EQ(doc().getUndoMgr().getRedoTexts(), redo);
    startCopyMonitor(project, link);
    EXPECT_TRUE(isInCopyMonitor(project));
    cancelCopyMonitor(project);
    // The step can still be redone after a failed start and a whole session that was cancelled, so
    // neither of them drops the redo list.
    project.redo();
    EXPECT_TRUE(project.contains(grid));
}

// The embedding program hears which command opened each transaction of the mode, and of its end and its cancel.
TEST_F(CopyMonitorMode, TheEmbeddingProgramHearsOfStartFinishAndCancel) {
    const ElementId link = linkIt();
    Arr<int> commands;
    Arr<std::pair<int, int>> notices;
    int menuUpdates = 0;
    const EventObserver<CommandTransactionBegun> hearCommands{
        "HearCommands", [&](CommandTransactionBegun& event) { commands.push_back(static_cast<int>(event.command)); }};
    const EventObserver<FrameworkNotification> hearNotices{
        "HearNotices", [&](FrameworkNotification& event) { notices.emplace_back(event.command, event.argument); }};
    const EventObserver<ToolbarAndMenuUpdate> hearMenus{"HearMenus", [&](ToolbarAndMenuUpdate&) { ++menuUpdates; }};
    Arr<int> startValues;
    const EventObserver<OnStartEditingEvent> hearStarts{
        "HearStarts", [&](OnStartEditingEvent& event) { startValues.push_back(event.commandValue); }};
    startCopyMonitor(project, link);
    // The value handed to observers of the start is the same one that the notifications of finish
    // and cancel carry as their command.
    EXPECT_EQ(startValues, (Arr<int>{32776}));
    finishCopyMonitor(project);
    EXPECT_EQ(commands, (Arr<int>{35073, 35070}));
    EXPECT_EQ(menuUpdates, 1);
    startCopyMonitor(project, link);
    cancelCopyMonitor(project);
    // Each session adds two transactions, one for its start and one for its end. The starts share
    // a command, while finish and cancel have different ones.
    EXPECT_EQ(commands, (Arr<int>{35073, 35070, 35073, 35071}));
    // One notification comes from the finish and one from the cancel, alike in both values, so a
    // listener cannot tell from them how the session ended. The menu update comes with the finish
    // only.
    EXPECT_EQ(notices, (Arr<std::pair<int, int>>{{32776, 0}, {32776, 0}}));
    EXPECT_EQ(menuUpdates, 1);
}

// An empty selection is no error: the lookup answers Ok with an invalid id. A selection that holds
// anything besides one link fails. Starting is refused in both cases, so a caller has to check the
// id as well as the answer.
TEST_F(CopyMonitorMode, TheModeStartsOnTheOneSelectedLink) {
    const ElementId link = linkIt();
    const ElementId grid = addGrid(project, "C", {0, 0, 0}, {10, 0, 0});
    const struct {
        IdSet selected;
        Err answer;
        ElementId linkId;
    } cases[] = {
        {{}, Err::Ok, kInvalidId},
        {{link}, Err::Ok, link},
        {{grid}, Err::Failed, kInvalidId},
        {{link, grid}, Err::Failed, kInvalidId},
    };
    for (const auto& [selected, answer, linkId] : cases) {
        select(project, selected);
        // Preset to a valid id that no case expects, so the comparison below proves that the
        // lookup writes its result even when it fails.
        ElementId found = level0;
        EXPECT_EQ(CopyWatchModeMgr::getLinkIdFromModScope(doc(), &found), answer) << selected.size();
        EXPECT_EQ(found, linkId) << selected.size();
        if (!linkId.isValid()) {
            EXPECT_TRUE(refuses<InvalidOperationException>([&] { startCopyMonitorOnSelectedLink(project); }));
            EXPECT_FALSE(isInCopyMonitor(project));
        }
    }
    select(project, link);
    startCopyMonitorOnSelectedLink(project);
    EXPECT_EQ(CopyWatchModeMgr::getCurrentLinkId(doc()), link);
    cancelCopyMonitor(project);
}

}  // namespace
}  // namespace trabeon
