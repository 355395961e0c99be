// The record that once held the settings still tells the analysis of members that turn transient.
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "database/ids/CategoryId.h"
#include "families/instances/FamilyInstance.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using StructuralRecord = ModelTest;

TEST_F(StructuralRecord, AMemberThatTurnsTransientTakesItsAnalyticalModelAlong) {
    addLevel(project, "Roof", 12);
    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 12}, {10, 0, 12});
    const ElementId modelId = project.get(beam).getAnalyticalModelId();
    ASSERT_TRUE(modelId.isValid());
    project.edit("Preview", [&] {
        doc().require(beam).setTransient(true);
        // At once, and not only when the model next follows its member.
        EXPECT_TRUE(project.get(modelId).isTransient());
    });
    EXPECT_TRUE(project.get(modelId).isTransient());
    project.undo();
    EXPECT_FALSE(project.get(modelId).isTransient());
}

}  // namespace
}  // namespace trabeon
