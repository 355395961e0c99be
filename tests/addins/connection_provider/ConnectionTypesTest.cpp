// Connection types from the provider: what it offers, how types are loaded and chosen, and what a document keeps of
// them when the provider is gone.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelObject.h"
#include "app/Datums.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "connections/ConnectionTypeChangedService.h"
#include "connections/StructuralConnectionApprovalType.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "connections/StructuralConnectionUtil.h"
#include "connections/controls/ConnectionControls.h"
#include "database/ElementTypePreviews.h"
#include "database/files/StoredDocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/parameters/ParamDefCombo.h"
#include "database/parameters/ParamTable.h"
#include "database/storage/ESSchemaStorage.h"
#include "foundation/Resources.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/GraphicsNodes.h"

namespace trabeon {
namespace {

using namespace connection_provider;
namespace Types = steel_model::ConnectionTypeIds;

/// Registers the provider before the project of the fixture is made, as a program does before it opens documents.
struct ProviderInstalled {
    // The installed provider is kept by reference, not owned, so that tests can turn it invalid
    // and watch what the registry still answers.
    ProviderInstalled() : provider(installConnectionProvider()) {}
    ConnectionProvider& provider;
};

// Fixture for connection types from loading to removal. ProviderInstalled is the first base, so
// the provider is registered before ConnectionTest makes its project, and the steel model follows
// as a member. Most tests load a type, make a generic connection on the beam or column and then
// change its type, the step that hands the connection and its members to the model.
class ConnectionTypes : public ProviderInstalled, public ConnectionTest {
protected:
    ConnectionTypes() { model.install(); }

    // Gives kInvalidId where no new type is made, both for a GUID the loader does not list and for
    // a type that is already in the document.
    ElementId load(const GUIDvalue& guid) {
        return project.edit("Load type", [&] { return StructuralConnectionTypesLoader(doc()).loadType(guid); });
    }
    // Members keep the order in which they are passed here. They are put into an order the type
    // allows only when a provider type is chosen later.
    ElementId generic(const Arr<ElementId>& members) {
        return project.edit(
            "Connect", [&] { return StructuralConnectionHandler::createGenericConnection(doc(), members)->getId(); });
    }
    // Asks for a single connection. The answer is checked here, so a test that uses the set knows
    // the query itself succeeded and that an empty set is a real answer.
    IdSet offered(ElementId connectionId) const {
        IdSet types;
        EXPECT_EQ(
            StructuralConnectionUtil::getStructuralConnectionMatchingTypes(project.document(), {connectionId}, types),
            Err::Ok);
        return types;
    }
    bool instanceIsModifiable(ElementId id, ElementId paramId) const {
        return project.document().getElement(id)->isParameterModifiable(paramId);
    }
    // An element counts as linked when it carries steel properties, the data that ties it to an
    // object of the model.
    bool linked(ElementId id) const {
        return SteelElementCell::getSteelElementProperties(project.document().getElement(id)) != nullptr;
    }

    steel_model::SteelModel model;
};

TEST_F(ConnectionTypes, TheLoaderListsTheProvidersTypesOfTheConnectionCategory) {
    const StructuralConnectionTypesLoader loader(doc());
    // Trim cuts its members only and lies in the other connection category, which the loader does not show.
    EXPECT_EQ(loader.getConnTypeArr(), (Arr<GUIDvalue>{Types::clip, Types::notch, Types::basePlate, Types::stiffener}));
    const ConnectionTypeInfo* clip = loader.getConnTypeInfo(Types::clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getTypeName(), "Clip");
    EXPECT_EQ(clip->getGroupName(), kBeamToSupportGroup);
    EXPECT_TRUE(clip->getIsAvailable());
    EXPECT_EQ(clip->getPreviewImage()->getWidth(), 32);
    EXPECT_EQ(loader.getConnTypeInfo(Types::stiffener)->getGroupName(), kSingleMemberGroup);
    EXPECT_EQ(loader.getConnTypeInfo(Types::stiffener)->getInputPointsInfo().size(), 1U);
    EXPECT_EQ(loader.getConnTypeInfo(Types::trim), nullptr);
    // A type that is not loaded is not removable either. Being removable takes a loaded type that
    // no connection uses, as a later test shows with clip and notch.
    EXPECT_FALSE(loader.isLoaded(Types::clip));
    EXPECT_FALSE(loader.isRemovable(Types::clip));

    // The warning is announced before the load that raises it. The load then answers with an
    // invalid id and does not throw.
    expectDebugWarning("Could not find connection type info.");
    EXPECT_EQ(load(Types::trim), kInvalidId);
}

TEST_F(ConnectionTypes, ALoadedTypeKeepsTheProvidersDescriptionAndLoadingItAgainRenamesIt) {
    const ElementId clip = load(Types::clip);
    const auto& type = project.get<StructuralConnectionHandlerType>(clip);
    EXPECT_EQ(type.getName(), "Clip");
    EXPECT_EQ(type.getConnectionGuid(), Types::clip);
    EXPECT_TRUE(type.isDetailed());
    const StructuralConnectionStyleInfo* style =
        StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(Types::clip, doc());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getTypeIdSet(), SharedSet<ElementId>{clip});
    EXPECT_EQ(style->getDetailedPreviewImage()->getWidth(), 64);

    project.edit("Rename", [&] { doc().require<StructuralConnectionHandlerType>(clip).setFamilyName("Old"); });
    // Nothing new is made, hence the invalid id, but the call still has an effect: the family name
    // that was changed to Old goes back to the provider's name.
    EXPECT_EQ(load(Types::clip), kInvalidId);
    EXPECT_EQ(project.get<StructuralConnectionHandlerType>(clip).getStoredFamilyName(), "Clip");

