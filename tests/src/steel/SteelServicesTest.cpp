/*
 * Puts small servers into the registry of external services, runs the services on a steel model,
 * and checks what reached the servers, what result came back and what the journal and the document
 * hold afterwards. The servers write the ids they are given into one array that belongs to the
 * fixture, so the order of its entries is the order of the runs. The fixture installs the model
 * before a test body starts and empties the services afterwards, because the registry outlives the
 * fixture. The later tests leave the servers aside: they ask the steel parameters for the choices
 * the installed model offers, and let listeners block a command.
 */
#include "addins/steel_model/SteelModel.h"
#include "app/SteelConnections.h"
#include "app/SteelParts.h"
#include "app/SteelServices.h"
#include "connections/StructuralCmdUtil.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/steel/GeomObjectType.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "foundation/Events.h"
#include "geometry/loops/CurveLoop.h"
#include "graphics/CoreId.h"
#include "src/steel/SteelTest.h"
#include "steel/BlockCommandEventArgs.h"
#include "steel/ParamDefSteelElement.h"
#include "steel/services/CodeCheckingParameterService.h"
#include "steel/services/FramingProfileService.h"
#include "steel/services/HoleDefinitionService.h"
#include "steel/services/ModifyConnectionParametersService.h"
#include "steel/services/ModifyConnectionRangesService.h"
#include "support/DetailedConnections.h"
#include "support/DocumentSnapshot.h"
#include "support/SteelServers.h"

namespace trabeon {
namespace {

/// A hole server whose own code fails on an argument of some other function.
struct StrayArgumentHoleServer : Server<IHoleDefinitionServer> {
    using Server::Server;
    // The null makes requireNonNull throw about "doc" before the comparison is reached, so the
    // outcome does not depend on data. The comparison is there to give the operation a bool to
    // return.
    bool holeDefinition_(HoleDefinitionServiceData& data) override { return lookUp(nullptr) == data.getDocument(); }
    static ADocument* lookUp(ADocument* doc) { return &requireNonNull(doc, "doc"); }
};

/// Also checks that the service hands over the host's manager of modeless windows.
struct ManagerCheckingParametersServer : ParametersServer {
    using ParametersServer::ParametersServer;
    // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
    // function that returns bool. The base still does the recording and any throwing, so this
    // server can be used wherever a ParametersServer can.
    bool modifyConnectionParameters_(ModifyConnectionParametersServiceData& data) override {
        EXPECT_EQ(data.getModelessManager(), getModelessUIManager());
        return ParametersServer::modifyConnectionParameters_(data);
    }
};

struct CodeCheckingServer : Server<ICodeCheckingParameterServer> {
    using Server::Server;
    // Puts the number of elements in the low half of the recorded id: two elements are read back
    // from the array as GUIDvalue(0, 2).
    bool performCodeChecking_(CodeCheckingParameterServiceData& data) override {
        return answer(GUIDvalue(0, static_cast<std::uint64_t>(data.getCurrentElements().size())));
    }
};

struct ProfileServer : Server<IFramingProfileServer> {
    using Server::Server;
    // Records the framing element's id as a GUID, 42 becoming GUIDvalue(0, 42). The error code is
    // set to something other than its initial 0, so the caller can tell that it sees the very data
    // the server wrote to.
    bool framingProfileUpdate_(FramingProfileServiceData& data) override {
        EXPECT_NE(data.getDocument(), nullptr);
        data.setErrorCode(7);
        return answer(GUIDvalue(0, static_cast<std::uint64_t>(data.getFramingElementId().value())));
    }
};

/// With the steel model installed, B1 fabricated with a hole, its part 1.
class SteelServices : public ProviderFirst, public SteelTest {
protected:
    // The registry is static and its servers write into `handed`, so they must go before the
    // members do; a destructor's body runs ahead of that. It also runs when an ASSERT ends a test
    // early. A test that uses a further service must add its id here, or its server stays behind
    // for the next test.
    ~SteelServices() override {
        for (const ExternalServiceId& id :
             {BuiltInExternalServices::HoleDefinitionService, BuiltInExternalServices::ModifyConnectionRangesService,
              BuiltInExternalServices::ModifyConnectionParametersService,
              BuiltInExternalServices::CodeCheckingParameterService, BuiltInExternalServices::FramingProfileService}) {
            ExternalServiceRegistry::removeServers(id);
        }
    }

