#include "database/index/ElementTable.h"

#include <ranges>
#include <utility>

#include "database/Element.h"
#include "foundation/Exceptions.h"

namespace brelm {

ElementTable::ElementTable() = default;
ElementTable::~ElementTable() = default;

Element* ElementTable::find(ElementId id) const {
    if (isTemporaryId(id)) {
        const auto found = m_temporaries.find(id);
        return found == m_temporaries.end() ? nullptr : found->second.get();
    }
    // A negative id wraps to a page that does not exist.
    const auto number = static_cast<std::size_t>(id.value());
    const std::size_t page = number / kPageSize;
    return page < m_pages.size() && m_pages[page] ? (*m_pages[page])[number % kPageSize].get() : nullptr;
}

Owner<Element>& ElementTable::slotOf(ElementId id) {
    if (isTemporaryId(id)) {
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

Element& ElementTable::insert(Owner<Element>&& element) {
    Owner<Element>& slot = slotOf(element->getId());
    slot = std::move(element);
    ++m_size;
    return *slot;
}

Owner<Element> ElementTable::extract(ElementId id) {
    Owner<Element> element = std::move(slotOf(id));
    m_temporaries.erase(id);
    --m_size;
    return element;
}

Arr<ElementId> ElementTable::getIds() const {
    Arr<ElementId> ids;
    ids.reserve(m_size);
    for (const Owner<Page>& page : m_pages) {
        for (std::size_t i = 0; page && i < kPageSize; ++i) {
            if (const Owner<Element>& element = (*page)[i]) {
                ids.push_back(element->getId());
            }
        }
    }
    for (const auto& [id, element] : m_temporaries) {
        ids.push_back(id);
    }
    return ids;
}

IdSet ElementTable::getTemporaryIds() const {
    const auto ids = std::views::keys(m_temporaries);
    return {ids.begin(), ids.end()};
}

ElementId ElementTable::takeId() {
    if (isTemporaryId(m_nextId)) {
        throw InvalidOperationException("The document has used up its element ids.");
    }
    return std::exchange(m_nextId, ElementId{m_nextId.value() + 1});
}

ElementId ElementTable::takeTemporaryId() {
    return std::exchange(m_nextTemporaryId, ElementId{m_nextTemporaryId.value() + 1});
}

}  // namespace brelm
