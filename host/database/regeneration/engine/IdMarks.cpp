#include "database/regeneration/engine/IdMarks.h"

namespace brelm {
namespace {

constexpr std::size_t kFirstMarkSlots = 64;
/// Room for the elements that an edit's usual regeneration announces.
constexpr std::size_t kKeptMarkSlots = 4096;

std::uint64_t markHashOf(std::int64_t id) {
    return hashOfNumber(static_cast<std::uint64_t>(id));
}

}  // namespace

bool IdMarks::contains(ElementId id) const {
    if (id == kInvalidId) {
        return m_hasNoElement;
    }
    return m_table.find(markHashOf(id.value()), [&](std::int64_t marked) { return marked == id.value(); }) != nullptr;
}

bool IdMarks::insert(ElementId id) {
    if (id == kInvalidId) {
        const bool isNew = !m_hasNoElement;
        m_hasNoElement = true;
        return isNew;
    }
    const std::size_t room = m_table.getRoom();
    m_table.makeRoomFor(1, kFirstMarkSlots, markHashOf);
    if (m_table.getRoom() != room) {
        // The ids moved. The list keeps its room, as the table holds as many as before.
        m_used.clear();
        for (std::size_t at = 0; at < m_table.getRoom(); ++at) {
            if (!m_table.isEmpty(m_table[at])) {
                m_used.push_back(static_cast<std::uint32_t>(at));
            }
        }
    }
    const std::size_t at =
        m_table.probe(markHashOf(id.value()), [&](std::int64_t marked) { return marked == id.value(); });
    if (!m_table.isEmpty(m_table[at])) {
        return false;
    }
    // Listed first, so that a mark that fails leaves no slot that emptying the table would miss.
    m_used.push_back(static_cast<std::uint32_t>(at));
    m_table.fill(at, id.value());
    return true;
}

void IdMarks::clear() {
    if (m_table.getRoom() > kKeptMarkSlots) {
        m_table.release();
        m_used = {};
    } else {
        m_table.clearSlots(m_used);
        m_used.clear();
    }
    m_hasNoElement = false;
}

}  // namespace brelm
