// How connections come into the document: from members, ids or picks; generic; custom from other connections; and
// custom from connections and loose parts, with a custom type of their own.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/Pick.h"
#include "module/TrabeonFailures.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/CustomConnectionUtils.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

// Shared guard of the three public overloads that take element ids and a type. It runs before
// anything is added, so a refused call leaves the document as it was. The default argument is
// evaluated where the helper is called, so the exception carries the position of the public
// overload and not of this helper; a caller must therefore leave it out.
void requireMembersToConnect(const ADocument& doc, const Arr<ElementId>& ids, ElementId typeId,
                             FunctionId entry = std::source_location::current()) {
    // This asks no more than that the list is not empty. An id that names nothing gets past it and
    // is refused later, when createMain adds the members.
    if (!StructuralConnectionHandler::areElementsValidForConnectionCreation(doc, ids)) {
        throw ArgumentException("idsToConnect", "It verifies that we have at least one element id in the list.", entry);
    }
    if (!StructuralConnectionHandler::isValidType(doc, typeId)) {
        throw ArgumentException("typeId", "The type typeId is not a valid StructuralConnectionHandlerType.", entry);
    }
    // Asked after isValidType, so an id that is no connection type at all is reported as such and
    // not as a missing service.
    if (!StructuralConnectionHandler::allowDetailedStructuralConnection(doc, typeId)) {
        throw ArgumentException("typeId", "Missing detailed structural connection service implementation.", entry);
    }
}

}  // namespace

// The document owns the new element; the returned pointer is a plain view of it and is never null.
// The type id is taken as it comes, so callers settle it first.
StructuralConnectionHandler* StructuralConnectionHandler::addToDocument(ADocument& doc, ElementId typeId) {
    return &doc.addElement(std::make_unique<StructuralConnectionHandler>(doc, typeId));
}

// Passes everything on without a check of its own. A negative typeId is allowed here and ends as
// the default type in createMain.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<InputMemberId>& members,
                                                                 int endIndex, ElementId typeId, const AString& text,
                                                                 const Arr<ConnectionInputPoint>& points,
                                                                 bool createExternalDirectly, bool applyDefaultOrder) {
    return createMain(doc, members, endIndex, typeId, text, points, createExternalDirectly, applyDefaultOrder);
}

// Turns each pick into a member id and builds the connection with the default member order, which
// createMain applies when the text is empty. The input points are stored after createMain has
// returned, so its model step does not see them.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<Pick>& picks,
                                                                 const Arr<ConnectionInputPoint>& points, int endIndex,
                                                                 ElementId typeId, const AString& text) {
    if (!arePicksApplicableForConnection(doc, picks)) {
        throw ArgumentException("picks", "One or more picks was not permitted to be add to the connection.");
    }
    Arr<InputMemberId> members;
    for (const Pick& pick : picks) {
        // One member per pick, in the order of the picks; repeated picks are not filtered here.
        members.push_back(StructuralConnectionUtil::pickToInputId(doc, pick));
    }
    StructuralConnectionHandler* connection = createMain(doc, members, endIndex, typeId, text, {}, false, true);
    if (connection) {
        // The touch comes before the field is written, the order that
        // setConnectedElementSymbolVisibility keeps as well.
        connection->preTouchElement();
        connection->m_inputPoints = points;
    }
    return connection;
}

// Unguarded form for whole elements. The members keep the order of the ids, since no default order
// is asked for.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<ElementId>& ids,
                                                                 int endIndex, ElementId typeId) {
    return createMain(doc, InputMemberId::wholeElements(ids), endIndex, typeId, {}, {}, false, false);
}

// Besides checking its arguments, this overload asks createMain to create the external element at
// once. The -1 means that no end of a single member is named.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<ElementId>& idsToConnect,
                                                                 ElementId typeId) {
    requireMembersToConnect(doc, idsToConnect, typeId);
    // The arguments were checked outside publicEntry, so a refused one throws before it is
    // entered.
    return publicEntry(
        [&] { return createMain(doc, InputMemberId::wholeElements(idsToConnect), -1, typeId, {}, {}, true, false); });
}

