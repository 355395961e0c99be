/*
 * Registers the service when the application-initialized event arrives, through an observer at
 * namespace scope. Each run goes through the service's run to the server's public
 * connectionTypeChanged, which checks the data pointer and then calls the server's private
 * override inside publicEntry. The data carries a document pointer, checked when the data is
 * built, and the id of the connection.
 */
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
    // This check must come before the lambda, which dereferences the pointer to give the override
    // a reference.
    requireNonNull(data, "data");
    return publicEntry([&] { return connectionTypeChanged_(*data); });
}

ConnectionTypeChangedService::ConnectionTypeChangedService()
    : ModuleService({BuiltInExternalServices::ConnectionTypeChangedService, "Connection Type Changed Service",
                     "The external service to notify when a connection changed it's type."},
                    {"IConnectionTypeChangedServer server unavailable", "ConnectionTypeChangedServiceData unavailable",
                     "Connection type changed"}) {}

bool ConnectionTypeChangedService::run(IConnectionTypeChangedServer& server, ConnectionTypeChangedServiceData& data) {
    return server.connectionTypeChanged(&data);
}

}  // namespace trabeon
