/*
 * Rebuilds a project file as release 9 stored it and checks what opening it does to the old data.
 * The file comes from release9File, which first edits the open project and then alters the stored
 * copy taken from it. The tests open that copy with continueWith, after which doc() and project
 * stand for the opened document, and reopen it to see that nothing is upgraded twice. The steel
 * model has to be installed while a document opens if it is to hear of the upgrades. The last test
 * uses no file and works on the secondary data storage directly.
 */
#include "addins/steel_model/SteelModel.h"
#include "app/SteelConnections.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/PatternHelper.h"
#include "database/storage/SecondaryData.h"
#include "src/steel/SteelTest.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSecondaryData.h"

namespace trabeon {
namespace {

/// A project as release 9 saved it: the connection K on C and B1 kept a block of data with two warnings, one of a
/// kind that is still known, and the beam B1 its fabrication shape, both apart from the elements.
class OldSteelDocuments : public SteelTest {
protected:
    // Storing and looking up both build their key here, so that the two can differ in nothing but
    // the element id.
    QUILLET_SecondaryDataId connectionData(ElementId id) {
        return {RequestToken("SteelConnectionsSecondaryData"), id, GUIDvalue(), doc(), {}};
    }
    // The token differs from the one in connectionData, so the two kinds of data stay apart even
    // for equal element ids.
    QUILLET_SecondaryDataId fabricationShape(ElementId id) {
        return {RequestToken("FabricationShapeSecondaryData"), id, GUIDvalue(), doc(), {}};
    }

    // Changes the open project as well as building the file. It is also the one place that sets
    // oldPlate and customType, so a test that reads either of them, or calls templateHash, has to
    // call this first.
    StoredDocument release9File() {
        project.edit("Old data", [&] {
            QUILLET_SecondaryDataStorage& storage = *doc().getOrAddAppInfo<QUILLET_SecondaryDataStorage>();
            OwnerArr<QUILLET_PostedWarning> warnings;
            // Both warnings name k, so looking up k after opening would give two messages if the
            // unknown one came through.
            warnings.push_back(std::make_unique<QUILLET_StdPostedWarning>(known.getId(), IdSet{k}));
            warnings.push_back(std::make_unique<QUILLET_StdPostedWarning>(unknown, IdSet{k}));
            storage.store(connectionData(k), std::make_unique<SteelConnectionsSecondaryData>(), std::move(warnings));
            auto shape = std::make_unique<FabricationShapeSecondaryData>();
            shape->m_cutLength = 20;
            shape->m_modifiersHistory = {1, 2, 3};
            storage.store(fabricationShape(b1), std::move(shape));
        });
        // A plate saved before plates had their pattern helper, and a custom type that named its template by a GUID.
        const ElementId plate =
            project.edit("Plate", [&] { return SteelProxyElement::create(&doc(), GeomObjectType::plate)->getId(); });
        // Neither of these two connections is k, so the one that carries the old data is not drawn
        // into the custom type.
        const ElementId first = placeGenericConnection(project, {c, b2});
        const ElementId second = placeGenericConnection(project, {b1, b2});
        project.edit("Custom", [&] {
            auto& type = doc().require<StructuralConnectionHandlerType>(
                StructuralConnectionHandler::createCustom(doc(), IdSet{first, second})->getTypeId());
            customType = type.getId();
            type.setCustomConnectionTemplateData("abc", 3, "", templateId);
        });
        // Taken only after all the edits, so that the old data, the plate and the custom type are
        // in it. The calls that follow alter this stored copy.
        StoredDocument file(doc());
        // With the tracker taken out, the check for it after opening can pass only if opening adds
        // one.
        file.setRelease(ReleaseVersion{9}).removeRecord<SteelElementsLinksTracker>();
        // The plate in the file now has no helper, so the one found on oldPlate later must have
        // been supplied on opening.
        file.dropUpgrade("B526F046-30A9-4F91-A27C-F78D5658954E").removeObjectsIn<PatternHelper>(plate);
        // The cell is left with the GUID field and without the string field. The text that
        // templateHash gives after opening can therefore come only from the GUID.
        file.objectIn<CustomConnectionTypeCell>(customType)
            .setVersion(2)
            .remove("m_extTemplateDataHashAString")
            .set("m_extTemplateDataHash", templateId);
        oldPlate = plate;
        return file;
    }

    steel_model::SteelModel model;
    // The comma expression calls install() for its effect and yields true. Members are initialised
    // in the order of their declaration, so the model is in place before k is created on the next
    // line; moving k above this line would change that.
    const bool installed = (model.install(), true);
    const ElementId k = placeGenericConnection(project, {c, b1});
    const FailureDefinition& known = SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn;
    const GUIDvalue unknown{"00000000-0000-0000-0000-00000000DEAD"};
    const GUIDvalue templateId{"00000000-0000-0000-0000-0000000000B1"};
    ElementId oldPlate;
    ElementId customType;

