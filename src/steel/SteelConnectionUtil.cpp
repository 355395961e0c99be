#include "steel/SteelConnectionUtil.h"

#include "connections/StructuralConnectionHandler.h"
#include "graphics/Pick.h"

namespace trabeon::SteelConnectionUtil {

bool isCustomConnectionInEditMode(const ADocument& /*doc*/, ElementId* /*editedId*/) {
    // Not yet available: the custom connection edit mode. A document without one edits no custom connection.
    return false;
}

bool isComponentOfEditedCustomConnection(const ADocument& doc, ElementId /*id*/) {
    ElementId edited;
    if (!isCustomConnectionInEditMode(doc, &edited) || !doc.isElementValid(edited)) {
        return false;
    }
    // Not yet available: the custom connection edit mode, which knows the components of the edited connection.
    return false;
}

Arr<ElementId> getInputElementIds(const StructuralConnectionHandler& connection) {
    Arr<ElementId> ids;
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        ids.push_back(member.getElementId());
    }
    return ids;
}

OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler& connection) {
    OwnerArr<Pick> picks;
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        picks.push_back(connection.hasDocument() ? member.toReference(connection.getDocument()) : nullptr);
    }
    return picks;
}

}  // namespace trabeon::SteelConnectionUtil