// Stores the points on the connection, but takes the other road in createMain: the members are
// handed to the model and no external element is created directly.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<ElementId>& idsToConnect,
                                                                 ElementId typeId,
                                                                 const Arr<ConnectionInputPoint>& points) {
    requireMembersToConnect(doc, idsToConnect, typeId);
    return publicEntry([&] {
        return createMain(doc, InputMemberId::wholeElements(idsToConnect), -1, typeId, {}, points, false, false);
    });
}

// A non-empty text makes createMain leave out the model step altogether. With an empty text the
// call does the same as the overload with points, given an empty list of them.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<ElementId>& idsToConnect,
                                                                 ElementId typeId, const AString& text) {
    requireMembersToConnect(doc, idsToConnect, typeId);
    return publicEntry([&] {
        return createMain(doc, InputMemberId::wholeElements(idsToConnect), -1, typeId, text, {}, false, false);
    });
}

// Checks categories, then the mix and number of elements, then the type name, and throws at the
// first that fails. A null result is still possible afterwards, because
// createFromConnectionsAndParts gives up when it finds no parts or when the template is refused.
StructuralConnectionHandler* StructuralConnectionHandler::create(ADocument& doc, const Arr<ElementId>& elementIds,
                                                                 const AString& typeName) {
    if (!CustomConnectionUtils::areElementsCategoriesApplicableCustomConnection(&doc, elementIds)) {
        throw ArgumentException("elementIds",
                                "All the input Elements should be of the following structural categories: framings, "
                                "columns, profiles, plates, bolts, anchors, shear studs, welds or structural "
                                "connections.");
    }
    if (!CustomConnectionUtils::areElementsApplicableForCreatingCustomConnection(&doc, elementIds)) {
        throw ArgumentException(
            "elementIds",
            "There must be at least one StructuralConnectionHandler among the input Elements. Total "
            "number of different input elements of input StructuralConnectionHandlers must be lower "
            "or equal to 3.");
    }
    if (!StructuralConnectionHandlerType::isTypeNameValidForCustomConnection(doc, typeName)) {
        throw ArgumentException("typeName",
                                "Name must be unique among other existing StructuralConnectionHandlerTypes and cannot "
                                "contain invalid characters.");
    }
    return publicEntry([&] { return createFromConnectionsAndParts(doc, elementIds, typeName); });
}

StructuralConnectionHandler* StructuralConnectionHandler::createGenericConnection(ADocument& doc,
                                                                                  const Arr<ElementId>& idsToConnect) {
    if (!areElementsValidForConnectionCreation(doc, idsToConnect)) {
        throw ArgumentException("idsToConnect", "It verifies that we have at least one element id in the list.");
    }
    return publicEntry([&] { return createGenericConnection_(doc, idsToConnect); });
}

// Unlike the other checked creators here, it does not go through publicEntry itself.
// createFromConnectionsAndParts calls it too, so this check also guards the custom connections
// made from loose parts.
StructuralConnectionHandler* StructuralConnectionHandler::createCustom(ADocument& doc, IdSet simpleConnectionIds) {
    if (!areElementsValidForCustomConnection(doc, simpleConnectionIds)) {
        throw ArgumentException("simpleConnectionIds",
                                "These are not valid element ids. It should be ids of simple connections (generic or "
                                "detailed) which is not included in any custom connection yet.");
    }
    return createCustom_(doc, simpleConnectionIds);
}

