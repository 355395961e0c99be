/*
 * Keeps the provider's descriptions of connection types in the document, one entry per connection
 * GUID, each with the ids of the types that use it. Adding a type through addConnectionHandlerType
 * first secures the entry for its GUID; the element notifications then add the type's id to that
 * entry or take it out, and an entry whose last id is removed goes too. A merge carries over
 * entries and ids from another tracking. The style lookups read the document's entries first and
 * fall back on caches shared by the whole process, which also hold the code-checking answers.
 */
#include "connections/StructuralConnectionHandlerTypeTracking.h"

#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionsProvider.h"
#include "database/ADocument.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

const PersistentClass<StructuralConnectionStyleInfo> StructuralConnectionStyleInfo::kClass{
    "StructuralConnectionStyleInfo",
    Version{1},
    {
        field("m_connectionGroup", &StructuralConnectionStyleInfo::m_connectionGroup),
        field("m_description", &StructuralConnectionStyleInfo::m_description),
        field("m_detailedPreviewImagePng", &StructuralConnectionStyleInfo::m_detailedPreviewImagePng),
        field("m_name", &StructuralConnectionStyleInfo::m_name),
        field("m_previewImagePng", &StructuralConnectionStyleInfo::m_previewImagePng),
        field("m_typeIdSet", &StructuralConnectionStyleInfo::m_typeIdSet),
        field("m_categoryId", &StructuralConnectionStyleInfo::m_categoryId),
    }};

// Only the entries are stored with the tracking; code-checking answers live in the process caches
// and are asked for again in a new session.
const PersistentClass<StructuralConnectionHandlerTypeTracking, ElemSetTracking>
    StructuralConnectionHandlerTypeTracking::kClass{
        "StructuralConnectionHandlerTypeTracking",
        Version{1},
        {
            field("m_cacheEntries", &StructuralConnectionHandlerTypeTracking::m_cacheEntries),
        }};

namespace {

/// What the process keeps beside the documents: the code-checking answers (an empty one where the provider could
/// not answer) and the description of the last lookup of a GUID that its document does not keep.
struct StyleInfoCaches {
    Map<GUIDvalue, std::optional<StructuralConnectionStyleExternalInfo>> codeChecking;
    Owner<StructuralConnectionStyleInfo> lastLookup;
    // These two are handed out by pointer for a null GUID, so they must live as long as the caches
    // do.
    const StructuralConnectionStyleInfo empty;
    const StructuralConnectionStyleExternalInfo defaultExternal;
};

StyleInfoCaches& styleInfoCaches() {
    static StyleInfoCaches caches;
    return caches;
}

// Null for an id that is no connection type and also for a type in a family the user cannot reach,
// so such types get no entry on addition.
const StructuralConnectionHandlerType* connectionTypeOf(const ADocument& doc, ElementId id) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(id);
    return type && !type->isInUserInaccessibleFamily() ? type : nullptr;
}

}  // namespace

// The set of type ids starts empty; addToTypeSet fills it afterwards.
StructuralConnectionStyleInfo::StructuralConnectionStyleInfo(const StructuralConnectionTypeInfoData& data)
    : m_connectionGroup(data.getConnectionGroup()),
      m_description(data.getDescription()),
      m_detailedPreviewImagePng(data.getDetailedPreviewImagePngBlob()),
      m_name(data.getName()),
      m_previewImagePng(data.getPreviewImagePngBlob()),
      m_categoryId(data.getCategoryId()) {}

// Only the PNG bytes are kept, so each call builds a new image that the caller owns.
Owner<ARasterImage> StructuralConnectionStyleInfo::getPreviewImage() const {
    return std::make_unique<ARasterImage>(m_previewImagePng.data(), static_cast<int>(m_previewImagePng.size()),
                                          ImageFileFormat::Png);
}

Owner<ARasterImage> StructuralConnectionStyleInfo::getDetailedPreviewImage() const {
    return std::make_unique<ARasterImage>(m_detailedPreviewImagePng.data(),
                                          static_cast<int>(m_detailedPreviewImagePng.size()), ImageFileFormat::Png);
}

StructuralConnectionHandlerType* StructuralConnectionHandlerTypeTracking::addConnectionHandlerType(
    ADocument& doc, Owner<StructuralConnectionHandlerType> type) {
    const GUIDvalue guid = type->getConnectionGuid();
    if (guid.isValid()) {
        auto* tracking = doc.getAppInfo<StructuralConnectionHandlerTypeTracking>();
        if (!tracking) {
            dbgWarn("No element tracking");
            return nullptr;
        }
        // The description must be there before the element is added: when the provider has none,
        // the type is destroyed with this call's argument and the document stays as it was. A type
        // without a valid GUID skips this check.
        if (!tracking->getCacheEntry(guid) && failed(tracking->setCacheEntry(guid))) {
            return nullptr;
        }
    }
    return &doc.addElement(std::move(type));
}

