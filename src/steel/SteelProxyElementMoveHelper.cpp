#include "steel/SteelProxyElementMoveHelper.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/regeneration/AtomKind.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "foundation/Diagnostics.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

const HelperFactory<MoveHelper, SteelProxyElement, SteelProxyElementMoveHelper> kProxyMoveHelper;

/// Whether the element is the custom connection that the user is editing.
bool isEditedCustomConnection(const Element& element) {
    return StructuralConnectionCustomEditModeMgr::isBeingEdited(
        dynamic_cast<const StructuralConnectionHandler*>(&element));
}

/// Moves the object of the picked part of the element.
void transformPart(ADocument& doc, const Element& element, const Pick& pick, const Trf& trf) {
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    if (!cell || !factory) {
        return;
    }
    const SubelementItem* item = factory->getSubelementItem(cell, factory->getSubelementKey(cell, &pick));
    if (const Owner<ISteelElement> object = item ? steelObject(doc, item->getUniqueId()) : nullptr) {
        object->transformBy(trf);
    }
}

}  // namespace

SteelProxyElementMoveHelper::SteelProxyElementMoveHelper(SteelProxyElement& proxy) : MoveHelper(proxy) {}

std::optional<Trf> SteelProxyElementMoveHelper::getCurrentPosition(const Pick* /*pick*/) const {
    if (!SteelElementCellBase::find(getElement())) {
        return std::nullopt;
    }
    return Trf{};
}

Owner<ElemTrfRegenStep> SteelProxyElementMoveHelper::getElemTrfRegenStep(const Pick* pick) const {
    if (pick && pick->isSubelement() && !isEditedCustomConnection(getElement())) {
        return nullptr;
    }
    return std::make_unique<SteelElementTrfRegenStep>(Atom(AtomKind::steelTransform, getElement().getId()));
}

Err SteelElementTrfRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        return Err::Ok;
    }
    Element* element = doc.getElement(getElementId());
    if (!element) {
        dbgWarn("No SteelElement element");
        return Err::Failed;
    }
    const bool editing = isEditedCustomConnection(*element);
    for (const DesiredPosition& desired : getDesiredPositions()) {
        if (!desired.pick) {
            if (auto* cell = const_cast<SteelElementCellBase*>(SteelElementCellBase::find(*element))) {
                cell->transformBy(desired.position);
            }
            // A connection's input points go along with its object.
            if (auto* connection = dynamic_cast<StructuralConnectionHandler*>(element)) {
                connection->transformBy(desired.position);
            }
        } else if (desired.pick->isSubelement() && editing) {
            transformPart(doc, *element, *desired.pick, desired.position);
        }
    }
    setStepAlwaysNonConstant();
    return Err::Ok;
}

}  // namespace trabeon
