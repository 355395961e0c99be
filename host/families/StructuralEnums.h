// What a family or an instance is to the structure: its kind of member, its usage and its material.
#pragma once

namespace brelm {

enum class StructType { NonStructural = 0, Beam = 1, Brace = 2, Column = 3, Footing = 4, UnknownFraming = 5 };
using StructuralType = StructType;

enum class StructuralInstanceUsage {
    Undefined = 0,
    Wall = 1,
    Column = 2,
    Girder = 3,
    Joist = 4,
    Purlin = 5,
    Other = 6,
    Brace = 7,
    HorizontalBracing = 8,
    KickerBracing = 9,
    Automatic = 10,
    TrussChord = 11,
    TrussWeb = 12,
};

enum class StructuralMaterialType { Undefined = 0, Steel = 1, Concrete = 2, Wood = 3, Other = 4, PrecastConcrete = 5 };

/// Who draws a member in coarse views: its family, or the structural module as the project's settings say.
enum class SymbolicRepType { FromFamily = 0, FromProjectSettings = 1 };

/// What the stick of a beam stops short of at a column that is seen end-on.
enum class BeamCutbackForColumn { FromGeometry = 0, FromBoundingBox = 1 };

/// A slanted column keeps its angle when its base moves (`SlantedByAngle`), or has two independent ends.
enum class SlantedOrVericalColumnType { Vertical = 0, SlantedByAngle = 1, SlantedByEnds = 2 };

// The ends of a column.
inline constexpr int kBaseEnd = 0;
inline constexpr int kTopEnd = 1;

}  // namespace brelm
