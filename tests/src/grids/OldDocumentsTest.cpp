// What opening makes of documents saved before the grid tracker, its kick record and the columns' tracker cells.

#include "database/files/StoredDocument.h"
#include "grids/cells/StructuralColumnGridNetTrackerCell.h"
#include "grids/tracker/KickGCSTrackerAppInfo.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using OldDocuments = GridTest;

TEST_F(OldDocuments, GetATrackerAndLetGoOfAttachmentsThatHoldNothing) {
    addFourGrids();
    const ElementId onB2 = column({30, 20, 0});
    const ElementId onA1 = column({0, 0, 0});
    const ElementId beside = column({0.01, 0, 0});
    StoredDocument file(doc());
    file.setUpgradeNumber(1800);
    file.removeElements<GCSTracker>().removeRecord<KickGCSTrackerAppInfo>();
    file.removeObjects<StructuralColumnGridNetTrackerCell>();
    // The column beside the crossing was attached to its grids, as an older version could leave it.
    file.objectIn<StructColumnUserData>(beside).set("m_oAttData",
                                                    file.objectIn<StructColumnUserData>(onA1)["m_oAttData"]);
    file.removeElement(onA1);
    continueWith(file.open());

    ASSERT_EQ(doc().getAll<GCSTracker>().size(), 1u);
    EXPECT_EQ(tracker().getGridIntersections().size(), 4u);
    EXPECT_TRUE(doc().getAppInfo<KickGCSTrackerAppInfo>());
    for (const ElementId id : {onB2, beside}) {
        EXPECT_TRUE(project.get(id).getCell<StructuralColumnGridNetTrackerCell>());
    }
    ASSERT_EQ(refs(onB2).getNumRefs(), 1);
    EXPECT_EQ(refs(onB2).getGridIntRefs()[0].getType(), GridIntRefType::On);
    ASSERT_EQ(refs(beside).getNumRefs(), 1);
    EXPECT_EQ(refs(beside).getGridIntRefs()[0].getType(), GridIntRefType::Within);
    EXPECT_TRUE(isSameGridPair(refs(beside).getGridIntRefs()[0].getGrids(), {a, one}));
    EXPECT_TRUE(isNear(origin(beside), {0.01, 0, 0}));

    project.move(two, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(onB2), {31, 20, 0}));
    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(beside), {0.01, 0, 0}));
}

// A project of this version stored without its tracker gets one on opening, filled from its grids and columns.
TEST_F(OldDocuments, AProjectWithoutItsTrackerGetsOneFilledFromItsGridsAndColumns) {
    addFourGrids();
    const ElementId onB2 = column({30, 20, 0});
    StoredDocument file(doc());
    file.removeElements<GCSTracker>();
    continueWith(file.open());

    ASSERT_EQ(doc().getAll<GCSTracker>().size(), 1u);
    EXPECT_EQ(tracker().getGridIntersections().size(), 4u);
    ASSERT_EQ(refs(onB2).getNumRefs(), 1);
    EXPECT_TRUE(isSameGridPair(refs(onB2).getGridIntRefs()[0].getGrids(), {b, two}));
    project.move(two, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(onB2), {31, 20, 0}));
}

// Before version 2 the tracker kept its intersections in an order that did not tell heights apart: opening forgets
// them, and keeps those of the present order.
TEST_F(OldDocuments, ATrackerOfBeforeHeightsForgetsItsIntersectionsInTheOldOrder) {
    addFourGrids();
    const ElementId trackerId = tracker().getId();
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        StoredDocument file(doc());
        StoredObject& stored = file.objectIn<GCSTracker>(trackerId);
        stored.setVersion(version).set("m_gridIntDB", StoredValue(stored["m_gridIntersections"]));
        const Owner<ADocument> opened = file.open();

        StoredDocument reopened(*opened);
        EXPECT_EQ(reopened.objectIn<GCSTracker>(trackerId)["m_gridIntDB"].items().size(), version == 1 ? 0u : 4u);
        EXPECT_EQ(GCSTracker::getGCSTracker(*opened)->getGridIntersections().size(), 4u);
    }
}

TEST_F(OldDocuments, AFamilyHasNoTracker) {
    continueWith(app.newFamilyDocument());
    EXPECT_FALSE(GCSTracker::getGCSTracker(doc()));
}

}  // namespace
}  // namespace trabeon
