/*
 * Describes the steel cell's stored form and finds an element's cell by class.
 */
#include "database/steel/SteelElementCellBase.h"

#include "database/Setter.h"

namespace brelm {

// The GUID is the only field that this class declares for storage; the graphics and geometry
// queries go through virtual methods.
const PersistentClass<SteelElementCellBase, Cell> SteelElementCellBase::kClass{
    "SteelElementCellBase", Version{1}, {field("m_extId", &SteelElementCellBase::m_extId)}};

const ARuntimeClass* SteelElementCellBase::getUniqueCellClassStatic() {
    return &ARuntimeClass::of<SteelElementCellBase>();
}

const SteelElementCellBase* SteelElementCellBase::find(const Element& element) {
    return element.getCell<SteelElementCellBase>();
}

void SteelElementCellBase::setExtId(const GUIDvalue& guid) {
    setField(*this, m_extId, guid);
}

}  // namespace brelm
