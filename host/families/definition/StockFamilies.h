// Ready definitions of common structural families. Each can be edited before it is added to a project.
//
// Steel and timber members are drawn as sticks in coarse views, so such framing has solids at medium and fine detail
// only. Columns and concrete members have solids at every level.
#pragma once

#include "families/types/Family.h"

namespace brelm {

enum class MemberKind { Framing, Column };

/// A member of any constant section. With a fine profile, the first serves the other levels of detail.
FamilyDefinition profileFamily(MemberKind kind, AString name, Profile profile, Profile fineProfile = {},
                               StructuralMaterialType material = StructuralMaterialType::Steel);

/// Parameters "b" (width) and "h" (height), both 1 at first.
FamilyDefinition rectangularFamily(MemberKind kind, StructuralMaterialType material = StructuralMaterialType::Steel);

/// Of steel, with parameters "b", "h", "tf" (flange), "tw" (web) and "r", the fillet that shows at fine detail.
FamilyDefinition iShapedFamily(MemberKind kind);

/// A concrete pad with its top at the insertion point; parameters "Width" (x), "Length" (y) and "Thickness".
FamilyDefinition rectangularFootingFamily();

}  // namespace brelm
