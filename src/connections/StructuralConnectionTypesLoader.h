// What another module uses to manage a document's detailed connection types: the types that the provider offers and
// those that the document holds, which may be loaded, refreshed or removed. A loader shows the provider and the
// document as they were when it was made; a caller makes a new one to see what its changes did.
#pragma once

#include "connections/ConnectionInputPoint.h"
#include "foundation/ARasterImage.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ConnectionTypeInfo {
public:
    ConnectionTypeInfo(const GUIDvalue& guid, const AString& name, const AString& description, const AString& group,
                       const Arr<unsigned char>& previewPng, const Arr<ConnectionInputPointInfo>& inputPoints,
                       bool isAvailable);

    const GUIDvalue& getTypeGuid() const { return m_guid; }
    const AString& getTypeName() const { return m_name; }
    const AString& getTypeDesc() const { return m_description; }
    const AString& getGroupName() const { return m_group; }
    /// False for a type that only the document knows of, which the provider does not offer.
    bool getIsAvailable() const { return m_isAvailable; }
    Owner<ARasterImage> getPreviewImage() const;
    const Arr<ConnectionInputPointInfo>& getInputPointsInfo() const { return m_inputPoints; }

private:
    GUIDvalue m_guid;
    AString m_name;
    AString m_description;
    AString m_group;
    Arr<unsigned char> m_previewPng;
    Arr<ConnectionInputPointInfo> m_inputPoints;
    bool m_isAvailable;
};

/// The document's types of one GUID, and whether a placed connection uses one of them.
struct TypeInDocInfo {
    IdSet typeIds;
    bool inUse = false;
};

class StructuralConnectionTypesLoader {
public:
    explicit StructuralConnectionTypesLoader(ADocument& doc);

    ADocument& getADocument() const { return m_doc; }
    /// The provider's types first, then those that only the document knows of.
    const Arr<GUIDvalue>& getConnTypeArr() const { return m_connTypeArr; }
    /// Null for a GUID that is not listed.
    const ConnectionTypeInfo* getConnTypeInfo(const GUIDvalue& guid) const;
    bool isLoaded(const GUIDvalue& guid) const;
    /// The document has types of the GUID and no placed connection uses them.
    bool isRemovable(const GUIDvalue& guid) const;
    /// Makes the document's type of a listed GUID and answers it. For a GUID that the document has types of, it gives
    /// them the listed name and answers -1.
    ElementId loadType(const GUIDvalue& guid);
    /// Deletes the document's types of the GUIDs, with all that uses them.
    void deleteTypes(const Set<GUIDvalue>& guids);

private:
    void listProviderTypes();
    void recordDocumentTypes();

    ADocument& m_doc;
    Arr<GUIDvalue> m_connTypeArr;
    Map<GUIDvalue, ConnectionTypeInfo> m_typeInfos;
    Map<GUIDvalue, TypeInDocInfo> m_typesInDoc;
};

}  // namespace trabeon