// Common road of the overloads that take a type id. The order counts: the element is added first,
// then gets its members, points, order and end, and the fabrication model is told last, when all
// it reads is in place. A non-empty text switches off both the default order and the model step.
StructuralConnectionHandler* StructuralConnectionHandler::createMain(
    ADocument& doc, const Arr<InputMemberId>& members, int endIndex, ElementId typeId, const AString& text,
    const Arr<ConnectionInputPoint>& points, bool createExternalDirectly, bool applyDefaultOrder) {
    // The default type is made when there is none, also when a type is given.
    const ElementId defaultTypeId = StructuralConnectionHandlerType::getOrCreateDefaultConnectionHandlerTypeId(doc);
    // Any negative id selects the default type: -1 gives defaultTypeId, while 500 is used as
    // given, without a check that it names a type.
    StructuralConnectionHandler* connection = addToDocument(doc, typeId.value() < 0 ? defaultTypeId : typeId);
    connection->getOrCreatePatternHelper();
    // No member at all, or one that names nothing, is refused here.
    connection->addElementIds(members);
    // Must come before the model step: createExternalConnectionElement reads the points back from
    // the connection.
    connection->m_inputPoints = points;
    if (applyDefaultOrder && text.empty()) {
        connection->setDefaultElementOrder();
    }
    // Any index from 0 up is set; -1 stands for no end named.
    if (endIndex > -1) {
        connection->setSingleElementEndIndex(endIndex);
    }
    // A generic connection has no part in the model step; createExternalConnectionElement would
    // turn it away as well.
    if (text.empty() && !connection->isGeneric()) {
        connection->markAtomTouched(AtomKind::connectionChanged);
        if (createExternalDirectly) {
            createExternalConnectionElement(*connection, true);
        } else {
            // Members are handed over when the connection has no steel properties yet; one that
            // has them goes straight to the sort order.
            if (!SteelElementCell::getSteelElementProperties(*connection)) {
                handMembersToModel(*connection);
            }
            StructuralConnectionUtil::updateSortOrderOfConnectedElements(*connection);
        }
    }
    // createGenericConnection_ does not pass through here and repeats this step, so a change to
    // the rule belongs in both places.
    if (connection->getCategoryId() == CategoryId::modifierConnections) {
        connection->setOverrideTypeParams(true);
    }
    return connection;
}

// Asks the fabrication model to create its own element for the connection, under the connection's
// id. It returns nothing, so a caller cannot tell a skipped request from a made one; the one trace
// is the failure posted while the model is busy, and that only on demand.
void StructuralConnectionHandler::createExternalConnectionElement(StructuralConnectionHandler& connection,
                                                                  bool postWhenBusy) {
    if (connection.isUnplaced() || connection.isTransient() || connection.isDummy() ||
        StructuralConnectionUtil::isGenericConnectionType(connection.getDocument(), connection.getTypeId())) {
        return;
    }
    ISteelModelCallback* model = steelModelCallback();
    // Without a model callback the connection simply stays in the document without an external
    // element.
    if (!model) {
        return;
    }
    ADocument& doc = connection.getDocument();
    // A request made during a running task is dropped, not queued. With postWhenBusy the user gets
    // a failure on this connection; without it the request ends silently.
    if (model->isAnyTaskInProgress(doc)) {
        if (postWhenBusy) {
            doc.postFailure(FailureMessage(SteelElementFailures::SteelElementTaskNotFinished, connection.getId()));
        }
        return;
    }
    // Two parallel lists: positions[i] and ids[i] belong to the same input point, so both must be
    // filled in the same pass. Without points both go out empty.
    Arr<XYZ> positions;
    Arr<GUIDvalue> ids;
    for (const ConnectionInputPoint& point : connection.getInputPoints()) {
        positions.push_back(point.getPoint());
        ids.push_back(point.getId());
    }
    model->createExternalElement(doc, connection.getId(), GeomObjectType::connection, positions, ids);
}

// Gives the model fabrication data for the members rather than for the connection. While a task is
// running it always posts the failure, where createExternalConnectionElement leaves that to its
// caller.
void StructuralConnectionHandler::handMembersToModel(StructuralConnectionHandler& connection) {
    ISteelModelCallback* model = steelModelCallback();
    if (!model) {
        return;
    }
    ADocument& doc = connection.getDocument();
    if (model->isAnyTaskInProgress(doc)) {
        doc.postFailure(FailureMessage(SteelElementFailures::SteelElementTaskNotFinished, connection.getId()));
        return;
    }
    Arr<ElementId> wholeMembers;
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        // A negative key marks a whole element. Of the members (10, -1) and (11, 2) only element
        // 10 is handed over.
        if (member.getSubelementKey() < 0) {
            wholeMembers.push_back(member.getElementId());
        }
    }
    if (!wholeMembers.empty()) {
        model->addFabricationData(doc, wholeMembers, false);
    }
}

