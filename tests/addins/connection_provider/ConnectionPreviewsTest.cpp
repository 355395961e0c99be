// What the type browser shows of connection types, the preview of a type on a picked connection, and the service that
// tells an add-in of a changed type.

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "app/Views.h"
#include "connections/ConnectionTypeChangedService.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ElementTypePreviews.h"
#include "database/failures/AsyncWarnings.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "essentials/views/ViewPreview.h"
#include "foundation/Resources.h"
#include "graphics/Pick.h"
#include "src/connections/ConnectionTest.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

using namespace connection_provider;
namespace Types = steel_model::ConnectionTypeIds;

// Fixture for what a user is shown of connection types. It loads provider types by GUID into a
// project with an installed steel model and reduces a preview to its width, which is enough to
// tell the bitmaps apart because each size has its own width.
class ConnectionPreviews : public ProviderFirst, public ConnectionTest {
protected:
    ConnectionPreviews() { model.install(); }

    ElementId load(const GUIDvalue& guid) {
        return project.edit("Load type", [&] { return StructuralConnectionTypesLoader(doc()).loadType(guid); });
    }
    // Answers 0 when there is no bitmap, so that a missing preview can stand in the same tables of
    // expected widths as a found one.
    int previewWidth(ElementId typeId, int width, int height) const {
        const BitmapHandle bitmap = getElementTypePreviewImage(project.document(), typeId, width, height);
        return bitmap ? bitmap->getWidth() : 0;
    }

    steel_model::SteelModel model;
};

TEST_F(ConnectionPreviews, ADetailedTypeShowsTheProvidersPreviewsAndDescription) {
    const ElementId clip = load(Types::clip);
    // The detailed preview is 64 pixels wide, the small one 32.
    EXPECT_EQ(previewWidth(clip, 64, 16), 64);
    // The larger side of the request decides. A request of 16 by 64 reaches 64 and gets the
    // detailed preview, while 63 by 63 falls short on both sides and gets the small one.
    EXPECT_EQ(previewWidth(clip, 16, 64), 64);
    EXPECT_EQ(previewWidth(clip, 63, 63), 32);
    const std::optional<AString> description = getElementTypeDescription(doc(), clip);
    ASSERT_TRUE(description);
    EXPECT_EQ(*description, "An angle bolted to the web of the beam and to its support.");
    // Asked without an output, the module's provider answers 1, for a detailed type as for the built-in ones.
    const ElementId generic = project.edit("Generic", [&] {
        return StructuralConnectionHandlerType::createDefaultStructuralConnectionHandlerType(doc());
    });
    // The providers are asked directly with a null output. One of them must answer Failed and none
    // may answer Ok; the others may give any other answer, so adding an unrelated provider does
    // not break the count.
    for (const ElementId type : {clip, generic}) {
        Arr<Err> answers;
        for (const CustomDescriptionProvider* provider : getCustomDescriptionProviders().getDefinitions()) {
            answers.push_back(provider->getDescription(doc().require(type), doc(), nullptr));
        }
        EXPECT_EQ(std::ranges::count(answers, Err::Failed), 1) << type;
        EXPECT_EQ(std::ranges::count(answers, Err::Ok), 0) << type;
    }
    // A column type is no connection type, so it has neither a description nor a preview.
    EXPECT_EQ(getElementTypeDescription(doc(), columnType), std::nullopt);
    EXPECT_EQ(getElementTypePreviewImage(doc(), columnType, 32, 32), nullptr);
}

TEST_F(ConnectionPreviews, AGenericTypeShowsTheBuiltInBitmapNearestInSize) {
    const ElementId generic = project.edit("Generic", [&] {
        return StructuralConnectionHandlerType::createDefaultStructuralConnectionHandlerType(doc());
    });
    // Against widths 32, 64 and 128, a width of 40 scores 1.25, 1.6 and 3.2, and one of 48 scores 1.5, 4/3 and 8/3.
    const Arr<std::pair<int, int>> widths{{40, 32}, {48, 64}, {100, 128}, {16, 32}, {0, 0}};
    // The score is the larger width divided by the smaller, and the lowest wins. A width of 100
    // scores 1.28 against 128 and about 1.56 against 64, so it takes 128. A request of 0 gets no
    // bitmap at all.
    for (const auto& [requested, expected] : widths) {
        EXPECT_EQ(previewWidth(generic, requested, requested), expected) << requested;
    }
    EXPECT_EQ(getElementTypeDescription(doc(), generic),
              findString("String_Structural_StructuralConnectionTypeGenericDescription"));
}

