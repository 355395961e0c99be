// What the module's external services share: how one is registered when the application has started, and how a
// server's own failure is written to the journal in place of reaching the caller.
#pragma once

#include <functional>

#include "database/services/ExternalServiceRegistry.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Registers the service with the host, its runs not recorded in the journal. A service that the registry does not
/// take is destroyed.
void registerModuleService(Owner<ISingleServerService> service);

/// Runs the server's call. An `ApplicationException` that it raises is written to the journal as
/// "<kind> server{name(description, vendor)} throws {message}" and answers false; any other exception passes.
bool callServer(const char* kind, const IExternalServer& server, const std::function<bool()>& call);

}  // namespace trabeon
