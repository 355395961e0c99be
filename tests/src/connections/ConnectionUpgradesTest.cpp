// What opening an older document adds to it for steel connections: categories, styles, hidden parts in views, and
// the news for the steel fabrication model; and where a shared project keeps the types of connections.

#include "addins/steel_model/SteelModel.h"
#include "app/Settings.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "connections/StructuralConnectionApprovalType.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionType.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/PatternHelper.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/Worksharing.h"
#include "essentials/views/DBView.h"
#include "essentials/views/DBViewSchedule.h"
#include "essentials/views/ParameterFilterElement.h"
#include "families/types/Family.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

using namespace CategoryId;

/// The parts and markers that views of an older document hide, by the two hiding upgrades.
const Arr<ElementId> kHiddenParts{steelProfiles,   steelPlates,       steelAnchors,      steelBolts,
                                  steelOtherParts, connectionSymbols, connectionMarkers, steelShearStuds,
                                  steelHoles,      steelJoiningParts, steelModifiers};

// Taking one of these names out of a stored file makes its upgrade count as not yet run, so that
// opening the file runs it. The list holds both hiding upgrades; a test that wants one of them to
// count as done has to record it again afterwards.
const Arr<const char*> kCategoryUpgrades{"AddStructuralConnectionRelatedCategories",
                                         "hideStructuralConnectionSubcategoriesUpgrade",
                                         "AddSteelSubcategoriesUpgrade",
                                         "hideSteelSubcategoriesUpgrade",
                                         "RemoveSteelStaleCategory",
                                         "StructuralConnectionAddCutGStyles",
                                         "StructuralConnectionAddSubcategoryCutGStyles",
                                         "StructuralConnectionResetMaterialIdForSteelGStyles",
                                         "UnlinkedBlmKXMaterialsUpgrader"};

// Each test that opens an older file first builds its project, then stores it, sets the stored
// copy back and opens that. Ids taken before the opening are used again after it, so they must
// name the same elements in the opened document.
class ConnectionUpgrades : public ConnectionTest {
protected:
    // Stores the project as it stands at the call, so views, materials and styles that a test
    // needs must be made before it. Nothing but the names of upgrades is taken out: a category or
    // style that the project already has stays in the file.
    StoredDocument olderFile() {
        StoredDocument file(doc());
        for (const char* name : kCategoryUpgrades) {
            file.dropUpgrade(name);
        }
        return file;
    }
    // Asks the project anew at each call, so the same expression reads the first document before
    // continueWith and the opened one after it.
    const CategoryTable& table() const { return project.document().getCategoryTable(); }
};

TEST_F(ConnectionUpgrades, AnOlderProjectHidesTheNewPartsInEveryViewAndLosesTheStaleCategory) {
    const ElementId plan = addPlan(project, top);
    const ElementId view3d = add3dView(project);
    const ElementId anchorMaterial = addMaterial(project, "Anchor steel");
    // Plants what the upgrades have to clear away: styles for the retired category and a material
    // on the anchors' style. A new project would pass the later checks without them, even if no
    // upgrade ran.
    project.edit("Old styles", [&] {
        doc().getCategoryTable().addNewGStyles(retiredSteelParts);
        doc().getCategoryTable().getGStyleElem(steelAnchors)->setMaterialId(anchorMaterial);
    });
    ASSERT_TRUE(table().hasCategory(retiredSteelParts));
    steel_model::SteelModel model;
    // The model has to be installed before the file is opened, or it would not be there to be told
    // of the upgrades as they run.
    model.install();

    continueWith(olderFile().open());
    for (const ElementId viewId : {plan, view3d}) {
        for (const ElementId category : kHiddenParts) {
            EXPECT_TRUE(project.get<DBView>(viewId).isCategoryHidden(category)) << viewId << " " << category;
        }
        // The parts are hidden one by one and not through their parent, so the connections
        // themselves stay visible.
        EXPECT_FALSE(project.get<DBView>(viewId).isCategoryHidden(structuralConnections));
    }
    EXPECT_FALSE(table().hasCategory(retiredSteelParts));
    // The style held "Anchor steel" before the file was stored, so an invalid id here shows that
    // the material was reset.
    EXPECT_EQ(table().getMaterialId(steelAnchors, GStyleType::Projection), kInvalidId);
    for (const ElementId category : {connectionSymbols, steelPlates, steelShearStuds, steelProfileTags}) {
        EXPECT_TRUE(table().hasCategory(category)) << category;
    }
    EXPECT_TRUE(table().getGStyleId(structuralConnections, GStyleType::Cut).isValid());
    EXPECT_TRUE(table().getGStyleId(steelPlates, GStyleType::Cut).isValid());
    // What the model was told is kept by document, and doc() is now the opened one.
    const Arr<GUIDvalue>& told = model.getUpgradesTold(doc());
    EXPECT_NE(std::ranges::find(told, GUIDvalue("EC1F7D61-FA39-477A-ADF4-9C979825E346")), told.end());
    model.uninstall();
}

