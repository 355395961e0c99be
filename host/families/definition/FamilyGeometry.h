// What a family draws, as stored formulas, and the solids and curves that come of it for given parameter values.
//
// A framing family runs along X from 0 to `memberLength()` with Z up; a column family runs along Z. The host gives
// that length. The top of a footing lies at z = 0. Lengths are in feet and angles in radians.
#pragma once

#include <array>

#include "families/definition/Profile.h"
#include "foundation/ElementId.h"
#include "graphics/ViewType.h"

namespace brelm {

class GArc;
class GGroup;
class Geometry;

inline constexpr char kMemberLengthName[] = "Member Length";

/// The length of a framing member's solid, or the height of a column.
inline Formula memberLength() {
    return Formula::parameter(kMemberLengthName);
}

/// The levels of detail at which something shows.
enum class DetailLevels { Coarse = 1, Medium = 2, CoarseAndMedium = 3, Fine = 4, MediumAndFine = 6, All = 7 };

bool showsAt(DetailLevels levels, DetailLevel level);
/// Appends the node to the group, under a filter unless it always shows.
void attachAtDetailLevels(GGroup& group, Owner<GNode> node, DetailLevels levels);

/// Gives the faces the material, if there is one, and compacts the solid.
void finishSolid(Geometry& solid, ElementId materialId);

enum class Axis { X = 0, Y = 1, Z = 2 };

/// Takes away what lies on the side that the normal points to.
struct FamilyCut {
    static const PersistentClass<FamilyCut> kClass;

    FormulaPoint origin;
    XYZ normal = kZAxis;
};

/// A profile drawn out along an axis; its u and v are the two axes that follow that one.
struct FamilySolid {
    static const PersistentClass<FamilySolid> kClass;

    Profile profile;
    Axis axis = Axis::X;
    Formula start = 0;
    Formula end = memberLength();
    DetailLevels levels = DetailLevels::All;
    Arr<FamilyCut> cuts = {};
};

/// A line or an arc of an annotation, a profile or a truss layout.
struct FamilyCurve {
    static const PersistentClass<FamilyCurve> kClass;

    FormulaPoint start;
    FormulaPoint end;
    /// Makes it an arc that turns through this angle, in radians, about Z.
    double turn = 0;
    /// A subcategory to draw it in; -1 for the family's own category.
    ElementId categoryId = {};
    DetailLevels levels = DetailLevels::All;
};

/// An instance of another type, such as a pile under its cap. Each placed instance of the family gets one of its own.
struct NestedInstance {
    static const PersistentClass<NestedInstance> kClass;

    ElementId typeId;
    FormulaPoint position = {};
};

/// The planes by which instances are measured and attached: for each of x, y and z the low, centre and high one.
enum class RefFace {
    Left = 0,
    CenterX = 1,
    Right = 2,
    Front = 3,
    CenterY = 4,
    Back = 5,
    Bottom = 6,
    CenterZ = 7,
    Top = 8
};

struct DetailedSolid {
    Owner<Geometry> solid;
    DetailLevels levels;
};

/// Its tag is the same in every type of the family and at every size.
struct CategorizedCurve {
    Owner<GCurve> curve;
    ElementId categoryId;
    DetailLevels levels;
};

struct FamilyGeometry {
    static const PersistentClass<FamilyGeometry> kClass;

    Arr<FamilySolid> solids = {};
    Arr<FamilyCurve> curves = {};
    Arr<NestedInstance> nested = {};
    /// The point that is put on the insertion point or the location line.
    FormulaPoint origin = {};
    /// Those not given bound the solids and curves; the centre planes of x and y then pass through the origin.
    Map<RefFace, Formula> refFaces = {};

    /// Faces and edges get tags that are unique in the family and the same at every size. With `bend`, an arc that
    /// leaves the X axis at x = 0, what runs along X follows the arc. Nothing when the values leave a solid no volume.
    std::optional<Arr<DetailedSolid>> buildSolids(const FormulaValues& values, const GArc* bend = nullptr) const;
    /// Curves that shrink to a point are left out.
    Arr<CategorizedCurve> buildCurves(const FormulaValues& values) const;
    /// Every formula, for checking.
    Arr<const Formula*> getFormulas() const;
};

}  // namespace brelm
