// Where two curves meet, and where they come nearest. The parameters of each curve come back raw, or normalised when
// its scale says so.
#pragma once

#include "foundation/InlineArr.h"
#include "geometry/curves/GCurve.h"
#include "geometry/intersection/SetComparisonResult.h"

namespace brelm {

/// How the parameters of a curve come back: as the curve has them, or normalised, 0 at its start and 1 at its end and
/// beyond them outside.
enum class ParamScale { Raw, Normalized };

struct CurveCrossing {
    XYZ point;
    double firstParam = 0;
    double secondParam = 0;
};

struct CurveIntersection {
    SetComparisonResult result = SetComparisonResult::Disjoint;
    /// In order along the first curve; empty unless the result is Crossing. Two curves that meet mostly cross once or
    /// twice, which the answer keeps in itself.
    InlineArr<CurveCrossing, 2> points;

    bool crosses() const { return result == SetComparisonResult::Crossing; }
};

/// Ends that touch and curves that are tangent count as crossing.
CurveIntersection intersectCurves(const GCurve& first, const GCurve& second, Extent firstExtent = Extent::Bounded,
                                  Extent secondExtent = Extent::Bounded, ParamScale firstScale = ParamScale::Raw,
                                  ParamScale secondScale = ParamScale::Raw, double tolerance = kEpsilon);

/// The crossing of the two curves, both taken beyond their ends, that lies nearest to a point.
std::optional<CurveCrossing> intersectCurvesNearPnt(const GCurve& first, const GCurve& second, const XYZ& near);

struct CurvePointPair {
    XYZ firstPoint;
    XYZ secondPoint;
    double firstParam = 0;
    double secondParam = 0;

    double distance() const { return vecDist(firstPoint, secondPoint); }
};

struct ClosestPoints {
    enum class Status {
        Found = 0,
        Parallel = 2,   ///< parallel lines, or arcs about one axis: no pair is nearer than all others
        Collinear = 6,  ///< both lie on one line, circle or ellipse
    };

    Status status = Status::Found;
    /// The pairs that are nearer than their neighbours, nearest first; among equals, those within both curves first.
    Arr<CurvePointPair> pairs;
};

ClosestPoints closestPointsOnCurves(const GCurve& first, const GCurve& second, Extent firstExtent = Extent::Bounded,
                                    Extent secondExtent = Extent::Bounded, ParamScale firstScale = ParamScale::Raw,
                                    ParamScale secondScale = ParamScale::Raw);

}  // namespace brelm
