// The external service that tells an add-in that a steel connection changed its type. The module registers it once
// the application has started; whoever changes a type runs it with the connection.
#pragma once

#include "database/services/ExternalServiceRegistry.h"
#include "shared/Trabeon.h"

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

class ConnectionTypeChangedService : public ISingleServerService {
private:
    ExternalServiceId getServiceId_() const override { return BuiltInExternalServices::ConnectionTypeChangedService; }
    AString getName_() const override { return "Connection Type Changed Service"; }
    AString getVendorId_() const override { return "MRVN"; }
    AString getDescription_() const override {
        return "The external service to notify when a connection changed it's type.";
    }
    bool isValidServer_(IExternalServer* server) const override;
    bool execute_(IExternalServer* server, ADocument* document, IExternalData* data) override;
    DisparityResponse onServersDisparity_(ADocument*, Arr<GUIDvalue>&) override { return DisparityResponse::DoNothing; }
    void onServersChanged_(ADocument*, ServerChangeCause, Arr<GUIDvalue>&) override {}
};

}  // namespace trabeon
