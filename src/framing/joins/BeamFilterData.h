// The materials whose beams show no extension arrows and miter locks. It holds for all documents.
#pragma once

#include "families/StructuralEnums.h"
#include "shared/Trabeon.h"

namespace trabeon {

class BeamFilterData {
public:
    static BeamFilterData& getInstance();

    /// At first, only concrete is.
    bool isBeamFiltered(StructuralMaterialType material) const;
    /// Passes over a value that names no material.
    void setBeamFilter(StructuralMaterialType material, bool filtered);

private:
    BeamFilterData();

    Map<StructuralMaterialType, bool> m_filtered;
};

}  // namespace trabeon
