/*
 * Checks what opening an older document does to its columns. Each test builds a model in the
 * present form, takes a StoredDocument of it, makes that look old by lowering its upgrade number
 * or dropping an upgrade and by removing or setting stored members, and goes on with the opened
 * result. Elements keep their ids across the reopening, so the same ids are looked up before and
 * after, but references and pointers taken earlier belong to the document that was left. Changes
 * to the stored file have to be made before open().
 */
#include "analysis/AnalyticalModelStick.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/files/StoredDocument.h"
#include "database/ids/SpecialIds.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/drivers/EndInfo.h"
#include "families/FamilyFailures.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "framing/StructRelease.h"
#include "graphics/GRep.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

class OldColumns : public ColumnTest {
protected:
    /// As it was written before slanted ends had cuts of their own, and columns a location line.
    StoredDocument oldFile() {
        // The cells, steps and location line tags are taken out along with the lower number, so
        // whatever a test finds of them after opening was put there by the opening.
        StoredDocument file(doc());
        file.setUpgradeNumber(1800);
        file.removeObjects<SlantedColumnEndGeometryCell>().removeObjects<CutStructureWithPlaneGStep>();
        for (StoredObject* stored : file.objects<StructColumnUserData>()) {
            stored->remove("m_tagLocationLine");
        }
        return file;
    }

    int locationLineTag(ElementId id) {
        // The tag is read from a newly stored copy of the current document, so call this after
        // continueWith to see the upgraded value.
        return StoredDocument(doc()).objectIn<StructColumnUserData>(id)["m_tagLocationLine"].as<int>();
    }
};

TEST_F(OldColumns, AnAttachmentWithAnOffsetBecomesACutExtension) {
    // The slab spans x from -5 to 50. The axis of the first column rises 4 for every 3 along x, so
    // run on to height 12 it is at x = 9, under the slab; the second gets there at x = 29.
    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 0.5), XYZ{-5, -5, 12}, XYZ{50, 5, 12});
    const ElementId apart = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
    const ElementId touching = placeSlantedColumn(project, columnType, {20, 0, 0}, {23, 0, 4});
    const ElementId upright = column({40, 0, 0});
    const ElementId onPlane = placeSlantedColumn(project, columnType, {60, 0, 0}, {63, 0, 4});
    attachColumn(project, apart, kTopEnd, floor, {.offset = 0.25});
    attachColumn(project, touching, kTopEnd, floor);
    // The plane stands at x = 62, between the column's ends at x = 60 and 63, so the axis crosses
    // it.
    attachColumn(project, onPlane, kTopEnd, addReferencePlane(project, {62, -5, 0}, {62, 5, 0}));
    // Shows that the attachment held before the upgrade; otherwise the same check after opening
    // would prove nothing.
    ASSERT_TRUE(instance(onPlane).topIsAttachedAndActive(true));
    continueWith(oldFile().open());

    // One to a reference plane goes even without an offset, and leaves no extension.
    EXPECT_FALSE(instance(onPlane).topIsAttachedAndActive(true));
    EXPECT_EQ(number(onPlane, ParamId::topCutExtension), 0.0);

    EXPECT_FALSE(instance(apart).topIsAttachedAndActive(true));
    // The offset of 0.25 comes back with its sign turned: an offset holds the end short of its
    // target, while a positive extension lengthens the column.
    EXPECT_EQ(number(apart, ParamId::topCutExtension), -0.25);
    // Without an offset the attachment to the floor survives.
    EXPECT_EQ(ColumnAttachment::getColumnAttachment(instance(touching), kTopEnd)->getJustification(),
              ColumnJustification::Midline);
    // Both ends get a cutting plane, though just the top was attached.
    for (const ElementId cutterId : {CutterId::columnBase, CutterId::columnTop}) {
        EXPECT_TRUE(CutStructureWithPlaneGStep::find(instance(apart), cutterId)->getPlane());
    }
    // A slanted column gains a tag for its location line, and an upright one is left without.
    EXPECT_NE(locationLineTag(apart), kNoTag);
    EXPECT_EQ(locationLineTag(upright), kNoTag);
}

