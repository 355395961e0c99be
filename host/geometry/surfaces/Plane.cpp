/*
 * Keeps a plane as an origin and two axes, and fits planes to points. The setters here leave the
 * axes as perpendicular unit vectors, and getNorm, toUV and signedDistance rely on that because
 * they don't normalise anything. A fit moves the points to their centroid, tries for an exactly
 * upright plane first, and only then turns three axes until one of them shows the least spread.
 */
#include "geometry/surfaces/Plane.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {
namespace {

// Turns two axes in their plane until the offsets' components along them are uncorrelated. False when they already are.
bool decorrelateAxes(const Arr<XYZ>& offsets, XYZ& a, XYZ& b) {
    // Sums of products of the offsets' components along the two axes; `ab` is zero when the
    // components are uncorrelated.
    double aa = 0;
    double ab = 0;
    double bb = 0;
    for (const XYZ& offset : offsets) {
        aa += offset.dot(a) * offset.dot(a);
        ab += offset.dot(a) * offset.dot(b);
        bb += offset.dot(b) * offset.dot(b);
    }
    // The limit is relative to the spreads, so the size of the cloud doesn't matter. It also
    // catches offsets that are all zero, as 0 <= 0.
    if (std::abs(ab) <= 1e-15 * std::sqrt(aa * bb)) {
        return false;
    }
    // The angle that brings the larger spread onto `a`. For offsets (1, 1) and (-1, -1) on the x
    // and y axes, aa = ab = bb = 2, so the angle is atan2(4, 0) / 2, or 45°: `a` becomes the
    // diagonal and `b` keeps no spread.
    const double angle = std::atan2(2 * ab, aa - bb) / 2;
    const XYZ widest = vecLinCom(std::cos(angle), a, std::sin(angle), b);
    // `b` needs the old `a`, which is why the new one waits in `widest`.
    b = vecLinCom(-std::sin(angle), a, std::cos(angle), b);
    a = widest;
    return true;
}

double spreadAlong(const Arr<XYZ>& offsets, const XYZ& axis) {
    double sum = 0;
    for (const XYZ& offset : offsets) {
        sum += offset.dot(axis) * offset.dot(axis);
    }
    return sum;
}

// Jacobi's method, run on the points themselves so that a thin cloud loses no precision to squaring.
XYZ directionOfLeastSpread(const Arr<XYZ>& offsets, std::array<XYZ, 3> axes) {
    constexpr int kMaxSweeps = 12;
    bool turned = true;
    // Turning one pair can correlate another again, so sweeps repeat until one turns nothing, or
    // the cap is reached.
    for (int sweep = 0; sweep < kMaxSweeps && turned; ++sweep) {
        turned = decorrelateAxes(offsets, axes[0], axes[1]);
        // `|=` doesn't short-circuit, so this pair is turned even if the first one was.
        turned |= decorrelateAxes(offsets, axes[0], axes[2]);
        turned |= decorrelateAxes(offsets, axes[1], axes[2]);
    }
    return std::ranges::min(axes, {}, [&](const XYZ& axis) { return spreadAlong(offsets, axis); });
}

// Fits a line to the points as seen from above. Both axes start horizontal and are only mixed with
// each other, so z plays no part and the normal's z stays exactly 0.
std::optional<XYZ> uprightNormalThrough(const Arr<XYZ>& offsets) {
    XYZ along = kXAxis;
    XYZ normal = kYAxis;
    decorrelateAxes(offsets, along, normal);
    // Axes that were already uncorrelated are not swapped. Points strung along y leave `along` on
    // the x axis, which is then the thin direction and has to be the normal.
    normal = spreadAlong(offsets, along) < spreadAlong(offsets, normal) ? along : normal;
    Interval thickness = Interval::empty();
    for (const XYZ& offset : offsets) {
        thickness.add(offset.dot(normal));
    }
    // Least squares can tilt against the plane that all points are nearest to, so there is some room.
    return thickness.length() <= 4 * kEpsilon ? std::optional(normal) : std::nullopt;
}

}  // namespace