    // A second type of the GUID shares the description; the description goes with the last of them.
    const ElementId second = project.edit(
        "Second", [&] { return StructuralConnectionHandlerType::create(doc(), "Clip", Types::clip, "Clip")->getId(); });
    // The name Clip is taken by the first type, so the second is given a number to keep names
    // unique.
    EXPECT_EQ(project.get<StructuralConnectionHandlerType>(second).getName(), "Clip 1");
    // The description is cached by GUID and not by type. Removing the first type leaves the second
    // as a user of the entry, and only the second removal drops it.
    project.remove(clip);
    EXPECT_NE(doc().getAppInfo<StructuralConnectionHandlerTypeTracking>()->getCacheEntry(Types::clip), nullptr);
    project.remove(second);
    EXPECT_EQ(doc().getAppInfo<StructuralConnectionHandlerTypeTracking>()->getCacheEntry(Types::clip), nullptr);
}

/// An add-in that keeps the connections whose type changed, for as long as it is the service's server.
class TypeChangeListener : public IConnectionTypeChangedServer {
public:
    explicit TypeChangeListener(Arr<ElementId>& told) : m_told(told) {}

    GUIDvalue getServerId() const override { return GUIDvalue{"5A0C7E21-94B3-4D18-A6F2-0B9C3E4D5F61"}; }
    AString getName() const override { return "Listener"; }
    AString getDescription() const override { return "Keeps the connections"; }
    AString getVendorId() const override { return "TEST"; }

private:
    bool connectionTypeChanged_(ConnectionTypeChangedServiceData& data) override {
        m_told.push_back(data.getConnectionId());
        return true;
    }

    Arr<ElementId>& m_told;
};

// Registers the listener for the lifetime of this object. The list is made before the constructor
// body runs and destroyed after the destructor body, so the server never holds a reference to a
// list that is gone.
struct ListeningAddIn {
    ListeningAddIn() {
        EXPECT_TRUE(ExternalServiceRegistry::addServer(BuiltInExternalServices::ConnectionTypeChangedService,
                                                       std::make_unique<TypeChangeListener>(told)));
    }
    ~ListeningAddIn() { ExternalServiceRegistry::removeServers(BuiltInExternalServices::ConnectionTypeChangedService); }

