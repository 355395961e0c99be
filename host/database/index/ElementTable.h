// Owns the elements of a document and finds them by id in constant time.
#pragma once

#include <array>

#include "foundation/ElementId.h"

namespace brelm {

class Element;

class ElementTable {
public:
    static constexpr ElementId kFirstId{1};
    /// Temporary elements are numbered from here, so that they use up no id of the model.
    static constexpr ElementId kFirstTemporaryId{std::int64_t{1} << 30};

    static constexpr bool isTemporaryId(ElementId id) { return id >= kFirstTemporaryId; }

    ElementTable();
    ~ElementTable();

    /// Null for an id that no element has.
    Element* find(ElementId id) const;
    /// The element's id must be free. An element that finds no room is left with the caller.
    Element& insert(Owner<Element>&& element);
    /// The element must be there.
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
    static constexpr std::size_t kPageSize = 1024;
    using Page = std::array<Owner<Element>, kPageSize>;

    Owner<Element>& slotOf(ElementId id);

    OwnerArr<Page> m_pages;
    Map<ElementId, Owner<Element>> m_temporaries;
    std::size_t m_size = 0;
    ElementId m_nextId = kFirstId;
    ElementId m_nextTemporaryId = kFirstTemporaryId;
};

}  // namespace brelm