TEST_F(ConnectionPreviews, ACustomTypeShowsTheBuiltInCustomBitmapNearestInSize) {
    const ElementId generic = project.edit("Generic", [&] {
        return StructuralConnectionHandlerType::createDefaultStructuralConnectionHandlerType(doc());
    });
    const ElementId custom =
        project.edit("Custom", [&] { return StructuralConnectionHandlerType::createCustom(doc())->getId(); });
    for (const auto& [requested, expected] : Arr<std::pair<int, int>>{{40, 32}, {48, 64}, {100, 128}}) {
        SCOPED_TRACE(requested);
        // Both images are requested at the same size, so they are of equal width and the
        // comparison of their bytes tells the drawings apart, not the sizes.
        const BitmapHandle customImage = getElementTypePreviewImage(doc(), custom, requested, requested);
        const BitmapHandle genericImage = getElementTypePreviewImage(doc(), generic, requested, requested);
        ASSERT_TRUE(customImage && genericImage);
        EXPECT_EQ(customImage->getWidth(), expected);
        EXPECT_NE(customImage->getBytes(), genericImage->getBytes()) << "a custom type is drawn with its own marks";
    }
}

TEST_F(ConnectionPreviews, ThePreviewOfATypeOnAConnectionIsACopyOfItWithADuplicatedType) {
    const ElementId clip = load(Types::clip);
    const ElementId notch = load(Types::notch);
    const ElementId placed = project.edit("Connect", [&] {
        return StructuralConnectionHandler::createGenericConnection(doc(), {beam, column})->getId();
    });
    // The connection gets the clip type first, so the preview of the notch is made from a detailed
    // connection that has another type.
    project.changeType(placed, clip);
    Arr<ElementId> created;
    const bool made = project.edit("Preview", [&] {
        return StructuralConnectionUtil::createPreviewDetailedConnection(
            doc(), Pick(placed), doc().require<StructuralConnectionHandlerType>(notch), created);
    });
    ASSERT_TRUE(made);
    ASSERT_FALSE(created.empty());
    // The duplicated type is the last id in the list; ids of other created elements come before
    // it. Reading it by position depends on that order.
    const auto& duplicate = project.get<StructuralConnectionHandlerType>(created.back());
    EXPECT_EQ(duplicate.getName(), "Notch" + loadString("IDS_MODIFY_TYPE_ATTRIB"));
    // Whatever connections the model copied take the duplicated type.
    for (const ElementId id : created) {
        // The list mixes kinds of elements, and the typed lookup gives null for those that are not
        // connections. If the model copied no connection, the loop checks nothing.
        if (const auto* copy = doc().get<StructuralConnectionHandler>(id)) {
            EXPECT_EQ(copy->getTypeId(), duplicate.getId());
        }
    }
    EXPECT_EQ(connection(placed).getTypeId(), clip);

    // A beam is no connection to preview a type on.
    Arr<ElementId> none;
    EXPECT_FALSE(project.edit("Preview", [&] {
        return StructuralConnectionUtil::createPreviewDetailedConnection(
            doc(), Pick(beam), doc().require<StructuralConnectionHandlerType>(notch), none);
    }));
    // A refused preview also leaves the caller's list untouched, so there is nothing to clean up
    // after a false answer.
    EXPECT_TRUE(none.empty());
}

TEST_F(ConnectionPreviews, AViewPreviewLeavesOutConnectionMarksUnlessAllConnectionsAreDetailed) {
    const ElementId clip = load(Types::clip);
    const ElementId view = add3dView(project);
    const ElementId placed = project.edit("Connect", [&] {
        return StructuralConnectionHandler::createGenericConnection(doc(), {beam, column})->getId();
    });
    // Draws the view again before each preparation, so that a change of type or detail level
    // between two calls is part of what is drawn. The answer is the list of categories that the
    // preview leaves out.
    const auto preview = [&] {
        drawSvg(project, view);
        return prepareViewPreview(project.get<DBView>(view));
    };
    AsyncWarnings::init(doc());
    const Arr<ElementId> marks{CategoryId::connectionSymbols, CategoryId::connectionFailureMarks,
                               CategoryId::failedConnections};
    EXPECT_EQ(preview(), marks);

    project.changeType(placed, clip);
    // Drawing a detailed connection asks for the parts of its object, which connections cannot tell yet.
    allowDebugWarning("Where is SubelementHelper for StructuralConnectionHandler?");
    setDetailLevel(project, view, DetailLevel::Fine);
    EXPECT_TRUE(preview().empty());
    setDetailLevel(project, view, DetailLevel::Medium);
    // The connection is still detailed here, yet at medium detail its marks are left out again.
    // Detailed connections alone do not keep the marks; the view must also be at fine detail.
    EXPECT_EQ(preview(), marks);
}