    Arr<ElementId> told;
};

TEST_F(ConnectionTypes, TheCommandsLoadOfferAndChooseTypesAndTellTheListeningAddIn) {
    const Arr<ElementId> loaded = loadConnectionTypes(project, StructuralConnectionTypesLoader(doc()).getConnTypeArr());
    ASSERT_EQ(loaded.size(), 4U);
    // The ids come back in the order of the loader's list, which starts with clip and notch, so
    // the positions can be used here.
    const ElementId clip = loaded[0];
    const ElementId notch = loaded[1];
    // Trim is not among the loader's types; a type that is there already is not made again.
    EXPECT_EQ(loadConnectionTypes(project, {Types::trim, Types::clip}), (Arr<ElementId>{kInvalidId, kInvalidId}));

    const ElementId placed = placeGenericConnection(project, {beam, column});
    const ElementId genericType = connection(placed).getTypeId();
    // The offer holds the connection's present type and the two types made for a beam and its
    // support. Base plate and stiffener are loaded as well but need a single member, so they are
    // absent.
    EXPECT_EQ(offeredConnectionTypes(project, {placed}), (IdSet{genericType, clip, notch}));
    // A beam is no connection, so the offer is empty and not even a generic type appears.
    EXPECT_TRUE(offeredConnectionTypes(project, {beam}).empty());

    // Registered only now, so the list starts empty and what it gathers comes from the choices
    // below.
    const ListeningAddIn addIn;
    chooseConnectionType(project, {placed}, clip);
    EXPECT_EQ(connection(placed).getTypeId(), clip);
    // The connection was placed as beam, column. Choosing the clip reorders the members so that
    // the support comes first.
    EXPECT_EQ(members(placed), (Arr<InputMemberId>{whole(column), whole(beam)}));
    EXPECT_EQ(addIn.told, Arr<ElementId>{placed});
    // A connection that has the type already does not change, and nobody is told.
    chooseConnectionType(project, {placed}, clip);
    EXPECT_EQ(addIn.told, Arr<ElementId>{placed});

    // Notch can be removed because no connection uses it. Clip has a connection and stays loaded.
    removeConnectionTypes(project, {Types::notch});
    EXPECT_FALSE(doc().getElement(notch));
    EXPECT_FALSE(StructuralConnectionTypesLoader(doc()).isLoaded(Types::notch));
    EXPECT_TRUE(StructuralConnectionTypesLoader(doc()).isLoaded(Types::clip));
}

TEST_F(ConnectionTypes, AConnectionIsOfferedTheTypesThatFitItsMembersAndTakesThemInTheTypesOrder) {
    const StructuralConnectionTypesLoader loader(doc());
    Map<GUIDvalue, ElementId> types;
    for (const GUIDvalue& guid : loader.getConnTypeArr()) {
        types[guid] = load(guid);
    }
    const ElementId placed = generic({beam, column});
    // Sets a status other than the default, so that the check after the type change can see it
    // fall back to 0.
    project.set(placed, ParamId::connectionCodeCheckingStatus, 2);
    const ElementId genericType = connection(placed).getTypeId();
    EXPECT_EQ(offered(placed), (IdSet{genericType, types[Types::clip], types[Types::notch]}));

    project.changeType(placed, types[Types::clip]);
    EXPECT_EQ(members(placed), (Arr<InputMemberId>{whole(column), whole(beam)}));
    EXPECT_EQ(project.parameter(placed, ParamId::connectionCodeCheckingStatus), 0);
    // The members are handed to the model at once; the connection's own object waits for its regeneration.
    EXPECT_TRUE(linked(beam));
    EXPECT_TRUE(linked(column));

    // A new loader is built because the question is about the document as it stands now, with its
    // types loaded and one in use. Clip is used by a connection and cannot be removed, while notch
    // can.
    const StructuralConnectionTypesLoader after(doc());
    EXPECT_TRUE(after.isLoaded(Types::clip));
    EXPECT_FALSE(after.isRemovable(Types::clip));
    EXPECT_TRUE(after.isRemovable(Types::notch));

    // A single member is offered the type for its kind, and no type that needs two, nor one that needs a point that
    // the connection does not have; connections selected together are offered only the detailed types that fit them
    // all.
    const ElementId onColumn = generic({column});
    EXPECT_EQ(offered(onColumn), (IdSet{genericType, types[Types::basePlate]}));
    const ElementId onBeam = generic({beam});
    // The stiffener is made for a single member like this one, but it also needs an input point,
    // and this connection has none. Only the generic type is left.
    EXPECT_EQ(offered(onBeam), IdSet{genericType});
    // The column alone would be offered the base plate. The beam does not fit it, so the joint
    // offer shrinks to the generic type.
    EXPECT_EQ(offeredConnectionTypes(project, {onColumn, onBeam}), IdSet{genericType});
    const ElementId onOtherColumn = generic({placeColumn(project, columnType, {30, 0, 0}, 20)});
    EXPECT_EQ(offeredConnectionTypes(project, {onColumn, onOtherColumn}),
              (IdSet{genericType, types[Types::basePlate]}));
}

TEST_F(ConnectionTypes, AChosenDetailedTypeLinksTheConnectionItselfAndItsPlateFollowsTheFrame) {
    const ElementId clip = load(Types::clip);
    const ElementId placed = generic({beam, column});
    project.changeType(placed, clip);
    EXPECT_TRUE(linked(placed));
    EXPECT_TRUE(linked(beam));
    EXPECT_TRUE(linked(column));
    // Follows the link from the element to its object: the element gives a GUID, and the model
    // finds the object by it. The object must be the body of a connection, not one of a member.
    const GUIDvalue object = model.getObjectIdOfElement(doc(), placed);
    ASSERT_NE(model.findObject(doc(), object), nullptr);
    EXPECT_TRUE(model.findObject(doc(), object)->isConnectionBody());
}

TEST_F(ConnectionTypes, SwitchingTheOverrideOnGivesTheTypeTheParametersOfItsConnectionAndIsJournalled) {
    const ElementId clip = load(Types::clip);
    const ElementId placed = generic({beam, column});
    EXPECT_FALSE(instanceIsModifiable(placed, ParamId::connectionOverridesTypeParams)) << "not of a generic one";
    project.changeType(placed, clip);
    const auto& type = project.get<StructuralConnectionHandlerType>(clip);
    // The type has no detailed parameters of its own yet. The same reference is read again after
    // the override is switched on, when the buffer must have content.
    EXPECT_EQ(type.getDetailedParametersBufferSize(), 0);
    IdSet speaking;
    // With true as its third argument, the search looks for connections that do not override the
    // type. The only connection qualifies at this point.
    EXPECT_TRUE(StructuralConnectionUtil::findConnectionsForTypeId(doc(), clip, true, speaking));
    EXPECT_EQ(speaking, IdSet{placed});
    EXPECT_TRUE(type.isParameterModifiable(ParamId::connectionTypeDetailedParameters));

    // Counts the journal entries by key and attribute, so unrelated entries do not disturb the
    // checks. Setting the flag to the value it already has must leave the count at 1.
    const auto overrideEntries = [&] {
        return std::ranges::count_if(journal(), [](const JournalEntry& entry) {
            return entry.key == "DetailedSteelDesign" && entry.attribute == "SCH_OverrideTypeParams";
        });
    };
    project.set(placed, ParamId::connectionOverridesTypeParams, 1);
    EXPECT_EQ(overrideEntries(), 1);
    EXPECT_TRUE(connection(placed).getOverrideTypeParams());
    EXPECT_GT(type.getDetailedParametersBufferSize(), 0);
    project.set(placed, ParamId::connectionOverridesTypeParams, 1);
    EXPECT_EQ(overrideEntries(), 1) << "an unchanged flag is not journalled";

    // The type's only connection overrides it: one of the same provider type stands in, and the answer is false.
    EXPECT_FALSE(StructuralConnectionUtil::findConnectionsForTypeId(doc(), clip, true, speaking));
    // The set is filled even though the answer was false. A caller must look at the result as well
    // as the set to know whether the connection found really follows the type.
    EXPECT_EQ(speaking, IdSet{placed});
}

TEST_F(ConnectionTypes, WhereTheProviderChecksCodeTheStatusIsTheModelsAndReadOnly) {
    const ElementId basePlate = load(Types::basePlate);
    const ElementId placed = generic({column});
    // While the connection is generic the status belongs to the user and can be edited. The same
    // question is asked again after the type change.
    EXPECT_TRUE(instanceIsModifiable(placed, ParamId::connectionCodeCheckingStatus));
    project.changeType(placed, basePlate);
    ASSERT_TRUE(linked(placed));
    EXPECT_FALSE(instanceIsModifiable(placed, ParamId::connectionCodeCheckingStatus));
    EXPECT_EQ(project.parameter(placed, ParamId::connectionCodeCheckingStatus), 1) << "its plate is thick enough";
    // Without the model there is nobody to compute the status, so the parameter shows the stored
    // value, which is still 0. It stays read-only, because that follows from the type and not from
    // the model being present.
    model.uninstall();
    EXPECT_EQ(project.parameter(placed, ParamId::connectionCodeCheckingStatus), 0) << "the stored status";
    EXPECT_FALSE(instanceIsModifiable(placed, ParamId::connectionCodeCheckingStatus));
    // Puts the model back, so that the fixture ends in the state its constructor set up.
    model.install();
}

TEST_F(ConnectionTypes, AConnectionShowsAtTheDetailLevelsAtWhichItsTypeHasARepresentation) {
    const ElementId view = add3dView(project);
    setDetailLevel(project, view, DetailLevel::Coarse);
    // A connection counts as drawn when it yields graphics for the view. The flag is an output the
    // call requires, and these tests do not read it.
    const auto drawn = [&](ElementId id) {
        bool viewSpecific = false;
        return connection(id).generateGRep(project.get<DBView>(view), viewSpecific) != nullptr;
    };
    // A base plate has nothing to show coarse; a clip has a coarse representation.
    const ElementId plate = generic({column});
    project.changeType(plate, load(Types::basePlate));
    const ElementId clip = generic({column, beam});
    project.changeType(clip, load(Types::clip));
    ASSERT_TRUE(linked(plate) && linked(clip));
    EXPECT_FALSE(drawn(plate));
    EXPECT_TRUE(drawn(clip));
    setDetailLevel(project, view, DetailLevel::Medium);
    EXPECT_TRUE(drawn(plate));
    EXPECT_TRUE(drawn(clip));
    for (const DetailLevel level : {DetailLevel::Coarse, DetailLevel::Medium, DetailLevel::Fine}) {
        EXPECT_EQ(connection(plate).isVisibleForViewDetailLevel(level), level != DetailLevel::Coarse);
    }
    // A value outside the three levels is refused with an exception, not treated as visible or
    // hidden.
    EXPECT_THROW(connection(plate).isVisibleForViewDetailLevel(static_cast<DetailLevel>(4)),
                 ArgumentOutOfRangeException);
}

TEST_F(ConnectionTypes, AnOldFileGivesItsDetailedConnectionsToTheModelAndLosesTheDataOfTheirTypes) {
    const ElementId clip = load(Types::clip);
    const ElementId placed = generic({beam, column});
    project.changeType(placed, clip);
    // Stores data under the GUID of the clip type, first the schema and then an entity on the
    // connection. The upgrade must clear away both.
    project.edit("Old data", [&] {
        ESSchemaStorage::addSchema(doc(), {.guid = Types::clip, .name = "Clip data"});
        ESSchemaStorage::setEntity(doc().require(placed), Types::clip, "plates");
    });
    StoredDocument file(doc());
    // Makes the file count as one on which this upgrade has not run, so that opening it performs
    // the upgrade.
    file.dropUpgrade("updateStructuralConnectionFabrication");
    // Cleared first, so that finding the flag set afterwards shows that opening the file set it.
    // It is not tied to a document, which is why the test clears it again at the end.
    StructuralConnectionUtil::setDoc2017Upgrade(false);
    // The reopened file takes the place of the fixture's project. Element ids survive saving, so
    // the connection is looked up by the same id below.
    continueWith(file.open());
    EXPECT_EQ(ESSchema::lookup(doc(), Types::clip), nullptr);
    EXPECT_EQ(ESSchemaStorage::getEntity(project.get(placed), Types::clip), nullptr);
    EXPECT_TRUE(StructuralConnectionUtil::isDoc2017Upgrade());
    EXPECT_TRUE(linked(placed));
    StructuralConnectionUtil::setDoc2017Upgrade(false);
}

TEST_F(ConnectionTypes, AnInputPointLiesOnItsMemberAndFollowsIt) {
    // The point lies off the beam, 3 to the side and 2 above. The nearest place on the beam's line
    // is (4, 0, 10), which is what the connection stores and takes as its origin.
    const ConnectionInputPoint point({4, 3, 12});
    const ElementId placed = project.edit(
        "Stiffen", [&] { return createDetailedConnection(doc(), {beam}, Types::stiffener, {point}).getId(); });
    const auto storedPoint = [&] { return connection(placed).getInputPoints().at(0).getPoint(); };
    EXPECT_EQ(storedPoint(), (XYZ{4, 0, 10}));
    EXPECT_EQ(connection(placed).getOrigin(), (XYZ{4, 0, 10}));
    // Brings a generic type into the document. Without it the loop below could not show that such
    // a type is kept out of the offer.
    generic({column});
    const IdSet offer = offered(placed);
    // An empty offer would let the loop pass without checking anything.
    EXPECT_FALSE(offer.empty());
    for (const ElementId type : offer) {
        EXPECT_FALSE(StructuralConnectionUtil::isGenericConnectionType(doc(), type)) << "a point needs a detailed type";
    }

    // Answers with a point that matches none of the expected ones when the object is missing or
    // does not have one point, so the comparison fails instead of the test crashing.
    const auto modelsPoint = [&] {
        const steel_model::SteelObject* object = model.findObject(doc(), model.getObjectIdOfElement(doc(), placed));
        return object && object->m_points.size() == 1 ? object->m_points[0] : XYZ{-1, -1, -1};
    };
    const auto plate = [&] { return partOutlineOf(model, doc(), placed, 1); };
    EXPECT_EQ(modelsPoint(), (XYZ{4, 0, 10}));
    EXPECT_NEAR(plate().center().x, 4, 1e-9);

    // Selected, the connection shows a handle at its point, which the user drags.
    activateView(project, addPlan(project, addLevel(project, "Beams", 10)));
    // The active plan is at height 10, the level of the beam. Selecting the connection is what
    // brings up its controls, so the view and the selection have to come first.
    select(project, placed);
    const Arr<ElementId> handles = controls(project, CoreId::DragInputPoint);
    ASSERT_EQ(handles.size(), 1u);
    const auto& handle = project.get<StructuralConnectionInputPointControl>(handles[0]);
    // The handle refers to its point by id. The drag below changes the position but must keep this
    // id, or the handle would lose its point.
    EXPECT_EQ(handle.getPointId(), point.getId());
    bool useModel = true;
    const Owner<GRep> drawnHandle =
        handle.generateGRep(project.get<DBView>(project.document().getActiveViewId()), useModel);
    ASSERT_TRUE(drawnHandle);
    ASSERT_EQ(nodesOf<GBitmap>(*drawnHandle).size(), 1u);
    EXPECT_EQ(nodesOf<GBitmap>(*drawnHandle)[0]->getPosition(), (XYZ{4, 0, 10}));
    // The target lies off the beam again. Dropped onto its line, (5, 2, 13) becomes (5, 0, 10),
    // and the model's point and the plate must follow.
    drag(project, handles[0], {5, 2, 13});
    clearSelection(project);
    EXPECT_EQ(storedPoint(), (XYZ{5, 0, 10}));
    EXPECT_EQ(connection(placed).getInputPoints().at(0).getId(), point.getId());
    EXPECT_EQ(modelsPoint(), (XYZ{5, 0, 10}));
    // A copy of the outline after the drag. The last check shifts it by the beam's move and
    // compares it with the plate rebuilt from the model.
    const Outline dragged = plate();
    EXPECT_NEAR(dragged.center().x, 5, 1e-9);
    // Here the member moves and the connection is not touched. The point stays at the same place
    // along the beam, so (5, 0, 10) becomes (5, 2, 10).
    project.move(beam, {0, 2, 0});
    EXPECT_EQ(storedPoint(), (XYZ{5, 2, 10}));
    EXPECT_EQ(modelsPoint(), (XYZ{5, 2, 10}));
    EXPECT_TRUE(plate().isAlmostEqual(dragged.transformed(Trf::translation({0, 2, 0})))) << plate();
}

TEST_F(ConnectionTypes, TwoBeamsMayEachBeTheSupportAndTheFirstOrderIsTaken) {
    const ElementId clip = load(Types::clip);
    // Runs along y and starts at (8, 0, 10), on the line of the first beam. Each of the two can
    // therefore be taken as the support of the other.
    const ElementId other = placeBeam(project, beamType, {8, 0, 10}, {8, 10, 10});
    const ElementId placed = generic({other, beam});
    Arr<Arr<int>> orders;
    project.changeType(placed, clip);
    ASSERT_TRUE(StructuralConnectionUtil::getAllowedSortOrdersOfConnectedElements(connection(placed), orders));
    EXPECT_EQ(orders, (Arr<Arr<int>>{{0, 1}, {1, 0}}));
    // The first allowed order is {0, 1}, which leaves the members as they were given: the other
    // beam, then the fixture's beam.
    EXPECT_EQ(members(placed), (Arr<InputMemberId>{whole(other), whole(beam)}));
}

TEST_F(ConnectionTypes, ASelectedConnectionWhoseTypeAllowsTwoOrdersOffersEachAtTheMemberItPutsFirst) {
    const ElementId clip = load(Types::clip);
    const ElementId other = placeBeam(project, beamType, {8, 0, 10}, {8, 10, 10});
    const ElementId placed = generic({other, beam});
    project.changeType(placed, clip);
    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
    // Controls belong to the active view and the selection, so both are set before the markers are
    // collected.
    activateView(project, plan);
    select(project, placed);

    // Either beam may carry the other: an order control for each, at the member that it puts first.
    const Arr<const StructConnOrderControl*> markers = controlsOfClass<StructConnOrderControl>(project);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->getSortOrder(), (Arr<int>{0, 1}));
    EXPECT_EQ(markers[1]->getSortOrder(), (Arr<int>{1, 0}));
    // Returns the bitmap by value, because the graphics that own it are destroyed when the lambda
    // ends.
    const auto bitmapOf = [&](const StructConnOrderControl& marker) {
        bool useModel = true;
        const Owner<GRep> graphics = marker.generateGRep(project.get<DBView>(plan), useModel);
        const Arr<const GBitmap*> bitmaps = nodesOf<GBitmap>(*graphics);
        EXPECT_EQ(bitmaps.size(), 1u);
        return *bitmaps.front();
    };
    // The origin is (8,0,10): the other beam leaves it along y and the first beam along x, each marker 0.48 out.
    const GBitmap first = bitmapOf(*markers[0]);
    // The marker of the order in force shows its member as primary. The other marker shows a
    // secondary member and carries the command that would make it primary.
    EXPECT_EQ(first.getBitmapType(), BitmapType::PrimaryMember);
    EXPECT_TRUE(vecAlmostEqual(first.getPosition(), {8, 0.48, 10}));
    const GBitmap second = bitmapOf(*markers[1]);
    EXPECT_EQ(second.getBitmapType(), BitmapType::SecondaryMember);
    EXPECT_TRUE(vecAlmostEqual(second.getPosition(), {8.48, 0, 10}));
    EXPECT_EQ(second.getControlCommand(), CoreId::MakeMemberPrimary);

