#include "steel/SteelSubElementUtl.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "foundation/Diagnostics.h"
#include "graphics/Pick.h"

namespace trabeon::SteelSubElementUtl {

InputMemberId convert(const ADocument& doc, const Pick& pick) {
    if (pick.isWholeElement()) {
        return {pick.getElementId(), InputMemberId::kWholeElement};
    }
    const Element* element = doc.getElement(pick.getElementId());
    if (!element) {
        dbgWarn("Can't get Element");
        return {};
    }
    if (!dynamic_cast<const StructuralConnectionHandler*>(element)) {
        dbgWarn("Can't get Connection");
        return {};
    }
    // Not yet available: the sub-element factory, which finds the key of the picked part of a linked connection.
    dbgWarn("Subelement not found");
    return {};
}

}  // namespace trabeon::SteelSubElementUtl
