/*
 * Hands services to the host's registry and runs them, turning the failures it expects into a
 * false answer with a debug warning or a journal line. Registration has to come first, since a run
 * looks its service up by id.
 */
#include "shared/ExternalServiceCalls.h"

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace trabeon {

void registerModuleService(Owner<ISingleServerService> service, bool singleServerOnly) {
    ExternalServiceOptions options;
    options.isSingleServerOnly = singleServerOnly;
    options.setIsRecordable(false);
    ExternalServiceRegistry::registerService(service, &options);
}

// False means either that the call itself answered false or that it threw; only the throw leaves a
// journal line.
bool callServer(const char* kind, const IExternalServer& server, const std::function<bool()>& call) {
    try {
        return call();
    } catch (const ApplicationException& exception) {
        JournalData::apiComment(formatString("%s server{%s(%s, %s)} throws {%s}", kind, server.getName(),
                                             server.getDescription(), server.getVendorId(), exception.getMessage()));
        return false;
    }
}

bool executeModuleService(const ExternalServiceId& serviceId, const char* serviceName, ADocument& doc,
                          const std::function<Owner<IExternalData>()>& makeData) {
    if (!ExternalServiceRegistry::findService(serviceId)) {
        dbgWarn(formatString("%s is not registered!", serviceName));
        return false;
    }
    // Built only after the lookup, so an unregistered service costs no data. It is owned here and
    // outlives the run.
    const Owner<IExternalData> data = makeData();
    if (ExternalServiceRegistry::executeService(serviceId, &doc, *data) != ExternalServiceResult::Succeeded) {
        dbgWarn(formatString("%s failed to execute!", serviceName));
        return false;
    }
    return true;
}

}  // namespace trabeon
