/*
 * Registers the hole definition service at application start and runs it for a single hole.
 * executeService checks the document, executeService_ turns the picked subelement into the GUID
 * that the server works with, and run hands the resulting data to holeDefinition.
 */
#include "steel/services/HoleDefinitionService.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "steel/InputMemberId.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kHoleDefinitionServiceAppInitObserver{
    "HoleDefinitionServiceAppInitObserver",
    [](NativeApplicationInitializedEventArgs&) { registerModuleService(std::make_unique<HoleDefinitionService>()); }};

}  // namespace

HoleDefinitionServiceData::HoleDefinitionServiceData(ADocument* document, const GUIDvalue& holeUid)
    : m_document(&requireNonNull(document, "document")), m_holeUid(holeUid) {}

// The null check serves direct callers, since run passes the address of a reference.
bool IHoleDefinitionServer::holeDefinition(HoleDefinitionServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return holeDefinition_(*data); });
}

HoleDefinitionService::HoleDefinitionService()
    : ModuleService(
          {BuiltInExternalServices::HoleDefinitionService, "Hole Definition Service",
           "The external service to view and modify hole definition parameters."},
          {"IHoleDefinitionServer server unavailable", "HoleDefinitionServiceData unavailable", "Hole Definition"}) {}

bool HoleDefinitionService::run(IHoleDefinitionServer& server, HoleDefinitionServiceData& data) {
    return server.holeDefinition(&data);
}

// The check turns the pointer into a reference, so executeService_ can rely on having a document.
bool HoleDefinition::executeService(ADocument* doc, const SubelementId& id) {
    return executeService_(requireNonNull(doc, "doc"), id);
}

bool HoleDefinition::executeService_(ADocument& doc, const SubelementId& id) {
    // Element id and subelement key are both needed to name the hole, as one element can have
    // several parts. The server sees neither: its data carries just the document and the GUID
    // derived from the pair.
    const InputMemberId member{id.getElementId(), id.getSubelementKey()};
    return executeModuleService(BuiltInExternalServices::HoleDefinitionService, "HoleDefinitionService", doc, [&] {
        return std::make_unique<HoleDefinitionServiceData>(&doc, member.toFabricationUniqueId(doc));
    });
}

}  // namespace trabeon
