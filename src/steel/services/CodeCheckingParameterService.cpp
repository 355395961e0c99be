/*
 * Registers the code checking service when the application has initialized and carries each run to
 * the server. The service's run calls performCodeChecking, which checks the data pointer and then
 * enters the server's own performCodeChecking_ through publicEntry.
 */
#include "steel/services/CodeCheckingParameterService.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kCodeCheckingParameterServiceAppInitObserver{
    "CodeCheckingParameterServiceAppInitObserver", [](NativeApplicationInitializedEventArgs&) {
        registerModuleService(std::make_unique<CodeCheckingParameterService>(), true);
    }};

}  // namespace

// The document is checked first, so a null one throws before the element list is copied. The
// document pointer is not owned.
CodeCheckingParameterServiceData::CodeCheckingParameterServiceData(ADocument* document, const Arr<ElementId>& elements)
    : m_document(&requireNonNull(document, "document")), m_currentElements(elements) {}

Arr<ElementId> CodeCheckingParameterServiceData::getCurrentElements() const {
    return publicEntry([&] { return getCurrentElements_(); });
}

bool ICodeCheckingParameterServer::performCodeChecking(CodeCheckingParameterServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return performCodeChecking_(*data); });
}

CodeCheckingParameterService::CodeCheckingParameterService()
    : ModuleService({BuiltInExternalServices::CodeCheckingParameterService, "Code Checking Parameter Service",
                     "The external service to view and modify code checking parameter in analytical elements."},
                    {"ICodeCheckingParameterServer server unavailable", "CodeCheckingParameterServiceData unavailable",
                     "Code checking parameter"}) {}

// The id compared here is the server's own, not that of the service: implementing the interface is
// not enough to be accepted.
bool CodeCheckingParameterService::acceptsServer(const ICodeCheckingParameterServer& server) const {
    return server.getServerId() == ICodeCheckingParameterServer::kAcceptedServerId;
}

// The data arrives as a reference, so the null check in performCodeChecking matters only to
// callers that use the server directly.
bool CodeCheckingParameterService::run(ICodeCheckingParameterServer& server, CodeCheckingParameterServiceData& data) {
    return server.performCodeChecking(&data);
}

}  // namespace trabeon
