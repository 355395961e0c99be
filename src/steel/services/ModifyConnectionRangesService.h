// The external service through which an add-in views and changes the ranges of applicability of a steel connection,
// in a window of its own beside the caller's. The module registers it once the application has started, and runs it
// for a connection that the user picks.
#pragma once

#include "shared/ExternalServiceCalls.h"
#include "steel/InputMemberId.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId ModifyConnectionRangesService{"F04D2D31-5D7D-4EC0-8A2B-C52FBD6D83C5"};
}  // namespace BuiltInExternalServices

/// What one run hands to the server: the document, the connection's object and the caller's window.
class ModifyConnectionRangesServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` "document" for a null document, else "handle" for a null handle.
    ModifyConnectionRangesServiceData(ADocument* document, const GUIDvalue& connectionUid, void* handle);

    ADocument* getDocument() const { return m_document; }
    GUIDvalue getConnectionUid() const { return m_connectionUid; }
    void* getWindowHandle() const;

private:
    void* getWindowHandle_() const { return m_windowHandle; }

    ADocument* m_document;
    GUIDvalue m_connectionUid;
    void* m_windowHandle;
};

class IModifyConnectionRangesServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::ModifyConnectionRangesService; }

    /// Throws `ArgumentNullException` "data" for null data.
    bool modifyConnectionRanges(ModifyConnectionRangesServiceData* data);

protected:
    IModifyConnectionRangesServer() = default;

private:
    virtual bool modifyConnectionRanges_(ModifyConnectionRangesServiceData& data) = 0;
};

class ModifyConnectionRangesService
    : public ModuleService<IModifyConnectionRangesServer, ModifyConnectionRangesServiceData> {
public:
    ModifyConnectionRangesService();

private:
    bool run(IModifyConnectionRangesServer& server, ModifyConnectionRangesServiceData& data) override;
};

namespace ModifyConnectionRanges {

/// Runs the service for the connection. False when no server is there or the server fails. Throws
/// `ArgumentNullException` "doc" for a null document, and "handle" for a null window once the service is found.
bool executeService(ADocument* doc, const InputMemberId& member, void* windowHandle);
bool executeService_(ADocument& doc, const InputMemberId& member, void* windowHandle);

}  // namespace ModifyConnectionRanges

}  // namespace trabeon
