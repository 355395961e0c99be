// The external service that tells an add-in that a steel connection changed its type. The module registers it once
// the application has started; whoever changes a type runs it with the connection.
#pragma once

#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId ConnectionTypeChangedService{"E31C3100-9CAB-4303-B85B-4171703CE1C4"};
}  // namespace BuiltInExternalServices

/// What one run hands to the server.
class ConnectionTypeChangedServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` for a null document.
    ConnectionTypeChangedServiceData(ADocument* document, const ElementId& connectionId);

    ADocument* getDocument() const { return m_document; }
    ElementId getConnectionId() const { return m_connectionId; }

private:
    ADocument* m_document;
    ElementId m_connectionId;
};

/// What a server of the service implements.
class IConnectionTypeChangedServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::ConnectionTypeChangedService; }

    /// Throws `ArgumentNullException` for null data.
    bool connectionTypeChanged(ConnectionTypeChangedServiceData* data);

protected:
    IConnectionTypeChangedServer() = default;

private:
    virtual bool connectionTypeChanged_(ConnectionTypeChangedServiceData& data) = 0;
};

class ConnectionTypeChangedService
    : public ModuleService<IConnectionTypeChangedServer, ConnectionTypeChangedServiceData> {
public:
    ConnectionTypeChangedService();

private:
    bool run(IConnectionTypeChangedServer& server, ConnectionTypeChangedServiceData& data) override;
};

}  // namespace trabeon
