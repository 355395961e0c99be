#include "sections/StructuralSectionsService.h"

#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace {

void registerSectionTypeParameterService() {
    Owner<ISingleServerService> service = std::make_unique<StructuralSectionsService>();
    ExternalServiceOptions options;
    options.isSingleServerOnly = true;
    // Runs of this service are not recorded in the journal.
    options.setIsRecordable(false);
    ExternalServiceRegistry::registerService(service, &options);
}

const EventObserver<NativeApplicationInitializedEventArgs> kSectionTypeParameterServiceAppInitObserver{
    "SectionTypeParameterServiceAppInitObserver",
    [](NativeApplicationInitializedEventArgs&) { registerSectionTypeParameterService(); }};

}  // namespace

StructuralSectionsServiceData::StructuralSectionsServiceData(ADocument* document, const Arr<ElementId>& elements)
    : m_document(document), m_currentElements(elements) {
    requireNonNull(document, "document");
}

Arr<ElementId> StructuralSectionsServiceData::getCurrentElements() const {
    return publicEntry([&] { return m_currentElements; });
}

bool IStructuralSectionsServer::structuralSectionsUpdate(StructuralSectionsServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return updateSectionTypeParameter(*data); });
}

bool StructuralSectionsService::isValidServer_(IExternalServer* server) const {
    const auto* sections = dynamic_cast<const IStructuralSectionsServer*>(server);
    return sections && sections->getServerId() == kSectionTypeParameterServerId;
}

bool StructuralSectionsService::execute_(IExternalServer* server, ADocument* /*document*/, IExternalData* data) {
    auto* sectionsServer = dynamic_cast<IStructuralSectionsServer*>(server);
    if (!sectionsServer) {
        dbgWarn("IStructuralSectionsServer server unavailable");
        return false;
    }
    auto* sectionsData = dynamic_cast<StructuralSectionsServiceData*>(data);
    if (!sectionsData) {
        dbgWarn("StructuralSectionsServiceData unavailable");
        return false;
    }
    return callServer("Section type parameter", *sectionsServer,
                      [&] { return sectionsServer->structuralSectionsUpdate(sectionsData); });
}

}  // namespace trabeon
