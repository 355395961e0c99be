// Beams, braces and their families in the files of older versions.

#include "FramingTest.h"
#include "app/Annotations.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/types/FamilySymbol.h"
#include "framing/BeamAnnotationsInfo.h"

namespace trabeon {

// The tests take a project in its present form, rewrite the stored form of its document through
// StoredDocument, by dropping fields, swapping values or setting an earlier number, and check what
// opening it yields. A beam made for each test stands in for the member out of the older file.
// Changes to the stored form must come before open(), which makes a new document from it. Where
// continueWith takes over the opened document, doc(), data() and instance() speak of that one from
// then on; elsewhere the opened document is held beside the project and asked directly.
class OldFraming : public FramingTest {
protected:
    StoredValue storedField(ElementId id, std::string_view name) {
        // The document is put into its stored form anew at each call, so after continueWith this
        // shows what the upgrade left in the data and not what the test wrote into the file.
        return StoredDocument(doc()).objectIn<StructFramUserData>(id)[name];
    }

    ElementId old = beam({0, 0, 0}, {10, 0, 0});
};

TEST_F(OldFraming, DataWithoutVersionOrTagsKeepsTheFixedTagsAndGetsTheNewOnes) {
    StoredDocument file(doc());
    file.setUpgradeNumber(1600);
    // The location field is removed below, so Top can come from nothing but this flag, and version
    // 4 is one at which the flag still counts.
    StoredObject& stored = file.objectIn<StructFramUserData>(old).setVersion(4).set("m_stickSymbolOnTop", true);
    for (const char* name : {"m_version", "m_stickSymbolLocation", "m_tagGroup", "m_tagLine", "m_tagEnd0", "m_tagEnd1",
                             "m_tag3DSnapLine", "m_tagRefCurve", "m_tagLocationLine", "m_tagShapeHandle"}) {
        stored.remove(name);
    }
    continueWith(file.open());

    EXPECT_EQ(data(old).getStickSymbolLocation(), StickSymbolLocation::Top);
    EXPECT_FALSE(data(old).isNewJoinInst());
    const auto handles = storedField(old, "m_tagShapeHandle").as<std::array<int, 2>>();
    // The set drops duplicates: four entries mean four different tags, while two parts sharing a
    // tag would leave three. The check for kNoTag rules out that one of the four was simply never
    // given.
    const Set<int> newTags{storedField(old, "m_tagLocationLine").as<int>(),
                           storedField(old, "m_tag3DSnapLine").as<int>(), handles[0], handles[1]};
    EXPECT_EQ(newTags.size(), 4u);
    EXPECT_FALSE(newTags.contains(kNoTag));
    EXPECT_EQ(storedField(old, "m_tagRefCurve").as<int>(), kNoTag);
    // After the family's geometry.
    const GRep& graphics = *instance(old).getGRep();
    EXPECT_EQ(graphics.getSubNode(1)->getTag(), kNoTag);
    EXPECT_EQ(graphics.getSubNode(2)->getTag(), 8395870);
}

TEST_F(OldFraming, TheOnTopFlagEndsAtVersionFiveAndTheOldJoinsAtSix) {
    // Version 5 must ignore the flag yet still have the old joins; version 6 must ignore it and
    // have the new ones. Each pass starts from the unchanged project, so the first leaves nothing
    // behind for the second.
    for (const int version : {5, 6}) {
        StoredDocument file(doc());
        file.objectIn<StructFramUserData>(old).setVersion(version).set("m_stickSymbolOnTop", true);
        // The opened document has to stay owned here, because the data read below is a reference
        // into it.
        const Owner<ADocument> opened = file.open();
        const auto& read = *opened->require<FamilyInstance>(old).getUserData<StructFramUserData>();
        EXPECT_EQ(read.getStickSymbolLocation(), StickSymbolLocation::Center);
        EXPECT_EQ(read.isNewJoinInst(), version == 6);
    }
}

TEST_F(OldFraming, AMiteredBeamCopiesAllLevelsOfDetail) {
    const ElementId type = addIShapedType(project, MemberKind::Framing, "Filleted", {1, 2, 0.25, 0.5, 0.1});
    const ElementId a = placeBeam(project, type, {0, 20, 0}, {10, 20, 5});
    placeBeam(project, type, {10, 20, 5}, {20, 20, 0});
    project.edit("As it was", [&] {
        doc().require(a).getGeomStepsForWrite().findForWrite<CopyGeomToInstGStep>()->setCopiesAllDetailLevels(false);
    });
    // Without this check the test could pass on a beam that had its medium geometry all along;
    // zero shows that the step really left it out before the file is opened.
    ASSERT_EQ(volumeOf(project, a, DetailLevel::Medium), 0);

    continueWith(StoredDocument(doc()).setRelease(ReleaseVersion{4}).open());
    EXPECT_TRUE(CopyGeomToInstGStep::getCopyStep(instance(a))->copiesAllDetailLevels());
    // The flanges give 2 x 1 x 0.5 = 1 and the web between them 1 x 0.25, so the section is 1.25
    // without the fillets. The length is the root of 10² + 5². The mitre slants evenly through the
    // centre line and so takes off as much as it leaves on.
    EXPECT_NEAR(volumeOf(project, a, DetailLevel::Medium), 1.25 * std::sqrt(125.0), kExact);
}

TEST_F(OldFraming, AMiterStepWithoutAPartnerFindsItInTheJoin) {
    const ElementId other = beam({10, 0, 0}, {10, 8, 0});
    setEndExtended(project, old, 1, true);
    StoredDocument file(doc());
    file.objectIn<BeamMiterGStep>(old).remove("m_otherInfoAtMiter");
    continueWith(file.open());
    // Both members move together, so their ends still meet, now at (10, 0, 1), and the mitre has
    // to hold for the new place although the file did not name the partner.
    project.move({old, other}, {0, 0, 1});
    EXPECT_TRUE(areMitered({old, 1}, {other, 0}));
}

TEST_F(OldFraming, MembersGetTheDataOfTheirCategory) {
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {50, 0, 0}, 10);
    StoredDocument file(doc());
    file.setUpgradeNumber(999);
    // The beam's data must be handed to the column before the beam's own is set to null below; in
    // the other order the column would receive null as well.
    file.element(column).set("m_userData", file.element(old)["m_userData"]);
    file.element(column)["m_userData"].object().remove("m_analyticalModelId");
    file.element(old).set("m_userData", nullptr);
    continueWith(file.open());
    // The beam came without data, so an answer about its end shows that it was given some on
    // opening.
    EXPECT_EQ(status(old, 0), kExtendedEnd);
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().isStructColumnUserData(instance(column).getFamInstUserData()));
}

