/*
 * Registers how a part's data is stored: version 1, with the single field m_materialId.
 */
#include "steel/SteelSubelementData.h"

namespace trabeon {

const PersistentClass<SteelSubelementData> SteelSubelementData::kClass{
    "SteelSubelementData", Version{1}, {field("m_materialId", &SteelSubelementData::m_materialId)}};

}  // namespace trabeon
