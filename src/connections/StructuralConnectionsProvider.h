// The add-in that offers detailed connection types, and the one place in the module that holds it. A connection type
// of the provider is named by a GUID; the provider tells which types fit a connection's members and in which orders of
// them, and describes each type (name, group, category, previews, input points). The module asks it only through
// `StructuralConnectionsProviderRegistry`.
#pragma once

#include "connections/ConnectionInputPoint.h"
#include "foundation/ARasterImage.h"
#include "foundation/GUIDvalue.h"
#include "foundation/InterfaceBase.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// How a type orders the members of its connections.
namespace ConnectedElementOrder {
enum Enum { None = 0, PrimaryElement = 1, FullOrder = 2 };
}

/// One provider type that fits a connection, with the orders in which its members may be taken: each order lists
/// indices into the connection's present members.
class StructuralConnectionMatchType {
public:
    explicit StructuralConnectionMatchType(const GUIDvalue& guid) : m_guid(guid) {}
    StructuralConnectionMatchType(const GUIDvalue& guid, const Arr<Arr<int>>& sortOrders)
        : m_guid(guid), m_sortOrders(sortOrders) {}

    const GUIDvalue& getGUID() const { return m_guid; }
    void setGUID(const GUIDvalue& guid) { m_guid = guid; }
    Arr<Arr<int>> getSortOrders() const { return m_sortOrders; }
    void addSortOrder(const Arr<int>& order) { m_sortOrders.push_back(order); }
    Owner<StructuralConnectionMatchType> copy() const { return std::make_unique<StructuralConnectionMatchType>(*this); }

private:
    GUIDvalue m_guid;
    Arr<Arr<int>> m_sortOrders;
};

/// The question "which types fit?", for one connection or, with no document, for all types.
class StructuralConnectionsProviderData {
public:
    StructuralConnectionsProviderData() = default;
    /// Throws `ArgumentNullException` for a null document.
    StructuralConnectionsProviderData(ADocument* document, ElementId connectionId);

    ADocument* getDocument() const { return m_document; }
    ElementId getConnectionId() const { return m_connectionId; }
    void addConnectionMatchType(const StructuralConnectionMatchType& matchType) { m_matchTypes.push_back(matchType); }
    void addConnectionTypeGuid(const GUIDvalue& guid) { m_matchTypes.emplace_back(guid); }
    /// In the order in which the provider added them; a GUID may come more than once.
    Arr<StructuralConnectionMatchType> getConnectionMatchTypes() const { return m_matchTypes; }
    Arr<GUIDvalue> getConnectionTypeGuids() const;

private:
    ADocument* m_document = nullptr;
    ElementId m_connectionId;
    Arr<StructuralConnectionMatchType> m_matchTypes;
};

/// The description of one provider type. The caller gives the GUID; the provider fills the rest.
class StructuralConnectionTypeInfoData {
public:
    explicit StructuralConnectionTypeInfoData(const GUIDvalue& guid) : m_guid(guid) {}

    const GUIDvalue& getConnectionTypeGuid() const { return m_guid; }
    const AString& getName() const { return m_name; }
    void setName(const AString& name) { m_name = name; }
    const AString& getConnectionGroup() const { return m_connectionGroup; }
    void setConnectionGroup(const AString& group) { m_connectionGroup = group; }
    const AString& getDescription() const { return m_description; }
    void setDescription(const AString& description) { m_description = description; }
    ElementId getCategoryId() const { return m_categoryId; }
    void setCategoryId(ElementId categoryId) { m_categoryId = categoryId; }
    bool getCodeChecking() const { return m_codeChecking; }
    void setCodeChecking(bool codeChecking) { m_codeChecking = codeChecking; }
    ConnectedElementOrder::Enum getOrder() const { return m_order; }
    /// Throws `ArgumentOutOfRangeException` for a value that is not an order.
    void setOrder(ConnectedElementOrder::Enum order);