    // Ownership of the new server passes to the registry, while the fixture keeps the array it
    // reports to. The result tells whether the service accepted the server. `presented` sets how
    // the server identifies itself and behaves, for instance its id, its answer or the text it
    // throws.
    template <class S>
    bool addServer(const ExternalServiceId& service, const Presented& presented = {}) {
        return ExternalServiceRegistry::addServer(service, std::make_unique<S>(presented, handed));
    }

    // The base must be named in the call, since this method hides the inherited one of the same
    // name. The expected key 1 is what the tests rely on when they address the hole as {b1, 1}.
    ElementId fabricateWithHole() {
        EXPECT_EQ(SteelTest::fabricateWithHole(model), 1);
        return b1;
    }

    // Members are initialised in the order of their declaration, so the model has to stay above
    // `installed`, whose initialiser calls it.
    steel_model::SteelModel model;
    // The comma expression runs install() for its effect and yields true. As a member initialiser
    // it runs after the base classes have set up the project and before any test body.
    const bool installed = (model.install(), true);
    Arr<GUIDvalue> handed;
};

TEST_F(SteelServices, TheHoleServiceHandsTheHolesObjectToItsServer) {
    fabricateWithHole();
    // The part is looked up by the beam's id in the model and the hole's key, which gives the id
    // the server should be handed.
    const GUIDvalue hole = model.findPart(doc(), cellOf(b1)->getExtId(), 1)->m_guid;

    // With no server registered yet the service fails with a warning, and nothing is recorded.
    expectDebugWarning("HoleDefinitionService failed to execute!");
    EXPECT_FALSE(defineHole(project, {b1, 1}));
    EXPECT_TRUE(handed.empty());

    ASSERT_TRUE(addServer<HoleServer>(BuiltInExternalServices::HoleDefinitionService));
    EXPECT_TRUE(defineHole(project, {b1, 1}));
    // B2 was never fabricated, so there is no hole to name: the server receives an empty id, and
    // the run still succeeds.
    EXPECT_TRUE(defineHole(project, {b2, 1}));
    EXPECT_EQ(handed, (Arr<GUIDvalue>{hole, GUIDvalue()}));
    // A null document is a mistake of the caller, so it is thrown and not reported as a failed
    // run.
    EXPECT_THROW(HoleDefinition::executeService(nullptr, {b1, 1}), ArgumentNullException);

    // A server that fails is written to the journal, and the service fails with it.
    ASSERT_TRUE(addServer<HoleServer>(BuiltInExternalServices::HoleDefinitionService, {.throws = "bad"}));
    EXPECT_FALSE(defineHole(project, {b1, 1}));
    ASSERT_FALSE(journal().empty());
    // The entry names the kind of server, then the server itself, then the text of its exception
    // in braces.
    EXPECT_EQ(journal().back().text, "Hole Definition server{Checker(Steel, ACME)} throws {bad}");
    // The server added last is the one that runs, so this one takes over from the throwing one.
    // Answering false without an exception also makes the service fail.
    ASSERT_TRUE(addServer<HoleServer>(BuiltInExternalServices::HoleDefinitionService, {.answer = false}));
    EXPECT_FALSE(defineHole(project, {b1, 1}));
}

TEST_F(SteelServices, AnArgumentFaultFromDeepInsideAServerReachesTheCallerAsAnInternalOne) {
    // The server is called directly and not through the registry, which would turn the exception
    // into a failed result and hide its type.
    StrayArgumentHoleServer server({}, handed);
    HoleDefinitionServiceData data(&doc(), GUIDvalue());
    // holeDefinition has no argument called "doc", so the fault cannot be the caller's, and it
    // arrives as an InternalException that still mentions the name. The next case does concern the
    // operation's own argument, "data", and keeps its type.
    EXPECT_TRUE(throws<InternalException>([&] { server.holeDefinition(&data); }, "\"doc\""));
    // A fault of the operation's own argument reaches the caller as it is.
    EXPECT_TRUE(throws<ArgumentNullException>([&] { server.holeDefinition(nullptr); }, "data"));
}

TEST_F(SteelServices, EachServiceTakesOnlyServersOfItsInterfaceAndCodeCheckingOnlyItsOwn) {
    const ExternalServiceId holes = BuiltInExternalServices::HoleDefinitionService;
    EXPECT_FALSE(addServer<RangesServer>(holes));
    // An id of its own lets this server be told apart from one with the default id.
    EXPECT_TRUE(addServer<HoleServer>(holes, {.serverId = GUIDvalue(0, 99)}));
    EXPECT_FALSE(addServer<HoleServer>(BuiltInExternalServices::FramingProfileService));

    const ExternalServiceId codeChecking = BuiltInExternalServices::CodeCheckingParameterService;
    // The interface is right here, but the id is not the one this service accepts. The same class
    // gets in below once it presents kAcceptedServerId.
    EXPECT_FALSE(addServer<CodeCheckingServer>(codeChecking));
    ASSERT_TRUE(
        addServer<CodeCheckingServer>(codeChecking, {.serverId = ICodeCheckingParameterServer::kAcceptedServerId}));
    CodeCheckingParameterServiceData data(&doc(), {b1, b2});
    EXPECT_EQ(ExternalServiceRegistry::executeService(codeChecking, &doc(), data), ExternalServiceResult::Succeeded);
    // Two elements went in, so the server recorded a 2.
    EXPECT_EQ(handed, Arr<GUIDvalue>{GUIDvalue(0, 2)});
    // Emptying the list that was taken out must not empty the one in the data.
    Arr<ElementId> copy = data.getCurrentElements();
    copy.clear();
    EXPECT_EQ(data.getCurrentElements(), (Arr<ElementId>{b1, b2}));

    // Data of another service reaches no server.
    HoleDefinitionServiceData other(&doc(), GUIDvalue());
    // The service is chosen by id and the data passed separately, so the compiler does not catch a
    // mismatch. The run fails with a warning, and the array keeps its single entry from the run
    // before.
    expectDebugWarning("CodeCheckingParameterServiceData unavailable");
    EXPECT_EQ(ExternalServiceRegistry::executeService(codeChecking, &doc(), other), ExternalServiceResult::Failed);
    EXPECT_EQ(handed.size(), 1u);

    for (const auto& [id, name, recordable] :
         {std::tuple{codeChecking, "Code Checking Parameter Service", false},
          std::tuple{holes, "Hole Definition Service", false},
          std::tuple{BuiltInExternalServices::ModifyConnectionRangesService,
                     "Modify Connection Ranges of applicability Service", false},
          std::tuple{BuiltInExternalServices::ModifyConnectionParametersService, "Modify Connection Parameters Service",
                     false},
          std::tuple{BuiltInExternalServices::FramingProfileService, "FramingProfileService", false}}) {
        // The lookup gives a pointer that is null for a service that is not registered, hence the
        // ASSERT before it is used; the name in the message tells which row of the table failed.
        const ISingleServerService* service = ExternalServiceRegistry::findService(id);
        ASSERT_NE(service, nullptr) << name;
        EXPECT_EQ(service->getName(), name);
        EXPECT_EQ(service->getVendorId(), "MRVN");
        EXPECT_EQ(ExternalServiceRegistry::findOptions(id)->isRecordable(), recordable);
    }
    // The limit to a single server is an option of the service, separate from the check of the
    // server's id above.
    EXPECT_TRUE(ExternalServiceRegistry::findOptions(codeChecking)->isSingleServerOnly);
    EXPECT_FALSE(ExternalServiceRegistry::findOptions(holes)->isSingleServerOnly);
}

TEST_F(SteelServices, TheConnectionServicesHandOverTheConnectionsObject) {
    const ElementId k1 = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {c, b1}, steel_model::ConnectionTypeIds::clip).getId();
    });
    // The servers are handed the id the connection has in the steel model, not its element id in
    // the document.
    const GUIDvalue connection = cellOf(k1)->getExtId();
    // The tests use only its address, as a window handle that is not null.
    int window = 0;
    ASSERT_TRUE(addServer<RangesServer>(BuiltInExternalServices::ModifyConnectionRangesService));
    ASSERT_TRUE(addServer<ManagerCheckingParametersServer>(BuiltInExternalServices::ModifyConnectionParametersService));
    EXPECT_TRUE(modifyConnectionRanges(project, k1, &window));
    // The parameters service accepts a null window, whereas the ranges service throws for one, as
    // checked below.
    EXPECT_TRUE(modifyConnectionParameters(project, k1, nullptr));
    EXPECT_EQ(handed, (Arr<GUIDvalue>{connection, connection}));
    EXPECT_TRUE(throws<ArgumentNullException>([&] { modifyConnectionRanges(project, k1, nullptr); }, "handle"));
    // The data objects check their arguments on construction, so a missing document or manager is
    // found before any service runs.
    EXPECT_TRUE(throws<ArgumentNullException>([&] { ModifyConnectionRangesServiceData(nullptr, connection, nullptr); },
                                              "document"));
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { ModifyConnectionParametersServiceData(&doc(), connection, nullptr, &window); }, "manager"));

    expectDebugWarning("ModifyConnectionRangesService failed to execute!");
    expectDebugWarning("ModifyConnectionParametersService failed to execute!");
    ASSERT_TRUE(addServer<RangesServer>(BuiltInExternalServices::ModifyConnectionRangesService, {.throws = "bad"}));
    EXPECT_FALSE(modifyConnectionRanges(project, k1, &window));
    // The entry is read before the next service runs, because the next failure puts its own entry
    // at the end of the journal.
    EXPECT_EQ(journal().back().text, "Modify connection ranges server{Checker(Steel, ACME)} throws {bad}");
    ASSERT_TRUE(
        addServer<ParametersServer>(BuiltInExternalServices::ModifyConnectionParametersService, {.throws = "bad"}));
    EXPECT_FALSE(modifyConnectionParameters(project, k1, nullptr));
    EXPECT_EQ(journal().back().text, "Modify connection parameters server{Checker(Steel, ACME)} throws {bad}");
}