TEST_F(OldColumns, AnAttachmentWhoseTargetTheAxisMissesIsNotTurnedIntoACutExtension) {
    const ElementId floorType = addFloorType(project, "Slab", 0.5);
    const ElementId over = placeFloor(project, floorType, XYZ{-5, -5, 12}, XYZ{20, 5, 12});
    // The axis reaches height 12 at x = 9, far from this slab, which begins at x = 100.
    const ElementId aside = placeFloor(project, floorType, XYZ{100, -5, 12}, XYZ{120, 5, 12});
    const ElementId id = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
    attachColumn(project, id, kTopEnd, over, {.offset = 0.25});
    StoredDocument file = oldFile();
    // The column is first attached to a floor that it does meet, and the target is swapped in the
    // stored file, so the miss is first found on opening.
    file.objectIn<ColumnAttachment>(id).set("m_targetId", aside);
    continueWith(file.open());

    // It no longer holds the end, so its offset is no part of the end's cut, and opening lets it go.
    EXPECT_EQ(reported(FamilyFailures::ColumnMissesTarget).size(), 1u);
    EXPECT_FALSE(instance(id).topIsAttachedAndActive(true));
    EXPECT_EQ(number(id, ParamId::topCutExtension), 0.0);
    // A further change to the column brings no second message, since the attachment is gone.
    project.move(id, {1, 0, 0});
    EXPECT_TRUE(reported(FamilyFailures::ColumnMissesTarget).empty());
}

// When slanted ends gain cuts of their own, a column whose top rests on the side of a beam keeps the old way of cutting
// at that beam, and its top is cut along the beam's face; one that no beam carries keeps its ends as they were stored.
TEST_F(OldColumns, ASlantedColumnOnABeamKeepsTheOldBeamCutsAlongTheBeam) {
    // The beam runs along y through (3, 0, 4), where the first column has its top; the second
    // stands 20 further along x, clear of it.
    beam({3, -5, 4}, {3, 5, 4});
    const ElementId onBeam = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
    const ElementId free = placeSlantedColumn(project, columnType, {20, 0, 0}, {23, 0, 4});
    // The instance is looked up at each call, so the lambda also serves for the document opened
    // below.
    const auto attachment = [&](ElementId id) {
        return instance(id).getStructColumnCurveDriver()->columnAttachmentData();
    };
    ASSERT_TRUE(instance(onBeam).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd));
    StoredDocument file = oldFile();
    for (const ElementId id : {onBeam, free}) {
        // Both ends are stored as Midline, so Tangent at the top afterwards can have come only
        // from the upgrade.
        file.objectIn<ColumnStructuralAttachment>(id).set(
            "m_justification", std::array{ColumnJustification::Midline, ColumnJustification::Midline});
    }
    continueWith(file.open());

    const auto keepsOldCuts = [&](ElementId id) {
        return instance(id).getCell<SlantedColumnEndGeometryCell>()->keepsOldBeamCuts();
    };
    EXPECT_TRUE(keepsOldCuts(onBeam));
    EXPECT_EQ(attachment(onBeam).getJustification(kTopEnd), ColumnJustification::Tangent);
    EXPECT_EQ(attachment(onBeam).getJustification(kBaseEnd), ColumnJustification::Midline);
    EXPECT_FALSE(keepsOldCuts(free));
    EXPECT_EQ(attachment(free).getJustification(kTopEnd), ColumnJustification::Midline);
}

