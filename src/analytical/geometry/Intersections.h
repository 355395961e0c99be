// Whether analytical lines, curves, points and faces meet within a tolerance, and where.
#pragma once

#include <optional>

#include "foundation/Containers.h"
#include "geometry/Envelope.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class CurveLoop;
class Face;
class GCurve;
class GLine;
class Plane;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// The point of the first line at which the two cross, when both are lengthened by the tolerance and pass within it.
/// Nothing for parallel lines, and for a tolerance below kEpsilon.
std::optional<XYZ> intersectAnalyticalLines(const GLine& first, const GLine& second, double tol);

/// Whether they cross as above or, being parallel, an end of the first lies on the second.
bool analyticalLinesMeet(const GLine& first, const GLine& second, double tol);

/// Two lines meet as above. Of other curves the more finely tessellated one is sampled, so the answer lies on the
/// other curve and may be as far as the tolerance from the true crossing.
std::optional<XYZ> intersectAnalyticalCurves(const GCurve& first, const GCurve& second, double tol);

struct LineAndPlaneMeeting {
    bool found = false;
    /// Where the line pierces the plane, also outside the loops.
    std::optional<XYZ> point;
};

/// Whether the lengthened line pierces the flat face that the loops bound. A line that runs along their plane meets it
/// even outside the loops.
LineAndPlaneMeeting intersectAnalyticalLineAndPlane(const GLine& line, const OwnerArr<CurveLoop>& loops, double tol);

struct CurveCrossings {
    Arr<XYZ> points;
    /// One of the points lies clear of the member's ends.
    bool interior = false;

    bool found() const { return !points.empty(); }
};

/// Where the line crosses the curves, or their extensions within the tolerance of an end. Null curves are skipped.
CurveCrossings intersectAnalyticalLineAndCurveArray(const GLine& line, const OwnerArr<GCurve>& curves, double tol);

/// Whether the point lies within the tolerance of the face. `envelopes` are rectangles known to lie inside this face:
/// they spare the full test, and each full test that succeeds adds one.
bool intersectPointWithFace(const XYZ& point, const Face& face, double tol, Arr<Envelope>* envelopes = nullptr);

inline bool intersectAnalyticalPointAndFace(const XYZ& point, const Face& face, Arr<Envelope>& envelopes, double tol) {
    return intersectPointWithFace(point, face, tol, &envelopes);
}

/// Whether the point lies within the tolerance of the curve, which reaches as far again beyond its ends.
bool checkPointCoincidenceWithCurve(const GCurve& curve, const XYZ& point, double tol);

/// Whether the curve, projected onto the plane, crosses a curve of the loop.
bool isOverlapWithCurveLoopOnPlane(const GCurve& curve, const CurveLoop& loop, const Plane& plane);

}  // namespace trabeon::AnalyticalUtil