// Asks the provider before changing anything, so a failure leaves both the entries and the
// code-checking cache untouched.
Err StructuralConnectionHandlerTypeTracking::setCacheEntry(const GUIDvalue& guid) {
    if (guid.isNull()) {
        return Err::BadArguments;
    }
    StructuralConnectionTypeInfoData data(guid);
    if (!StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&data)) {
        return Err::Failed;
    }
    // Every change to the entries in this class is preceded by this call; keep that order when
    // adding another.
    preTouchAppInfo();
    // Replaces a whole entry, and the new one has no type ids. Callers therefore look for an
    // existing entry first, or the ids it had gathered would be lost.
    m_cacheEntries.insert_or_assign(guid, StructuralConnectionStyleInfo(data));
    // Overwrites any earlier answer for the GUID, including an empty one left by a failed lookup.
    styleInfoCaches().codeChecking[guid] = StructuralConnectionStyleExternalInfo{data.getCodeChecking()};
    return Err::Ok;
}

const StructuralConnectionStyleInfo* StructuralConnectionHandlerTypeTracking::getOrSetCacheEntry(
    const GUIDvalue& guid) {
    if (guid.isNull()) {
        return nullptr;
    }
    if (const StructuralConnectionStyleInfo* entry = getCacheEntry(guid)) {
        return entry;
    }
    if (failed(setCacheEntry(guid))) {
        return nullptr;
    }
    const StructuralConnectionStyleInfo* entry = getCacheEntry(guid);
    if (!entry) {
        dbgWarn("Where is the cache entry ?");
    }
    return entry;
}

void StructuralConnectionHandlerTypeTracking::deleteCacheEntry(const GUIDvalue& guid) {
    if (getCacheEntry(guid)) {
        preTouchAppInfo();
        m_cacheEntries.erase(guid);
    }
}

// Does nothing without an entry for the GUID. An id already listed is left alone before the touch,
// so repeated notifications do not count as changes.
void StructuralConnectionHandlerTypeTracking::addToTypeSet(const GUIDvalue& guid, ElementId id) {
    if (const StructuralConnectionStyleInfo* entry = getCacheEntry(guid);
        entry && !entry->getTypeIdSet().contains(id)) {
        preTouchAppInfo();
        m_cacheEntries.getForWrite(guid)->getTypeIdSet().insert(id);
    }
}

void StructuralConnectionHandlerTypeTracking::onAddTypeElement(ElementId id) {
    const StructuralConnectionHandlerType* type = connectionTypeOf(getDocument(), id);
    // Generic and custom types have no description of the provider.
    if (type && getOrSetCacheEntry(type->getConnectionGuid())) {
        addToTypeSet(type->getConnectionGuid(), id);
    }
}

// Finds the entry by searching the id sets instead of reading the type's GUID, so it does not need
// the element itself.
void StructuralConnectionHandlerTypeTracking::onRemoveTypeElement(ElementId id) {
    // Walks a copy, because the body changes and erases entries of the member map; the GUID passed
    // to deleteCacheEntry also belongs to the copy and outlives the erased entry.
    for (const auto& [guid, entry] : SharedMap<GUIDvalue, StructuralConnectionStyleInfo>(m_cacheEntries)) {
        if (!entry.getTypeIdSet().contains(id)) {
            continue;
        }
        preTouchAppInfo();
        SharedSet<ElementId>& typeIds = m_cacheEntries.getForWrite(guid)->getTypeIdSet();
        typeIds.erase(id);
        if (typeIds.empty()) {
            // The reference to the id set dies with the entry here, so nothing may use it
            // afterwards.
            deleteCacheEntry(guid);
            return;
        }
    }
}

void StructuralConnectionHandlerTypeTracking::onElementAddition(ElementId id) {
    onAddTypeElement(id);
    ElemSetTracking::onElementAddition(id);
}

void StructuralConnectionHandlerTypeTracking::onElementSetTransient(ElementId id) {
    // Asked before the base class handles the event, while isTracked still gives the state before
    // it; a type already tracked is not registered again.
    if (isInSet(id) && !isTracked(id)) {
        onAddTypeElement(id);
    }
    ElemSetTracking::onElementSetTransient(id);
}