    const Arr<unsigned char>& getPreviewImagePngBlob() const { return m_previewImagePng; }
    const Arr<unsigned char>& getDetailedPreviewImagePngBlob() const { return m_detailedPreviewImagePng; }
    /// Keeps the bytes when they are a PNG image; otherwise the blob becomes empty.
    void loadPreviewImagePng(const Arr<unsigned char>& png);
    void loadDetailedPreviewImagePng(const Arr<unsigned char>& png);
    Owner<ARasterImage> getPreviewImage() const;
    Owner<ARasterImage> getDetailedPreviewImage() const;

    const Arr<ConnectionInputPointInfo>& getInputPointsInfo() const { return m_inputPointsInfo; }
    void setInputPointsInfo(const Arr<ConnectionInputPointInfo>& infos) { m_inputPointsInfo = infos; }
    bool getHasCoarseRepr() const { return m_hasCoarseRepr; }
    void setHasCoarseRepr(bool has) { m_hasCoarseRepr = has; }
    bool getHasMediumRepr() const { return m_hasMediumRepr; }
    void setHasMediumRepr(bool has) { m_hasMediumRepr = has; }

    /// Copies all but the GUID.
    void assign(const StructuralConnectionTypeInfoData& other);

private:
    GUIDvalue m_guid;
    AString m_name;
    AString m_connectionGroup;
    AString m_description;
    ElementId m_categoryId;
    bool m_codeChecking = false;
    ConnectedElementOrder::Enum m_order = ConnectedElementOrder::None;
    Arr<unsigned char> m_previewImagePng;
    Arr<unsigned char> m_detailedPreviewImagePng;
    Arr<ConnectionInputPointInfo> m_inputPointsInfo;
    bool m_hasCoarseRepr = true;
    bool m_hasMediumRepr = true;
};

/// What the provider implements. Each operation fills the record that it is given and answers whether it could.
class IStructuralConnectionsProvider : public InterfaceBase {
public:
    /// Each throws `ArgumentNullException` for null data. An exception of the provider reaches the caller as that of
    /// a public entry would.
    bool getAvailableConnectionTypes(StructuralConnectionsProviderData* data);
    bool getTypeInfo(StructuralConnectionTypeInfoData* data);
    bool getTypeCodeCheckingStatus(StructuralConnectionTypeInfoData* data);
    bool getConnectionTypeVisibility(StructuralConnectionTypeInfoData* data);

protected:
    IStructuralConnectionsProvider() = default;

private:
    virtual bool getAvailableConnectionTypes_(StructuralConnectionsProviderData& data) = 0;
    virtual bool getTypeInfo_(StructuralConnectionTypeInfoData& data) = 0;
    virtual bool getTypeCodeCheckingStatus_(StructuralConnectionTypeInfoData& data) = 0;
    virtual bool getConnectionTypeVisibility_(StructuralConnectionTypeInfoData& data) = 0;
};

/// The one provider of the process. A description, once given, is kept for the process's life, also after the
/// provider has gone; the list of supported types is asked for once, so the provider is registered before any
/// document opens.
class StructuralConnectionsProviderRegistry {
public:
    /// Takes the provider out of the owner. Throws `ArgumentException` for an empty or invalid provider, and
    /// `InvalidOperationException` while a provider is registered.
    static void registerConnectionsProvider(Owner<IStructuralConnectionsProvider>& provider);
    /// Throws `InvalidOperationException` when no valid provider is registered.
    static void unregisterConnectionsProvider();

    // Each throws `ArgumentNullException` for null data and answers false, leaving the data, without a valid provider.
    static bool getAvailableConnections(StructuralConnectionsProviderData* data);
    /// From the kept descriptions when the GUID has one.
    static bool getConnectionTypeInfo(StructuralConnectionTypeInfoData* data);
    static bool hasConnectionCodeCheckingSupport(StructuralConnectionTypeInfoData* data);
    static bool getConnectionTypeVisibility(StructuralConnectionTypeInfoData* data);

    static const Arr<GUIDvalue>& getSupportedConnections();
    static bool isConnectionSupported(const GUIDvalue& guid);
};

}  // namespace trabeon