    // Starts from a text that no hash equals, so that a getter which leaves its argument alone
    // makes the comparison fail.
    AString templateHash() {
        AString hash = "unread";
        project.get<StructuralConnectionHandlerType>(customType).getCustomConnectionTemplateDataHash(&hash);
        return hash;
    }
};

TEST_F(OldSteelDocuments, OpeningTakesOutTheOldDataPostsItsKnownWarningsAndTellsTheModelOfEachUpgradeOnce) {
    continueWith(release9File().open());

    EXPECT_NE(doc().getAppInfo<SteelElementsLinksTracker>(), nullptr);
    ASSERT_NE(doc().getSecondaryData_(), nullptr);
    EXPECT_EQ(doc().getSecondaryData_()->find(connectionData(k)), nullptr);
    EXPECT_EQ(doc().getSecondaryData_()->find(fabricationShape(b1)), nullptr);
    // The storage is still there, as checked above, and only its contents are gone.
    EXPECT_TRUE(doc().getSecondaryData_()->isEmpty());

    const Arr<const PostedWarning*> posted = PostedWarnings::of(doc()).getOfElement(k);
    ASSERT_EQ(posted.size(), 1u);
    const auto* warning = dynamic_cast<const BasicWarning*>(posted[0]);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getFailureDefinitionId(), known.getId());
    // Compares addresses: the message has to lead to the registered definition itself and not to
    // an equal one.
    EXPECT_EQ(&warning->createBasicFailureMessage(doc())->getDefinition(), &known);

    // Upgrades of connections tell the model too.
    for (const char* upgrade : {"02EB4DCA-B394-4286-A993-49EA41587136", "84D4BD40-9958-4BEB-B9AF-DA8AA9340820",
                                "2EE875A7-0527-45B4-823F-E9E986EA289D"}) {
        // Counting catches both faults: 0 for an upgrade that the model never heard of, 2 for one
        // told twice.
        EXPECT_EQ(std::ranges::count(model.getUpgradesTold(doc()), GUIDvalue(upgrade)), 1) << upgrade;
    }

    EXPECT_NE(project.get(oldPlate).getPatternHelper(), nullptr);
    EXPECT_EQ(templateHash(), templateId.asAString());

    // The second opening has nothing to upgrade, so the model is told nothing, and the posted
    // warning is still there once and not doubled.
    reopen();
    EXPECT_TRUE(model.getUpgradesTold(doc()).empty());
    EXPECT_EQ(PostedWarnings::of(doc()).getOfElement(k).size(), 1u);
    EXPECT_NE(project.get(oldPlate).getPatternHelper(), nullptr);
    EXPECT_EQ(templateHash(), templateId.asAString());
}

// The file is opened while no model listens. Had the upgrades been left pending for that reason,
// the opening after install() would tell the model of them and the list would not be empty.
TEST_F(OldSteelDocuments, WithoutTheModelTheUpgradesStillCountAsDone) {
    const StoredDocument file = release9File();
    model.uninstall();
    continueWith(file.open());
    model.install();
    reopen();
    EXPECT_TRUE(model.getUpgradesTold(doc()).empty());
}

TEST_F(OldSteelDocuments, AFabricationShapeIsCopiedWholeAndGoesWithItsBeam) {
    auto shape = std::make_unique<FabricationShapeSecondaryData>();
    shape->m_axes.push_back(std::make_unique<GLine>(XYZ{0, 0, 0}, XYZ{1, 0, 0}));
    shape->m_oFabricationShapeFine = std::make_unique<Geometry>();
    shape->m_volume = 2;
    // Cloned while the shape is still owned here; store() below takes it over through std::move
    // and leaves the pointer null.
    Owner<QUILLET_SecondaryDataEntityBase> copy = shape->clone();
    const auto& copied = static_cast<const FabricationShapeSecondaryData&>(*copy);
    // Differing addresses show that curves and geometry are copied and not shared, so that either
    // object can go without the other.
    EXPECT_NE(copied.m_axes[0].get(), shape->m_axes[0].get());
    EXPECT_NE(copied.m_oFabricationShapeFine.get(), shape->m_oFabricationShapeFine.get());
    // This geometry was never set on the original, and the copy keeps it null instead of making an
    // empty one.
    EXPECT_EQ(copied.m_oFabricationShapeMedium, nullptr);
    EXPECT_DOUBLE_EQ(copied.m_volume, 2);

    project.edit("Old data", [&] {
        // getOrAddAppInfo makes the storage if the document has none, which is why the next line
        // can go through getSecondaryData_().
        doc().getOrAddAppInfo<QUILLET_SecondaryDataStorage>()->store(fabricationShape(b1), std::move(shape));
        doc().getSecondaryData_()->store(connectionData(k), std::make_unique<SteelConnectionsSecondaryData>());
    });
    // Nothing erases the shape by hand: it goes with the beam, and a single undo brings both back.
    project.remove(b1);
    EXPECT_EQ(doc().getSecondaryData_()->find(fabricationShape(b1)), nullptr);
    project.undo();
    EXPECT_NE(doc().getSecondaryData_()->find(fabricationShape(b1)), nullptr);
    expectDebugWarning("Null document pointer.");
    EXPECT_FALSE(copied.canBeErased_(nullptr, b1, GUIDvalue()));
}

}  // namespace
}  // namespace trabeon
