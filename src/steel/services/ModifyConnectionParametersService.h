// The external service through which an add-in shows and changes the parameters of one steel connection in a
// modeless window of the host's. The module registers it once the application has started, and runs it for a
// connection that the user picks.
#pragma once

#include "database/services/ModelessUIManager.h"
#include "shared/ExternalServiceCalls.h"
#include "steel/InputMemberId.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId ModifyConnectionParametersService{"E9C0F948-320E-4E7F-A573-10755555305D"};
}  // namespace BuiltInExternalServices

/// What one run hands to the server: the document, the connection's object, the host's manager of modeless windows
/// and the parent window, which may be null.
class ModifyConnectionParametersServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` "document" or "manager" for a null document or manager.
    ModifyConnectionParametersServiceData(ADocument* document, const GUIDvalue& connectionUid,
                                          ModelessUIManager* manager, void* windowHandle);

    ADocument* getDocument() const { return m_document; }
    GUIDvalue getConnectionUid() const { return m_connectionUid; }
    ModelessUIManager* getModelessManager() const { return m_manager; }
    void* getWindowHandle() const;

private:
    void* getWindowHandle_() const { return m_windowHandle; }

    ADocument* m_document;
    GUIDvalue m_connectionUid;
    ModelessUIManager* m_manager;
    void* m_windowHandle;
};

class IModifyConnectionParametersServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override {
        return BuiltInExternalServices::ModifyConnectionParametersService;
    }

    /// Throws `ArgumentNullException` "data" for null data.
    bool modifyConnectionParameters(ModifyConnectionParametersServiceData* data);

protected:
    IModifyConnectionParametersServer() = default;

private:
    virtual bool modifyConnectionParameters_(ModifyConnectionParametersServiceData& data) = 0;
};

class ModifyConnectionParametersService
    : public ModuleService<IModifyConnectionParametersServer, ModifyConnectionParametersServiceData> {
public:
    ModifyConnectionParametersService();

private:
    bool run(IModifyConnectionParametersServer& server, ModifyConnectionParametersServiceData& data) override;
};

namespace ModifyConnectionParameters {

/// Runs the service for the connection. False when no server is there or the server fails. Throws
/// `ArgumentNullException` "doc" for a null document.
bool executeService(ADocument* doc, const InputMemberId& connection, void* windowHandle);
bool executeService_(ADocument& doc, const InputMemberId& connection, void* windowHandle);

}  // namespace ModifyConnectionParameters

}  // namespace trabeon
