#include "steel/SteelSubElementUtl.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "foundation/Diagnostics.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"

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
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element);
    const int key = factory && cell ? factory->getSubelementKey(cell, &pick) : -1;
    if (key == -1) {
        dbgWarn("Subelement not found");
        return {};
    }
    return {element->getId(), key};
}

}  // namespace trabeon::SteelSubElementUtl
