#include "steel/services/ModifyConnectionRangesService.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kModifyConnectionRangesServiceAppInitObserver{
    "ModifyConnectionRangesServiceAppInitObserver", [](NativeApplicationInitializedEventArgs&) {
        registerModuleService(std::make_unique<ModifyConnectionRangesService>());
    }};

}  // namespace

ModifyConnectionRangesServiceData::ModifyConnectionRangesServiceData(ADocument* document,
                                                                     const GUIDvalue& connectionUid, void* handle)
    : m_document(&requireNonNull(document, "document")), m_connectionUid(connectionUid), m_windowHandle(handle) {
    if (!handle) {
        throw ArgumentNullException("handle");
    }
}

void* ModifyConnectionRangesServiceData::getWindowHandle() const {
    return publicEntry([&] { return getWindowHandle_(); });
}

bool IModifyConnectionRangesServer::modifyConnectionRanges(ModifyConnectionRangesServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return modifyConnectionRanges_(*data); });
}

ModifyConnectionRangesService::ModifyConnectionRangesService()
    : ModuleService(
          {BuiltInExternalServices::ModifyConnectionRangesService, "Modify Connection Ranges of applicability Service",
           "The external service to view and modify structural connection ranges of applicability."},
          {"IModifyConnectionRangesServer server unavailable", "ModifyConnectionRangesServiceData unavailable",
           "Modify connection ranges"}) {}

bool ModifyConnectionRangesService::run(IModifyConnectionRangesServer& server,
                                        ModifyConnectionRangesServiceData& data) {
    return server.modifyConnectionRanges(&data);
}

bool ModifyConnectionRanges::executeService(ADocument* doc, const InputMemberId& member, void* windowHandle) {
    return executeService_(requireNonNull(doc, "doc"), member, windowHandle);
}

bool ModifyConnectionRanges::executeService_(ADocument& doc, const InputMemberId& member, void* windowHandle) {
    return executeModuleService(BuiltInExternalServices::ModifyConnectionRangesService, "ModifyConnectionRangesService",
                                doc, [&] {
                                    return std::make_unique<ModifyConnectionRangesServiceData>(
                                        &doc, member.toFabricationUniqueId(doc), windowHandle);
                                });
}

}  // namespace trabeon
