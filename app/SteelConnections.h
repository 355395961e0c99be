// Commands for steel connections: placing them on picked members and editing their members.
//
//     ElementId connection = placeConnection(project, {beam, column});    // the column comes first, as it carries
#pragma once

#include "app/Project.h"
#include "foundation/GUIDvalue.h"
#include "graphics/Pick.h"

namespace trabeon {

/// A connection of the members as the user picked them, put in their default order. Without a type it gets the
/// document's default connection type, which is made generic when the document has none. The invalid id, and nothing
/// done, when a listener blocks the command. A connection that the active view cannot show is warned about. Throws
/// ArgumentException for a pick that the active design option may not connect.
ElementId placeConnection(Project& project, const Arr<Pick>& picks, ElementId typeId = {});
ElementId placeConnection(Project& project, const Arr<ElementId>& picked, ElementId typeId = {});
/// A generic connection of the whole elements, in the order given. Throws ArgumentException for no elements, one of
/// a category that connections do not take, or one given twice.
ElementId placeGenericConnection(Project& project, const Arr<ElementId>& memberIds);

/// Makes a type in the project for each of the provider's connection types, and answers their ids; the invalid id for
/// a type that the provider does not describe, or that the project already has.
Arr<ElementId> loadConnectionTypes(Project& project, const Arr<GUIDvalue>& guids);
/// Deletes the project's types of the provider's connection types, with the connections of those types.
void removeConnectionTypes(Project& project, const Set<GUIDvalue>& guids);
/// The types that all of the connections may take: the generic type, and those of the project's types that the
/// provider finds for each connection's members. Empty when none of the ids is a connection.
IdSet offeredConnectionTypes(const Project& project, const Arr<ElementId>& connectionIds);
/// Gives the connections the type. An add-in that listens for changes of a connection's type is then told of each.
/// Throws ArgumentException for what is no connection, or a type that it cannot take.
void chooseConnectionType(Project& project, const Arr<ElementId>& connectionIds, ElementId typeId);

/// Throws ArgumentException for a member of a category that connections do not take, one that it has, or one that
/// the active design option may not connect.
void addConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds);
/// Throws ArgumentException for an element that is no member of the connection.
void removeConnectionMembers(Project& project, ElementId connectionId, const Arr<ElementId>& memberIds);
/// The same for picked members, each a whole element or a part of a connection, such as the plate of a clip. Throws
/// ArgumentException for a pick that the connection cannot take or has already, or when removing, does not have.
void addConnectionMembers(Project& project, ElementId connectionId, const Arr<Pick>& picks);
void removeConnectionMembers(Project& project, ElementId connectionId, const Arr<Pick>& picks);
/// Whether every one of the connections can be broken: each must be a detailed connection whose type the provider
/// supports, or a custom one, neither failed, in a group nor being edited as a custom connection. False for an empty
/// list and for an id that is not a connection.
bool canBreakConnections(Project& project, const Arr<ElementId>& connectionIds);
/// Breaks the detailed or custom connections into loose parts, each an element of its own that takes over the tags,
/// dimensions and connections on the part. False when one could not be broken; those before it stay broken.
bool breakConnections(Project& project, const Arr<ElementId>& connectionIds);
/// `order[i]` is the present position of the member that is to stand at i. Throws ArgumentException for an order that
/// names a position the connection does not have, or one twice.
void orderConnectionMembers(Project& project, ElementId connectionId, const Arr<int>& order);

}  // namespace trabeon
