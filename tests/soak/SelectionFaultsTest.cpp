// The controls of a selection under failed allocations: where making them runs out of memory, once or with the memory
// staying out from there on, they are made whole when next asked for, and no control is left in the document that the
// selection does not list.
#include <functional>
#include <new>
#include <optional>

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "database/files/DocumentFile.h"
#include "essentials/controls/Selection.h"
#include "soak/AllocationFaults.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// A beam between two columns, selected in the plan of its level, where it shows the controls of its ends.
class SelectionFaults : public ModelTest {
protected:
    SelectionFaults() {
        activateView(project, plan);
        select(project, beam);
        shown = controls(project).size();
    }

    /// The selection lists as many controls as the beam showed at first, or none where it is not selected, and they
    /// are all the temporary elements there are.
    testing::AssertionResult controlsAreWhole(Project& shownIn) {
        const Arr<ElementId> listed = controls(shownIn);
        const IdSet temporary = shownIn.document().getTemporaryElementIds();
        if (const std::size_t expected = selection(shownIn).contains(beam) ? shown : 0; listed.size() != expected) {
            return testing::AssertionFailure() << listed.size() << " controls listed of " << expected;
        }
        if (IdSet(listed.begin(), listed.end()) != temporary) {
            return testing::AssertionFailure()
                   << temporary.size() << " temporary elements for " << listed.size() << " controls listed";
        }
        return testing::AssertionSuccess();
    }

    ElementId ground = addLevel(project, "Ground", 0);
    ElementId top = addLevel(project, "Top", 12);
    ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    ElementId beamType = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    ElementId column1 = placeColumn(project, columnType, {0, 0, 0}, 12);
    ElementId column2 = placeColumn(project, columnType, {20, 0, 0}, 12);
    ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    ElementId plan = addPlan(project, top);
    /// How many controls the selected beam shows.
    std::size_t shown = 0;
};

TEST_F(SelectionFaults, ControlsThatRunOutOfMemoryAreMadeWholeWhenNextAskedFor) {
    ASSERT_GT(shown, 1u);
    ASSERT_TRUE(controlsAreWhole(project));
    const struct {
        const char* what;
        std::function<void()> makeControls;
    } makings[] = {
        {"selecting the beam again", [&] { select(project, beam); }},
        // As after undo, which runs no steps for the controls.
        {"asking for the controls once they are out of date",
         [&] {
             Selection::of(doc()).invalidateControls();
             (void)controls(project);
         }},
    };
    for (const auto& [what, makeControls] : makings) {
        for (const bool memoryStaysOut : {false, true}) {
            const std::size_t failures = allocation_faults::failEachInTurn<std::bad_alloc>(
                makeControls,
                [&](std::size_t allocation, bool) {
                    EXPECT_TRUE(controlsAreWhole(project))
                        << what << (memoryStaysOut ? ", memory out from allocation " : ", failing at allocation ")
                        << allocation;
                },
                memoryStaysOut);
            EXPECT_GT(failures, shown) << what;
        }
    }
}

// The list of the controls grows as they are added, which the first controls that a document shows must find memory
// for: where there is none, the control just added is listed all the same, or it would stay in the view with nothing to
// take it away. The selection is made, its allocations failing in turn, in the document opened anew for each try.
TEST_F(SelectionFaults, TheFirstControlsOfADocumentThatRunOutOfMemoryLeaveNoneUnlisted) {
    const AString saved = saveDocumentToBytes(doc());
    std::optional<Project> opened;
    for (const bool memoryStaysOut : {false, true}) {
        const std::size_t failures = allocation_faults::failEachInTurn<std::bad_alloc>(
            [&] {
                {
                    const allocation_faults::Paused settingUp;
                    opened.emplace(openDocumentFromBytes(saved));
                    activateView(*opened, plan);
                }
                select(*opened, beam);
            },
            [&](std::size_t allocation, bool) {
                EXPECT_TRUE(controlsAreWhole(*opened))
                    << (memoryStaysOut ? "memory out from allocation " : "failing at allocation ") << allocation;
            },
            memoryStaysOut);
        EXPECT_GT(failures, shown);
    }
}

}  // namespace
}  // namespace trabeon