TEST_F(ConnectionUpgrades, TheSteelPartsStayVisibleInAViewThatShowedThePlates) {
    const ElementId plan = addPlan(project, top);
    StoredDocument file = olderFile();
    // A document of the release before: its plates were hidden already, by the first hiding.
    file.recordUpgrade("hideStructuralConnectionSubcategoriesUpgrade");
    // The first hiding now counts as done and the second does not. The plan still shows its
    // plates, so the second hiding takes that as the user's choice and leaves the later parts,
    // such as the holes, visible too. In the test before, where both ran, the same holes were
    // hidden.
    continueWith(file.open());
    EXPECT_FALSE(project.get<DBView>(plan).isCategoryHidden(steelPlates));
    EXPECT_FALSE(project.get<DBView>(plan).isCategoryHidden(steelHoles));
}

TEST_F(ConnectionUpgrades, AFamilyDocumentGetsTheCategoriesButHidesNothing) {
    Project family = app.newFamilyDocument();
    const ElementId view = add3dView(family);
    // The fixture's olderFile stores the project, so the family document has to be stored and set
    // back here by hand.
    StoredDocument file(family.document());
    for (const char* name : kCategoryUpgrades) {
        file.dropUpgrade(name);
    }
    // Opened as a second document and not through continueWith, so that the family can be checked
    // below both as it was created and as it was upgraded.
    const Project opened(file.open());
    EXPECT_FALSE(opened.get<DBView>(view).isCategoryHidden(steelPlates));
    EXPECT_TRUE(opened.document().getCategoryTable().hasCategory(steelHoles));

    // The records that keep track of connections, their types and approval types are a project's alone.
    for (const ADocument* document : Arr<const ADocument*>{&family.document(), &opened.document()}) {
        EXPECT_EQ(document->getAppInfo<StructuralConnectionHandlerTracking>(), nullptr);
        EXPECT_EQ(document->getAppInfo<StructuralConnectionHandlerTypeTracking>(), nullptr);
        EXPECT_EQ(document->getAppInfo<StructuralConnectionApprovalTypeTracking>(), nullptr);
    }
    // The counterpart in a project: it shows that the nulls above come from the kind of document
    // and not from a record that nobody adds.
    EXPECT_NE(doc().getAppInfo<StructuralConnectionHandlerTracking>(), nullptr);
    // Without the edit mode of custom connections no command is held back for it.
    EXPECT_FALSE(DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(family.document(), CoreId(1075)));
}

TEST_F(ConnectionUpgrades, AnOlderProjectGetsTheRecordsOfConnectionsTheirTypesAndApprovalTypes) {
    const ElementId approval =
        project.edit("Approval", [&] { return StructuralConnectionApprovalType::create(doc(), "Stage 1").getId(); });
    const ElementId generic = placeGenericConnection(project, {beam, column});
    StoredDocument file(doc());
    // Name and record have to go together. With the name still there the upgrade would count as
    // done and add nothing; with the record still there the checks below would find the old one.
    file.dropUpgrade("addStructuralConnectionHandlerTrackingUpgrader")
        .dropUpgrade("addStructuralConnectionHandlerTypeTrackingUpgrader")
        .dropUpgrade("addStructuralConnectionApprovalTypeTracker")
        .removeRecord<StructuralConnectionHandlerTracking>()
        .removeRecord<StructuralConnectionHandlerTypeTracking>()
        .removeRecord<StructuralConnectionApprovalTypeTracking>();
    continueWith(file.open());
    // The queries below look into these records, so the test stops here if one is missing.
    ASSERT_NE(doc().getAppInfo<StructuralConnectionHandlerTracking>(), nullptr);
    ASSERT_NE(doc().getAppInfo<StructuralConnectionHandlerTypeTracking>(), nullptr);
    ASSERT_NE(doc().getAppInfo<StructuralConnectionApprovalTypeTracking>(), nullptr);
    // The new records know what the project already holds.
    IdSet approvals;
    StructuralConnectionApprovalType::getAllStructuralConnectionApprovalTypes(doc(), approvals);
    // "Stage 1" was created before its record was removed, so the new record can know it only by
    // looking through the elements of the document. Equality also rules out entries for anything
    // else.
    EXPECT_EQ(approvals, IdSet{approval});
    EXPECT_TRUE(connectionTypes().contains(connection(generic).getTypeId()));
}

