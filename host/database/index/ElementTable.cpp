/*
 * Keeps a document's elements in slots by id, and hands out document ids and temporary ids from
 * two separate counters. Inserting and extracting keep the count in step with the filled slots,
 * which holds only if an id is free when it goes in and taken when it comes out.
 */
#include "database/index/ElementTable.h"

#include <ranges>
#include <utility>

#include "database/Element.h"
#include "foundation/Exceptions.h"

namespace brelm {

ElementTable::ElementTable() = default;
ElementTable::~ElementTable() = default;

Element& ElementTable::insert(Owner<Element>&& element) {
    Owner<Element>& slot = m_slots.slot(element->getId());
    slot = std::move(element);
    ++m_size;
    return *slot;
}

Owner<Element> ElementTable::extract(ElementId id) {
    Owner<Element> element = std::move(m_slots.slot(id));
    m_slots.clear(id);
    --m_size;
    return element;
}

Arr<ElementId> ElementTable::getIds() const {
    Arr<ElementId> ids;
    ids.reserve(m_size);
    // A page makes the slots for 1024 ids at once, so slots without an element turn up here as
    // well.
    m_slots.forEach([&](ElementId id, const Owner<Element>& element) {
        if (element) {
            ids.push_back(id);
        }
    });
    return ids;
}

IdSet ElementTable::getTemporaryIds() const {
    IdSet ids;
    for (const ElementId id : std::views::keys(m_slots.getTemporaries())) {
        if (isTemporaryId(id)) {
            ids.insert(ids.end(), id);
        }
    }
    return ids;
}

ElementId ElementTable::takeId() {
    // Document ids end at 1073741823, as 1073741824 (1 << 30) is the first temporary one.
    if (isTemporaryId(m_nextId)) {
        throw InvalidOperationException("The document has used up its element ids.");
    }
    return std::exchange(m_nextId, ElementId{m_nextId.value() + 1});
}

ElementId ElementTable::takeTemporaryId() {
    return std::exchange(m_nextTemporaryId, ElementId{m_nextTemporaryId.value() + 1});
}

}  // namespace brelm