TEST_F(SteelServices, AServersWorkIsOneUndoStepAndAServerThatFailsLeavesTheDocumentAsItWas) {
    fabricateWithHole();
    const ElementId k1 = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {c, b1}, steel_model::ConnectionTypeIds::clip).getId();
    });
    const GUIDvalue holeId = model.findPart(doc(), cellOf(b1)->getExtId(), 1)->m_guid;
    const GUIDvalue connection = cellOf(k1)->getExtId();
    // The ranges belong to the connection's type, so they are read from the type and not from k1.
    const ElementId typeId = project.get<StructuralConnectionHandler>(k1).getTypeId();
    // The hole was drawn 0.5 by 0.2; its plates 1/16 thick.
    const auto holeLength = [&] {
        // The hole is looked up afresh at each call, so the lambda gives the current length after
        // an undo or redo instead of holding on to an earlier object.
        const steel_model::SteelObject& hole = *model.findObject(doc(), holeId);
        Outline box;
        for (const Owner<CurveLoop>& loop : hole.m_outline) {
            box.add(loop->getOutline());
        }
        // B1 runs along x, so the extent of the box in x is the hole's length along the beam, 0.5
        // as drawn.
        return box.max.x - box.min.x;
    };
    // Reads the value through the manager from the connection's object in the steel model, so it
    // shows what the server changed there.
    const auto thickness = [&] {
        return SteelModelManager::getInstance()
            .getObject(doc(), connection)
            ->getParameterValue(ParamId::steelThickness)
            ->asDouble();
    };
    const auto ranges = [&] { return rangesWidth(project.get<StructuralConnectionHandlerType>(typeId)); };
    int window = 0;

    for (const ExternalServiceId& service : kSteelDialogServices) {
        ASSERT_TRUE(ExternalServiceRegistry::findService(service));
    }
    // With `works` set the servers change what they are handed, and do not merely record it.
    ASSERT_TRUE(addSteelServer<HoleServer>(handed, {.works = true}));
    ASSERT_TRUE(addSteelServer<RangesServer>(handed, {.works = true}));
    ASSERT_TRUE(addSteelServer<ParametersServer>(handed, {.works = true}));
    EXPECT_TRUE(defineHole(project, {b1, 1}));
    EXPECT_TRUE(modifyConnectionRanges(project, k1, &window));
    EXPECT_TRUE(modifyConnectionParameters(project, k1, nullptr));
    // Each server has left its mark: the hole went from 0.5 to 0.25, the ranges from 0 to 1, and
    // the thickness from 1/16 to 1/16 + 1/64 = 0.078125.
    EXPECT_DOUBLE_EQ(holeLength(), 0.25);
    EXPECT_EQ(ranges(), 1);
    EXPECT_DOUBLE_EQ(thickness(), 0.0625 + 0.015625);
    // The steps come off in reverse order, first the parameters, then the ranges, then the hole.
    // One undo for each run shows that a server's work makes a single step.
    project.undo();
    EXPECT_DOUBLE_EQ(thickness(), 0.0625);
    project.undo();
    EXPECT_EQ(ranges(), 0);
    project.undo();
    EXPECT_DOUBLE_EQ(holeLength(), 0.5);
    project.redo();
    EXPECT_DOUBLE_EQ(holeLength(), 0.25);
    project.undo();
    // The redo above is undone first, so the server again starts from a hole of 0.5. From here on
    // the hole is 0.25, while ranges and thickness are back at 0 and 0.0625.
    EXPECT_TRUE(defineHole(project, {b1, 1}));
    EXPECT_DOUBLE_EQ(holeLength(), 0.25);

    // What is no hole, and no connection, is refused.
    expectDebugWarning("HoleDefinitionService failed to execute!");
    expectDebugWarning("ModifyConnectionRangesService failed to execute!");
    expectDebugWarning("ModifyConnectionParametersService failed to execute!");
    // Taken after the hole was changed again, this snapshot is the state that both the refused and
    // the throwing runs below must leave untouched.
    const DocumentSnapshot before(doc());
    // The key -1 names no part of B1, and B1 itself is a beam where the other two services need a
    // connection.
    EXPECT_FALSE(defineHole(project, {b1, -1}));
    EXPECT_FALSE(modifyConnectionRanges(project, b1, &window));
    EXPECT_FALSE(modifyConnectionParameters(project, b1, &window));
    EXPECT_TRUE(before.matches(doc()));

    // A server that throws once it has done its work leaves nothing of it.
    const std::size_t steps = doc().getUndoMgr().getUndoTexts().size();
    ASSERT_TRUE(addSteelServer<HoleServer>(handed, {.works = true, .throws = "bad"}));
    ASSERT_TRUE(addSteelServer<RangesServer>(handed, {.works = true, .throws = "bad"}));
    ASSERT_TRUE(addSteelServer<ParametersServer>(handed, {.works = true, .throws = "bad"}));
    EXPECT_FALSE(defineHole(project, {b1, 1}));
    EXPECT_FALSE(modifyConnectionRanges(project, k1, &window));
    EXPECT_FALSE(modifyConnectionParameters(project, k1, nullptr));
    // Compares with the same snapshot as before, so the three throwing runs together have left no
    // difference.
    EXPECT_TRUE(before.matches(doc()));
    EXPECT_DOUBLE_EQ(holeLength(), 0.25);
    EXPECT_EQ(ranges(), 0);
    EXPECT_DOUBLE_EQ(thickness(), 0.0625);
    // A failed run must not leave an empty step behind either, or the user's next undo would
    // appear to do nothing.
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().size(), steps);
    EXPECT_EQ(journal().back().text, "Modify connection parameters server{Checker(Steel, ACME)} throws {bad}");
}