TEST_F(OldColumns, ASlantedColumnStaysCutBackWhereABeamRanThroughItsEnd) {
    // A join lists first the member that was there first.
    beam({3, 0, 4}, {13, 0, 4});
    // This beam starts at the top of the upright column, as the other does at the top of the
    // slanted one, so the two columns differ in their slant and not in how a beam meets them.
    beam({20, 0, 12}, {30, 0, 12});
    const ElementId slanted = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
    const ElementId upright = column({20, 0, 0});
    const EndJoin& atTop = instance(slanted).getCurveDriver()->getElemsAtControlJoin(kTopEnd);
    // The upgrade is tried on a join with the beam in front, which depends on the beams being
    // placed before the columns. These checks stop the test if that order is lost.
    ASSERT_GE(atTop.size(), 2u);
    ASSERT_EQ(project.get<FamilyInstance>(atTop.front().id).getStructType(), StructType::Beam);

    StoredDocument file(doc());
    file.setUpgradeNumber(2219);
    for (const ElementId id : {slanted, upright}) {
        // Each end is stored as extended, so a false after opening is the work of the upgrade. It
        // is expected at one end of the four: the slanted top.
        file.objectIn<StructColumnUserData>(id).set("m_extended", std::array<bool, 2>{true, true});
    }
    continueWith(file.open());
    EXPECT_FALSE(data(slanted).isExtendedAtEnd(kTopEnd));
    EXPECT_TRUE(data(slanted).isExtendedAtEnd(kBaseEnd));
    EXPECT_TRUE(data(upright).isExtendedAtEnd(kTopEnd));
}

TEST_F(OldColumns, OnlyInstancesGetTheirDataAnew) {
    const ElementId id = column();
    // The model goes first, while the data that holds its id can still be read; the next step
    // takes that data out of the file.
    project.remove(data(id).getAnalyticalModelId());
    StoredDocument file(doc());
    file.setUpgradeNumber(1082).element(id).remove("m_userData");
    continueWith(file.open());
    // data() dereferences what it finds, so this also needs the column to have been given new
    // data.
    EXPECT_TRUE(data(id).isExtendedAtEnd(kTopEnd));
    EXPECT_EQ(instance(id).getGRep()->numSubNodes(), 2);
}

TEST_F(OldColumns, DataWithoutAVersionAlsoDrawsAnUntaggedGroup) {
    const ElementId id = column();
    StoredDocument file(doc());
    file.objectIn<StructColumnUserData>(id).remove("m_version");
    continueWith(file.open());
    // The move changes the column after loading, so the graphics below are those it has once it
    // has been edited with the versionless data.
    project.move(id, {1, 0, 0});

    const GRep& graphics = *instance(id).getGRep();
    // One more than the two of a column whose data was made anew, in the test above. It is an
    // assertion because nodes 1 and 2 are read next.
    ASSERT_EQ(graphics.numSubNodes(), 3);
    EXPECT_EQ(graphics.getSubNode(1)->getTag(), kNoTag);
    EXPECT_TRUE(data(id).usesTag(graphics.getSubNode(2)->getTag()));
}

TEST_F(OldColumns, ReleasesGoToTheAnalyticalModel) {
    const ElementId id = column();
    project.remove(data(id).getAnalyticalModelId());
    StoredDocument file(doc());
    // Here one upgrade is dropped by its name, and the file's upgrade number is left alone.
    file.dropUpgrade("ConvertToAnalyticalModels").element(id).remove("m_params");
    StoredValue release = StructRelease(true);
    release.object().set("m_releaseType", StructReleaseType::Fixed);
    // A release is stored for the top alone. The ends are then expected to differ, Fixed above and
    // Pinned below, so a mix-up of the two would show.
    file.objectIn<StructColumnUserData>(id).set("m_topRelease", release);
    continueWith(file.open());

    // The id is read again from the data, since the model that the column had at first was
    // removed.
    const auto& model = project.get<AnalyticalModelStick>(data(id).getAnalyticalModelId());
    EXPECT_EQ(model.getRelease(kTopEnd).type, ReleaseType::Fixed);
    EXPECT_EQ(model.getRelease(kBaseEnd).type, ReleaseType::Pinned);
}

}  // namespace
}  // namespace trabeon