// A file of that time could hand a member the data of another category; it gets data of its own category anew.
TEST_F(OldFraming, AMemberWithTheDataOfAnotherCategoryGetsDataOfItsOwn) {
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {50, 0, 0}, 10);
    StoredDocument file(doc());
    file.setUpgradeNumber(1651);
    // Both values are taken before either is set. Setting the column first and then reading from
    // it would give the beam its own data back, and nothing would be swapped.
    const StoredValue framingData = file.element(old)["m_userData"];
    const StoredValue columnData = file.element(column)["m_userData"];
    file.element(column).set("m_userData", framingData);
    file.element(old).set("m_userData", columnData);
    continueWith(file.open());
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_TRUE(module.isStructColumnUserData(instance(column).getFamInstUserData()));
    EXPECT_TRUE(module.isStructFramUserData(instance(old).getFamInstUserData()));
}

TEST_F(OldFraming, TheMaterialTypeMovesFromTheTypeToItsFamily) {
    project.edit("As it was",
                 [&] { doc().require(steel).addParam(ParamId::structuralMaterialType, StructuralMaterialType::Wood); });
    // The older upgrade first resets the type's value to one that says nothing.
    for (const auto& [number, expected] :
         {std::pair{1100, StructuralMaterialType::Wood}, std::pair{1050, StructuralMaterialType::Steel}}) {
        // The project itself is not replaced, so its type still carries Wood when the second
        // number is tried. At 1100 the value reaches the family and the member reads Wood; at 1050
        // it is reset before the move, and the member reads Steel.
        const Owner<ADocument> opened = StoredDocument(doc()).setUpgradeNumber(number).open();
        EXPECT_EQ(opened->require<FamilyInstance>(old).structMaterial(), expected);
        // The type loses the parameter in both cases, also where its value was not carried over.
        EXPECT_FALSE(opened->require(steel).getStoredParams().has(ParamId::structuralMaterialType));
    }
}

