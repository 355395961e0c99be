// The outlines on which the analytical geometry is tested.
#pragma once

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace trabeon {

inline constexpr double kTol = 0.1;

inline OwnerArr<CurveLoop> loopsOf(const Arr<Arr<XYZ>>& polygons) {
    OwnerArr<CurveLoop> loops;
    for (const Arr<XYZ>& corners : polygons) {
        loops.push_back(CurveLoop::polygon(corners).copy());
    }
    return loops;
}

inline OwnerArr<GCurve> curvesOf(const Arr<XYZ>& corners) {
    return copyCurves(CurveLoop::polygon(corners).getCurves());
}

/// 20 square at height 0, and open from 7 to 13.
inline OwnerArr<CurveLoop> slabWithOpening() {
    return loopsOf(
        {{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, {{7, 7, 0}, {7, 13, 0}, {13, 13, 0}, {13, 7, 0}}});
}

}  // namespace trabeon