// The normal is not stored, as it follows from the axes; the envelope is a field of Surface.
const PersistentClass<Plane, Surface> Plane::kClass{"Plane",
                                                    Version{1},
                                                    {
                                                        field("m_origin", &Plane::m_origin),
                                                        field("m_xVec", &Plane::m_xVec),
                                                        field("m_yVec", &Plane::m_yVec),
                                                    }};

Plane Plane::fromAxes(const XYZ& origin, const XYZ& xVec, const XYZ& yVec) {
    Plane plane;
    plane.m_origin = origin;
    plane.m_xVec = vecUnit(xVec).value_or(kXAxis);
    // Only the part of `yVec` across the x axis counts: (2, 0, 0) and (1, 3, 0) give (1, 0, 0) and
    // (0, 1, 0). If nothing is left of it, some perpendicular takes its place.
    plane.m_yVec = vecUnit(vecDecompose(yVec, plane.m_xVec).across).value_or(vecPerpendicular(plane.m_xVec));
    return plane;
}

void Plane::setArbitraryPlane(const XYZ& normal, const XYZ& origin) {
    const XYZ unit = vecUnit(normal).value_or(kZAxis);
    m_origin = origin;
    m_xVec = vecPerpendicular(unit);
    // With the factors in this order, getNorm gives back `unit`; swapped, it would give the
    // opposite.
    m_yVec = unit.cross(m_xVec);
}

Owner<GCurve> Plane::projectCurve(const GCurve& curve) const {
    return projectCurveOnToPlane(curve, *this);
}

SurfaceProjection Plane::projectPntToSurf(const XYZ& point) const {
    return {projectPntToPlane(point), toUV(point), distPointToPlane(point, *this)};
}

void Plane::transform(const Trf& trf) {
    // fromAxes brings the axes back to unit length, so a scale has to go into the envelope
    // instead: at scale 2, a u range of 0 to 3 becomes 0 to 6.
    const Plane image =
        fromAxes(trf.transformPoint(m_origin), trf.transformVector(m_xVec), trf.transformVector(m_yVec));
    m_origin = image.m_origin;
    m_xVec = image.m_xVec;
    m_yVec = image.m_yVec;
    scaleEnvelope({trf.getScale(), trf.getScale()});
}

bool curveLiesInPlane(const GCurve& curve, const Plane& plane, double tolerance) {
    const std::optional<Interval> range = curve.getGeomParamRange();
    if (!range) {
        // Without a range there are no extremes to measure, so the direction and one point decide.
        return vecsAreOrthogonal(curve.getTangent(0), plane.getNorm()) &&
               distPointToPlane(curve.evaluate(0), plane) <= tolerance;
    }
    const Interval heights = curve.spanAlong(plane.getNorm(), *range);
    // The height of the plane itself along its normal. If the lowest and highest points of the
    // curve are both close to it, so is everything between them.
    const double level = plane.getNorm().dot(plane.getOrigin());
    return almostEqual(heights.low, level, tolerance) && almostEqual(heights.high, level, tolerance);
}

std::optional<Plane> computeBestFitPlane(std::span<const XYZ> points) {
    Arr<XYZ> offsets(points.begin(), points.end());
    const AffineSpan span = findAffineSpanOf(offsets);
    if (span.dimension < 2) {
        return std::nullopt;
    }
    XYZ centroid;
    for (const XYZ& point : points) {
        // Summing differences from the first point, not whole coordinates, keeps precision for
        // points far from the origin.
        centroid += (point - points.front()) / static_cast<double>(points.size());
    }
    centroid += points.front();
    for (XYZ& offset : offsets) {
        offset -= centroid;
    }
    const std::optional<XYZ> upright = uprightNormalThrough(offsets);
    const XYZ normal = upright ? *upright : directionOfLeastSpread(offsets, span.frame.basis);
    // Of the two opposite normals, the one that doesn't point down is taken; an upright one, with
    // z = 0, stays as it is.
    return Plane(normal.z < 0 ? -normal : normal, centroid);
}

}  // namespace brelm
