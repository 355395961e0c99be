// The external service through which one add-in views and changes the code-checking parameters of analytical
// elements. The module registers it once the application has started and never runs it: whoever needs it builds the
// data and asks the registry to run it. Only the one server that presents the accepted server id is taken.
#pragma once

#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId CodeCheckingParameterService{"DE6DB8DE-DEA6-40BD-9503-4FFE62FF6143"};
}  // namespace BuiltInExternalServices

/// What one run hands to the server: the document and the elements concerned.
class CodeCheckingParameterServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` "document" for a null document.
    CodeCheckingParameterServiceData(ADocument* document, const Arr<ElementId>& elements);

    ADocument* getDocument() const { return m_document; }
    /// A copy.
    Arr<ElementId> getCurrentElements() const;

private:
    Arr<ElementId> getCurrentElements_() const { return m_currentElements; }

    ADocument* m_document;
    Arr<ElementId> m_currentElements;
};

class ICodeCheckingParameterServer : public IExternalServer {
public:
    /// The server id that the service accepts.
    static constexpr GUIDvalue kAcceptedServerId{"8F3D2C61-4B7A-4E59-9C0D-27A1E6B54F18"};

    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::CodeCheckingParameterService; }

    /// Throws `ArgumentNullException` "data" for null data.
    bool performCodeChecking(CodeCheckingParameterServiceData* data);

protected:
    ICodeCheckingParameterServer() = default;

private:
    virtual bool performCodeChecking_(CodeCheckingParameterServiceData& data) = 0;
};

class CodeCheckingParameterService
    : public ModuleService<ICodeCheckingParameterServer, CodeCheckingParameterServiceData> {
public:
    CodeCheckingParameterService();

private:
    bool acceptsServer(const ICodeCheckingParameterServer& server) const override;
    bool run(ICodeCheckingParameterServer& server, CodeCheckingParameterServiceData& data) override;
};

}  // namespace trabeon
