// Which connection types fit the members of the selected connections, and in which order a type takes the members.
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/ids/CategoryId.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon::StructuralConnectionUtil {
namespace {

/// What the selection says of its connections.
struct SelectedConnections {
    Arr<ElementId> ids;
    // Once false it stays false, and memberCount then speaks for the first connection only.
    bool sameMemberCount = true;
    int memberCount = -1;
    bool needPoints = false;
    bool structural = false;
    bool modifiers = false;
};

bool isConnectionCategory(ElementId categoryId) {
    return categoryId == CategoryId::structuralConnections || categoryId == CategoryId::modifierConnections;
}

// Elements outside the two connection categories are skipped, but an id without an element ends
// the collection early, and so does an element of those categories that is not a handler. On Ok
// the selection holds at least one connection, so memberCount is no longer -1.
Err collectSelection(const ADocument& doc, const Arr<ElementId>& ids, SelectedConnections& selection) {
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            return kNoConnectionSelected;
        }
        if (!isConnectionCategory(element->getCategoryId())) {
            continue;
        }
        const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element);
        if (!connection) {
            return Err::NothingToDo;
        }
        const int count = static_cast<int>(connection->getInputMemberIds().size());
        // Member counts of 2, 2 and 3 leave memberCount at 2 and clear the flag at the third
        // connection; later counts are not compared any more.
        if (selection.sameMemberCount) {
            if (selection.memberCount == -1 && selection.ids.empty()) {
                selection.memberCount = count;
            } else if (count != selection.memberCount) {
                selection.sameMemberCount = false;
            }
        }
        if (connection->needsInputPoints() && !connection->isDummy()) {
            selection.needPoints = true;
        }
        selection.ids.push_back(id);
        (element->getCategoryId() == CategoryId::structuralConnections ? selection.structural : selection.modifiers) =
            true;
    }
    return selection.ids.empty() ? kNoConnectionSelected : Err::Ok;
}

/// A selection of modifiers is offered the types of its connections when they are all of one provider type.
void offerModifierTypes(const ADocument& doc, const SelectedConnections& selection, IdSet& typeIds) {
    IdSet types;
    Set<GUIDvalue> guids;
    for (const ElementId id : selection.ids) {
        const auto& connection = doc.require<StructuralConnectionHandler>(id);
        if (const auto* type = doc.get<StructuralConnectionHandlerType>(connection.getTypeId())) {
            types.insert(type->getId());
            guids.insert(type->getConnectionGuid());
        }
    }
    // Several types may share one GUID, and then all of them are offered. Two different GUIDs
    // leave the list as the caller cleared it, empty.
    if (guids.size() == 1) {
        typeIds = types;
    }
}

/// The detailed types that fit every connection with members; nullopt when no connection has members.
std::optional<IdSet> detailedCandidates(const ADocument& doc, const SelectedConnections& selection) {
    std::optional<IdSet> candidates;
    // The empty set and nullopt mean different things to the caller: the first says that no
    // detailed type fits, the second that there are no members to restrict the choice.
    if (!selection.sameMemberCount) {
        return IdSet{};
    }
    for (const ElementId id : selection.ids) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        if (!connection || connection->getInputMemberIds().empty()) {
            if (candidates && candidates->empty()) {
                break;
            }
            continue;
        }
        const StructuralConnectionHandlerExternalInfo* info =
            StructuralConnectionHandlerTracking::getConnectionHandlerInfo(id, doc);
        if (!info) {
            return IdSet{};
        }
        const IdSet matches = info->getMatchTypes(doc, *connection);
        if (!candidates) {
            candidates = matches;
        } else {
            // Keeps only what fits all connections so far: after {A, B}, a connection that matches
            // {B, C} leaves {B}. An empty set cannot grow again, so the loop stops there.
            std::erase_if(*candidates, [&matches](ElementId type) { return !matches.contains(type); });
        }
        if (candidates->empty()) {
            break;
        }
    }
    return candidates;
}

bool lexicographicallyLess(const Arr<int>& first, const Arr<int>& second) {
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end());
}

}  // namespace

Err getStructuralConnectionMatchingTypes(const ADocument& doc, const Arr<ElementId>& ids, IdSet& typeIds) {
    typeIds.clear();
    if (ids.empty()) {
        return kNoConnectionSelected;
    }
    SelectedConnections selection;
    if (const Err err = collectSelection(doc, ids, selection); failed(err)) {
        return err;
    }
    // A single modifier connection settles the matter here. When it is mixed with structural ones
    // the list stays empty, yet the answer is Ok.
    if (selection.modifiers) {
        if (!selection.structural) {
            offerModifierTypes(doc, selection, typeIds);
        }
        return Err::Ok;
    }
    const bool genericAllowed = !inCustomConnectionEditing(doc);
    const std::optional<IdSet> candidates = detailedCandidates(doc, selection);
    IdSet offer;
    const ElementId structural = CategoryId::structuralConnections;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc, offer, &structural);
    // No selected connection has members, so there is no count to compare, and the generic, custom
    // and add-on supported types are all offered.
    if (!candidates) {
        for (const ElementId id : offer) {
            if (isGenericConnectionType(doc, id) || isCustomConnectionType(doc, id) ||
                isConnectionTypeSupportedByAddon(doc, id)) {
                typeIds.insert(id);
            }
        }
        return Err::Ok;
    }
    for (const ElementId id : offer) {
        // Once a selected connection needs input points, neither generic nor custom types are
        // offered; only the detailed candidates below can still be added.
        if (selection.needPoints) {
            break;
        }
        if (isGenericConnectionType(doc, id)) {
            if (genericAllowed) {
                typeIds.insert(id);
            }
        } else if (isCustomConnectionType(doc, id)) {
            // A type without a custom cell gives -1 and cannot fit, because memberCount is 0 or
            // more once the selection holds a connection.
            if (selection.sameMemberCount &&
                getCustomConnectionTypeInputElementsNumber(doc, id) == selection.memberCount) {
                typeIds.insert(id);
            }
        }
    }
    // A candidate passes only if it is also among the document's types of the structural category.
    for (const ElementId id : *candidates) {
        if (offer.contains(id)) {
            typeIds.insert(id);
        }
    }
    return Err::Ok;
}

