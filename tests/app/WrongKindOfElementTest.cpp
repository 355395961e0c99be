// Commands given an element of another kind than they work on refuse it and leave the project as it was.
#include "app/BeamSystems.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sheets.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class WrongKindOfElement : public ModelTest {
protected:
    Project linked = app.newProject();
    ElementId level = addLevel(project, "Level 1", 0);
    ElementId plan = addPlan(project, level);
    ElementId beam = placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 0}, {20, 0, 0});
};

TEST_F(WrongKindOfElement, IsRefused) {
    addDesignOption(project, "Option 1");
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"a level as the link's design option", [&] { linkModel(project, linked, Trf(), level); }},
        {"a view as the link's design option", [&] { linkModel(project, linked, Trf(), plan); }},
        {"a level locked to a beam system", [&] { lockBeamToSystem(project, level, true); }},
        {"a beam of no system locked to one", [&] { lockBeamToSystem(project, beam, true); }},
        {"a beam detached as a column", [&] { detachColumn(project, beam, 0); }},
        {"a level exploded as a truss", [&] { explodeTruss(project, level); }},
    };
    for (const auto& [what, command] : commands) {
        EXPECT_TRUE(refuses<ArgumentException>(command)) << what;
    }
    EXPECT_FALSE(project.get(beam).isLocked());
}

TEST_F(WrongKindOfElement, ADesignOptionOrTheMainModelTakesTheLink) {
    const ElementId option = addDesignOption(project, "Option 1");
    EXPECT_EQ(project.get(linkModel(project, linked, Trf(), option)).getDesignOptionId(), option);
    EXPECT_FALSE(project.get(linkModel(project, linked, Trf())).getDesignOptionId().isValid());
}

TEST_F(WrongKindOfElement, ASheetWithoutANameIsCalledAfterItsType) {
    const ElementId first = addSheet(project, "");
    const ElementId second = addSheet(project, "");
    EXPECT_EQ(project.get(first).getName(), "Sheet");
    EXPECT_EQ(project.get(second).getName(), "Sheet (2)");
}

}  // namespace
}  // namespace trabeon
