// The external service through which an add-in views and changes the definition of a hole, named by the part of its
// steel element. The module registers it once the application has started, and runs it for a hole that the user
// picks.
#pragma once

#include "essentials/steel/SubelementId.h"
#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId HoleDefinitionService{"9D39D4FE-6E5F-4088-8655-B349D00E864A"};
}  // namespace BuiltInExternalServices

/// What one run hands to the server: the document and the hole's object in the steel fabrication model.
class HoleDefinitionServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` "document" for a null document.
    HoleDefinitionServiceData(ADocument* document, const GUIDvalue& holeUid);

    ADocument* getDocument() const { return m_document; }
    GUIDvalue getHoleUid() const { return m_holeUid; }

private:
    ADocument* m_document;
    GUIDvalue m_holeUid;
};

class IHoleDefinitionServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::HoleDefinitionService; }

    /// Throws `ArgumentNullException` "data" for null data.
    bool holeDefinition(HoleDefinitionServiceData* data);

protected:
    IHoleDefinitionServer() = default;

private:
    virtual bool holeDefinition_(HoleDefinitionServiceData& data) = 0;
};

class HoleDefinitionService : public ModuleService<IHoleDefinitionServer, HoleDefinitionServiceData> {
public:
    HoleDefinitionService();

private:
    bool run(IHoleDefinitionServer& server, HoleDefinitionServiceData& data) override;
};

namespace HoleDefinition {

/// Runs the service for the hole. False when no server is there or the server fails. A hole without a link to the
/// model is sent with the null GUID. Throws `ArgumentNullException` "doc" for a null document.
bool executeService(ADocument* doc, const SubelementId& id);
bool executeService_(ADocument& doc, const SubelementId& id);

}  // namespace HoleDefinition

}  // namespace trabeon
