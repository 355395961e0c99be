// What the module's external services share: how one is registered when the application has started, how a server's
// own failure is written to the journal in place of reaching the caller, and the base of the services whose server of
// one interface is handed data of one class.
#pragma once

#include <functional>

#include "database/services/ExternalServiceRegistry.h"
#include "foundation/Diagnostics.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Registers the service with the host, its runs not recorded in the journal. A service that the registry does not
/// take is destroyed.
void registerModuleService(Owner<ISingleServerService> service, bool singleServerOnly = false);

/// Runs the server's call. An `ApplicationException` that it raises is written to the journal as
/// "<kind> server{name(description, vendor)} throws {message}" and answers false; any other exception passes.
bool callServer(const char* kind, const IExternalServer& server, const std::function<bool()>& call);

/// How a service presents itself; the vendor is the module's.
struct ModuleServiceIdentity {
    ExternalServiceId id;
    const char* name;
    const char* description;
};

/// What a service says when the registry hands it a server or data of the wrong class, and the words that open the
/// journal line of a server that failed.
struct ModuleServiceTexts {
    const char* wrongServer;
    const char* wrongData;
    const char* journalKind;
};

/// The base of the module's services: how they present themselves, and that they ask nothing when the servers change.
class ModuleServiceBase : public ISingleServerService {
protected:
    explicit ModuleServiceBase(const ModuleServiceIdentity& identity) : m_identity(identity) {}

private:
    ExternalServiceId getServiceId_() const override { return m_identity.id; }
    AString getName_() const override { return m_identity.name; }
    AString getVendorId_() const override { return "MRVN"; }
    AString getDescription_() const override { return m_identity.description; }
    DisparityResponse onServersDisparity_(ADocument*, Arr<GUIDvalue>&) override { return DisparityResponse::DoNothing; }
    void onServersChanged_(ADocument*, ServerChangeCause, Arr<GUIDvalue>&) override {}

    ModuleServiceIdentity m_identity;
};

/// A service whose servers implement `Server` and are handed a `Data`. It accepts any such server unless
/// `acceptsServer` says otherwise.
template <class Server, class Data>
class ModuleService : public ModuleServiceBase {
protected:
    ModuleService(const ModuleServiceIdentity& identity, const ModuleServiceTexts& texts)
        : ModuleServiceBase(identity), m_texts(texts) {}

    /// For a server of the right interface.
    virtual bool acceptsServer(const Server& /*server*/) const { return true; }
    virtual bool run(Server& server, Data& data) = 0;

private:
    bool isValidServer_(IExternalServer* server) const override {
        const auto* typed = dynamic_cast<const Server*>(server);
        return typed && acceptsServer(*typed);
    }

    bool execute_(IExternalServer* server, ADocument* /*document*/, IExternalData* data) override {
        auto* typedServer = dynamic_cast<Server*>(server);
        if (!typedServer) {
            dbgWarn(m_texts.wrongServer);
            return false;
        }
        auto* typedData = dynamic_cast<Data*>(data);
        if (!typedData) {
            dbgWarn(m_texts.wrongData);
            return false;
        }
        return callServer(m_texts.journalKind, *typedServer, [&] { return run(*typedServer, *typedData); });
    }

    ModuleServiceTexts m_texts;
};

/// Runs a service that the module starts itself, with the data that `makeData` builds once the service is found.
/// False, with the service's debug warning, when it is not registered or its run fails.
bool executeModuleService(const ExternalServiceId& serviceId, const char* serviceName, ADocument& doc,
                          const std::function<Owner<IExternalData>()>& makeData);

}  // namespace trabeon
