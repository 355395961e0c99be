/*
 * Checks that files stored in an earlier state open with complete schedules. A test turns the
 * fixture's document into a stored file, makes it look older by lowering its upgrade number,
 * dropping a named upgrade or removing stored data, and opens it again. Where continueWith takes
 * over the opened project, the fixture's helpers read from that one afterwards; the ids noted
 * earlier still serve, since they are the same in the file.
 */
#include "column_schedule/GCSElemTracking.h"
#include "database/files/StoredDocument.h"
#include "database/parameters/ParamSet.h"
#include "database/units/AUnits.h"
#include "essentials/views/DBViewType.h"
#include "settings/StructuralSettings.h"
#include "src/column_schedule/ScheduleTest.h"

namespace trabeon {
namespace {

class OldSchedules : public ScheduleTest {
protected:
    /// As a version before the dimensions were split wrote it: the mesh width stood for all five, the columns per row
    /// were in the view's own store, and the structural settings hid the level at 10.
    StoredDocument oldFile() {
        // These settings go into the live document first, because the stored file is made from its
        // state at that moment.
        project.edit("Old settings", [&] {
            doc().require(schedule).addParam(ParamId::scheduleColumnsPerRow, 20);
            StructuralSettings::getStructuralSettings(doc())->getHiddenLevelIdsForWrite().insert(level10);
        });
        StoredDocument file(doc());
        file.setUpgradeNumber(1382);
        StoredObject& stored = file.objectIn<DBViewGraphSchedColumn>(schedule);
        stored.set("m_meshWidth", 0.1);
        // These fields must be absent, not just hold defaults, so that their values after opening
        // can come only from the upgrade.
        for (const char* field : {"m_columnsPerRow", "m_isLegacy", "m_aoAttrs", "m_widthScale", "m_hiddenLevelIds",
                                  "m_sideWidth", "m_heightAbove", "m_heightBelow", "m_heightBetween"}) {
            stored.remove(field);
        }
        return file;
    }
};

TEST_F(OldSchedules, TheirDimensionsTextsAndHiddenLevelsAreTakenOver) {
    continueWith(oldFile().open());
    // The count moves from the view's parameter store into the view itself, and the old entry is
    // removed so that the two cannot disagree.
    EXPECT_EQ(view().getNumberOfColumnsPerLine(), 20);
    EXPECT_FALSE(view().getStoredParams().has(ParamId::scheduleColumnsPerRow));
    // From the old width of 0.1, the side bands and the space below take the full value, while the
    // spaces above and between rows take half, 0.05.
    EXPECT_EQ(view().getSideWidth(), 0.1);
    EXPECT_EQ(view().getHeightAbove(), 0.05);
    EXPECT_EQ(view().getHeightBelow(), 0.1);
    EXPECT_EQ(view().getHeightBetween(), 0.05);
    for (int kind = 0; kind < GCSAttrCount; ++kind) {
        EXPECT_TRUE(view().getLineAndTextAttr(kind)) << kind;
    }
    EXPECT_TRUE(view().getIsLegacy());
    // The hidden level changes hands: the schedule takes it over and the structural settings no
    // longer list it.
    EXPECT_EQ(view().getHiddenLevelIds(), IdSet{level10});
    EXPECT_TRUE(StructuralSettings::getStructuralSettings(doc())->getHiddenLevelIds().empty());
    // Twenty columns to a row leave the seven squares in one row, so a horizontal line at 10 could
    // only be that of the hidden level.
    for (const auto& [start, end] : table().lines) {
        EXPECT_FALSE(almostEqual(start.z, 10) && almostEqual(end.z, 10));
    }
}

TEST_F(OldSchedules, TheirPointsTakeTheNamesOfTheirGridsWhenTheTrackerDoes) {
    StoredDocument file(doc());
    // Makes the file count as one that has not had this upgrade, so that it runs on opening.
    file.dropUpgrade("AddGridIntersectionGridsText");
    // Writes the name directly into the file, so no edit in the project can pass it on to the
    // schedule.
    file.element(grid("1")).set("m_text", "9");
    continueWith(file.open());
    // The upgraded file's schedules are rebuilt too, so the renamed grid takes its place by its new name.
    EXPECT_EQ(locations(), (Arr<AString>{"A-2", "A-3", "A-4", "A-9", "B-2", "B-3", "B-9"}));
}

TEST_F(OldSchedules, AnUpgradedFileRebuildsWhatItsSchedulesStored) {
    const auto withoutContent = [&] {
        StoredDocument file(doc());
        file.objectIn<DBViewGraphSchedColumn>(schedule).remove("m_visGridIntPntArr");
        return file;
    };
    // A file of this version is taken as it was stored.
    continueWith(withoutContent().open());
    EXPECT_EQ(squares(), 0);
    // The project now open already has no squares, so the seven found later must come from a
    // rebuild and not from stored content.
    StoredDocument older = withoutContent();
    older.dropUpgrade("UpgradeElementFormatOptions");
    continueWith(older.open());
    EXPECT_EQ(squares(), 7);
}

TEST_F(OldSchedules, AProjectWithoutTheViewTypeOfSchedulesGetsItAndItsSchedulesTakeIt) {
    StoredDocument file(doc());
    file.setUpgradeNumber(1321).removeElement(view().getTypeId());
    continueWith(file.open());
    // The type id is read again from the reopened schedule, since the element it referred to
    // before was removed from the file.
    const auto* type = doc().get<DBViewType>(view().getTypeId());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->getViewFamily(), ViewFamily::ColumnSchedule);
}

TEST_F(OldSchedules, ADocumentWithoutTheRecordOfSchedulesGetsIt) {
    StoredDocument file(doc());
    file.setUpgradeNumber(1352).removeRecord<GCSElemTracking>();
    continueWith(file.open());
    EXPECT_TRUE(doc().getAppInfo<GCSElemTracking>());
}

TEST_F(OldSchedules, ANumberFormatThatCannotShowLengthsLeavesTheFormatToTheProject) {
    struct Case {
        FormatOptions stored;
        bool keptAsStored;
    };
    const Case cases[] = {
        {FormatOptions(UnitTypeId::Degrees, 1), false},
        {FormatOptions(UnitTypeId::SquareFeet, 0.5), false},
        {FormatOptions(UnitTypeId::Inches, 0.25), true},
    };
    const ElementId viewId = schedule;
    for (const Case& c : cases) {
        project.edit("Format", [&] { doc().require<DBViewGraphSchedColumn>(viewId).setFormatOptions(c.stored); });
        StoredDocument file(doc());
        file.dropUpgrade("UpgradeElementFormatOptions");
        // Opens beside the fixture's project without replacing it, so the next round edits the
        // same document again.
        const Project opened(file.open());
        const FormatOptions* format = opened.get<DBViewGraphSchedColumn>(viewId).getFormatOptions();
        ASSERT_TRUE(format);
        EXPECT_EQ(*format == c.stored, c.keptAsStored) << static_cast<int>(c.stored.getUnit());
        // A unit of angle or area is replaced by a format that defers to the project, whereas
        // inches measure length and stay as stored.
        EXPECT_EQ(format->usesDefault(), !c.keptAsStored);
    }
    // A file that has had the upgrade keeps what it stores.
    const Project opened(StoredDocument(doc()).open());
    // The fixture's project still holds the format of the last round, which is why the third case
    // is expected.
    EXPECT_EQ(*opened.get<DBViewGraphSchedColumn>(viewId).getFormatOptions(), cases[2].stored);
}

}  // namespace
}  // namespace trabeon
