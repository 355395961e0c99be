/*
 * Places steel connections between members, loads and removes their types, and changes the type,
 * members and member order of connections that exist. Changes run inside project.edit under a
 * command name, and the work itself is done by the connection handler, the types loader or the
 * module. Where picks are checked, this happens before the command opens, so a refused pick starts
 * none. Some refusals come back as an invalid id, an empty set or false, others as exceptions, so
 * callers need to look at both.
 */
#include "app/SteelConnections.h"

#include "connections/ConnectionTypeChangedService.h"
#include "connections/StructuralCmdUtil.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Exceptions.h"
#include "graphics/CoreId.h"

namespace trabeon {

namespace {

/// A connection made in the active design option may name only what can be referred to from there.
void requirePicksApplicable(const ADocument& doc, const Arr<Pick>& picks) {
    // The option is read once, so the picks are all judged against the same one; the first that
    // does not apply ends the check.
    const ElementId option = getActiveDesignOption(doc);
    for (const Pick& pick : picks) {
        if (!StructuralConnectionHandler::isPickApplicableForConnection(doc, option, pick)) {
            throw ArgumentException("picks", "One or more picks was not permitted to be add to the connection.");
        }
    }
}

}  // namespace

ElementId placeConnection(Project& project, const Arr<Pick>& picks, ElementId typeId) {
    // When the command is not available now, the answer is an invalid id and no exception, and the
    // picks are not even looked at.
    if (!StructuralCmdUtil::canExecuteCommand(&project.document(), static_cast<int>(CoreId::PlaceConnection), true)) {
        return kInvalidId;
    }
    requirePicksApplicable(project.document(), picks);
    return project.edit("Place connection", [&] {
        const StructuralConnectionHandler* connection =
            StructuralConnectionHandler::create(project.document(), picks, {}, -1, typeId, {});
        // The handler may answer null. The command then ends normally with an invalid id, so a
        // caller must test the id before using it.
        if (!connection) {
            return kInvalidId;
        }
        // What the view shows of the connection is known once it has been regenerated.
        project.document().regenerate();
        StructuralConnectionUtil::checkConnectionSymbolVisibility(project.document(), connection->getId());
        return connection->getId();
    });
}

// Wraps each id in a pick and hands over to the overload above, so the same availability and
// design option checks apply.
ElementId placeConnection(Project& project, const Arr<ElementId>& picked, ElementId typeId) {
    Arr<Pick> picks;
    for (const ElementId id : picked) {
        picks.emplace_back(id);
    }
    return placeConnection(project, picks, typeId);
}

// Takes no type and goes straight to the handler: neither the availability check nor the check of
// picks made by placeConnection runs here.
ElementId placeGenericConnection(Project& project, const Arr<ElementId>& memberIds) {
    return project.edit("Place connection", [&] {
        return StructuralConnectionHandler::createGenericConnection(project.document(), memberIds)->getId();
    });
}

Arr<ElementId> loadConnectionTypes(Project& project, const Arr<GUIDvalue>& guids) {
    return project.edit("Load connection types", [&] {
        StructuralConnectionTypesLoader loader(project.document());
        Arr<ElementId> typeIds;
        for (const GUIDvalue& guid : guids) {
            // Each guid gets one entry, in the order given, so the caller can match them by
            // position. If the second of three guids is unknown to the loader, the answer holds an
            // invalid id in second place and the third is still loaded.
            typeIds.push_back(loader.getConnTypeInfo(guid) ? loader.loadType(guid) : kInvalidId);
        }
        return typeIds;
    });
}

void removeConnectionTypes(Project& project, const Set<GUIDvalue>& guids) {
    project.edit("Remove connection types",
                 [&] { StructuralConnectionTypesLoader(project.document()).deleteTypes(guids); });
}

IdSet offeredConnectionTypes(const Project& project, const Arr<ElementId>& connectionIds) {
    IdSet typeIds;
    if (StructuralConnectionUtil::getStructuralConnectionMatchingTypes(project.document(), connectionIds, typeIds) !=
        Err::Ok) {
        // The set is filled through a reference, so whatever a failed call left in it is dropped.
        // An empty answer can therefore mean a failure as well as no matching type.
        typeIds.clear();
    }
    return typeIds;
}

void chooseConnectionType(Project& project, const Arr<ElementId>& connectionIds, ElementId typeId) {
    project.edit("Choose connection type", [&] {
        ADocument& doc = project.document();
        for (const ElementId id : connectionIds) {
            StructuralConnectionHandler& connection = doc.require<StructuralConnectionHandler>(id);
            // A connection that already has the type is left alone, so the service is not run for
            // a change that did not happen.
            if (connection.getTypeId() == typeId) {
                continue;
            }
            connection.changeTypeId(typeId);
            // Without a listening add-in the service has no server, and nobody is told.
            ConnectionTypeChangedServiceData data(&doc, id);
            // Runs after the type is changed and once for each changed connection, still inside
            // the command, so a server that reads the connection finds the new type.
            ExternalServiceRegistry::executeService(BuiltInExternalServices::ConnectionTypeChangedService, &doc, data);
        }
    });
}

void addConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds) {
    // These picks serve the check alone; what is added below are the ids themselves.
    Arr<Pick> picks;
    for (const ElementId id : memberIds) {
        picks.emplace_back(id);
    }
    requirePicksApplicable(project.document(), picks);
    project.edit("Add connection members", [&] {
        project.document().require<StructuralConnectionHandler>(connectionId).addElementIds(memberIds);
    });
}

// Unlike adding, removing does not test the members against the active design option.
void removeConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds) {
    project.edit("Remove connection members", [&] {
        project.document().require<StructuralConnectionHandler>(connectionId).removeElementIds(memberIds);
    });
}

// Hands the picks themselves to the handler, so a reference to a part of an element is passed on
// whole, where the overload by id names just the element.
void addConnectionMembers(Project& project, ElementId connectionId, const Arr<Pick>& picks) {
    requirePicksApplicable(project.document(), picks);
    project.edit("Add connection members",
                 [&] { project.document().require<StructuralConnectionHandler>(connectionId).addReferences(picks); });
}

void removeConnectionMembers(Project& project, ElementId connectionId, const Arr<Pick>& picks) {
    project.edit("Remove connection members", [&] {
        project.document().require<StructuralConnectionHandler>(connectionId).removeReferences(picks);
    });
}

// Only asks the module and opens no command, so it can be called before breakConnections to learn
// whether that would be allowed.
bool canBreakConnections(Project& project, const Arr<ElementId>& connectionIds) {
    return DLLAccess_Trabeon::getInstance().areConnectionsBreakable(&project.document(), connectionIds);
}

bool breakConnections(Project& project, const Arr<ElementId>& connectionIds) {
    return project.edit("Break connections", [&] {
        // The module's answer is passed through. False raises no exception, so the command ends as
        // usual and the caller must check the result.
        return DLLAccess_Trabeon::getInstance().breakConnections(&project.document(), connectionIds);
    });
}

void orderConnectionMembers(Project& project, ElementId connectionId, const Arr<int>& order) {
    project.edit("Order connection members", [&] {
        // The handler reports a bad order by returning false. Throwing inside the edit makes the
        // command fail, where a plain return would end it as if the members had been sorted.
        if (!project.document().require<StructuralConnectionHandler>(connectionId).sortConnectedElements(order)) {
            throw ArgumentException("order",
                                    "The order names a member that the connection does not have, or one twice.");
        }
    });
}

}  // namespace trabeon
