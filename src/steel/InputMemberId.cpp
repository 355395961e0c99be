#include "steel/InputMemberId.h"

#include "database/ADocument.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

const PersistentClass<InputMemberId> InputMemberId::kClass{
    "InputMemberId",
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
    // Not yet available: the sub-element factory's items, which know the ids of an element's parts. Until then a part
    // answers its element's id, as one does that the factory does not hold.
    return cell->getExtId();
}

Owner<Pick> InputMemberId::toReference(const ADocument& doc) const {
    const Element* element = doc.getElement(m_elementId);
    if (!element) {
        return {};
    }
    if (!isSubelement()) {
        return std::make_unique<Pick>(m_elementId);
    }
    if (!SteelElementCell::getSteelElementProperties(*element)) {
        return {};
    }
    // Not yet available: the sub-element factory, which gives the pick of a part of a steel element.
    return {};
}

}  // namespace trabeon
