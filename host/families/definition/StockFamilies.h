// Ready definitions of common structural families. Each can be edited before it is added to a project.
//
// Steel and timber members are drawn as sticks in coarse views, so such framing has solids at medium and fine detail
// only. Columns and concrete members have solids at every level. Sizes are in feet.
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

/// One line of a truss family, in its own coordinates: x along the truss from its middle, y up from the bottom chord.
struct TrussFamilyLine {
    /// One of the truss curve categories, which give the kind of member.
    ElementId categoryId;
    FormulaPoint start;
    FormulaPoint end;
};

/// A truss type's layout: the lines of its chords and webs between reference planes at x = -L/2, 0 and L/2 and at y = 0
/// and H, where the instance parameters "Truss Length" (L) and "Truss Height" (H) are those of the truss that shows it.
/// The type parameters give each kind of member its framing type, end releases and angle, and "Transformation" says
/// whether heights stand vertical (0) or at right angles to the chords (1).
FamilyDefinition trussFamily(AString name, Arr<TrussFamilyLine> lines, double height = 6);

/// Chords, a post at the middle and a diagonal from each end to the post's top.
FamilyDefinition postTrussFamily();

/// The profile of a floor deck: the lines through the points, x along the deck and y across it, from its underside up.
FamilyDefinition deckProfileFamily(AString name, const Arr<XYZ>& points);

/// A concrete pad with its top at the insertion point; parameters "Width" (x), "Length" (y) and "Thickness".
FamilyDefinition rectangularFootingFamily();

}  // namespace brelm