    // In 3D the markers stand 2 out.
    bool useModel = true;
    const ElementId view = add3dView(project);
    const Owner<GRep> in3d = markers[1]->generateGRep(project.get<DBView>(view), useModel);
    ASSERT_EQ(nodesOf<GBitmap>(*in3d).size(), 1u);
    EXPECT_TRUE(vecAlmostEqual(nodesOf<GBitmap>(*in3d)[0]->getPosition(), {10, 0, 10}));

    click(project, markers[1]->getId(), CoreId::MakeMemberPrimary);
    // The clicked marker holds the order {1, 0}. Applied to the members other and beam, it puts
    // the beam first.
    EXPECT_EQ(members(placed), (Arr<InputMemberId>{whole(beam), whole(other)}));

    // A type that allows one order offers no choice.
    clearSelection(project);
    // With a column only one order is allowed, the column as support, so selecting the connection
    // brings up no order control.
    const ElementId single = generic({beam, column});
    project.changeType(single, clip);
    select(project, single);
    EXPECT_TRUE(controlsOfClass<StructConnOrderControl>(project).empty());
}

TEST_F(ConnectionTypes, TheProviderIsAskedOnceForEachConnectionUntilItsMembersChange) {
    const ElementId placed = generic({beam, column});
    const StructuralConnectionHandlerExternalInfo* info =
        StructuralConnectionHandlerTracking::getConnectionHandlerInfo(placed, doc());
    ASSERT_NE(info, nullptr);
    // The same pointer shows that the first question left an entry in the cache and that this
    // lookup did not build another.
    EXPECT_EQ(StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(placed, doc()), info);
    Arr<Arr<int>> orders;
    EXPECT_TRUE(info->getSortOrders(Types::clip, &orders));
    // Orders are lists of indices into the connection's members. These are beam and column, so {1,
    // 0} means the column first and then the beam. The base plate fits no pair, so the answer for
    // it is false.
    EXPECT_EQ(orders, (Arr<Arr<int>>{{1, 0}}));
    EXPECT_FALSE(info->getSortOrders(Types::basePlate, &orders));
    EXPECT_TRUE(info->getSortOrders(GUIDvalue{}, &orders));
    EXPECT_TRUE(orders.empty());

    StructuralConnectionHandlerTracking::clearConnectionHandlerCacheEntry(placed, doc());
    EXPECT_EQ(StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(placed, doc()), nullptr);

    // The entry is filled again before each change that should drop it. Otherwise the null found
    // afterwards would only be left over from the step before.
    ASSERT_NE(StructuralConnectionHandlerTracking::getConnectionHandlerInfo(placed, doc()), nullptr);
    project.move(beam, {0, 0, 1});
    EXPECT_EQ(StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(placed, doc()), nullptr)
        << "a moved member drops what the provider answered";

    // So does a member given another type, or whose type changes size.
    ASSERT_NE(StructuralConnectionHandlerTracking::getConnectionHandlerInfo(placed, doc()), nullptr);
    // Two ways in which a member changes without moving. First the beam is given another type,
    // then a size of that type is edited, which touches the beam only through its type.
    const ElementId deeper = addIShapedType(project, MemberKind::Framing, "B2", {0.5, 2, 0.05, 0.05});
    project.changeType(beam, deeper);
    EXPECT_EQ(StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(placed, doc()), nullptr);
    ASSERT_NE(StructuralConnectionHandlerTracking::getConnectionHandlerInfo(placed, doc()), nullptr);
    project.set(deeper, familyParameter(project, deeper, "b"), 0.75);
    EXPECT_EQ(StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(placed, doc()), nullptr);
}

