#include "shared/ExternalServiceCalls.h"

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace trabeon {

void registerModuleService(Owner<ISingleServerService> service) {
    ExternalServiceOptions options;
    options.setIsRecordable(false);
    ExternalServiceRegistry::registerService(service, &options);
}

bool callServer(const char* kind, const IExternalServer& server, const std::function<bool()>& call) {
    try {
        return call();
    } catch (const ApplicationException& exception) {
        JournalData::apiComment(formatString("%s server{%s(%s, %s)} throws {%s}", kind, server.getName(),
                                             server.getDescription(), server.getVendorId(), exception.getMessage()));
        return false;
    }
}

}  // namespace trabeon
