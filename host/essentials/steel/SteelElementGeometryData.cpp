/*
 * Keeps geometry by object GUID until it is claimed: storing overwrites an earlier entry, and
 * claiming moves the data out and erases the entry.
 */
#include "essentials/steel/SteelElementGeometryData.h"

namespace brelm {

void SteelElementTempGeometryContainer::setGeometryData(const GUIDvalue& uniqueId, SteelElementGeometryData data) {
    m_data.insert_or_assign(uniqueId, std::move(data));
}

std::optional<SteelElementGeometryData> SteelElementTempGeometryContainer::releaseOwnershipOfGeometryData_(
    const GUIDvalue& uniqueId) {
    const auto found = m_data.find(uniqueId);
    if (found == m_data.end()) {
        return std::nullopt;
    }
    // Moved out first, since the erase destroys the entry that found points to.
    SteelElementGeometryData data = std::move(found->second);
    m_data.erase(found);
    return data;
}

}  // namespace brelm
