// Short ways to write curves into tables, and one curve of every kind in a general position.
#pragma once

#include "geometry/curves/GArc.h"
#include "geometry/curves/GEllipse.h"
#include "geometry/curves/GHermiteSpline.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/GPolyLine.h"

namespace brelm::samples {

using Curve = std::shared_ptr<const GCurve>;

// The copy lets the curve outlive the local object. Table entries then share it, and as it is
// const, a test must copy it before changing it.
inline Curve line(const XYZ& start, const XYZ& end, int tag = kNoTag) {
    return GLine(start, end, tag).copy();
}

// The angle 0 lies on +X and angles grow towards y, so passing kZAxis stands the arc upright in an
// XZ plane.
inline Curve arc(const XYZ& center, double radius, double fromDegrees, double toDegrees, const XYZ& y = kYAxis) {
    return GArc(center, radius, degreesToRadians(fromDegrees), degreesToRadians(toDegrees), kXAxis, y).copy();
}

inline Curve circle(const XYZ& center, double radius) {
    return GArc::circle(center, radius).copy();
}
inline Curve ellipse(double radiusX, double radiusY) {
    return GEllipse(kOrigin, radiusX, radiusY).copy();
}
inline Curve polyline(const Arr<XYZ>& points) {
    return GPolyLine(points).copy();
}
inline Curve spline(const Arr<XYZ>& points) {
    return GHermiteSpline(points).copy();
}

/// A rigid motion that leaves no coordinate round.
inline Trf skewPlacement() {
    return Trf::translation({301.7, -148.3, 77.1}) * Trf::rotation({1, 2, 3}, 0.83);
}

// The bounds cut the closed shapes down to open pieces; the arc from 300 to 480 degrees runs on
// past a full turn. The placement is applied last, so the coordinates above stay readable while
// the tests see none that line up with an axis.
inline Arr<Curve> oneOfEachKind() {
    GEllipse oval({1, 2, 3}, 5, 2);
    oval.boundCurve(0.4, 4.1);
    GHermiteSpline ring({{4, 0, 0}, {0, 3, 0}, {-4, 0, 0}, {0, -3, 0}}, GHermiteSpline::Closure::Periodic);
    ring.boundCurve(12, 26);
    Arr<Curve> curves{line({1, 2, 3}, {7, 5, 3}),
                      arc({1, 1, 0}, 4, 300, 480),
                      oval.copy(),
                      ring.copy(),
                      spline({{0, 0, 0}, {4, 2, 0}, {8, -1, 1}, {12, 0, 3}}),
                      polyline({{0, 0, 0}, {3, 0, 0}, {5, 4, 0}, {9, 4, 1}})};
    for (Curve& curve : curves) {
        curve = curve->createTransformed(skewPlacement());
    }
    return curves;
}

}  // namespace brelm::samples
