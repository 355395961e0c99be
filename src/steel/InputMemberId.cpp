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

GUIDvalue InputMemberId::toFabricationUniqueId(const ADocument& doc) const {
    const Element* element = doc.getElement(m_elementId);
    if (!element || !SteelElementCell::getSteelElementProperties(*element)) {
        return {};
    }
    // Not yet available: the external id of the steel element cell, and the sub-element factory that knows the ids
    // of its parts.
    return {};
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
