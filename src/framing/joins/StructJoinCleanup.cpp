/*
 * Says yes only when both tests hold, the structural type and the Concrete material; another type
 * in concrete, or another material, gives false.
 */
#include "framing/joins/StructJoinCleanup.h"

#include "families/instances/FamilyInstance.h"

namespace trabeon {

bool StructJoinCleanup::shouldHaveJoinGeometryCleaned(const FamilyInstance& instance) {
    const StructType type = instance.getStructType();
    const bool isMember = type == StructType::Beam || type == StructType::Brace || type == StructType::Column;
    return isMember && instance.structMaterial() == StructuralMaterialType::Concrete;
}

}  // namespace trabeon