TEST_F(OldFraming, ANewProjectHasItsRecordOfBeamAnnotationsWhichAnOlderFileKeepsAndAFamilyHasNone) {
    const auto* record = doc().getAppInfo<BeamAnnotationsInfo>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getPlacementData(), PlacementData{});
    EXPECT_EQ(record->getSpotElevData(), SpotElevData{});
    EXPECT_TRUE(record->getLevelBeamData().empty());
    EXPECT_TRUE(record->getSlopedBeamData().empty());

    // Both offsets differ from the default of 0.03125, so a record made anew on opening could not
    // pass for the one that was kept.
    const PlacementData changed{true, false, true, 0.5, 0.25};
    project.edit("Place on beams", [&] { doc().getAppInfo<BeamAnnotationsInfo>()->setPlacementData(changed); });
    const Owner<ADocument> opened = StoredDocument(doc()).setUpgradeNumber(1600).open();
    ASSERT_TRUE(opened->getAppInfo<BeamAnnotationsInfo>());
    EXPECT_EQ(opened->getAppInfo<BeamAnnotationsInfo>()->getPlacementData(), changed);

    Project family = app.newFamilyDocument();
    EXPECT_FALSE(family.document().getAppInfo<BeamAnnotationsInfo>());
}

TEST_F(OldFraming, AProjectGetsItsRecordOfBeamAnnotations) {
    const ElementId tagType = addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId otherType = addTagType(project, CategoryId::structuralFraming, "Other tag");
    StoredDocument file(doc());
    file.setUpgradeNumber(1600);
    continueWith(file.open());
    const auto* record = doc().getAppInfo<BeamAnnotationsInfo>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getPlacementData(), PlacementData{});
    // The comparison with PlacementData{} holds whatever the defaults are; this line fixes the
    // value itself.
    EXPECT_EQ(record->getPlacementData().vertOffset, 0.03125);
    EXPECT_TRUE(record->getLevelBeamData().empty());

    project.edit("Place on beams", [&] {
        auto& writable = *doc().getAppInfo<BeamAnnotationsInfo>();
        // The first list is for level beams and the second, empty here, for sloped ones. The
        // second entry leaves out its last value and takes the default for it.
        writable.setAnnotationPlacementArrs(
            {{0.5, AnnotationType{2}, tagType, true}, {0.25, AnnotationType{1}, otherType}}, {});
    });
    // Removing the family takes its tag type along, which the first entry names. The other type
    // has a family of its own and stays.
    project.remove(familyOf(project, tagType));
    const Arr<AnnotationPlacementData>& entries = doc().getAppInfo<BeamAnnotationsInfo>()->getLevelBeamData();
    ASSERT_EQ(entries.size(), 2u);
    // The entry is emptied and not erased: position 0.5 and the last flag remain, the kind becomes
    // None and the id invalid. The entries after it therefore keep their index.
    EXPECT_EQ(entries[0], (AnnotationPlacementData{0.5, AnnotationType::None, kInvalidId, true}));
    EXPECT_EQ(entries[1].m_tagFamilyId, otherType);
}

}  // namespace trabeon
