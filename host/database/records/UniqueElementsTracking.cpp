/*
 * Records which element stands under each unique key, in a map listed in the field table and an
 * array derived from it for quick lookup. Additions, deletions and merges all go through
 * setElementId, which changes the map and then refills the array.
 */
#include "database/records/UniqueElementsTracking.h"

#include <algorithm>
#include <ranges>

#include "database/ADocument.h"

namespace brelm {

const PersistentClass<UniqueElementsTracking, AppInfo> UniqueElementsTracking::kClass{
    "UniqueElementsTracking",
    Version{1},
    {
        field("m_ids", &UniqueElementsTracking::m_ids),
    }};

ElementId UniqueElementsTracking::findElementId(UniqueKey key) const {
    const auto found = m_ids.find(key);
    return found == m_ids.end() ? kInvalidId : found->second;
}

void UniqueElementsTracking::setElementId(UniqueKey key, ElementId id) {
    if (getElementId(key) == id) {
        return;
    }
    preTouchAppInfo();
    if (id.isValid()) {
        m_ids[key] = id;
    } else {
        m_ids.erase(key);
    }
    fillSlots();
}

// Cheap for every cause: a document has a dozen unique elements.
void UniqueElementsTracking::rebind(Rebind /*cause*/) {
    fillSlots();
}

void UniqueElementsTracking::fillSlots() {
    m_byKey.fill(kInvalidId);
    for (const auto& [key, id] : m_ids) {
        // Key 70 fills slot 70; a key of 128 or more stays in the map alone, where getElementId
        // falls back on findElementId. A negative key converts to a huge index and is skipped
        // likewise.
        if (const auto slot = static_cast<std::size_t>(key); slot < m_byKey.size()) {
            m_byKey[slot] = id;
        }
    }
}

IdSet UniqueElementsTracking::getElementIds() const {
    const auto ids = std::views::values(m_ids);
    return {ids.begin(), ids.end()};
}

void UniqueElementsTracking::onElementAddition(ElementId id) {
    const Element* element = getDocument().getElement(id);
    // A loaded family brings settings of its own, which are not the project's.
    if (element && !element->isInUserInaccessibleFamily()) {
        if (const std::optional<UniqueKey> key = element->getUniqueElementKey()) {
            // A later element with the same key replaces the earlier entry.
            setElementId(*key, id);
        }
    }
}

void UniqueElementsTracking::mergeIntoSelf(const AppInfo* /*other*/, const IdSet& /*gone*/, const IdSet& /*kept*/,
                                           const IdSet& takenOver) {
    for (const ElementId id : takenOver) {
        onElementAddition(id);
    }
}

void UniqueElementsTracking::onElementDeletion(const Arr<ElementId>& ids) {
    // Walks a copy, because setElementId erases from m_ids and would invalidate the iterator in
    // use.
    for (const auto& [key, id] : Map<UniqueKey, ElementId>(m_ids)) {
        // Needs ids in ascending order; otherwise a deleted element could stay recorded.
        if (std::ranges::binary_search(ids, id)) {
            setElementId(key, kInvalidId);
        }
    }
}

}  // namespace brelm