TEST_F(ConnectionTypes, AProviderTypeListedTwiceKeepsTheOrdersOfItsLaterListing) {
    // The answer is put together by hand, so the test does not depend on what the installed
    // provider says of these members.
    StructuralConnectionsProviderData data(&doc(), generic({beam, column}));
    data.addConnectionMatchType(StructuralConnectionMatchType(Types::clip, {{0, 1}}));
    data.addConnectionMatchType(StructuralConnectionMatchType(Types::notch, {{0}}));
    data.addConnectionMatchType(StructuralConnectionMatchType(Types::clip, {{1, 0}}));
    StructuralConnectionHandlerExternalInfo info;
    // Info that has not been filled is not valid, which tells a missing answer from an answer
    // without matches.
    EXPECT_FALSE(info.isValid());
    info.fill(data);
    EXPECT_TRUE(info.isValid());
    Arr<Arr<int>> orders;
    EXPECT_TRUE(info.getSortOrders(Types::clip, &orders));
    // The later listing replaces the earlier one and the two are not merged, so {0, 1} is gone.
    // The notch between them keeps its own order.
    EXPECT_EQ(orders, (Arr<Arr<int>>{{1, 0}}));
    EXPECT_TRUE(info.getSortOrders(Types::notch, &orders));
    EXPECT_EQ(orders, (Arr<Arr<int>>{{0}}));
}