void StructuralConnectionHandlerTypeTracking::onStopTrackingElement(ElementId id) {
    onRemoveTypeElement(id);
}

void StructuralConnectionHandlerTypeTracking::mergeIntoSelf(const IdSet& gone, const AppInfo* other,
                                                            const IdSet& kept) {
    ElemSetTracking::mergeIntoSelf(gone, other, kept);
    const auto* tracking = dynamic_cast<const StructuralConnectionHandlerTypeTracking*>(other);
    if (!tracking) {
        return;
    }
    // Gathers the GUID under which the other tracking lists each surviving type. Only ids that are
    // in `kept` and are connection types in this document too are taken.
    Map<ElementId, GUIDvalue> guidOfId;
    for (const ElementId id : tracking->getElemSet()) {
        // What this version has deleted is kept as it is here too: gone.
        if (!kept.contains(id) || !isInSet(id)) {
            continue;
        }
        for (const auto& [guid, entry] : tracking->m_cacheEntries) {
            if (entry.getTypeIdSet().contains(id)) {
                guidOfId.emplace(id, guid);
                break;
            }
        }
    }
    for (const auto& [id, guid] : guidOfId) {
        if (!getCacheEntry(guid)) {
            const StructuralConnectionStyleInfo* theirs = tracking->getCacheEntry(guid);
            if (!theirs) {
                continue;
            }
            StructuralConnectionStyleInfo ours = *theirs;
            // Their ids may include types that did not come across, so the copy starts with none.
            // If their entry lists 10 and 11 and only 10 qualified, the copy is inserted empty and
            // addToTypeSet then makes it {10}.
            ours.getTypeIdSet() = {};
            preTouchAppInfo();
            m_cacheEntries.insert(guid, std::move(ours));
        }
        addToTypeSet(guid, id);
    }
}

bool StructuralConnectionHandlerTypeTracking::isInSet(ElementId id) const {
    return connectionTypeOf(getDocument(), id) != nullptr;
}

// A null GUID gives an empty description, while a null pointer means that the document has no
// tracking or the provider could not describe the GUID. The document is const here, so a
// description fetched from the provider is not added to its entries.
const StructuralConnectionStyleInfo* StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(
    const GUIDvalue& guid, const ADocument& doc) {
    StyleInfoCaches& caches = styleInfoCaches();
    if (guid.isNull()) {
        return &caches.empty;
    }
    const auto* tracking = doc.getAppInfo<StructuralConnectionHandlerTypeTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return nullptr;
    }
    if (const StructuralConnectionStyleInfo* entry = tracking->getCacheEntry(guid)) {
        return entry;
    }
    StructuralConnectionTypeInfoData data(guid);
    if (!StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&data)) {
        return nullptr;
    }
    // Replaces the previous lookup, whose pointer becomes invalid: after asking for A and then B,
    // neither kept by the document, only B's result may still be used.
    caches.lastLookup = std::make_unique<StructuralConnectionStyleInfo>(data);
    return caches.lastLookup.get();
}

const StructuralConnectionStyleInfo* StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(
    ElementId typeId, const ADocument& doc) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    return type ? getConnectionStyleInfo(type->getConnectionGuid(), doc) : nullptr;
}

const StructuralConnectionStyleExternalInfo* StructuralConnectionHandlerTypeTracking::getConnectionStyleExternalInfo(
    const GUIDvalue& guid, const ADocument& /*doc*/) {
    StyleInfoCaches& caches = styleInfoCaches();
    if (guid.isNull()) {
        return &caches.defaultExternal;
    }
    auto kept = caches.codeChecking.find(guid);
    if (kept == caches.codeChecking.end()) {
        StructuralConnectionTypeInfoData data(guid);
        // Stays empty when the provider cannot answer, and is stored all the same, so the provider
        // is not asked again on every call.
        std::optional<StructuralConnectionStyleExternalInfo> answer;
        if (StructuralConnectionsProviderRegistry::hasConnectionCodeCheckingSupport(&data)) {
            answer = StructuralConnectionStyleExternalInfo{data.getCodeChecking()};
        }
        kept = caches.codeChecking.emplace(guid, answer).first;
    }
    // Null stands for a provider that could not answer, unlike a null GUID, which gets the default
    // object above.
    return kept->second ? &*kept->second : nullptr;
}

const StructuralConnectionStyleExternalInfo* StructuralConnectionHandlerTypeTracking::getConnectionStyleExternalInfo(
    ElementId typeId, const ADocument& doc) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    return type ? getConnectionStyleExternalInfo(type->getConnectionGuid(), doc) : nullptr;
}

}  // namespace trabeon