// A server that either records the connection it is told of or throws. It writes through a
// reference to the test's variable, which must outlive the server, and the registry holds the
// server once it is added.
class TypeServer : public IConnectionTypeChangedServer {
public:
    TypeServer(bool throws, ElementId& told) : m_throws(throws), m_told(told) {}

    GUIDvalue getServerId() const override { return GUIDvalue{"3C1B2A49-5D6E-4F70-8192-A3B4C5D6E7F8"}; }
    // These one-letter texts come back in the journal entry of a failure, which is built as name,
    // description and vendor: N(D, V).
    AString getName() const override { return "N"; }
    AString getDescription() const override { return "D"; }
    AString getVendorId() const override { return "V"; }

private:
    bool connectionTypeChanged_(ConnectionTypeChangedServiceData& data) override {
        if (m_throws) {
            // Thrown before the id is stored, so a failing run leaves the recorded connection as
            // it was.
            throw InvalidOperationException("boom");
        }
        m_told = data.getConnectionId();
        return true;
    }

    bool m_throws;
    ElementId& m_told;
};

// Claims the id of the type-changed service but does not implement its server interface. Its
// service id alone would pass, so only a check of its class can turn it away.
class OtherServer : public IExternalServer {
    GUIDvalue getServerId() const override { return GUIDvalue{"3C1B2A49-5D6E-4F70-8192-A3B4C5D6E7F9"}; }
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::ConnectionTypeChangedService; }
    AString getName() const override { return "O"; }
    AString getDescription() const override { return "O"; }
    AString getVendorId() const override { return "O"; }
};

class ConnectionTypeChanged : public ConnectionTest {
protected:
    // The destructor body runs before the members are destroyed, so the servers are gone from the
    // registry before the id they refer to disappears. It also keeps a server of one test from
    // answering in the next.
    ~ConnectionTypeChanged() override { ExternalServiceRegistry::removeServers(kService); }

    static constexpr ExternalServiceId kService = BuiltInExternalServices::ConnectionTypeChangedService;
    ElementId told;
};

TEST_F(ConnectionTypeChanged, TheServiceTellsItsServerAndJournalsAServersFailure) {
    ISingleServerService* service = ExternalServiceRegistry::findService(kService);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->getName(), "Connection Type Changed Service");
    EXPECT_EQ(service->getVendorId(), "MRVN");
    EXPECT_EQ(service->getDescription(), "The external service to notify when a connection changed it's type.");
    EXPECT_FALSE(ExternalServiceRegistry::findOptions(kService)->isRecordable());

    ConnectionTypeChangedServiceData data(&doc(), beam);
    ASSERT_TRUE(ExternalServiceRegistry::addServer(kService, std::make_unique<TypeServer>(false, told)));
    EXPECT_EQ(ExternalServiceRegistry::executeService(kService, &doc(), data), ExternalServiceResult::Succeeded);
    EXPECT_EQ(told, beam);

    // The service runs one server at a time. After this second registration the throwing server is
    // the one that answers, as the failed result below shows.
    ASSERT_TRUE(ExternalServiceRegistry::addServer(kService, std::make_unique<TypeServer>(true, told)));
    // The exception does not reach the caller. It is turned into a failed result and one journal
    // entry that holds the server's details and the message.
    EXPECT_EQ(ExternalServiceRegistry::executeService(kService, &doc(), data), ExternalServiceResult::Failed);
    const auto comments = std::ranges::count_if(journal(), [](const JournalEntry& entry) {
        return entry.text == "Connection type changed server{N(D, V)} throws {boom}";
    });
    EXPECT_EQ(comments, 1);
    EXPECT_THROW(ConnectionTypeChangedServiceData(nullptr, beam), ArgumentNullException);
}

TEST_F(ConnectionTypeChanged, AServerOrDataOfAnotherKindIsNotRun) {
    ISingleServerService& service = *ExternalServiceRegistry::findService(kService);
    OtherServer other;
    EXPECT_FALSE(service.isValidServer(&other));
    ConnectionTypeChangedServiceData data(&doc(), beam);
    // The expectation is stated before the call that raises the warning. Calling the service
    // itself, not the registry, lets a server of the wrong class get as far as the service's own
    // check.
    expectDebugWarning("IConnectionTypeChangedServer server unavailable");
    EXPECT_FALSE(service.execute(&other, &doc(), &data));

    TypeServer server(false, told);
    IExternalData otherData;
    expectDebugWarning("ConnectionTypeChangedServiceData unavailable");
    EXPECT_FALSE(service.execute(&server, &doc(), &otherData));
    // The id is still in its initial, invalid state, which shows that the server's handler was not
    // entered with the foreign data.
    EXPECT_FALSE(told.isValid());
}

}  // namespace
}  // namespace trabeon
