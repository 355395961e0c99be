// What other modules and the steel parts of this one ask around steel connections: whether a custom connection is
// being edited and what belongs to it, and a connection's members.
#pragma once

#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionHandler;

namespace SteelConnectionUtil {

/// True while the document's custom connection edit mode is active; the edited connection then goes to `editedId`,
/// which may be null.
bool isCustomConnectionInEditMode(const ADocument& doc, ElementId* editedId);
/// Whether the element is a whole component of the custom connection being edited.
bool isComponentOfEditedCustomConnection(const ADocument& doc, ElementId id);

/// The element of each member, in order: an element that supplies several members is listed for each.
Arr<ElementId> getInputElementIds(const StructuralConnectionHandler& connection);
/// The pick of each member, in order; a member without one has an empty entry.
OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler& connection);

}  // namespace SteelConnectionUtil

}  // namespace trabeon