TEST_F(ConnectionUpgrades, ASharedProjectKeepsConnectionTypesInSystemPartitions) {
    const ElementId approval =
        project.edit("Approval", [&] { return StructuralConnectionApprovalType::create(doc(), "Stage 1").getId(); });
    // Yields the id of the connection's type, not of the connection itself.
    const ElementId generic = project.edit("Generic", [&] {
        return StructuralConnectionHandler::createGenericConnection(doc(), {beam, column})->getTypeId();
    });
    // Sharing is turned on after the types exist, so this also covers the sorting of elements that
    // were there before, not just of those created later.
    project.edit("Share", [&] { doc().getOrAddAppInfo<Worksharing>()->setEnabled(true); });
    const auto partitionOf = [&](ElementId id) { return doc().getAppInfo<Worksharing>()->getPartition(id); };
    EXPECT_EQ(partitionOf(approval), (Partition{69, true, ""}));
    EXPECT_EQ(partitionOf(generic), (Partition{163, true, ""}));
    // Relies on a new project having at least one end connection type, as the first element is
    // read without a check.
    const ElementId endType = *StructuralConnectionType::getAllStructuralConnectionTypeIds(doc()).begin();
    EXPECT_EQ(partitionOf(endType), (Partition{69, true, ""}));

    TransferProjectStandardsOptions options;
    AString family;
    // Starts at 0, so the 163 expected below must have been written by the call. It is the same
    // number as the type's partition above, and the two have to agree.
    PartitionType partition = 0;
    project.get<StructuralConnectionHandlerType>(generic).getFamilyNameAndPartitionType(&family, &partition, &options);
    EXPECT_EQ(partition, 163);
    EXPECT_EQ(options.mode, 1);
    EXPECT_FALSE(family.empty());
}

TEST_F(ConnectionUpgrades, AnOldFileNamesTheNewConnectionCategoriesAndLosesItsOldConnectionTags) {
    const auto [filter, schedule, tagSchedule] = project.edit("Old views", [&] {
        return std::tuple{
            ParameterFilterElement::create(doc(), "Steel", {retiredConnections, retiredConnectionTags, walls}).getId(),
            DBViewSchedule::create(doc(), "Connections", retiredConnections).getId(),
            DBViewSchedule::create(doc(), "Connection tags", retiredConnectionTags).getId()};
    });
    // A filter without retired categories, to show that the upgrade leaves such filters as they
    // are.
    const ElementId wallsOnly =
        project.edit("Filter", [&] { return ParameterFilterElement::create(doc(), "Walls", {walls}).getId(); });
    const ElementId tags = addFamily(project, {.name = "Connection tag", .categoryId = retiredConnectionTags});

    StoredDocument file(doc());
    for (const char* name : {"removeStructuralConnectionHandlerTags", "updateStructuralConnectionFilters",
                             "updateStructuralConnectionSchedules"}) {
        file.dropUpgrade(name);
    }
    continueWith(file.open());
    // Two of the three categories are exchanged and the third is kept: retiredConnections becomes
    // structuralConnections, retiredConnectionTags becomes connectionTags, and walls stays.
    EXPECT_EQ(project.get<ParameterFilterElement>(filter).getCategories(),
              (IdSet{structuralConnections, connectionTags, walls}));
    EXPECT_EQ(project.get<ParameterFilterElement>(wallsOnly).getCategories(), IdSet{walls});
    EXPECT_EQ(project.get<DBViewSchedule>(schedule).getSchema().getCategoryId(), structuralConnections);
    EXPECT_EQ(project.get<DBViewSchedule>(tagSchedule).getSchema().getCategoryId(), connectionTags);
    // The tag family is deleted, while the schedule of the same retired category lives on under
    // the new one.
    EXPECT_FALSE(project.contains(tags));
}

TEST_F(ConnectionUpgrades, AConnectionOfAnOlderReleaseOverridesItsTypeAndGetsAPatternHelper) {
    const ElementId id = placeGenericConnection(project, {column, beam});
    // A new connection does not override its type, so the true expected after the opening can come
    // from the upgrade alone.
    ASSERT_FALSE(connection(id).getOverrideTypeParams());
    StoredDocument file(doc());
    file.setRelease(ReleaseVersion{9}).dropUpgrade("98A5009D-A26A-46CD-BB09-A489C4BCE21C");
    // Takes the helper out of this one connection in the stored file, so that the one found later
    // must have been made during the opening.
    file.removeObjectsIn<PatternHelper>(id);
    continueWith(file.open());
    EXPECT_TRUE(connection(id).getOverrideTypeParams()) << "whatever its kind";
    EXPECT_NE(connection(id).getPatternHelper(), nullptr);
}

// Opens no file: it reads the list of registered upgrades, whose order is taken as the order in
// which they run.
TEST_F(ConnectionUpgrades, TheFabricationComesForwardAfterTheTrackingIsAddedAndTheDataKeptApartIsGone) {
    const Arr<const RegisteredUpgrade::Description*> order = RegisteredUpgrade::all();
    const auto position = [&](std::string_view name) {
        const auto found = std::ranges::find_if(order, [&](const auto* upgrade) { return upgrade->name == name; });
        EXPECT_NE(found, order.end()) << name;
        return found - order.begin();
    };
    const auto fabrication = position("updateStructuralConnectionFabrication");
    // Compares the whole list, so a prerequisite that is added, dropped or moved fails here.
    EXPECT_EQ(order[fabrication]->prerequisites,
              (Arr<AString>{"AddSteelElementsTracking", "DeleteStructuralConnectionQuilletData"}));
    // The declared prerequisites are checked above, the order that results from them here. With
    // the two at positions 40 and 42, for example, the fabrication would have to stand at 43 or
    // later.
    EXPECT_LT(position("AddSteelElementsTracking"), fabrication);
    EXPECT_LT(position("DeleteStructuralConnectionQuilletData"), fabrication);
}

}  // namespace
}  // namespace trabeon
