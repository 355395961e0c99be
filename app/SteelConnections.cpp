#include "app/SteelConnections.h"

#include "connections/StructuralCmdUtil.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "foundation/Exceptions.h"
#include "graphics/CoreId.h"

namespace trabeon {

ElementId placeConnection(Project& project, const Arr<Pick>& picks, ElementId typeId) {
    if (!StructuralCmdUtil::canExecuteCommand(&project.document(), static_cast<int>(CoreId::PlaceConnection), true)) {
        return kInvalidId;
    }
    return project.edit("Place connection", [&] {
        const StructuralConnectionHandler* connection =
            StructuralConnectionHandler::create(project.document(), picks, {}, -1, typeId, {});
        return connection ? connection->getId() : kInvalidId;
    });
}

ElementId placeConnection(Project& project, const Arr<ElementId>& picked, ElementId typeId) {
    Arr<Pick> picks;
    for (const ElementId id : picked) {
        picks.emplace_back(id);
    }
    return placeConnection(project, picks, typeId);
}

ElementId placeGenericConnection(Project& project, const Arr<ElementId>& memberIds) {
    return project.edit("Place connection", [&] {
        return StructuralConnectionHandler::createGenericConnection(project.document(), memberIds)->getId();
    });
}

void addConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds) {
    project.edit("Add connection members", [&] {
        project.document().require<StructuralConnectionHandler>(connectionId).addElementIds(memberIds);
    });
}

void removeConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds) {
    project.edit("Remove connection members", [&] {
        project.document().require<StructuralConnectionHandler>(connectionId).removeElementIds(memberIds);
    });
}

bool breakConnections(Project& project, const Arr<ElementId>& connectionIds) {
    return project.edit("Break connections", [&] {
        return DLLAccess_Trabeon::getInstance().breakConnections(&project.document(), connectionIds);
    });
}

void orderConnectionMembers(Project& project, ElementId connectionId, const Arr<int>& order) {
    project.edit("Order connection members", [&] {
        if (!project.document().require<StructuralConnectionHandler>(connectionId).sortConnectedElements(order)) {
            throw ArgumentException("order",
                                    "The order names a member that the connection does not have, or one twice.");
        }
    });
}

}  // namespace trabeon
