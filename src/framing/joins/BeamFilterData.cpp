/*
 * Keeps one table for the whole process that says for which materials beams are filtered.
 */
#include "framing/joins/BeamFilterData.h"

namespace trabeon {

BeamFilterData::BeamFilterData()
    : m_filtered{{StructuralMaterialType::Steel, false},
                 {StructuralMaterialType::Concrete, true},
                 {StructuralMaterialType::Wood, false},
                 {StructuralMaterialType::Other, false},
                 {StructuralMaterialType::PrecastConcrete, false}} {}

BeamFilterData& BeamFilterData::getInstance() {
    static BeamFilterData instance;
    return instance;
}

// A material without an entry counts as not filtered.
bool BeamFilterData::isBeamFiltered(StructuralMaterialType material) const {
    const auto entry = m_filtered.find(material);
    return entry != m_filtered.end() && entry->second;
}

// Changes entries but adds none, so the table keeps the five materials of the constructor.
void BeamFilterData::setBeamFilter(StructuralMaterialType material, bool filtered) {
    if (const auto entry = m_filtered.find(material); entry != m_filtered.end()) {
        entry->second = filtered;
    }
}

}  // namespace trabeon
