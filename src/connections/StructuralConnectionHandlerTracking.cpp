/*
 * Keeps, per connection, the provider's answer about which types fit it, and separately records
 * which documents are inside a creation scope. A lookup takes the kept answer or asks the
 * provider, fills an info object and stores it even when the provider failed; type matching and
 * sort orders are then read from that object. Undo, deletion, the change to transient, merging and
 * explicit clearing all end in the same erase, so the next lookup asks again. The scopes share one
 * static map from document to token, which their constructor, their destructor and the closing
 * observer all change.
 */
#include "connections/StructuralConnectionHandlerTracking.h"

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionsProvider.h"
#include "database/ADocument.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/AsyncModelHelper.h"
#include "database/steel/SteelElementCellBase.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"

namespace trabeon {

const PersistentClass<StructuralConnectionHandlerTracking, AppInfo> StructuralConnectionHandlerTracking::kClass{
    "StructuralConnectionHandlerTracking", Version{1}, {}};

namespace {

// The record is written by queries too: it keeps nothing that the document would be told of.
StructuralConnectionHandlerTracking* trackingOf(const ADocument& doc) {
    // The cast lets a lookup on a const document fill the cache. The result is null when the
    // document has no such record, so callers check it.
    return const_cast<StructuralConnectionHandlerTracking*>(doc.getAppInfo<StructuralConnectionHandlerTracking>());
}

/// The documents in which a creation scope is open, each with the token of the scope that opened it.
Map<const ADocument*, std::uint64_t>& openScopes() {
    // A local static is built at the first call, so the map is ready even if another static
    // object's initialisation reaches it first.
    static Map<const ADocument*, std::uint64_t> scopes;
    return scopes;
}

// A document that closes inside a scope leaves it, so that a document opened later at its address starts outside.
const EventObserver<DocumentClosing> kEndCreationScopes{"EndConnectionCreationScopes",
                                                        [](DocumentClosing& event) { openScopes().erase(&event.doc); }};

/// Only a connection that the fabrication model keeps is drawn from it; a generic one draws itself.
class StructuralConnectionHandlerAsyncModelHelper final : public AsyncModelHelper {
public:
    using AsyncModelHelper::AsyncModelHelper;

    bool isASyncModel() const override { return SteelElementCellBase::find(getElement()) != nullptr; }
};

const HelperFactory<AsyncModelHelper, StructuralConnectionHandler, StructuralConnectionHandlerAsyncModelHelper>
    kAsyncModelHelper;

}  // namespace

IdSet StructuralConnectionHandlerExternalInfo::getMatchTypes(const ADocument& doc,
                                                             const StructuralConnectionHandler& connection) const {
    IdSet typeIds;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc, typeIds);
    // This may be null. A lasting connection that needs input points then matches nothing, because
    // the comparison below has no type to compare with.
    const auto* currentType = doc.get<StructuralConnectionHandlerType>(connection.getTypeId());
    IdSet matches;
    for (const ElementId id : typeIds) {
        const auto* candidate = doc.get<StructuralConnectionHandlerType>(id);
        // A type with a null GUID is passed over before the provider's answer is consulted, so it
        // never matches.
        if (!candidate || candidate->getConnectionGuid().isNull() ||
            !m_matchTypes.contains(candidate->getConnectionGuid())) {
            continue;
        }
        bool taken = false;
        // A temporary or transient connection takes every type that the provider named, whatever
        // its input points.
        if (connection.isTemporary() || connection.isTransient()) {
            taken = true;
        } else if (connection.needsInputPoints()) {
            // The points already picked must still serve the new type. With a current type of two
            // input points, a candidate with two fits and one with three does not, unless it has
            // the same GUID.
            taken = currentType && (candidate->getConnectionGuid() == currentType->getConnectionGuid() ||
                                    candidate->getInputPointsInfo().size() == currentType->getInputPointsInfo().size());
        } else {
            // A connection without input points cannot supply any, so types that need them are
            // left out.
            taken = !candidate->needsInputPoints();
        }
        if (taken) {
            matches.insert(id);
        }
    }
    return matches;
}

bool StructuralConnectionHandlerExternalInfo::getSortOrders(const GUIDvalue& guid, Arr<Arr<int>>* orders) const {
    if (guid.isNull()) {
        if (orders) {
            orders->clear();
        }
        return true;
    }
    const auto found = m_matchTypes.find(guid);
    if (found == m_matchTypes.end()) {
        return false;
    }
    // Callers may pass null for the orders to learn only whether the type fits.
    if (orders) {
        *orders = found->second;
    }
    return true;
}

void StructuralConnectionHandlerExternalInfo::fill(const StructuralConnectionsProviderData& data) {
    m_matchTypes.clear();
    for (const StructuralConnectionMatchType& matchType : data.getConnectionMatchTypes()) {
        // If the provider names a GUID twice, the later sort orders replace the earlier ones.
        m_matchTypes[matchType.getGUID()] = matchType.getSortOrders();
    }
    // Set even when the provider named no types: an empty answer is valid, unlike a refusal, which
    // never gets here.
    m_valid = true;
}