TEST_F(ConnectionTypes, AConnectionWithAPointFitsItsOwnProviderTypeAndNoneWithoutPoints) {
    // Both types are loaded first because the result is a set of element ids. A provider type that
    // has no element in the document could not appear in it.
    const ElementId stiffenerType = load(Types::stiffener);
    const ElementId clipType = load(Types::clip);
    const ElementId withPoint = project.edit("Stiffen", [&] {
        return createDetailedConnection(doc(), {beam}, Types::stiffener, {ConnectionInputPoint({4, 0, 10})}).getId();
    });
    const ElementId withoutPoints = generic({beam, column});
    // An answer that offers both types to either connection.
    StructuralConnectionsProviderData data(&doc(), withPoint);
    data.addConnectionMatchType(StructuralConnectionMatchType(Types::stiffener, {{0}}));
    data.addConnectionMatchType(StructuralConnectionMatchType(Types::clip, {{0, 1}}));
    StructuralConnectionHandlerExternalInfo info;
    info.fill(data);
    // The same answer gives different results for the two connections. The one with a point keeps
    // only the stiffener, its own type, and the one without points gets only the clip, which needs
    // none.
    EXPECT_EQ(info.getMatchTypes(doc(), connection(withPoint)), IdSet{stiffenerType});
    EXPECT_EQ(info.getMatchTypes(doc(), connection(withoutPoints)), IdSet{clipType});
}

TEST_F(ConnectionTypes, WithTheModelBusyAChosenTypeFailsAndTheConnectionStaysGeneric) {
    const ElementId clip = load(Types::clip);
    const ElementId placed = generic({beam, column});
    // Marks the model busy for this document, so that it cannot take over the connection when the
    // type is changed.
    model.setBusy(doc(), true);
    EXPECT_TRUE(
        failsWith(SteelElementFailures::SteelElementTaskNotFinished, [&] { project.changeType(placed, clip); }));
    // The failed change is undone as a whole: the connection is still generic and has not been
    // left with a detailed type that lacks an object.
    EXPECT_TRUE(connection(placed).isGeneric());
    model.setBusy(doc(), false);
}

TEST_F(ConnectionTypes, ApprovalTypesAreOfferedByNameAfterNone) {
    project.edit("Approval", [&] {
        // Stage 10 is made before Stage 2 on purpose. Order of creation and plain text order would
        // both list it first, so the choice list below shows that the number in the name is
        // compared as a number.
        StructuralConnectionApprovalType::create(doc(), "Stage 10");
        StructuralConnectionApprovalType::create(doc(), "Stage 2");
    });
    EXPECT_TRUE(refuses<ArgumentsInconsistentException>(
        [&] { project.edit("Again", [&] { StructuralConnectionApprovalType::create(doc(), "Stage 2"); }); },
        "The input name for approval type is not unique in the document."));
    IdSet ids;
    StructuralConnectionApprovalType::getAllStructuralConnectionApprovalTypes(doc(), ids);
    ASSERT_EQ(ids.size(), 2U);
    // The set is ordered by id and ids grow as elements are made, so the first entry is Stage 10,
    // created first, and the last is Stage 2.
    const ElementId stage10 = *ids.begin();
    const ElementId stage2 = *ids.rbegin();
    const auto& approval = dynamic_cast<const ParamDefCombo&>(*getParamDef(doc(), ParamId::connectionApprovalStatus));
    // The invalid id stands for no approval type and leads the list; its text is the localised
    // word for none.
    EXPECT_EQ(approval.getChoiceList(doc(), {}), (ComboChoiceList{kInvalidId, stage2, stage10}));
    EXPECT_EQ(approval.getChoiceText(doc(), kInvalidId), loadString("IDS_NONE"));
    EXPECT_EQ(approval.getChoiceText(doc(), stage2), "Stage 2");
    // The check only looks at whether the name is taken. It lets a caller ask before creating,
    // where a taken name would throw.
    EXPECT_FALSE(StructuralConnectionApprovalType::isValidApprovalTypeName(doc(), "Stage 2"));
    EXPECT_TRUE(StructuralConnectionApprovalType::isValidApprovalTypeName(doc(), "Stage 3"));

    // Renamed, an approval type may not take the name of another.
    EXPECT_TRUE(refuses<ArgumentException>([&] { rename(project, stage10, "Stage 2"); }, "already in use"));
    rename(project, stage10, "Stage 3");
    EXPECT_EQ(project.get(stage10).getName(), "Stage 3");
}

