// A set of element ids in one open-addressed table: marking an id allocates nothing but when the table doubles.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class IdMarks {
public:
    /// False when the id was marked already.
    bool insert(ElementId id);
    bool contains(ElementId id) const;
    std::size_t size() const { return m_size + (m_hasNoElement ? 1 : 0); }

private:
    /// The slot that holds the id, or the empty one where it would go.
    std::size_t slotOf(ElementId id) const;
    void grow();

    /// At most half full, and its size a power of two. The id of no element marks an empty slot, so it is kept apart
    /// when it is marked itself.
    Arr<ElementId> m_slots;
    std::size_t m_size = 0;
    bool m_hasNoElement = false;
};

}  // namespace brelm
