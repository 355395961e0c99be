/*
 * Opens projects rewritten to look like older files and checks the structural settings that
 * result. Each test takes a StoredDocument of the current project, changes its upgrade number,
 * records or element fields, and opens it. The settings may come from the old StructMgr record,
 * from an older settings element or from the defaults, and the upgrade number decides whether the
 * record counts.
 */
#include "app/Settings.h"
#include "database/files/StoredDocument.h"
#include "database/records/UniqueElementsTracking.h"
#include "foundation/Exceptions.h"
#include "settings/Abbreviations.h"
#include "settings/StructMgr.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class OldSettings : public ModelTest {
protected:
    /// The project as a version with that upgrade number stored it. Up to 1000 there was no settings element.
    StoredDocument storedAt(int upgradeNumber) {
        StoredDocument file(doc());
        file.setUpgradeNumber(upgradeNumber);
        if (upgradeNumber < 1001)
            file.removeElements<StructuralSettings>();
        return file;
    }

    static StoredObject& oldRecord(StoredDocument& file) { return file.record<StructMgr>().setVersion(7); }
};

TEST_F(OldSettings, TakeTheRecordsValuesOnlyFromFilesThatKeptThemThere) {
    // The same record is written into each file. It is ignored at 979 and again from 1655, where
    // the defaults appear. In between its values are taken, and up to 1308 the lengths are divided
    // by 12: 0.5 becomes about 0.0417 and 0.24 becomes 0.02. From 1309 they are taken as they
    // stand. The tolerance 2 is never divided.
    const struct {
        int storedAt;
        double braceOffset, cutback, supportTolerance;
        bool checksCycles;
    } cases[] = {
        {979, 1.0 / 288, 1.0 / 288, 1, true}, {990, 0.5 / 12, 0.02, 2, false}, {1308, 0.5 / 12, 0.02, 2, false},
        {1309, 0.5, 0.24, 2, false},          {1654, 0.5, 0.24, 2, false},     {1655, 1.0 / 288, 1.0 / 288, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedAt);
        StoredDocument file = storedAt(c.storedAt);
        oldRecord(file)
            .set("m_parallelBraceOffset", 0.5)
            .set("m_symbolicCutback", 0.24)
            .set("m_toleranceSupport", 2.0)
            .set("m_supportCycle", false);
        const Project opened(file.open());
        const StructuralSettings& settings = structuralSettings(opened);
        // The files below 1001 arrive without a settings element and the others with one; either
        // way a single element must remain.
        EXPECT_EQ(opened.document().getAll<StructuralSettings>().size(), 1u);
        EXPECT_DOUBLE_EQ(settings.getBraceParallelLineOffset(), c.braceOffset);
        EXPECT_DOUBLE_EQ(settings.getSymbolicCutbackForBeamAndTruss(), c.cutback);
        // The record has one cutback, which serves both the beams and the braces.
        EXPECT_DOUBLE_EQ(settings.getSymbolicCutbackForBrace(), c.cutback);
        EXPECT_EQ(settings.getAnalyticalModelSupportDistanceTolerance(), c.supportTolerance);
        EXPECT_EQ(settings.getAnalyticalModelCheckCircularReferences(), c.checksCycles);
        EXPECT_FALSE(settings.getUseLoadsDisplayScaling());
    }
}

TEST_F(OldSettings, AFileWithoutTheRecordsValuesGetsTheDefaultsUndivided) {
    // At 1200 lengths from the record would be divided by 12, but the default must not be, or this
    // would read 1.0 / 3456.
    continueWith(storedAt(1200).open());
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForBrace(), 1.0 / 288);

    continueWith(storedAt(900).removeRecord<StructMgr>().open());
    EXPECT_NE(doc().getAppInfo<StructMgr>(), nullptr);
}

TEST_F(OldSettings, AFileOfThisVersionThatLostItsSettingsOpensWithNewOnesWithTheDefaults) {
    // Moves the value away from its default, so that an element that survived the removal would be
    // noticed.
    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0.5); });
    StoredDocument file(doc());
    file.removeElements<StructuralSettings>();
    continueWith(file.open());
    ASSERT_EQ(doc().getAll<StructuralSettings>().size(), 1u);
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 1.0 / 256);
}

TEST_F(OldSettings, TheElementThatTheRecordNamesIsRegisteredAndFilled) {
    const ElementId settingsId = structuralSettings(project).getId();
    StoredDocument file = storedAt(1500);
    // Without the tracking record, the id in the old record is what names the settings element.
    // Getting the same id back shows that the element was found and not replaced by a new one.
    file.removeRecord<UniqueElementsTracking>();
    oldRecord(file).set("m_structSettingsElemId", settingsId).set("m_showBraceBelow", true);
    const Project opened(file.open());
    EXPECT_EQ(structuralSettings(opened).getId(), settingsId);
    EXPECT_TRUE(structuralSettings(opened).getShowBraceBelow());
}

TEST_F(OldSettings, AnUnknownBraceRepresentationFailsTheOpening) {
    // The number 1400 lies in the range where the record is read, so the bad value is reached.
    StoredDocument file = storedAt(1400);
    oldRecord(file).set("m_braceReprType", 3);
    EXPECT_TRUE(throws<ApplicationException>([&] { file.open(); }, "Please refer to BracePlanRepresentation."));
}

TEST_F(OldSettings, AnEarlyElementGivesBracesTheBeamCutbackAndReadsMissingLengthsAsZero) {
    StoredDocument file(doc());
    file.recordUpgrade("A471337B-8780-4BD7-ADAE-BED270034F3A");
    file.element(structuralSettings(project).getId())
        .setVersion(3)
        .set("m_symbolicCutback", 0.125)
        .remove("m_symbolicBraceCutback")
        .remove("m_columnCutback");
    continueWith(file.open());
    // The brace field is gone, so braces take the beam's 0.125. The column field has no such
    // source and reads 0, not the default 1.0 / 256.
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForBrace(), 0.125);
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 0);
}

TEST_F(OldSettings, EachFileHandsOverItsOwnAbbreviations) {
    // The second pass would still see "T" if the values handed over by the first file were kept or
    // added to.
    for (const char* text : {"T", "B"}) {
        const Arr<AbbreviationItem> stored{{7, "Layer", text, ReinforceAbbreviationType::Path}};
        StoredDocument file(doc());
        file.element(structuralSettings(project).getId())
            .setVersion(20)
            .set("m_oAbbreviationNames", Arr<AString>{text})
            .set("m_oAbbreviationItems", stored);
        // The opened file itself is not needed: the abbreviations are fetched afterwards through
        // static calls.
        file.open();

        Arr<AString> names;
        Arr<AbbreviationItem> items;
        StoreMovedAbbreviationsToReinforcementSettings::getAbbreviationNamesToMove(names);
        StoreMovedAbbreviationsToReinforcementSettings::getAbbreviationItemsToMove(items);
        EXPECT_EQ(names, Arr<AString>{text});
        EXPECT_TRUE(items == stored);
    }
    EXPECT_THROW(AbbreviationItem(7, "Layer", "T", ReinforceAbbreviationType{2}), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace trabeon