// Reuses the document's generic type and makes a default one when there is none. As it bypasses
// createMain, no default order, end index or model step applies to these connections.
StructuralConnectionHandler* StructuralConnectionHandler::createGenericConnection_(ADocument& doc,
                                                                                   const Arr<ElementId>& ids) {
    ElementId typeId = StructuralConnectionHandlerType::findGenericConnectionType(doc);
    if (!typeId.isValid()) {
        typeId = StructuralConnectionHandlerType::createDefaultStructuralConnectionHandlerType(doc);
    }
    StructuralConnectionHandler* connection = addToDocument(doc, typeId);
    connection->addElementIds(ids);
    connection->getOrCreatePatternHelper();
    // Warns and carries on: the connection is returned even when its type turns out not to be
    // generic.
    if (!connection->isGeneric()) {
        dbgWarn("This structural connection was supposed to be generic!!");
    }
    if (connection->getCategoryId() == CategoryId::modifierConnections) {
        connection->setOverrideTypeParams(true);
    }
    return connection;
}

// Creates a fresh custom type, a connection of that type, and gives it the members of all the
// simple connections. createCustom has already checked that each id names a connection that is not
// custom.
StructuralConnectionHandler* StructuralConnectionHandler::createCustom_(ADocument& doc, const IdSet& connectionIds) {
    StructuralConnectionHandlerType* type = StructuralConnectionHandlerType::createCustom(doc);
    if (!type) {
        return nullptr;
    }
    StructuralConnectionHandler* connection = addToDocument(doc, type->getId());
    Arr<InputMemberId> members;
    int endIndex = -1;
    for (const ElementId id : connectionIds) {
        const auto* simple = doc.get<StructuralConnectionHandler>(id);
        if (!simple) {
            dbgWarn("Could not get StructuralConnectionHandler!");
            return nullptr;
        }
        // Each member is taken once, in the order of first appearance: connections on (A, B) and
        // (B, C) give A, B, C.
        for (const InputMemberId& member : simple->getInputMemberIds()) {
            if (std::find(members.begin(), members.end(), member) == members.end()) {
                members.push_back(member);
            }
        }
        // The first single-member connection with an end set supplies the index; later ones do not
        // replace it.
        if (endIndex == -1 && simple->getInputMemberIds().size() == 1) {
            endIndex = simple->getSingleElementEndIndex();
        }
    }
    connection->addElementIds(members);
    // The end has a meaning for a lone member only. Connections on (A) and (A, B) merge to two
    // members, so the end found on the first is dropped.
    if (endIndex != -1 && members.size() == 1) {
        connection->setSingleElementEndIndex(endIndex);
    }
    connection->getOrCreatePatternHelper();
    // Ties the type to this connection, so both must already be in the document and have their
    // ids.
    CustomConnectionTypeCell::updateCell(type, connection->getId());
    return connection;
}

// Sorts the given elements into connections and parts, makes a custom connection from the former,
// names its type, and turns everything into the type's template. The given elements are deleted
// last, once the template has been accepted, so a failure before that leaves them in place.
StructuralConnectionHandler* StructuralConnectionHandler::createFromConnectionsAndParts(ADocument& doc,
                                                                                        const Arr<ElementId>& ids,
                                                                                        const AString& typeName) {
    IdSet connectionIds;
    OwnerArr<Pick> parts;
    for (const ElementId id : ids) {
        // A generic or custom connection counts as a connection alone, a detailed one also as a
        // part, anything else as a part alone. Generic 5, detailed 6 and plate 7 give the
        // connections {5, 6} and the parts 6 and 7.
        if (const auto* connection = doc.get<StructuralConnectionHandler>(id)) {
            connectionIds.insert(id);
            if (connection->isGeneric() || connection->isCustom()) {
                continue;
            }
        }
        parts.push_back(std::make_unique<Pick>(id));
    }
    // Both kinds are needed. Generic connections alone leave the parts empty and end here, before
    // anything has been created.
    if (parts.empty() || connectionIds.empty()) {
        return nullptr;
    }
    // createCustom checks the set again, so a custom connection among the given ids ends in its
    // exception and not in a null result.
    StructuralConnectionHandler* connection = createCustom(doc, connectionIds);
    auto* type = connection ? doc.get<StructuralConnectionHandlerType>(connection->getTypeId()) : nullptr;
    if (!type) {
        return nullptr;
    }
    // The new type was created without a name, so family and type both get it here, and the cell
    // is updated again after the change.
    type->setFamilyName(typeName);
    type->setName(typeName);
    CustomConnectionTypeCell::updateCell(type, connection->getId());
    // The parts are moved away here and must not be used below.
    if (!CustomConnectionUtils::createCustomConnectionTemplate(connection, std::move(parts), {}, true)) {
        // What the refused template leaves behind goes; the given elements stay.
        doc.deleteElements({connection->getId(), type->getId()});
        return nullptr;
    }
    // The given connections and parts are now in the template, but an element that is a whole member of the new
    // connection stays in the document: the connection needs it.
    IdSet toDelete(ids.begin(), ids.end());
    // With 5, 6 and 7 given and 7 a whole member of the new connection, 5 and 6 are deleted and 7
    // stays. A member that was not among the given ids is erased without effect.
    for (const InputMemberId& member : connection->getInputMemberIds()) {
        if (!member.isSubelement()) {
            toDelete.erase(member.getElementId());
        }
    }
    doc.deleteElements(toDelete);
    return connection;
}

