/*
 * Keeps a process-wide table from service id to a service, its options and at most one server. A
 * service must be registered before a server can be added, because the service itself judges the
 * server. A run looks up the id, then the server, and turns each missing piece into its own
 * result.
 */
#include "database/services/ExternalServiceRegistry.h"

#include "foundation/Diagnostics.h"

namespace brelm {

namespace {

// `server` stays null from registration until `addServer` succeeds, and is null again after
// `removeServers`.
struct RegisteredService {
    Owner<ISingleServerService> service;
    ExternalServiceOptions options;
    Owner<IExternalServer> server;
};

Map<GUIDvalue, RegisteredService>& services() {
    // Built on first use, so registration works even from another file's static initialisation.
    static Map<GUIDvalue, RegisteredService> registered;
    return registered;
}

RegisteredService* findRegistered(const ExternalServiceId& serviceId) {
    const auto found = services().find(serviceId);
    return found == services().end() ? nullptr : &found->second;
}

}  // namespace

GUIDvalue ExternalServiceRegistry::registerService(Owner<ISingleServerService>& service,
                                                   const ExternalServiceOptions* options) {
    if (!service) {
        return {};
    }
    // The id is read first because the move below empties `service`.
    const ExternalServiceId id = service->getServiceId();
    if (findRegistered(id)) {
        dbgWarn("A service of this id is registered already.");
        return id;
    }
    // Without options the defaults apply: recordable, and not limited to a single server.
    services()[id] = {std::move(service), options ? *options : ExternalServiceOptions{}, nullptr};
    return id;
}

ISingleServerService* ExternalServiceRegistry::findService(const ExternalServiceId& serviceId) {
    RegisteredService* registered = findRegistered(serviceId);
    return registered ? registered->service.get() : nullptr;
}

const ExternalServiceOptions* ExternalServiceRegistry::findOptions(const ExternalServiceId& serviceId) {
    RegisteredService* registered = findRegistered(serviceId);
    return registered ? &registered->options : nullptr;
}

bool ExternalServiceRegistry::addServer(const ExternalServiceId& serviceId, Owner<IExternalServer> server) {
    RegisteredService* registered = findRegistered(serviceId);
    // The null test comes before `isValidServer`, so a service is never asked about a null server.
    // A refused server was passed by value and is not handed back to the caller.
    if (!registered || !server || !registered->service->isValidServer(server.get())) {
        return false;
    }
    // This replaces the server added earlier; a refused one leaves the earlier server in place.
    registered->server = std::move(server);
    return true;
}

void ExternalServiceRegistry::removeServers(const ExternalServiceId& serviceId) {
    if (RegisteredService* registered = findRegistered(serviceId)) {
        registered->server.reset();
    }
}

ExternalServiceResult ExternalServiceRegistry::executeService(const ExternalServiceId& serviceId, ADocument* document,
                                                              IExternalData& data) {
    // An unknown id answers `NotRegistered`, a known one without a server `NoActiveServer`; in
    // both cases no service code runs.
    RegisteredService* registered = findRegistered(serviceId);
    if (!registered) {
        return ExternalServiceResult::NotRegistered;
    }
    if (!registered->server) {
        return ExternalServiceResult::NoActiveServer;
    }
    return registered->service->execute(registered->server.get(), document, &data) ? ExternalServiceResult::Succeeded
                                                                                   : ExternalServiceResult::Failed;
}

}  // namespace brelm
