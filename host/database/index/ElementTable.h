// Owns the elements of a document and finds them by id in constant time.
#pragma once

#include "database/index/IdSlots.h"

namespace brelm {

class Element;

class ElementTable {
public:
    static constexpr ElementId kFirstId{1};
    static constexpr ElementId kFirstTemporaryId = kFirstTemporaryElementId;

    static constexpr bool isTemporaryId(ElementId id) { return id >= kFirstTemporaryId; }

    ElementTable();
    ~ElementTable();

    /// Null for an id that no element has. Inline, as nearly every step looks up elements by id.
    Element* find(ElementId id) const {
        const Owner<Element>* slot = m_slots.find(id);
        return slot ? slot->get() : nullptr;
    }
    /// The element's id must be free. An element that finds no room is left with the caller.
    Element& insert(Owner<Element>&& element);
    /// The element must be there. Allocates nothing.
    Owner<Element> extract(ElementId id);

    std::size_t size() const { return m_size; }
    /// Ascending.
    Arr<ElementId> getIds() const;
    IdSet getTemporaryIds() const;

    /// Throws InvalidOperationException when the ids below the temporary ones are used up.
    ElementId takeId();
    ElementId takeTemporaryId();
    ElementId getNextId() const { return m_nextId; }
    void setNextId(ElementId id) { m_nextId = id; }

private:
    IdSlots<Owner<Element>> m_slots;
    std::size_t m_size = 0;
    ElementId m_nextId = kFirstId;
    ElementId m_nextTemporaryId = kFirstTemporaryId;
};

}  // namespace brelm
