/*
 * Tests of the records that handle copying for each kind of element: their number and order, and
 * what they do with roofs, fixtures and columns. A debug switch adds the roof record, which shifts
 * the index of the fixtures behind it. The copying tests run whole sessions on a direct link, on a
 * nested link and within the project itself, and check the place and type of the copy.
 */
#include "app/Building.h"
#include "building/copywatch/BuildingCopyWatchRecords.h"
#include "building/roofs/Roof.h"
#include "copy_monitor/CopyWatchFunctionTable.h"
#include "database/ids/CategoryId.h"
#include "database/ids/SpecialIds.h"
#include "essentials/links/BlmLink.h"
#include "families/copywatch/FamilyCopyWatchRecords.h"
#include "foundation/DebugModes.h"
#include "src/copy_monitor/CopyMonitorTest.h"

namespace trabeon {
namespace {

using CopyMonitorRecords = CopyMonitorTest;

// With six records the valid indices are 0 to 5. An index equal to the count gives a warning and
// null.
TEST_F(CopyMonitorRecords, WithoutTheRoofSwitchTheFixturesFollowTheFloors) {
    EXPECT_EQ(getNumOfCopyWatchFncRegRecs(), 6);
    const auto* fixtures = dynamic_cast<const FixtureCopyWatchFunctionRegRec*>(getCopyWatchFncRegRec(5));
    ASSERT_NE(fixtures, nullptr);
    EXPECT_EQ(fixtures->getCategoryId(), CategoryId::fixtures);
    expectDebugWarning("Invalid request to getCopyWatchFncRegRec");
    EXPECT_EQ(getCopyWatchFncRegRec(6), nullptr);
}

TEST_F(CopyMonitorRecords, WithTheRoofSwitchTheRoofsComeFirst) {
    const ScopedDebugMode roofs(DebugModes::EnableRoofsCopyWatch, true);
    EXPECT_EQ(getNumOfCopyWatchFncRegRecs(), 7);
    EXPECT_NE(dynamic_cast<const RoofCopyWatchSettingsFncReg*>(getCopyWatchFncRegRec(5)), nullptr);
    EXPECT_NE(dynamic_cast<const FixtureCopyWatchFunctionRegRec*>(getCopyWatchFncRegRec(6)), nullptr);
}

// The roof record takes roofs as the level record takes levels: each copied alone through the link's transform.
TEST_F(CopyMonitorRecords, WithTheRoofSwitchARoofIsCopiedThroughTheLink) {
    const ScopedDebugMode roofs(DebugModes::EnableRoofsCopyWatch, true);
    const ElementId roof =
        placeRoof(linked, addRoofType(linked, "Roof", 0.5), RoofShape::Flat, XYZ{0, 0, 10}, XYZ{20, 10, 10}, 0);
    const ElementId link = linkIt();
    startCopyMonitor(project, link);
    EXPECT_EQ(copyFromLink(project, {roof}).size(), 1u);
    finishCopyMonitor(project);

    ASSERT_EQ(count<Roof>(), 1u);
    const Roof& copy = *doc().getAll<Roof>().front();
    const Outline box = copy.getBoundingBox();
    // The link maps (x, y) to (100 - y, x), so the outline from (0, 0) to (20, 10) becomes (90, 0)
    // to (100, 20). Its base rises from 10 to 12.
    EXPECT_TRUE(isNear(box.min.withZ(0), {90, 0, 0}));
    EXPECT_TRUE(isNear(box.max.withZ(0), {100, 20, 0}));
    EXPECT_NEAR(box.min.z, 12, 1e-9);
    EXPECT_EQ(project.get(copy.getTypeId()).getName(), "Roof");
}

TEST_F(CopyMonitorRecords, ANestedLinkServesOnlyTheFixtures) {
    Project inner = app.newProject();
    const ElementId fixtureType = addType(inner, FamilyDefinition{"Anchor", CategoryId::fixtures});
    const ElementId fixture = placeInstance(inner, fixtureType, {1, 0, 0});
    // A column type next to the fixture type: the type map must still come out with one entry.
    addRectangularType(inner, MemberKind::Column, 1, 1);
    const ElementId outer = linkIt();
    const ElementId nested = linkNestedModel(project, outer, inner, Trf::translation({5, 0, 0}));
    const Pick fixtureTypeRef = project.get<BlmLinkInstance>(nested).makePickThrough(fixtureType);

    startCopyMonitor(project, nested);
    EXPECT_EQ(settings().getTypeCopyMap().size(), 1u);
    EXPECT_EQ(settings().getCopyTypeFor(fixtureTypeRef), CopyTypeId::matchingType);
    copyFromLink(project, {fixture});
    finishCopyMonitor(project);
    ASSERT_EQ(columns().size(), 1u);
    // The nested link's shift applies first, taking (1, 0, 0) to (6, 0, 0), then the outer link's
    // placement, giving (100, 6, 2). The helper returns all family instances, so the fixture is
    // found there too.
    EXPECT_TRUE(isNear(columns().front()->getInstanceOrigin(), {100, 6, 2}));
    EXPECT_EQ(columns().front()->getCategoryId(), CategoryId::fixtures);
}

TEST_F(CopyMonitorRecords, WithinTheProjectAColumnKeepsItsOwnType) {
    const ElementId type = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId column = placeColumn(project, type, {5, 5, 0}, {level0, level10});
    // An invalid id in place of a link starts the session on the project itself, with no transform
    // and no types to map.
    startCopyMonitor(project, kInvalidId);
    EXPECT_EQ(settings().getLinkId(), kInvalidId);
    copyFromLink(project, {column});
    // Read before the finish, while the session still exists.
    EXPECT_TRUE(getCopyWatchModeMgr(doc())->getTypeMapInSession().empty());
    finishCopyMonitor(project);
    ASSERT_EQ(columns().size(), 2u);
    // Instances come by ascending id, so the copy is second, at the same place as its original.
    EXPECT_EQ(columns()[1]->getTypeId(), type);
    EXPECT_TRUE(isNear(columns()[1]->getInstanceOrigin(), {5, 5, 0}));
}

}  // namespace
}  // namespace trabeon
