// The geometry on which a truss lays out its family: two chords as chains of curves, the bearing chord and the other
// one. It measures and walks them, finds the point of one chord that answers a point of the other, trims both to a
// common extent, finds the peaks and troughs of a chord and cuts both chords there into pieces, and places a point of
// the family, given by its distance from the family's centre and its height between the chords, on one bay.
//
// A family measures along a chord in one of two ways. A vertical one measures in plan, and answering points stand on
// one vertical; an orthogonal one measures along the curves, and answering points lie across the chord.
#pragma once

#include <array>

#include "foundation/Err.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"
#include "trusses/TrussElement.h"

namespace trabeon {

/// How a truss family maps onto its chords.
enum class enTrfType { Vertical = 0, Orthogonal = 1 };

/// Lengths of the truss layout closer than this are equal.
inline constexpr double kTrussTolerance = 0.0005233832795;
/// A coordinate that has not been found.
inline constexpr double kTrussUnset = 1e30;

/// 0 for the bottom chord, 1 for the top, as the layout indexes its pairs of loops.
constexpr int bearingIndex(UseTopBottomChordEnum bearing) {
    return bearing == UseTopBottomChordEnum::Top ? 1 : 0;
}

/// One characteristic point of a chord.
struct ChordBreakPoint {
    enum Kind { Start = 1, End = 2, Peak = 3, Trough = 4, FlatAfterRise = 5, FlatAfterFall = 6 };

    int kind = Start;
    /// The vertex, or the middle of a flat run.
    XYZ point;
    /// The first and last point of a flat run; the vertex itself otherwise.
    XYZ runStart;
    XYZ runEnd;
};

/// The two loops of a truss, or of one piece: [0] the bearing chord, [1] the other.
using ChordLoops = std::array<Owner<CurveLoop>, 2>;

Err getLoopEnds(const Owner<CurveLoop>& loop, XYZ ends[2]);
/// In plan between the ends of each curve, or along the curves.
double getLoopLength(const Owner<CurveLoop>& loop, enTrfType type);
double getDoubledMaxLoopLength(const OwnerArr<CurveLoop>& loops, enTrfType type);
Err intersectPlaneWithLoop(const Plane* plane, const Owner<CurveLoop>& loop, XYZ* out);
Err getLoopPointAtDistance(const Owner<CurveLoop>& loop, enTrfType type, double distance, XYZ* out);
/// A point of `main` at a distance from its start, and the point of `other` that answers it.
Err getLoopPointPairAtDistance(const Owner<CurveLoop>& main, const Owner<CurveLoop>& other, enTrfType type,
                               double distance, XYZ out[2]);
/// The point of `main` that answers `point`; `dist`, when given, learns how far apart the two are.
Err getMainLoopPointByCorr(const XYZ& point, const Owner<CurveLoop>& main, enTrfType type, XYZ* out,
                           double* dist = nullptr);
/// `before` receives the curves up to the point, `after` (when given) those from it. A point that is never met leaves
/// everything before it.
Err cutLoopByPointOnTheCurve(const Owner<CurveLoop>& loop, const XYZ& point, Owner<CurveLoop>& before,
                             Owner<CurveLoop>* after = nullptr, XYZ* hit = nullptr);
/// The chord that reaches further at an end is cut back to where it answers the other's end.
Err trimLoopsToCommonExtent(ChordLoops& loops, enTrfType type);
/// 2 level, 0 rising, 1 falling.
int getSegmentSlope(const XYZ& from, const XYZ& to);
Err getChordBreakPoints(const Owner<CurveLoop>& loop, OwnerArr<ChordBreakPoint>* points);
/// The pieces of both chords between the inner characteristic points of the other chord, from the chords' start.
Err cutLoopsIntoPanels(const ChordLoops& loops, enTrfType type, OwnerArr<CurveLoop>* bearingPieces,
                       OwnerArr<CurveLoop>* otherPieces, OwnerArr<ChordBreakPoint>* points = nullptr);
/// Places a family point, (distance from the centre, height ratio), on the bay whose bearing pieces are `before` and
/// `after` its cut point; `other` is the whole other chord.
Err transformFromFamilyToLayout(const XYZ& offset, const Owner<CurveLoop>& before, const Owner<CurveLoop>& after,
                                const Owner<CurveLoop>& other, enTrfType type, bool addOffset,
                                UseTopBottomChordEnum bearing, const double in[2], XYZ* out);
/// Err::NoLoops unless the curves make exactly one loop.
Err makeSingleLoop(const OwnerArr<GCurve>& curves, Owner<CurveLoop>* out);
/// One continuous loop that runs the way the base line does.
Err makeChordLoop(const GCurve* baseLine, const OwnerArr<GCurve>& curves, Owner<CurveLoop>* out);
/// Err::Ok when a top and a bottom chord make a truss over the base line; otherwise Err::Failed for a base line that is
/// no line, OverlappingCurves for a chord that turns back on itself, ShiftedCurves for chords side by side,
/// CrossingCurves for chords that cross or touch, SwappedCurves for chords that are swapped.
Err checkChordLoops(const GCurve* baseLine, const Owner<CurveLoop>& top, const Owner<CurveLoop>& bottom);

}  // namespace trabeon
