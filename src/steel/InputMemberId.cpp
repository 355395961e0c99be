/*
 * Turns a member, which is an element id with a part key, into the two forms others need: the
 * object id in the steel fabrication model and a pick in the document. Both conversions look the
 * element up afresh and go through its steel cell and the published factory for parts.
 */
#include "steel/InputMemberId.h"

#include "database/ADocument.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

const PersistentClass<InputMemberId> InputMemberId::kClass{
    "InputMemberId",
    Version{1},
    {
        field("m_elementId", &InputMemberId::m_elementId),
        field("m_subelementKey", &InputMemberId::m_subelementKey),
    }};

Arr<InputMemberId> InputMemberId::wholeElements(const Arr<ElementId>& ids) {
    Arr<InputMemberId> members;
    members.reserve(ids.size());
    for (const ElementId id : ids) {
        members.emplace_back(id, kWholeElement);
    }
    return members;
}

GUIDvalue InputMemberId::toFabricationUniqueId(const ADocument& doc) const {
    const Element* element = doc.getElement(m_elementId);
    const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    if (!cell) {
        return {};
    }
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SubelementItem* item = factory ? factory->getSubelementItem(cell, m_subelementKey) : nullptr;
    // When no item is found, as for a whole element, the id is the one that the element's own cell
    // carries.
    return item ? item->getUniqueId() : cell->getExtId();
}

Owner<Pick> InputMemberId::toReference(const ADocument& doc) const {
    const Element* element = doc.getElement(m_elementId);
    if (!element) {
        return {};
    }
    // A whole element needs neither a steel cell nor a factory to be picked.
    if (!isSubelement()) {
        return std::make_unique<Pick>(m_elementId);
    }
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*element);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    if (!cell || !factory) {
        return {};
    }
    Owner<Pick> pick = factory->getSubelementPick(cell, m_subelementKey);
    // The factory answers an unknown key with an empty pick, not a null one; both become null
    // here, so callers test one thing.
    return pick && !pick->isEmpty() ? std::move(pick) : nullptr;
}

}  // namespace trabeon
