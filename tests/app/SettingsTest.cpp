/*
 * Checks settings that belong to a project, its parameters, units and materials, against debug
 * switches that belong to the running program. Project settings are made by commands and looked at
 * again after reopening. The switches are read through a list and set by name, and the tests show
 * that undo, redo and reopening leave them alone. Since the switches outlive a project, a test
 * that turns one on has to turn it off again.
 */
#include "app/Datums.h"
#include "app/Settings.h"
#include "database/ids/CategoryId.h"
#include "foundation/Exceptions.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using ProjectSettings = ModelTest;

TEST_F(ProjectSettings, AProjectParameterIsTypedAndShownInTheProjectsUnits) {
    const ElementId level = addLevel(project, "Mezzanine", 7);
    const ElementId headroom = addProjectParameter(project, {"Headroom"}, {CategoryId::levels});
    // The text names its own unit: 10 feet are 10 × 304.8 = 3048 mm once the project's units are
    // metric.
    project.setText(level, headroom, "10'");
    setUnits(project, AUnits(UnitSystem::Metric));
    reopen();
    EXPECT_EQ(project.get(level).getParameterText(headroom), "3048 mm");
}

TEST_F(ProjectSettings, BadMaterialsAndParametersAreRefused) {
    addMaterial(project, "Larch", 16);
    addProjectParameter(project, {"Headroom"}, {CategoryId::levels});
    EXPECT_TRUE(refuses<ArgumentException>([&] { addMaterial(project, "Larch"); }, "in use"));
    EXPECT_TRUE(refuses<ArgumentException>([&] { addMaterial(project, "Air", 0); }, "density"));
    // The category list is empty too, but the message looked for is the one about the name.
    EXPECT_TRUE(refuses<ArgumentException>([&] { addProjectParameter(project, {"Headroom"}, {}); }, "in use"));
    // The name is new here, so only the invalid category can be the reason for the refusal.
    EXPECT_TRUE(refuses<ArgumentException>([&] { addProjectParameter(project, {"Span"}, {kInvalidId}); }, "category"));
}

TEST_F(ProjectSettings, TheDebugSwitchesOfTheHostAndTheModulesAreListedAndSetByName) {
    // Asks for the list anew at each call, so a later lookup sees the current state, and returns a
    // copy that does not depend on that list's lifetime.
    const auto listed = [](std::string_view name) -> std::optional<DebugSwitch> {
        for (const DebugSwitch& found : debugSwitches()) {
            if (found.name == name) {
                return found;
            }
        }
        return std::nullopt;
    };
    const std::optional<DebugSwitch> members = listed("EnableCabaggeForBeamsAndColumns");
    ASSERT_TRUE(members);
    EXPECT_EQ(members->category, DebugModeCategory::Graphics);
    EXPECT_FALSE(members->enabled);
    EXPECT_TRUE(listed("EnableOldAnalyticalModel")->enabled);
    // One of the connections' own.
    const std::optional<DebugSwitch> distance = listed("StructConnDoNotVerifyDistance");
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->category, DebugModeCategory::General);
    EXPECT_EQ(distance->description, "Allow create connections even on input elements which are far away.");
    const Arr<DebugSwitch> all = debugSwitches();
    EXPECT_TRUE(std::ranges::is_sorted(all, {}, &DebugSwitch::name));

    // A switch is none of the project's: setting it is no undo step, and neither undoing the command before nor
    // opening the project again turns it back.
    const ElementId level = addLevel(project, "Mezzanine", 7);
    // Taken after the level is added, so a match below means that setting the switch did not touch
    // the document.
    const DocumentSnapshot before(doc());
    setDebugSwitch("EnableCabaggeForBeamsAndColumns", true);
    EXPECT_TRUE(DebugModes::EnableCabaggeForBeamsAndColumns);
    EXPECT_TRUE(listed("EnableCabaggeForBeamsAndColumns")->enabled);
    EXPECT_TRUE(before.matches(doc()));
    // Were the switch an undo step, this would take back the switch and leave the level standing.
    project.undo();
    EXPECT_FALSE(doc().getElement(level));
    EXPECT_TRUE(DebugModes::EnableCabaggeForBeamsAndColumns);
    project.redo();
    reopen();
    EXPECT_TRUE(DebugModes::EnableCabaggeForBeamsAndColumns);
    // The flag is shared by the whole process: left on, it would reach later tests, among them the
    // check above that it starts disabled.
    setDebugSwitch("EnableCabaggeForBeamsAndColumns", false);
    EXPECT_FALSE(DebugModes::EnableCabaggeForBeamsAndColumns);
}

TEST_F(ProjectSettings, AnUnknownDebugSwitchIsRefusedAndNothingChanges) {
    const Arr<DebugSwitch> before = debugSwitches();
    EXPECT_TRUE(refuses<ArgumentException>([] { setDebugSwitch("EnableCabbage", true); },
                                           "There is no debug switch \"EnableCabbage\"."));
    const Arr<DebugSwitch> after = debugSwitches();
    // Stops the test if the lengths differ, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].enabled, before[i].enabled) << before[i].name;
    }
}

}  // namespace
}  // namespace trabeon
