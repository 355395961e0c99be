// A slot for each element id, in pages of ids side by side, so that finding one costs two reads and no hashing.
// Document ids are handed out one after the other, so the pages are nearly full; temporary ids, far above them, have a
// map of their own, which also holds any negative id, such as that of no element.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "foundation/ElementId.h"

namespace brelm {

/// Temporary elements are numbered from here, so that they use up no id of the model.
inline constexpr ElementId kFirstTemporaryElementId{std::int64_t{1} << 30};

template <class T>
class IdSlots {
public:
    /// Null where no slot has been made for the id. A slot that has been made holds what was last put there, or `T{}`.
    T* find(ElementId id) { return const_cast<T*>(std::as_const(*this).find(id)); }
    const T* find(ElementId id) const {
        if (!isPaged(id)) [[unlikely]] {
            return findUnpaged(id);
        }
        const auto number = static_cast<std::size_t>(id.value());
        const std::size_t page = number / kPageSize;
        return page < m_pages.size() && m_pages[page] ? &(*m_pages[page])[number % kPageSize] : nullptr;
    }

    /// Makes the slot if there is none.
    T& slot(ElementId id) {
        if (!isPaged(id)) {
            return m_temporaries[id];
        }
        const auto number = static_cast<std::size_t>(id.value());
        const std::size_t page = number / kPageSize;
        if (page >= m_pages.size()) {
            m_pages.resize(page + 1);
        }
        if (!m_pages[page]) {
            m_pages[page] = std::make_unique<Page>();
        }
        return (*m_pages[page])[number % kPageSize];
    }

    /// A temporary id's slot goes; any other is set back to `T{}`.
    void clear(ElementId id) {
        if (!isPaged(id)) {
            m_temporaries.erase(id);
        } else if (T* found = find(id)) {
            *found = T{};
        }
    }

    /// Calls `visit(id, value)` for every slot made: those in pages by ascending id, then those in the map.
    template <class Visit>
    void forEach(Visit visit) const {
        for (std::size_t page = 0; page < m_pages.size(); ++page) {
            for (std::size_t i = 0; m_pages[page] && i < kPageSize; ++i) {
                visit(ElementId{static_cast<std::int64_t>(page * kPageSize + i)}, (*m_pages[page])[i]);
            }
        }
        for (const auto& [id, value] : m_temporaries) {
            visit(id, value);
        }
    }

    /// With the negative ids, if any were given a slot.
    const Map<ElementId, T>& getTemporaries() const { return m_temporaries; }

private:
    static constexpr std::size_t kPageSize = 1024;

    static bool isPaged(ElementId id) { return id.value() >= 0 && id < kFirstTemporaryElementId; }

    /// Out of line, so that the look-up in pages that nearly every id takes stays small where it is inlined.
    [[gnu::noinline]] const T* findUnpaged(ElementId id) const {
        const auto found = m_temporaries.find(id);
        return found == m_temporaries.end() ? nullptr : &found->second;
    }

    using Page = std::array<T, kPageSize>;

    OwnerArr<Page> m_pages;
    Map<ElementId, T> m_temporaries;
};

}  // namespace brelm