TEST_F(SteelServices, TheFramingProfileServiceGivesTheServerTheDocument) {
    ASSERT_TRUE(addServer<ProfileServer>(BuiltInExternalServices::FramingProfileService));
    // Only the element is given here. The document is filled in when the service runs, which
    // getDocument() shows afterwards.
    FramingProfileServiceData data(ElementId{42});
    EXPECT_EQ(data.getErrorCode(), 0);
    EXPECT_EQ(FramingProfileServiceData().getFramingElementId(), ElementId());
    EXPECT_EQ(ExternalServiceRegistry::executeService(BuiltInExternalServices::FramingProfileService, &doc(), data),
              ExternalServiceResult::Succeeded);
    EXPECT_EQ(data.getDocument(), &doc());
    EXPECT_EQ(data.getErrorCode(), 7);
    EXPECT_EQ(handed, Arr<GUIDvalue>{GUIDvalue(0, 42)});

    OwnerArr<CurveLoop> loops;
    // Makes three triangles side by side, the first with corners (0, 0), (1, 0) and (0, 1) and
    // each next one moved by 1 in x.
    for (const double x : {0.0, 1.0, 2.0}) {
        loops.push_back(std::make_unique<CurveLoop>(CurveLoop::polygon({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}})));
    }
    data.setProfileContours(loops);
    // The data holds curves of its own, so clearing the caller's array leaves its three contours
    // in place.
    loops.clear();
    ASSERT_EQ(data.getProfileContours()->size(), 3u);
    // Setting an empty list still leaves a list to look at, one with no contours in it.
    data.setProfileContours({});
    EXPECT_TRUE(data.getProfileContours()->empty());

    // The registry never hands the service a server of another interface; if it did, the run would pass.
    ISingleServerService& service =
        *ExternalServiceRegistry::findService(BuiltInExternalServices::FramingProfileService);
    // Calling execute() directly gets round the registry's check of interfaces, so the service
    // meets a server it cannot use.
    HoleServer other({}, handed);
    expectDebugWarning("missing the server and data");
    EXPECT_TRUE(service.execute(&other, &doc(), &data));
    HoleDefinitionServiceData notProfileData(&doc(), GUIDvalue());
    // The data decides the result: with the right data the wrong server brings a warning and true,
    // with the wrong data the run fails.
    EXPECT_FALSE(service.execute(&other, &doc(), &notProfileData));
    expectDebugWarning("not supposed to get here since this is an non-serializable service");
    Arr<GUIDvalue> servers;
    EXPECT_EQ(service.onServersDisparity(&doc(), servers), DisparityResponse::DoNothing);
}

