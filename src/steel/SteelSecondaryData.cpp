#include "steel/SteelSecondaryData.h"

#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

const PersistentClass<FabricationShapeSecondaryData, QUILLET_SecondaryDataEntityBase>
    FabricationShapeSecondaryData::kClass{
        "FabricationShapeSecondaryData",
        Version{1},
        {
            field("m_axes", &FabricationShapeSecondaryData::m_axes),
            field("m_oFabricationShapeFine", &FabricationShapeSecondaryData::m_oFabricationShapeFine),
            field("m_oFabricationShapeMedium", &FabricationShapeSecondaryData::m_oFabricationShapeMedium),
            // What the host regenerated the shape from. Nothing reads it: the upgrade drops the whole block.
            droppedField("m_oGeomGeneratorData"),
            field("m_modifiersHistory", &FabricationShapeSecondaryData::m_modifiersHistory),
            field("m_cutLength", &FabricationShapeSecondaryData::m_cutLength),
            field("m_volume", &FabricationShapeSecondaryData::m_volume),
        }};

const PersistentClass<SteelConnectionsSecondaryData, QUILLET_SecondaryDataEntityBase>
    SteelConnectionsSecondaryData::kClass{"SteelConnectionsSecondaryData", Version{2}};

FabricationShapeSecondaryData::FabricationShapeSecondaryData(const FabricationShapeSecondaryData& other)
    : QUILLET_SecondaryDataEntityBase(other),
      m_oFabricationShapeFine(other.m_oFabricationShapeFine ? other.m_oFabricationShapeFine->copy() : nullptr),
      m_oFabricationShapeMedium(other.m_oFabricationShapeMedium ? other.m_oFabricationShapeMedium->copy() : nullptr),
      m_modifiersHistory(other.m_modifiersHistory),
      m_cutLength(other.m_cutLength),
      m_volume(other.m_volume) {
    for (const Owner<GLine>& axis : other.m_axes) {
        m_axes.push_back(axis ? std::make_unique<GLine>(*axis) : nullptr);
    }
}

Owner<QUILLET_SecondaryDataEntityBase> FabricationShapeSecondaryData::clone() const {
    return std::make_unique<FabricationShapeSecondaryData>(*this);
}

bool FabricationShapeSecondaryData::canBeErased_(const ADocument* doc, ElementId id, const GUIDvalue& guid) const {
    if (!doc) {
        dbgWarn("Null document pointer.");
        return false;
    }
    if (QUILLET_SecondaryDataEntityBase::canBeErased_(doc, id, guid)) {
        return true;
    }
    const Element* element = doc->getElement(id);
    if (!element || element->isUnplaced() || dynamic_cast<const FamilyInstance*>(element)) {
        return true;
    }
    dbgWarn("Could not get FamilyInstance.");
    return false;
}

Owner<QUILLET_SecondaryDataEntityBase> SteelConnectionsSecondaryData::clone() const {
    return std::make_unique<SteelConnectionsSecondaryData>(*this);
}

}  // namespace trabeon
