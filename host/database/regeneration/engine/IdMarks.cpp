#include "database/regeneration/engine/IdMarks.h"

#include <algorithm>

namespace brelm {
namespace {

constexpr std::size_t kFirstMarkSlots = 64;
/// Room for the elements that an edit's usual regeneration announces.
constexpr std::size_t kKeptMarkSlots = 4096;

std::size_t markHashOf(ElementId id) {
    const std::uint64_t x = static_cast<std::uint64_t>(id.value()) * 0x9e3779b97f4a7c15;
    return static_cast<std::size_t>(x ^ (x >> 32));
}

}  // namespace

std::size_t IdMarks::slotOf(ElementId id) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = markHashOf(id) & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot] == id || m_slots[slot] == kInvalidId) {
            return slot;
        }
    }
}

bool IdMarks::contains(ElementId id) const {
    if (id == kInvalidId) {
        return m_hasNoElement;
    }
    return !m_slots.empty() && m_slots[slotOf(id)] == id;
}

bool IdMarks::insert(ElementId id) {
    if (id == kInvalidId) {
        const bool isNew = !m_hasNoElement;
        m_hasNoElement = true;
        return isNew;
    }
    if (2 * (m_used.size() + 1) > m_slots.size()) {
        grow();
    }
    ElementId& slot = m_slots[slotOf(id)];
    if (slot == id) {
        return false;
    }
    // Listed first, so that a mark that fails leaves no slot that emptying the table would miss.
    m_used.push_back(static_cast<std::uint32_t>(&slot - m_slots.data()));
    slot = id;
    return true;
}

void IdMarks::clear() {
    if (m_slots.size() > kKeptMarkSlots) {
        m_slots = {};
        m_used = {};
    }
    for (const std::uint32_t slot : m_used) {
        m_slots[slot] = kInvalidId;
    }
    m_used.clear();
    m_hasNoElement = false;
}

void IdMarks::grow() {
    const Arr<ElementId> marked =
        std::exchange(m_slots, Arr<ElementId>(std::max(kFirstMarkSlots, 2 * m_slots.size()), kInvalidId));
    m_used.clear();
    for (const ElementId id : marked) {
        if (id != kInvalidId) {
            const std::size_t slot = slotOf(id);
            m_slots[slot] = id;
            m_used.push_back(static_cast<std::uint32_t>(slot));
        }
    }
}

}  // namespace brelm
