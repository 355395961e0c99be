// The document's list of steel connection types. Every type enters the document through it. For each provider type of
// which the document holds a detailed type it keeps the provider's description, which is saved with the document.
#pragma once

#include "connections/StructuralConnectionStyleInfo.h"
#include "database/records/ElemSetTracking.h"
#include "foundation/Err.h"
#include "foundation/GUIDvalue.h"
#include "foundation/SharedMap.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionHandlerType;

class StructuralConnectionHandlerTypeTracking : public ElemSetTracking {
public:
    static const PersistentClass<StructuralConnectionHandlerTypeTracking, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::connectionHandlerTypeTracking;

    /// Adds the type to the document; null, with the type destroyed, when it cannot be added. A detailed type needs
    /// the provider's description of its GUID, unless the document keeps one already.
    static StructuralConnectionHandlerType* addConnectionHandlerType(ADocument& doc,
                                                                     Owner<StructuralConnectionHandlerType> type);

    /// The kept description of the GUID. A GUID that the document keeps none of is described afresh by the provider
    /// in a slot that the next such lookup reuses; null when the provider cannot describe it. The invalid GUID has an
    /// empty description.
    static const StructuralConnectionStyleInfo* getConnectionStyleInfo(const GUIDvalue& guid, const ADocument& doc);
    /// The same for the GUID of a type; null for an id that is no connection type.
    static const StructuralConnectionStyleInfo* getConnectionStyleInfo(ElementId typeId, const ADocument& doc);
    /// Whether the provider checks the code of the type's connections, asked once for each GUID in the process; null
    /// when the provider could not say.
    static const StructuralConnectionStyleExternalInfo* getConnectionStyleExternalInfo(const GUIDvalue& guid,
                                                                                       const ADocument& doc);
    static const StructuralConnectionStyleExternalInfo* getConnectionStyleExternalInfo(ElementId typeId,
                                                                                       const ADocument& doc);

    AppInfoType getInfoType() const override { return kInfoType; }
    void onElementAddition(ElementId id) override;
    void onElementSetTransient(ElementId id) override;
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;

    const StructuralConnectionStyleInfo* getCacheEntry(const GUIDvalue& guid) const { return m_cacheEntries.get(guid); }

protected:
    bool isInSet(ElementId id) const override;
    void onStopTrackingElement(ElementId id) override;

private:
    Err setCacheEntry(const GUIDvalue& guid);
    const StructuralConnectionStyleInfo* getOrSetCacheEntry(const GUIDvalue& guid);
    void deleteCacheEntry(const GUIDvalue& guid);
    void onAddTypeElement(ElementId id);
    void onRemoveTypeElement(ElementId id);
    void addToTypeSet(const GUIDvalue& guid, ElementId id);

    SharedMap<GUIDvalue, StructuralConnectionStyleInfo> m_cacheEntries;
};

}  // namespace trabeon