bool StructuralConnectionHandler::areElementsValidForConnectionCreation(const ADocument& /*doc*/,
                                                                        const Arr<ElementId>& ids) {
    return !ids.empty();
}

// The empty set is refused first, because all_of would answer true for it.
bool StructuralConnectionHandler::areElementsValidForCustomConnection(const ADocument& doc, const IdSet& ids) {
    if (ids.empty()) {
        return false;
    }
    return std::all_of(ids.begin(), ids.end(), [&](ElementId id) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        return connection && !connection->isCustom();
    });
}

// Stricter than areElementsValidForCustomConnection: it also looks at the state of each
// connection, at the members they have together, and at the categories of those members. It
// answers without throwing.
bool StructuralConnectionHandler::canCustomizeConnections(const ADocument& doc, const IdSet& connectionIds) {
    if (inCustomConnectionEditing(doc)) {
        return false;
    }
    constexpr std::size_t kMostMembers = 3;
    Set<InputMemberId> members;
    int genericCount = 0;
    for (const ElementId id : connectionIds) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        if (!connection || connection->getFailed() || connection->needsInputPoints() || connection->isCustom()) {
            return false;
        }
        // The counter moves for generic connections only: the first makes it 1 and passes, a
        // second makes it 2 and is refused.
        if (connection->isGeneric() && ++genericCount > 1) {
            return false;
        }
        // A shared member counts once in the set: (A, B) and (B, C) make three and pass, while a
        // further (C, D) makes four and is refused.
        members.insert(connection->getInputMemberIds().begin(), connection->getInputMemberIds().end());
        if (members.size() > kMostMembers) {
            return false;
        }
    }
    // Also catches an empty set of connections, for which the loop above has nothing to refuse.
    if (members.empty()) {
        return false;
    }
    for (const InputMemberId& member : members) {
        const Element* element = doc.getElement(member.getElementId());
        if (!element) {
            dbgWarn("Could not get element.");
            return false;
        }
        // The key goes along, so a member that is part of an element is judged by the category
        // found for that part.
        const ElementId category = SubelementHelper::getCategoryId(*element, member.getSubelementKey());
        if (category != CategoryId::structuralFraming && category != CategoryId::structuralColumns &&
            category != CategoryId::steelProfiles) {
            return false;
        }
    }
    return true;
}

// An addon is asked only about a type that is neither generic nor custom; those two need no
// support from one.
bool StructuralConnectionHandler::allowDetailedStructuralConnection(const ADocument& doc, ElementId typeId) {
    return StructuralConnectionUtil::isGenericConnectionType(doc, typeId) ||
           StructuralConnectionUtil::isCustomConnectionType(doc, typeId) ||
           StructuralConnectionUtil::isConnectionTypeSupportedByAddon(doc, typeId);
}

bool StructuralConnectionHandler::allowDetailedStructuralConnection(ElementId typeId) const {
    return allowDetailedStructuralConnection(getDocument(), typeId);
}

// An id of an element that is not a connection type fails in the same way as an id that names
// nothing.
bool StructuralConnectionHandler::isValidType(const ADocument& doc, ElementId typeId) {
    return doc.get<StructuralConnectionHandlerType>(typeId) != nullptr;
}

}  // namespace trabeon