bool getAllowedSortOrdersOfConnectedElements(const StructuralConnectionHandler& connection, Arr<Arr<int>>& sortOrders) {
    sortOrders.clear();
    const ADocument& doc = connection.getDocument();
    const auto* type = doc.get<StructuralConnectionHandlerType>(connection.getTypeId());
    // On this return, and when the tracking info is missing, sortOrders stays empty. Otherwise the
    // info fills it and decides the answer.
    if (!type || type->getConnectionGuid().isNull()) {
        return false;
    }
    const StructuralConnectionHandlerExternalInfo* info =
        StructuralConnectionHandlerTracking::getConnectionHandlerInfo(connection.getId(), doc);
    return info && info->getSortOrders(type->getConnectionGuid(), &sortOrders);
}

void updateSortOrderOfConnectedElements(StructuralConnectionHandler& connection) {
    Arr<Arr<int>> orders;
    if (!getAllowedSortOrdersOfConnectedElements(connection, orders) || orders.empty()) {
        return;
    }
    // Sorting makes the pick independent of the sequence in which the orders arrive: of {1, 0, 2}
    // and {0, 2, 1} the second is applied, because 0 comes before 1 at the first position.
    std::sort(orders.begin(), orders.end(), lexicographicallyLess);
    connection.sortConnectedElements(orders.front());
}

// Adds to typeIds without clearing it, so ids that are already there remain.
void findConnectionTypes(const ADocument& doc, const GUIDvalue& guid, IdSet& typeIds) {
    IdSet all;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc, all);
    for (const ElementId id : all) {
        const auto* type = doc.get<StructuralConnectionHandlerType>(id);
        if (type && type->getConnectionGuid() == guid) {
            typeIds.insert(id);
        }
    }
}

int getCustomConnectionTypeInputElementsNumber(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    const auto* cell = type ? type->getCell<CustomConnectionTypeCell>() : nullptr;
    return cell ? cell->getConnectedElemsNumber() : -1;
}

// True means that a connection of the type itself was found. With false, ids may still hold one
// connection of another type, so a caller has to look at ids as well as the answer. When enough is
// given, the search ends at the first connection it accepts; without it all that qualify are
// collected.
bool findConnectionsForTypeId(const ADocument& doc, ElementId typeId, bool skipFailed, IdSet& ids,
                              const std::function<bool(const StructuralConnectionHandler&)>& enough) {
    ids.clear();
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    if (!type) {
        return false;
    }
    bool found = false;
    for (const ElementId id : doc.viewChildren(typeId)) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        if (!connection || connection->isDummy() || (skipFailed && connection->getFailed())) {
            continue;
        }
        // A connection that overrides its type's parameters does not speak for the type, but in a custom one.
        if (type->isCustom() || !connection->getOverrideTypeParams()) {
            ids.insert(id);
            found = true;
            if (enough && enough(*connection)) {
                return true;
            }
        }
    }
    // With a null GUID there is no provider type to search by, and the comparison below would pair
    // the type with any other that has none.
    if (found || type->getConnectionGuid().isNull()) {
        return found;
    }
    // No instance speaks for the type: one connection of the same provider type serves, though it is not of this
    // type, so the answer stays false.
    for (const StructuralConnectionHandler* connection : doc.getAll<StructuralConnectionHandler>()) {
        const auto* itsType = doc.get<StructuralConnectionHandlerType>(connection->getTypeId());
        // This search passes over failed connections whatever skipFailed says.
        if (itsType && itsType->getConnectionGuid() == type->getConnectionGuid() && !connection->getFailed()) {
            ids.insert(connection->getId());
            break;
        }
    }
    return false;
}

void saveDetailedConnectionParametersToType(ADocument& doc, ElementId typeId, bool touch) {
    auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    ISteelModelCallback* model = steelModelCallback();
    // Parameters that the type already holds are not overwritten; only an empty buffer is filled.
    if (!type || type->getDetailedParametersBufferSize() > 0 || !model) {
        return;
    }
    IdSet ids;
    // The answer is ignored on purpose of the result: a connection of the same provider type,
    // which comes with false, also serves to read the parameters from. Failed connections are left
    // out.
    findConnectionsForTypeId(doc, typeId, true, ids);
    if (ids.empty()) {
        return;
    }
    std::uint8_t* buffer = nullptr;
    // A size of zero or less stores nothing. The buffer is freed through the model that filled it,
    // and only after the type has been given its contents.
    if (const int size = model->getDetailedParametersBuffer(doc, *ids.begin(), buffer); size > 0) {
        type->setDetailedParameters(buffer, size, touch);
        model->freeBuffer(buffer);
    }
}

}  // namespace trabeon::StructuralConnectionUtil
