/*
 * Registers the service when the application-initialized event arrives, and carries each run to
 * its server. A server is admitted by its id alone; run then passes the data by pointer to the
 * server's public entry, which checks it and calls the private override. The data object holds the
 * document as a plain pointer, so the document must outlive it, but keeps its own list of
 * elements.
 */
#include "sections/StructuralSectionsService.h"

#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kSectionTypeParameterServiceAppInitObserver{
    "SectionTypeParameterServiceAppInitObserver", [](NativeApplicationInitializedEventArgs&) {
        registerModuleService(std::make_unique<StructuralSectionsService>(), true);
    }};

}  // namespace

StructuralSectionsServiceData::StructuralSectionsServiceData(ADocument* document, const Arr<ElementId>& elements)
    : m_document(document), m_currentElements(elements) {
    // Runs after the members are initialised. That order is harmless because the pointer is only
    // stored, not followed, before a null one throws.
    requireNonNull(document, "document");
}

Arr<ElementId> StructuralSectionsServiceData::getCurrentElements() const {
    return publicEntry([&] { return m_currentElements; });
}

bool IStructuralSectionsServer::structuralSectionsUpdate(StructuralSectionsServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return updateSectionTypeParameter(*data); });
}

StructuralSectionsService::StructuralSectionsService()
    : ModuleService({BuiltInExternalServices::StructuralSectionsService, "Section Type Parameter Service",
                     "The external service to view and modify service type parameter in structural elements."},
                    {"IStructuralSectionsServer server unavailable", "StructuralSectionsServiceData unavailable",
                     "Section type parameter"}) {}

bool StructuralSectionsService::acceptsServer(const IStructuralSectionsServer& server) const {
    return server.getServerId() == kSectionTypeParameterServerId;
}

bool StructuralSectionsService::run(IStructuralSectionsServer& server, StructuralSectionsServiceData& data) {
    return server.structuralSectionsUpdate(&data);
}

}  // namespace trabeon
