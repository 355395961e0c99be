// What the connection-types provider answered for each connection of a document: the provider types that fit its
// members and the orders in which they may take them. The answer is asked for once and kept until the connection may
// have changed; nothing of it is saved or kept by undo.
#pragma once

#include "database/AppInfo.h"
#include "foundation/Err.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionHandler;
class StructuralConnectionsProviderData;

class StructuralConnectionHandlerExternalInfo {
public:
    /// The document's detailed types that fit the connection, by the provider's answer.
    IdSet getMatchTypes(const ADocument& doc, const StructuralConnectionHandler& connection) const;
    /// The member orders of the provider type: none for the invalid GUID; false, leaving `orders`, for a type that
    /// does not fit.
    bool getSortOrders(const GUIDvalue& guid, Arr<Arr<int>>* orders) const;
    bool isValid() const { return m_valid; }

    void fill(const StructuralConnectionsProviderData& data);

private:
    Map<GUIDvalue, Arr<Arr<int>>> m_matchTypes;
    bool m_valid = false;
};

class StructuralConnectionHandlerTracking : public AppInfo {
public:
    static const PersistentClass<StructuralConnectionHandlerTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::connectionHandlerTracking;

    /// The provider's answer for the connection, asked for when none is kept; null when the provider gave none. A
    /// refusal is kept too, so a connection without an answer asks once.
    static const StructuralConnectionHandlerExternalInfo* getConnectionHandlerInfo(ElementId connectionId,
                                                                                   const ADocument& doc);
    /// Only what is kept.
    static const StructuralConnectionHandlerExternalInfo* getCachedConnectionHandlerInfo(ElementId connectionId,
                                                                                         const ADocument& doc);
    /// Forgets the connection's answer, after its members changed.
    static void clearConnectionHandlerCacheEntry(ElementId connectionId, ADocument& doc);
    /// Asks the provider, keeping nothing.
    Err getExternalServiceData(StructuralConnectionsProviderData& data) const;

    AppInfoType getInfoType() const override { return kInfoType; }
    bool copyAppInfoForUndo() const override { return false; }
    bool forceRebuildAppInfoAfterUndo() const override { return true; }
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void onElementSetTransient(ElementId id) override;
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;

private:
    void forget(ElementId connectionId);

    Map<ElementId, Owner<StructuralConnectionHandlerExternalInfo>> m_cache;
};

/// While one lives, the document counts as creating connections. Scopes are not counted: the first to end ends it,
/// and so does the closing of the document.
class StructuralConnectionHandlerCreationScope {
public:
    explicit StructuralConnectionHandlerCreationScope(ADocument& doc);
    ~StructuralConnectionHandlerCreationScope();
    StructuralConnectionHandlerCreationScope(const StructuralConnectionHandlerCreationScope&) = delete;
    StructuralConnectionHandlerCreationScope& operator=(const StructuralConnectionHandlerCreationScope&) = delete;

    static bool isActive(const ADocument& doc);
    /// The document, or null once it has closed.
    ADocument* getADoc() const;

private:
    ADocument* m_doc;
    std::uint64_t m_token;
};

}  // namespace trabeon
