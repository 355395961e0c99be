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
    EXPECT_TRUE(refuses<ArgumentException>([&] { addProjectParameter(project, {"Headroom"}, {}); }, "in use"));
    EXPECT_TRUE(refuses<ArgumentException>([&] { addProjectParameter(project, {"Span"}, {kInvalidId}); }, "category"));
}

}  // namespace
}  // namespace trabeon