TEST_F(ConnectionTypes, APastedConnectionTakesTheApprovalTypeOfTheSameNameAndLosesADeletedOne) {
    const ElementId clip = load(Types::clip);
    const ElementId stage2 =
        project.edit("Approval", [&] { return StructuralConnectionApprovalType::create(doc(), "Stage 2").getId(); });
    const ElementId placed = generic({beam, column});
    project.changeType(placed, clip);
    project.set(placed, ParamId::connectionApprovalStatus, stage2);

    Project target = app.newProject();
    // The target gets an approval type of the same name but of its own making. The pasted
    // connection must refer to this one, so the match is by name.
    const ElementId theirs = target.edit(
        "Approval", [&] { return StructuralConnectionApprovalType::create(target.document(), "Stage 2").getId(); });
    // The result maps each source id to the id of its copy. The members are pasted along with the
    // connection, so the copy can be tied to the copied column and beam.
    const Map<ElementId, ElementId> pasted = target.paste(project, {placed, beam, column});
    const auto& copy = target.get<StructuralConnectionHandler>(pasted.at(placed));
    EXPECT_EQ(copy.getApprovalTypeId(), theirs);
    EXPECT_EQ(copy.getInputMemberIds(), (Arr<InputMemberId>{whole(pasted.at(column)), whole(pasted.at(beam))}));
    // The copy stands for an object of its own in the target's model. Each project counts its objects' GUIDs, so the
    // first objects of two projects may have the same one.
    const GUIDvalue original = SteelElementCell::getExternalId(&doc(), placed);
    const GUIDvalue copied = SteelElementCell::getExternalId(&target.document(), copy.getId());
    ASSERT_TRUE(original.isValid());
    EXPECT_TRUE(copied.isValid());
    // The link must hold both ways in the target: from the copy to its object and from the object
    // back to the copy. The source document is checked too, since equal GUIDs in two projects must
    // not be mixed up.
    EXPECT_EQ(SteelElementCell::getBrelmId(&target.document(), copied), copy.getId());
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), original), placed);

    // Into a project that has no approval type of that name, the connection brings its own along.
    Project bare = app.newProject();
    const Map<ElementId, ElementId> intoBare = bare.paste(project, {placed, beam, column});
    const ElementId brought = bare.get<StructuralConnectionHandler>(intoBare.at(placed)).getApprovalTypeId();
    ASSERT_TRUE(bare.document().get<StructuralConnectionApprovalType>(brought));
    EXPECT_EQ(bare.get(brought).getName(), "Stage 2");

    // Deleting the approval type does not delete the connection that uses it. The reference is
    // reset to the invalid id.
    project.remove(stage2);
    EXPECT_EQ(connection(placed).getApprovalTypeId(), kInvalidId);
}

TEST_F(ConnectionTypes, TheRegistryHoldsOneValidProvider) {
    Owner<IStructuralConnectionsProvider> second = std::make_unique<ConnectionProvider>();
    EXPECT_TRUE(throws<InvalidOperationException>(
        [&] { StructuralConnectionsProviderRegistry::registerConnectionsProvider(second); },
        "There is already registered Connections Provider."));
    // The owner is passed by reference, and a refused registration leaves the provider with the
    // caller.
    EXPECT_NE(second, nullptr);
    Owner<IStructuralConnectionsProvider> none;
    EXPECT_TRUE(
        throws<ArgumentException>([&] { StructuralConnectionsProviderRegistry::registerConnectionsProvider(none); },
                                  "The provider object is not valid."));

    StructuralConnectionTypeInfoData described(Types::notch);
    // Asks for the notch while the provider is still valid, so that the registry remembers its
    // description. The clip is not asked for here, and that makes the difference in the two
    // lookups after the provider turns invalid.
    ASSERT_TRUE(StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&described));
    // A provider that turned invalid answers nothing and cannot be unregistered; what it described stays known.
    provider.invalidate();
    StructuralConnectionTypeInfoData again(Types::notch);
    EXPECT_TRUE(StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&again));
    EXPECT_EQ(again.getName(), "Notch");
    StructuralConnectionTypeInfoData unknown(Types::clip);
    EXPECT_FALSE(StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&unknown));
    // A failed lookup leaves the caller's data without a name.
    EXPECT_TRUE(unknown.getName().empty());
    EXPECT_TRUE(throws<InvalidOperationException>(
        [] { StructuralConnectionsProviderRegistry::unregisterConnectionsProvider(); },
        "There is no valid Connections Provider registered."));
}

