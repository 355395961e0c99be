// Services through which add-ins extend what the modeller does. A module registers a service; add-ins register servers
// for it; the host picks the server that the service accepts and runs it with the data of one run.
//
//     ExternalServiceRegistry::registerService(service, &options);
//     ExternalServiceRegistry::addServer(serviceId, std::move(server));
//     ExternalServiceRegistry::executeService(serviceId, &doc, data);
#pragma once

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;

using ExternalServiceId = GUIDvalue;

/// What a run hands to the server; each service has a class of its own.
class IExternalData {
public:
    virtual ~IExternalData() = default;
};

/// An add-in's implementation of a service. Each service declares the interface its servers implement.
class IExternalServer {
public:
    virtual ~IExternalServer() = default;

    virtual GUIDvalue getServerId() const = 0;
    virtual ExternalServiceId getServiceId() const = 0;
    virtual AString getName() const = 0;
    virtual AString getDescription() const = 0;
    virtual AString getVendorId() const = 0;
};

enum class DisparityResponse { DoNothing = 0, ApplyDefaultServers = 1 };
enum class ServerChangeCause { UserAction = 0, Program = 1 };

/// A service: what add-ins may serve, under an id that servers name.
class IExternalService {
public:
    virtual ~IExternalService() = default;

    ExternalServiceId getServiceId() const { return getServiceId_(); }
    AString getName() const { return getName_(); }
    AString getVendorId() const { return getVendorId_(); }
    AString getDescription() const { return getDescription_(); }

private:
    virtual ExternalServiceId getServiceId_() const = 0;
    virtual AString getName_() const = 0;
    virtual AString getVendorId_() const = 0;
    virtual AString getDescription_() const = 0;
};

/// A service that runs one server at a time.
class ISingleServerService : public IExternalService {
public:
    bool isValidServer(IExternalServer* server) const { return isValidServer_(server); }
    bool execute(IExternalServer* server, ADocument* document, IExternalData* data) {
        return execute_(server, document, data);
    }
    /// When a document names servers that are not registered.
    DisparityResponse onServersDisparity(ADocument* document, Arr<GUIDvalue>& servers) {
        return onServersDisparity_(document, servers);
    }
    void onServersChanged(ADocument* document, ServerChangeCause cause, Arr<GUIDvalue>& servers) {
        onServersChanged_(document, cause, servers);
    }

private:
    virtual bool isValidServer_(IExternalServer* server) const = 0;
    virtual bool execute_(IExternalServer* server, ADocument* document, IExternalData* data) = 0;
    virtual DisparityResponse onServersDisparity_(ADocument* document, Arr<GUIDvalue>& servers) = 0;
    virtual void onServersChanged_(ADocument* document, ServerChangeCause cause, Arr<GUIDvalue>& servers) = 0;
};

/// How a service is registered.
class ExternalServiceOptions {
public:
    /// Whether more than one server may be active; this registry runs one.
    bool isSingleServerOnly = false;

    bool isRecordable() const { return m_recordable; }
    void setIsRecordable(bool recordable) { m_recordable = recordable; }

private:
    bool m_recordable = true;
};

/// What a run of a service came to. Anything but `Succeeded` is a failure.
enum class ExternalServiceResult {
    Succeeded = 0,
    /// The server answered false.
    Failed = 1,
    NoActiveServer = 2,
    NotRegistered = 3,
};

/// The application's services and their servers, by service id.
class ExternalServiceRegistry {
public:
    /// Takes the service out of the owner and answers its id. A second service of one id is reported and left in the
    /// owner.
    static GUIDvalue registerService(Owner<ISingleServerService>& service, const ExternalServiceOptions* options);
    /// Null for an id that no service has.
    static ISingleServerService* findService(const ExternalServiceId& serviceId);
    static const ExternalServiceOptions* findOptions(const ExternalServiceId& serviceId);
    /// False, keeping nothing, for a service that does not exist or does not accept the server. The server that was
    /// added last is the one that runs.
    static bool addServer(const ExternalServiceId& serviceId, Owner<IExternalServer> server);
    static void removeServers(const ExternalServiceId& serviceId);
    /// Runs the service's server.
    static ExternalServiceResult executeService(const ExternalServiceId& serviceId, ADocument* document,
                                                IExternalData& data);
};

}  // namespace brelm
