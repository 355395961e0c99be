#include "database/files/FileSystem.h"
#include "database/ids/ParamId.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using ProjectTest = ModelTest;

TEST_F(ProjectTest, ANewDocumentHasNothingToUndo) {
    EXPECT_FALSE(project.canUndo());
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { project.undo(); }));

    continueWith(app.newProject(UnitSystem::Metric));
    continueWith(app.newFamilyDocument());
}

}  // namespace
}  // namespace trabeon
