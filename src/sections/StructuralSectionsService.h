// The external service through which an add-in views and modifies the section type parameter of structural
// elements. The module registers it once the application has started; the host picks its server and runs it.
#pragma once

#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId StructuralSectionsService{"C42C9B55-C491-4611-97E9-9E617958E13E"};
}  // namespace BuiltInExternalServices

/// The one server that the service accepts.
inline constexpr GUIDvalue kSectionTypeParameterServerId{"5E0E1A2B-7C3D-4F6A-9B8C-2D1E0F3A4B5C"};

/// What one run hands to the server: the document and the elements whose section type parameter it concerns.
class StructuralSectionsServiceData : public IExternalData {
public:
    /// Throws `ArgumentNullException` for a null document.
    StructuralSectionsServiceData(ADocument* document, const Arr<ElementId>& elements);

    ADocument* getDocument() const { return m_document; }
    /// A copy.
    Arr<ElementId> getCurrentElements() const;

private:
    ADocument* m_document;
    Arr<ElementId> m_currentElements;
};

/// What a server of the service implements.
class IStructuralSectionsServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::StructuralSectionsService; }

    /// Throws `ArgumentNullException` for null data.
    bool structuralSectionsUpdate(StructuralSectionsServiceData* data);

protected:
    IStructuralSectionsServer() = default;

private:
    virtual bool updateSectionTypeParameter(StructuralSectionsServiceData& data) = 0;
};

class StructuralSectionsService : public ModuleService<IStructuralSectionsServer, StructuralSectionsServiceData> {
public:
    StructuralSectionsService();

private:
    bool acceptsServer(const IStructuralSectionsServer& server) const override;
    bool run(IStructuralSectionsServer& server, StructuralSectionsServiceData& data) override;
};

}  // namespace trabeon
