#include "steel/services/ModifyConnectionParametersService.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kModifyConnectionParametersServiceAppInitObserver{
    "ModifyConnectionParametersServiceAppInitObserver", [](NativeApplicationInitializedEventArgs&) {
        registerModuleService(std::make_unique<ModifyConnectionParametersService>());
    }};

}  // namespace

ModifyConnectionParametersServiceData::ModifyConnectionParametersServiceData(ADocument* document,
                                                                             const GUIDvalue& connectionUid,
                                                                             ModelessUIManager* manager,
                                                                             void* windowHandle)
    : m_document(&requireNonNull(document, "document")),
      m_connectionUid(connectionUid),
      m_manager(&requireNonNull(manager, "manager")),
      m_windowHandle(windowHandle) {}

void* ModifyConnectionParametersServiceData::getWindowHandle() const {
    return publicEntry([&] { return getWindowHandle_(); });
}

bool IModifyConnectionParametersServer::modifyConnectionParameters(ModifyConnectionParametersServiceData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return modifyConnectionParameters_(*data); });
}

ModifyConnectionParametersService::ModifyConnectionParametersService()
    : ModuleService({BuiltInExternalServices::ModifyConnectionParametersService, "Modify Connection Parameters Service",
                     "The external service to view and modify structural connection parameters."},
                    {"IModifyConnectionParametersServer server unavailable",
                     "ModifyConnectionParametersServiceData unavailable", "Modify connection parameters"}) {}

bool ModifyConnectionParametersService::run(IModifyConnectionParametersServer& server,
                                            ModifyConnectionParametersServiceData& data) {
    return server.modifyConnectionParameters(&data);
}

bool ModifyConnectionParameters::executeService(ADocument* doc, const InputMemberId& connection, void* windowHandle) {
    return executeService_(requireNonNull(doc, "doc"), connection, windowHandle);
}

bool ModifyConnectionParameters::executeService_(ADocument& doc, const InputMemberId& connection, void* windowHandle) {
    return executeModuleService(
        BuiltInExternalServices::ModifyConnectionParametersService, "ModifyConnectionParametersService", doc, [&] {
            return std::make_unique<ModifyConnectionParametersServiceData>(&doc, connection.toFabricationUniqueId(doc),
                                                                           getModelessUIManager(), windowHandle);
        });
}

}  // namespace trabeon