TEST_F(SteelServices, SteelParametersOfferTheModelsCatalogue) {
    const Arr<ElementId> fabricated{b1};
    project.edit("Fabricate", [&] {
        // The call gets a copy of its own, so `fabricated` stays the list that the choices are
        // asked for below.
        Arr<ElementId> ids = fabricated;
        SteelElementCell::addFabricationInformationForBrelmElements(&doc(), ids);
    });
    // The cast gives null if the parameter is missing or of another kind; the ASSERT below covers
    // the three lookups at once.
    const auto* grades =
        dynamic_cast<const ParamDefSteelElement*>(ParamTable::get().findParamDef(ParamId::steelProperty(5)));
    const auto* diameters =
        dynamic_cast<const ParamDefSteelElement*>(ParamTable::get().findParamDef(ParamId::steelProperty(31)));
    const auto* type24 =
        dynamic_cast<const ParamDefSteelElement*>(ParamTable::get().findParamDef(ParamId::steelProperty(73)));
    ASSERT_TRUE(grades && diameters && type24);
    EXPECT_EQ(grades->getStorageType(), StorageType::String);
    EXPECT_EQ(diameters->getStorageType(), StorageType::Integer);
    EXPECT_EQ(type24->getStorageType(), StorageType::String);
    // The choices have the type the parameter stores: strings for the grades, integers for the
    // diameters.
    EXPECT_EQ(grades->getChoiceList(doc(), fabricated), (ComboChoiceList{"8.8", "10.9"}));
    EXPECT_EQ(diameters->getChoiceList(doc(), fabricated), (ComboChoiceList{12, 16, 20, 24}));
    // The stored value and the text shown for it differ: "10.9" is shown as "Grade 10.9" and 16 as
    // "M16".
    EXPECT_EQ(grades->getChoiceText(doc(), "10.9"), "Grade 10.9");
    EXPECT_EQ(diameters->getChoiceText(doc(), 16), "M16");
    EXPECT_TRUE(grades->choiceListDependsOnOtherParameters() == false);
    EXPECT_TRUE(dynamic_cast<const ParamDefSteelElement*>(ParamTable::get().findParamDef(ParamId::steelProperty(6)))
                    ->choiceListDependsOnOtherParameters());

    // The definitions belong to the parameter table and stay usable without the model; they just
    // have no choices and no texts to give.
    model.uninstall();
    EXPECT_TRUE(grades->getChoiceList(doc(), fabricated).empty());
    EXPECT_EQ(grades->getChoiceText(doc(), "10.9"), std::nullopt);
}

