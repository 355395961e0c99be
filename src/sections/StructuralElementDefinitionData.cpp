/*
 * Guards the two justification setters: a value outside 0 to Right, or 0 to Bottom, is refused
 * before the field changes, so the earlier justification stays.
 */
#include "sections/StructuralElementDefinitionData.h"

#include "foundation/Exceptions.h"

namespace trabeon {

void StructuralElementDefinitionData::setYJust(YJustification just) {
    const int value = static_cast<int>(just);
    requireNamedValue(value >= 0 && value <= static_cast<int>(YJustification::Right), "yJust", "YJustification");
    m_yJust = just;
}

void StructuralElementDefinitionData::setZJust(ZJustification just) {
    const int value = static_cast<int>(just);
    requireNamedValue(value >= 0 && value <= static_cast<int>(ZJustification::Bottom), "zJust", "ZJustification");
    m_zJust = just;
}

}  // namespace trabeon
