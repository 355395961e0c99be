#include "connections/ConnectionTypeChangedService.h"

#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "shared/ExternalServiceCalls.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kConnectionTypeChangedServiceAppInitObserver{
    "ConnectionTypeChangedServiceAppInitObserver", [](NativeApplicationInitializedEventArgs&) {
        registerModuleService(std::make_unique<ConnectionTypeChangedService>());
    }};

}  // namespace

ConnectionTypeChangedServiceData::ConnectionTypeChangedServiceData(ADocument* document, const ElementId& connectionId)
    : m_document(document), m_connectionId(connectionId) {
    requireNonNull(document, "document");
}

bool IConnectionTypeChangedServer::connectionTypeChanged(ConnectionTypeChangedServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return connectionTypeChanged_(*data); });
}

bool ConnectionTypeChangedService::isValidServer_(IExternalServer* server) const {
    return dynamic_cast<const IConnectionTypeChangedServer*>(server) != nullptr;
}

bool ConnectionTypeChangedService::execute_(IExternalServer* server, ADocument* /*document*/, IExternalData* data) {
    auto* typeServer = dynamic_cast<IConnectionTypeChangedServer*>(server);
    if (!typeServer) {
        dbgWarn("IConnectionTypeChangedServer server unavailable");
        return false;
    }
    auto* typeData = dynamic_cast<ConnectionTypeChangedServiceData*>(data);
    if (!typeData) {
        dbgWarn("ConnectionTypeChangedServiceData unavailable");
        return false;
    }
    return callServer("Connection type changed", *typeServer,
                      [&] { return typeServer->connectionTypeChanged(typeData); });
}

}  // namespace trabeon
