// A set of ids that a question gathers and reads back at once, such as the parents that an element names for its
// deletion: up to N of them lie in the set itself, and `clear` keeps the room, so that a caller asking many elements in
// turn gathers each one's ids without the heap. It is read as an `IdSet` is, ascending, each id once. An id that comes
// out of order into a set longer than a few is only put in its place when the set is next read, so that gathering many
// ids in any order costs what sorting them does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "foundation/ElementId.h"
#include "foundation/InlineArr.h"

namespace brelm {

template <std::size_t N>
class InlineIdSet {
public:
    using value_type = ElementId;
    using size_type = std::size_t;
    using const_iterator = const ElementId*;
    using iterator = const_iterator;

    InlineIdSet() = default;
    InlineIdSet(std::initializer_list<ElementId> ids) { insert(ids.begin(), ids.end()); }
    template <class Iterator>
    InlineIdSet(Iterator first, Iterator last) {
        insert(first, last);
    }

    void insert(ElementId id) {
        if (m_ordered == m_ids.size()) {
            if (m_ids.empty() || m_ids[m_ids.size() - 1] < id) {
                m_ids.push_back(id);
                ++m_ordered;
                return;
            }
            if (m_ids.size() <= kPlacedAtOnce) {
                const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
                if (*at == id) {
                    return;
                }
                const auto offset = at - m_ids.begin();
                m_ids.push_back(id);
                std::rotate(m_ids.begin() + offset, m_ids.end() - 1, m_ids.end());
                ++m_ordered;
                return;
            }
        }
        m_ids.push_back(id);
    }
    template <class Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }
    /// Keeps the room.
    void clear() {
        m_ids.clear();
        m_ordered = 0;
    }

    bool empty() const { return m_ids.empty(); }
    size_type size() const {
        settle();
        return m_ids.size();
    }
    const_iterator begin() const {
        settle();
        return m_ids.begin();
    }
    const_iterator end() const {
        settle();
        return m_ids.end();
    }
    bool contains(ElementId id) const { return std::binary_search(begin(), end(), id); }

    template <class Predicate>
    friend size_type erase_if(InlineIdSet& set, Predicate predicate) {
        set.settle();
        const auto kept = std::remove_if(set.m_ids.begin(), set.m_ids.end(), predicate);
        const auto erased = static_cast<size_type>(set.m_ids.end() - kept);
        set.m_ids.resize(kept - set.m_ids.begin());
        set.m_ordered = static_cast<std::uint32_t>(set.m_ids.size());
        return erased;
    }
    friend bool operator==(const InlineIdSet& a, const InlineIdSet& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    /// Up to this many, an id that comes out of order is put in its place at once.
    static constexpr std::size_t kPlacedAtOnce = 16;

    /// Puts the ids that came out of order in their places, and drops those given twice.
    void settle() const {
        if (m_ordered == m_ids.size()) {
            return;
        }
        std::sort(m_ids.begin(), m_ids.end());
        m_ids.resize(std::unique(m_ids.begin(), m_ids.end()) - m_ids.begin());
        m_ordered = static_cast<std::uint32_t>(m_ids.size());
    }

    // Reading puts the ids in order, which does not change the set.
    mutable InlineArr<ElementId, N> m_ids;
    /// How many of the first ids ascend, each once.
    mutable std::uint32_t m_ordered = 0;
};

}  // namespace brelm
