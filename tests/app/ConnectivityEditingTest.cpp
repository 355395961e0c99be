#include "app/ConnectivityEditing.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/DebugModes.h"
#include "foundation/FaultInjection.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "support/DocumentSnapshot.h"
#include "support/FailingSteps.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class ConnectivityEditing : public ModelTest {
protected:
    ElementId level = addLevel(project, "Floor", 12);
    ElementId plan = addPlan(project, level);
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    ScopedDebugMode offsetting{DebugModes::EnableLocationLineOffsetting, true};
};

// Starting the mode opens a group for its edits. When a step of starting it, or of showing its lines, throws, the
// mode is not left open, nor its group, which would have kept what came before from being undone.
TEST_F(ConnectivityEditing, AModeThatFailsToStartLeavesNoGroupOpen) {
    activateView(project, plan);
    allowDebugWarning("");
    const std::size_t steps = placesMet(FaultSite::regenerationStep, [&] { startConnectivityEdit(project, beam, 0); });
    cancelConnectivityEdit(project);
    ASSERT_GT(steps, 0u);
    const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
    failEachRegenerationStepInTurn(
        [&] { startConnectivityEdit(project, beam, 0); },
        [&](int failing, bool wentThrough) {
            if (wentThrough) {
                EXPECT_EQ(std::size_t(failing), steps + 1);
                cancelConnectivityEdit(project);
                return;
            }
            EXPECT_FALSE(isInConnectivityEdit(project)) << "failing at step " << failing;
            EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoTexts) << "failing at step " << failing;
            // The mode starts again, which it cannot while its group is open.
            EXPECT_NO_THROW(startConnectivityEdit(project, beam, 0)) << "failing at step " << failing;
            cancelConnectivityEdit(project);
        });
}

// The cardinal lines go inside the transaction that finishes the mode: a step, or an observer, that throws in it leaves
// the lines shown, the mode on and its group open, with no step of its own, and the finish then goes through.
TEST_F(ConnectivityEditing, AFinishThatFailsLeavesTheModeOnWithItsLinesAndItsGroup) {
    activateView(project, plan);
    allowDebugWarning("");
    const ElementId joist = placeBeam(project, beamType, {10, 0, 12}, {10, 10, 12});
    const auto start = [&] { startConnectivityEdit(project, joist, 0); };
    for (const FaultSite site : {FaultSite::regenerationStep, FaultSite::eventObserver}) {
        start();
        const std::size_t places = placesMet(site, [&] { finishConnectivityEdit(project); });
        ASSERT_GT(places, 0u) << "site " << int(site);
        project.undo();
        for (std::size_t place = 1; place <= places; ++place) {
            start();
            const StructConnectivityEditModeMgr& mode = *StructConnectivityEditModeMgr::get(doc());
            const IdSet lines = mode.getCardinalLineIds(doc());
            ASSERT_EQ(lines.size(), 9u);
            const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
            std::size_t met = 0;
            setFaultHandler([&](FaultSite reached) { return reached == site && ++met == place; });
            const bool failed = [&] {
                try {
                    finishConnectivityEdit(project);
                } catch (const std::exception&) {
                    return true;
                }
                return false;
            }();
            setFaultHandler({});
            if (failed) {
                EXPECT_TRUE(isInConnectivityEdit(project)) << "site " << int(site) << ", place " << place;
                EXPECT_TRUE(mode.isPersistentTransactionGroupOpen()) << "site " << int(site) << ", place " << place;
                EXPECT_EQ(mode.getCardinalLineIds(doc()), lines) << "site " << int(site) << ", place " << place;
                EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoTexts) << "site " << int(site) << ", place " << place;
                finishConnectivityEdit(project);
            }
            EXPECT_FALSE(isInConnectivityEdit(project));
            project.undo();
        }
    }
}

// Undo inside the mode takes back its edits, never its start: that would leave the mode off with its group still open,
// gathering every later step, and the mode could not start again. A rolled-back edit, a redo and a cancel after an
// undo keep the mode and its group in step; once finished, one undo takes the whole edit back.
TEST_F(ConnectivityEditing, UndoInsideTheModeStopsAtItsStart) {
    activateView(project, plan);
    const ElementId joist = placeBeam(project, beamType, {10, 0, 12}, {10, 10, 12});
    const DocumentSnapshot beforeStart(doc());
    const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
    const auto mode = [&] { return StructConnectivityEditModeMgr::get(doc()); };
    const auto reference = [&] {
        const std::optional<ActiveState> state = mode()->getActiveState();
        return state ? state->refId : ElementId{};
    };

    startConnectivityEdit(project, joist, 0);
    const ElementId referenceAtStart = reference();
    toggleConnectivityReference(project);
    project.undo();
    EXPECT_EQ(reference(), referenceAtStart);
    EXPECT_FALSE(project.canUndo());
    EXPECT_THROW(project.undo(), InvalidOperationException);
    EXPECT_TRUE(isInConnectivityEdit(project));
    EXPECT_TRUE(mode()->isPersistentTransactionGroupOpen());
    EXPECT_EQ(mode()->getCardinalLineIds(doc()).size(), 9u);

    // An edit that fails inside the mode is rolled back alone.
    EXPECT_ANY_THROW(project.edit("Fail", [&] {
        toggleConnectivityReference(project);
        throw InvalidOperationException("The edit fails.");
    }));
    EXPECT_TRUE(isInConnectivityEdit(project));
    EXPECT_FALSE(project.canUndo());
    project.redo();
    EXPECT_NE(reference(), referenceAtStart);
    finishConnectivityEdit(project);
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().size(), undoTexts.size() + 1);

    project.undo();
    EXPECT_FALSE(isInConnectivityEdit(project));
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(beforeStart.matches(doc()));

    // Cancelling after an undo takes back the whole edit too, and the mode starts again.
    startConnectivityEdit(project, joist, 0);
    toggleConnectivityReference(project);
    project.undo();
    cancelConnectivityEdit(project);
    EXPECT_FALSE(isInConnectivityEdit(project));
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(beforeStart.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoTexts);
    startConnectivityEdit(project, joist, 0);
    cancelConnectivityEdit(project);
}

}  // namespace
}  // namespace trabeon