TEST_F(ConnectionTypes, TheRegistryAsksTheProviderWhichOfItsTypesItChecksUntilItTurnsInvalid) {
    // Folds the two results into one value: nothing when the registry has no answer, otherwise
    // whether the provider checks the type. A false from the registry is thus not mistaken for a
    // type that is not checked.
    const auto checks = [](const GUIDvalue& guid) -> std::optional<bool> {
        StructuralConnectionTypeInfoData data(guid);
        if (!StructuralConnectionsProviderRegistry::hasConnectionCodeCheckingSupport(&data)) {
            return std::nullopt;
        }
        return data.getCodeChecking();
    };
    EXPECT_EQ(checks(Types::basePlate), true);
    EXPECT_EQ(checks(Types::clip), false);
    EXPECT_EQ(checks(GUIDvalue{"9E2D4C61-0B7A-4F3E-8D21-5C6B7A8F9E01"}), std::nullopt) << "no type of the provider";
    EXPECT_TRUE(throws<ArgumentNullException>(
        [] { StructuralConnectionsProviderRegistry::hasConnectionCodeCheckingSupport(nullptr); }));
    provider.invalidate();
    // This type was answered for above, yet there is no answer now. Unlike descriptions, support
    // for code checking is not remembered once the provider is invalid.
    EXPECT_EQ(checks(Types::basePlate), std::nullopt);
}

TEST_F(ConnectionTypes, ACreationScopeEndsWithItsDocument) {
    {
        Project other = app.newProject();
        // The scope applies to one document. The fixture's own project, open at the same time, is
        // not affected by it.
        const StructuralConnectionHandlerCreationScope scope(other.document());
        EXPECT_TRUE(StructuralConnectionHandlerCreationScope::isActive(other.document()));
        EXPECT_FALSE(StructuralConnectionHandlerCreationScope::isActive(doc()));
        EXPECT_TRUE(DLLAccess_Trabeon::getInstance().isConnectionCreationScopeActive(other.document()));
        EXPECT_FALSE(DLLAccess_Trabeon::getInstance().isConnectionCreationScopeActive(doc()));
        // The assignment closes the first project while the scope is still alive. The scope must
        // let go of its document, or its destructor would work on one that no longer exists.
        other = app.newProject();
        // The document that the scope was opened on is closed; a later one starts outside.
        EXPECT_FALSE(StructuralConnectionHandlerCreationScope::isActive(other.document()));
        EXPECT_EQ(scope.getADoc(), nullptr);
    }
    const StructuralConnectionHandlerCreationScope outer(doc());
    expectDebugWarning("StructuralConnectionHandlerCreationScope for this document already exists.");
    { const StructuralConnectionHandlerCreationScope inner(doc()); }
    // Scopes are not counted. The end of the inner one leaves the document outside any scope
    // although the outer is still alive, so code must not open a second scope on the same
    // document.
    EXPECT_FALSE(StructuralConnectionHandlerCreationScope::isActive(doc()));
}

// Has no base that installs a provider and no steel model. The separate class keeps this test out
// of the fixture above, whose constructor would install both.
class ConnectionTypesWithoutProvider : public ConnectionTest {};

// A file with a Clip is made in a child process that has the provider and the model; this process never has them.
TEST_F(ConnectionTypesWithoutProvider, AStoredTypeIsListedUnavailableWithItsDescription) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "clip.trabeon";
    // The child starts with its own copy of the fixture's project, beam and column included. What
    // it installs or changes stays in its own memory, and only the saved file reaches the parent.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        installConnectionProvider();
        steel_model::SteelModel model;
        model.install();
        const ElementId clip =
            project.edit("Load", [&] { return StructuralConnectionTypesLoader(doc()).loadType(Types::clip); });
        const ElementId placed = project.edit("Connect", [&] {
            return StructuralConnectionHandler::createGenericConnection(doc(), {beam, column})->getId();
        });
        // The clip is put to use by a connection, so the stored type is in use when the parent
        // opens the file. That is why the loader there reports it as not removable.
        project.changeType(placed, clip);
        project.save(path);
        // Ends the child at once, without running destructors or returning to the test runner,
        // which would otherwise go on with the tests a second time. The status 0 is reached only
        // if every step before it came through without an exception or a crash.
        std::_Exit(0);
    }
    int status = 0;
    // Waiting makes sure that the file is complete before it is opened. A child that crashed or
    // left with another status fails the next check, so a broken file is not taken for a loader
    // error.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    continueWith(app.open(path));

    const StructuralConnectionTypesLoader loader(doc());
    // The list now comes from the document alone, so it holds the one stored type and none of the
    // others that a provider would offer.
    ASSERT_EQ(loader.getConnTypeArr(), Arr<GUIDvalue>{Types::clip});
    EXPECT_TRUE(loader.isLoaded(Types::clip));
    EXPECT_FALSE(loader.isRemovable(Types::clip));
    const ConnectionTypeInfo* clip = loader.getConnTypeInfo(Types::clip);
    // Unavailable means that no provider stands behind the type. Its name, group, description and
    // preview still come from what was saved with the document.
    EXPECT_FALSE(clip->getIsAvailable());
    EXPECT_EQ(clip->getTypeName(), "Clip");
    EXPECT_EQ(clip->getGroupName(), kBeamToSupportGroup);
    const StructuralConnectionStyleInfo* style =
        StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(Types::clip, doc());
    ASSERT_NE(style, nullptr);
    EXPECT_FALSE(style->getDescription().empty());
    EXPECT_EQ(style->getPreviewImage()->getWidth(), 32);

    IdSet clipTypes;
    StructuralConnectionUtil::findConnectionTypes(doc(), Types::clip, clipTypes);
    ASSERT_EQ(clipTypes.size(), 1U);
    // The type browser still shows what the provider once said of the type.
    EXPECT_EQ(getElementTypeDescription(doc(), *clipTypes.begin()), style->getDescription());
    const BitmapHandle preview = getElementTypePreviewImage(doc(), *clipTypes.begin(), 32, 32);
    ASSERT_NE(preview, nullptr);
    // The preview consists of the very bytes stored with the type, not of one of the built-in
    // bitmaps.
    EXPECT_EQ(preview->getBytes(), style->getPreviewImagePng());
    const ElementId placed = project.edit("Connect", [&] {
        return StructuralConnectionHandler::createGenericConnection(doc(), {beam, column})->getId();
    });
    // The stored type can be looked at but not chosen. Without a provider the change answers with
    // an error code and does not throw.
    EXPECT_EQ(project.edit("Choose", [&] { return doc().require(placed).changeTypeIdInternal(*clipTypes.begin()); }),
              Err::Failed);
}

}  // namespace
}  // namespace trabeon
