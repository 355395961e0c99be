// What older files kept apart from steel elements: the fabrication shape of a steel beam or column as the steel model
// computed it, and the block of a steel connection, which holds nothing of its own but the warnings posted with it.
// An upgrade takes both out of the files that still hold them.
#pragma once

#include "database/storage/SecondaryData.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "shared/Trabeon.h"

namespace trabeon {

class FabricationShapeSecondaryData : public QUILLET_SecondaryDataEntityBase {
public:
    static const PersistentClass<FabricationShapeSecondaryData, QUILLET_SecondaryDataEntityBase> kClass;

    FabricationShapeSecondaryData() = default;
    FabricationShapeSecondaryData(const FabricationShapeSecondaryData& other);

    /// A deep copy.
    Owner<QUILLET_SecondaryDataEntityBase> clone() const override;
    /// Also once the element is gone or unplaced, and whenever it is a family instance.
    bool canBeErased_(const ADocument* doc, ElementId id, const GUIDvalue& guid) const override;

    OwnerArr<GLine> m_axes;
    Owner<Geometry> m_oFabricationShapeFine;
    Owner<Geometry> m_oFabricationShapeMedium;
    Arr<std::uint8_t> m_modifiersHistory;
    double m_cutLength = 0;
    double m_volume = 0;
};

class SteelConnectionsSecondaryData : public QUILLET_SecondaryDataEntityBase {
public:
    static const PersistentClass<SteelConnectionsSecondaryData, QUILLET_SecondaryDataEntityBase> kClass;

    Owner<QUILLET_SecondaryDataEntityBase> clone() const override;
};

}  // namespace trabeon