TEST_F(SteelServices, APartTakesOnlyWhatTheCatalogueOffersIt) {
    fabricateWithHole();
    // The factory makes the pick from the beam's cell and the hole's key, so it refers to the part
    // and not to the whole beam.
    const Pick hole = *SteelSubelementFactory::getFactory()->getSubelementPick(cellOf(b1), 1);
    const auto& grades = dynamic_cast<const ParamDefCombo&>(*ParamTable::get().findParamDef(ParamId::steelProperty(5)));
    EXPECT_EQ(grades.getChoiceListForParts(doc(), {hole}), (ComboChoiceList{"8.8", "10.9"}));
    // The three attempts fail for different reasons, told apart by the message: "4.6" is not among
    // the choices, "8.8" is one but the pick is a whole beam, and "10.9" passes both tests and is
    // refused for the hole.
    EXPECT_TRUE(throws<ArgumentException>(
        [&] { setPartParameter(project, {hole}, ParamId::steelProperty(5), ParameterValue("4.6")); }, "choices"));
    EXPECT_TRUE(throws<ArgumentException>(
        [&] { setPartParameter(project, {Pick(b1)}, ParamId::steelProperty(5), ParameterValue("8.8")); }, "no part"));
    // A grade on offer, but the model keeps none for a hole.
    EXPECT_TRUE(throws<ArgumentException>(
        [&] { setPartParameter(project, {hole}, ParamId::steelProperty(5), ParameterValue("10.9")); },
        "does not take"));
}