const StructuralConnectionHandlerExternalInfo* StructuralConnectionHandlerTracking::getConnectionHandlerInfo(
    ElementId connectionId, const ADocument& doc) {
    StructuralConnectionHandlerTracking* tracking = trackingOf(doc);
    if (!tracking) {
        dbgWarn("No element tracking");
        return nullptr;
    }
    auto found = tracking->m_cache.find(connectionId);
    if (found == tracking->m_cache.end()) {
        auto info = std::make_unique<StructuralConnectionHandlerExternalInfo>();
        // The request takes a non-const document pointer, hence the cast.
        StructuralConnectionsProviderData data(const_cast<ADocument*>(&doc), connectionId);
        if (succeeded(tracking->getExternalServiceData(data))) {
            info->fill(data);
        }
        // The iterator is taken from the insertion because the one found before is the end of the
        // map. Should an entry for this connection have come in while the provider was asked, it
        // is replaced.
        found = tracking->m_cache.insert_or_assign(connectionId, std::move(info)).first;
    }
    // The cache owns the object. The pointer goes stale as soon as the entry is forgotten, so it
    // must not be held across changes to the connection.
    return found->second->isValid() ? found->second.get() : nullptr;
}

const StructuralConnectionHandlerExternalInfo* StructuralConnectionHandlerTracking::getCachedConnectionHandlerInfo(
    ElementId connectionId, const ADocument& doc) {
    const auto* tracking = doc.getAppInfo<StructuralConnectionHandlerTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return nullptr;
    }
    const auto found = tracking->m_cache.find(connectionId);
    // Null has two meanings here: nothing was asked yet, or the provider refused.
    return found != tracking->m_cache.end() && found->second->isValid() ? found->second.get() : nullptr;
}

void StructuralConnectionHandlerTracking::clearConnectionHandlerCacheEntry(ElementId connectionId, ADocument& doc) {
    auto* tracking = doc.getAppInfo<StructuralConnectionHandlerTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return;
    }
    tracking->forget(connectionId);
}

Err StructuralConnectionHandlerTracking::getExternalServiceData(StructuralConnectionsProviderData& data) const {
    return StructuralConnectionsProviderRegistry::getAvailableConnections(&data) ? Err::Ok : Err::Failed;
}

void StructuralConnectionHandlerTracking::forget(ElementId connectionId) {
    // Erasing an id without an entry does nothing, so the callers can pass ids of elements that
    // are no connections.
    m_cache.erase(connectionId);
}

// Restored connections may differ from what the provider judged, and removed ones no longer need
// an answer, so both lose their entries.
void StructuralConnectionHandlerTracking::rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) {
    for (const ElementId id : restoredIds) {
        forget(id);
    }
    for (const ElementId id : removedIds) {
        forget(id);
    }
}

void StructuralConnectionHandlerTracking::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        forget(id);
    }
}

void StructuralConnectionHandlerTracking::onElementSetTransient(ElementId id) {
    forget(id);
}

// Only entries of ids that are gone are dropped; the other record's answers are not taken over and
// are asked for again when needed.
void StructuralConnectionHandlerTracking::mergeIntoSelf(const IdSet& gone, const AppInfo* /*other*/,
                                                        const IdSet& /*kept*/) {
    for (const ElementId id : gone) {
        forget(id);
    }
}

StructuralConnectionHandlerCreationScope::StructuralConnectionHandlerCreationScope(ADocument& doc) : m_doc(&doc) {
    // Tokens start at 1 and are not reused, which lets a scope tell its own entry from a later one
    // at the same document address.
    static std::uint64_t lastToken = 0;
    auto& scopes = openScopes();
    if (const auto open = scopes.find(&doc); open != scopes.end()) {
        dbgWarn("StructuralConnectionHandlerCreationScope for this document already exists.");
        // The inner scope shares the outer one's token. If both hold 5, whichever is destroyed
        // first erases the entry, and the other then finds nothing to erase.
        m_token = open->second;
        return;
    }
    m_token = ++lastToken;
    scopes.emplace(&doc, m_token);
}

StructuralConnectionHandlerCreationScope::~StructuralConnectionHandlerCreationScope() {
    auto& scopes = openScopes();
    // The token guards against a reused address. If a scope with token 5 outlives its document and
    // a new document at that address opens a scope with token 6, the old destructor finds 6 and
    // leaves the entry alone.
    if (const auto open = scopes.find(m_doc); open != scopes.end() && open->second == m_token) {
        scopes.erase(open);
    }
}

bool StructuralConnectionHandlerCreationScope::isActive(const ADocument& doc) {
    return openScopes().contains(&doc);
}

ADocument* StructuralConnectionHandlerCreationScope::getADoc() const {
    // The stored pointer serves only as a key and is not dereferenced, so the call works after the
    // document has closed. It also gives null once another scope with the same token has ended.
    const auto open = openScopes().find(m_doc);
    return open != openScopes().end() && open->second == m_token ? m_doc : nullptr;
}

}  // namespace trabeon
