// The grid tracker of a project that several users share.
#include "database/records/Worksharing.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using SharedProject = GridTest;

TEST_F(SharedProject, KeepsTheGridTrackerInItsSystemPartition) {
    project.edit("Share", [&] { project.document().getOrAddAppInfo<Worksharing>()->setEnabled(true); });
    const auto* worksharing = project.document().getAppInfo<Worksharing>();
    EXPECT_EQ(worksharing->getPartition(tracker().getId()), (Partition{7, true, ""}));
}

}  // namespace
}  // namespace trabeon