TEST_F(SteelServices, AListenerCanBlockACommandAndNoOtherCanLetItThrough) {
    EXPECT_TRUE(StructuralCmdUtil::canExecuteCommand(&doc(), static_cast<int>(CoreId::PlaceConnection), true));
    int heard = 0;
    {
        // The observers listen for as long as they live, so the inner block ends the blocking: the
        // same placement succeeds after it.
        const EventObserver<BlockCommandEventArgs> blocker{
            "A", [&](BlockCommandEventArgs& event) {
                ++heard;
                if (event.getCommandId() == static_cast<int>(CoreId::PlaceConnection)) {
                    event.block();
                }
            }};
        const EventObserver<BlockCommandEventArgs> later{
            "B", [&](BlockCommandEventArgs& event) {
                ++heard;
                EXPECT_EQ(event.getDocument(), &doc());
                // A is heard first, so for PlaceConnection the event is already blocked when it
                // gets here, and for FlipEnds it is not.
                EXPECT_EQ(event.getBlocked(), event.getCommandId() == static_cast<int>(CoreId::PlaceConnection));
            }};
        EXPECT_EQ(placeConnection(project, Arr<ElementId>{c, b1}), ElementId());
        // Blocking does not cut the round short: both listeners heard the one command.
        EXPECT_EQ(heard, 2);
        EXPECT_TRUE(doc().getAll<StructuralConnectionHandler>().empty());
        // With false as the last argument the listeners are not asked, so the answer is true
        // despite the blocker and the count stays at 2.
        EXPECT_TRUE(StructuralCmdUtil::canExecuteCommand(&doc(), static_cast<int>(CoreId::PlaceConnection), false));
        EXPECT_EQ(heard, 2);
        // The result tells whether the command was blocked. Nobody blocks FlipEnds, but both
        // listeners hear of it, which brings the count to 4.
        EXPECT_FALSE(BlockCommandEventArgs::execute(&doc(), static_cast<int>(CoreId::FlipEnds)));
        EXPECT_EQ(heard, 4);
    }
    EXPECT_NE(placeConnection(project, Arr<ElementId>{c, b1}), ElementId());
    EXPECT_TRUE(throws<ArgumentNullException>([] { BlockCommandEventArgs::execute(nullptr, 1); }, "aDocument"));
}

}  // namespace
}  // namespace trabeon
