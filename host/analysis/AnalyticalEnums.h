// The terms in which an analytical model is placed and analysed. Files and parameters store the numbers.
#pragma once

#include "building/AnalyzesAsType.h"
#include "foundation/ElementId.h"

namespace brelm {

/// What a projection or an alignment method applies to.
enum class AnalyticalDirection {
    Vertical = 0,    ///< The height of a beam or a floor.
    Top = 1,         ///< Of a column or a wall.
    Bottom = 2,      ///< Likewise.
    Horizontal = 3,  ///< The place in plan of a beam, a column or a wall.
    Start = 4,       ///< End 0 of a beam, in plan.
    End = 5,         ///< End 1 of a beam, in plan.
    ColumnEndZ = 7,  ///< The height of one end of a column.
    EndXY = 8,       ///< The place in plan of one end of a beam or a column.
    EndZ = 9,        ///< The height of one end of a beam. A column takes it for `ColumnEndZ`.
};

/// A column starts at its foot.
enum class AnalyticalElementSelector { Start = 0, End = 1, Whole = 2 };

constexpr AnalyticalElementSelector selectorOfEnd(int end) {
    return end == 0 ? AnalyticalElementSelector::Start : AnalyticalElementSelector::End;
}

enum class AnalyticalAlignmentMethod {
    Autodetect = 0,  ///< Autofix may move it onto its neighbours.
    Projection = 1,  ///< It stays where its projection puts it.
    ManuallyAdjusted = 2,
    Varies = 3,  ///< What ends with different methods answer together.
};

enum class AnalyticalProjectionType {
    Top = 0,
    Center = 1,
    Bottom = 2,
    SideOne = 3,  ///< The inner face of a wall.
    SideTwo = 4,  ///< Its outer face.
    Autodetect = 5,
    None = 6,  ///< The answer for a direction without a projection.
    DatumPlane = 8,
    Default = 10,
    CenterOfCore = 11,
    LocationLine = 12,
    Varies = 13,
};

/// Where on its member, or on which datum, an analytical model lies in one direction.
struct AnalyticalProjection {
    AnalyticalProjectionType type = AnalyticalProjectionType::None;
    /// Only with the type `DatumPlane`.
    ElementId datumId = {};

    bool operator==(const AnalyticalProjection&) const = default;
};

/// Which curves of a model are meant. They differ only for beams.
enum class AnalyticalCurveType {
    /// The member's own curves, then those of its rigid links that exist.
    Active = 0,
    /// The member's own curves: one for a stick, those of all loops for a wall or a floor.
    Main = 3,
    /// For a beam exactly three: its curve, the link from its end, and the link to its start. A link may be null.
    Slots = 4,
};

/// How the analysis treats a member, as its model keeps it.
enum class AnalyzeAs {
    Hanger = 0,
    Gravity = 1,
    Lateral = 2,
    SlabOneWay = 3,
    Mat = 4,
    SlabOnGrade = 5,
    NotForAnalysis = 7,
    NotApplicable = 8,
    SlabTwoWay = 9,
    GravityLateral = 10,
};

AnalyzesAsType convertAnalyzeAs(AnalyzeAs value);
AnalyzeAs convertAnalyzeAs(AnalyzesAsType value);

}  // namespace brelm
