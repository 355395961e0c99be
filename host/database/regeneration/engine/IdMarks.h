// A set of element ids in one open-addressed table: marking an id allocates nothing but when the table doubles, and
// emptying it keeps the room of a table of an edit's usual size.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/OpenTable.h"

namespace brelm {

class IdMarks {
public:
    /// False when the id was marked already.
    bool insert(ElementId id);
    bool contains(ElementId id) const;
    std::size_t size() const { return m_table.size() + (m_hasNoElement ? 1 : 0); }
    void clear();

private:
    /// The id of no element marks an empty slot, so it is kept apart when it is marked itself.
    OpenTable<std::int64_t, kInvalidId.value()> m_table;
    /// The slots that hold an id, so that emptying the table looks at those only.
    Arr<std::uint32_t> m_used;
    bool m_hasNoElement = false;
};

}  // namespace brelm
