/*
 * Builds, measures and edits a chain of owned curves. Most methods are one pass over m_curves in
 * order and rely on each curve starting where the one before ends, which isContinuous tests but
 * the editing methods do not enforce. The area vector gives the side about which the loop runs
 * counter-clockwise; getPlane orients its normal by it, and makeSurface tries that plane before
 * any cylinder. Points sampled from the curves decide flatness and the fit to a cylinder.
 */
#include "geometry/loops/CurveLoop.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "foundation/persistence/Archive.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/Sampling.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

// The area vector between a curve and its chord.
XYZ bulgeOf(const GCurve& curve) {
    if (const auto* conic = dynamic_cast<const GConic*>(&curve)) {
        const double sweep = conic->getEndParams().length();
        // The segment between an elliptic arc and its chord, with the sweep in radians. A half
        // circle of radius 2 gives 2 * 2 * (pi - 0) / 2 = 2 pi, and a full turn gives the whole
        // area, as its chord has no length.
        return conic->getPlaneNormal() * (conic->getRadiusX() * conic->getRadiusY() * (sweep - std::sin(sweep)) / 2);
    }
    XYZ area;
    if (curve.curveType() != CurveType::Line) {
        // Other curves are approximated by a fan of triangles from the first sampled point. A line
        // adds nothing.
        const Arr<XYZ> points = getSearchPoints(curve);
        for (std::size_t i = 2; i < points.size(); ++i) {
            area += (points[i - 1] - points[0]).cross(points[i] - points[0]) / 2;
        }
    }
    return area;
}

Arr<XYZ> searchPointsOfLoop(const CurveLoop& loop) {
    Arr<XYZ> points;
    for (const GCurve& curve : loop) {
        std::ranges::copy(getSearchPoints(curve), std::back_inserter(points));
    }
    return points;
}

// Null as soon as one point lies further than kVertexTolerance from the arc's cylinder. The
// envelope starts as the arc's own range at height 0 and grows by each foot, so the returned
// surface covers all the points.
Owner<Surface> cylinderHolding(const GArc& arc, const Arr<XYZ>& points) {
    auto cylinder = std::make_unique<CylSurf>(arc);
    Envelope envelope{{arc.getEndParam(0), 0}, {arc.getEndParam(1), 0}};
    for (const XYZ& point : points) {
        cylinder->setEnvelope(envelope);
        const SurfaceProjection foot = cylinder->projectPntToSurf(point);
        if (foot.distance > kVertexTolerance) {
            return nullptr;
        }
        envelope.addPoint(foot.uv);
    }
    cylinder->setEnvelope(envelope);
    return cylinder;
}

double gapToNearerEnd(const XYZ& point, const GCurve& curve) {
    return std::min(vecDist(point, curve.getEnd(0)), vecDist(point, curve.getEnd(1)));
}

}  // namespace

const PersistentClass<CurveLoop, AObject> CurveLoop::kClass{
    "CurveLoop", Version{1}, {field("m_curves", &CurveLoop::m_curves)}};

CurveLoop CurveLoop::polygon(const Arr<XYZ>& corners) {
    CurveLoop loop;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the polygon. Equal neighbours yield no line, so corners A, B, C, A
        // give three lines, just as A, B, C do.
        const XYZ& next = corners[(i + 1) % corners.size()];
        if (!vecAlmostEqual(corners[i], next)) {
            loop.append(GLine(corners[i], next));
        }
    }
    return loop;
}

CurveLoop CurveLoop::circle(const XYZ& center, double radius, const XYZ& normal) {
    const Plane plane(normal, center);
    CurveLoop loop;
    loop.append(GArc(center, radius, 0, kPi, plane.getXVec(), plane.getYVec()));
    loop.append(GArc(center, radius, kPi, kTwoPi, plane.getXVec(), plane.getYVec()));
    return loop;
}

Owner<GCurve> CurveLoop::remove(int index) {
    // Ownership must be taken before the erase, which would otherwise destroy the curve. Later
    // curves move down by one index.
    Owner<GCurve> curve = std::move(m_curves[index]);
    m_curves.erase(m_curves.begin() + index);
    return curve;
}

void CurveLoop::startAt(int index) {
    // On an open loop this puts the gap between the old last and first curves inside the chain.
    std::ranges::rotate(m_curves, m_curves.begin() + index);
}

bool CurveLoop::isOpen() const {
    return isEmpty() || !vecAlmostEqual(getEnd(0), getEnd(1), kVertexTolerance);
}

bool CurveLoop::isContinuous() const {
    const auto apart = [](const Owner<GCurve>& curve, const Owner<GCurve>& next) {
        return !vecAlmostEqual(curve->getEnd(1), next->getEnd(0), kVertexTolerance);
    };
    // The pair of last and first curve is not compared; isOpen covers that one. A loop of fewer
    // than two curves is continuous.
    return std::ranges::adjacent_find(m_curves, apart) == m_curves.end();
}

double CurveLoop::length() const {
    double sum = 0;
    for (const GCurve& curve : *this) {
        sum += curve.length();
    }
    return sum;
}

Outline CurveLoop::getOutline(const Trf& trf) const {
    Outline box;
    for (const GCurve& curve : *this) {
        box.add(curve.computeOutline(trf));
    }
    return box;
}

XYZ CurveLoop::getAreaVector() const {
    XYZ area;
    XYZ previous;
    const XYZ start = isEmpty() ? kOrigin : getEnd(0);
    for (const GCurve& curve : *this) {
        for (const XYZ& end : curve.getEnds()) {
            // Sums triangles from the loop's start, so the closing line adds nothing. For a unit
            // square the two triangles give 0.5 + 0.5 = 1. A repeated corner adds a zero cross
            // product.
            area += previous.cross(end - start) / 2;
            previous = end - start;
        }
        area += bulgeOf(curve);
    }
    return area;
}

std::optional<Plane> CurveLoop::getPlane() const {
    const AffineSpan span = findAffineSpanOf(searchPointsOfLoop(*this), kVertexTolerance);
    if (span.dimension != 2) {
        return std::nullopt;
    }
    const XYZ area = getAreaVector();
    const XYZ& normal = span.frame.basis[2];
    // The area vector is exact for a level or upright loop, but means little where its parts cancel.
    if (vecsAreParallel(area, normal)) {
        return Plane(area, getEnd(0));
    }
    // The fitted normal may point to either side, so it is turned to agree with the area vector.
    return Plane(area.dot(normal) < 0 ? -normal : normal, getEnd(0));
}

Owner<Surface> CurveLoop::makeSurface() const {
    if (const std::optional<Plane> plane = getPlane()) {
        return plane->copy();
    }
    const Arr<XYZ> points = searchPointsOfLoop(*this);
    for (const GCurve& curve : *this) {
        const auto* arc = dynamic_cast<const GArc*>(&curve);
        if (Owner<Surface> cylinder = arc ? cylinderHolding(*arc, points) : nullptr) {
            return cylinder;
        }
    }
    return nullptr;
}

bool CurveLoop::isCurveLoopRectangular(const Plane& plane) const {
    if (isOpen() || !isContinuous()) {
        return false;
    }
    int leftTurns = 0;
    int rightTurns = 0;
    // Starting from the last curve's direction counts the corner at the loop's start as well.
    XYZ before = last()->getEndTangent(1);
    for (const GCurve& curve : *this) {
        const XYZ along = curve.getEndTangent(0);
        if (curve.curveType() != CurveType::Line || !vecsAreOrthogonal(along, plane.getNorm())) {
            return false;
        }
        if (vecsAreOrthogonal(before, along)) {
            ++(vecVolume(before, along, plane.getNorm()) > 0 ? leftTurns : rightTurns);
        } else if (vecsAreParallel(before, along) != 1) {
            // Neither a right angle nor straight on: a slanted corner or a line that doubles back.
            return false;
        }
        before = along;
    }
    // A side split in two still leaves four turns, while an L shape has five one way and one the
    // other.
    return std::min(leftTurns, rightTurns) == 0 && std::max(leftTurns, rightTurns) == 4;
}

void CurveLoop::rebind(Rebind cause) {
    // The iterators dereference every entry unchecked, so a null curve must be caught on loading.
    if (cause == Rebind::Loaded && std::ranges::any_of(m_curves, std::logical_not())) {
        ArchiveReader::raiseCorruptDataException("a loop lacks a curve");
    }
}

void CurveLoop::flip() {
    // Both steps are needed to keep the chain: A to B, B to C becomes C to B, B to A.
    std::ranges::reverse(m_curves);
    for (GCurve& curve : *this) {
        curve.flip();
    }
}

void CurveLoop::transformLoop(const Trf& trf) {
    for (GCurve& curve : *this) {
        curve.transform(trf);
    }
}

bool CurveLoop::flipCurvesToMakeContinuous() {
    if (numCurves() < 2) {
        return true;
    }
    GCurve& leader = *m_curves[0];
    // The first curve has no predecessor to follow, so it is turned only if its start alone
    // touches the second curve. With B to A followed by B to C, it becomes A to B.
    if (gapToNearerEnd(leader.getEnd(1), *m_curves[1]) > kVertexTolerance &&
        gapToNearerEnd(leader.getEnd(0), *m_curves[1]) <= kVertexTolerance) {
        leader.flip();
    }
    for (int i = 1; i < numCurves(); ++i) {
        const XYZ corner = m_curves[i - 1]->getEnd(1);
        // Each curve is matched to its predecessor as already turned, so the order of the pass
        // matters. Turns made stay in place even if the result is false.
        if (vecDist(corner, m_curves[i]->getEnd(1)) < vecDist(corner, m_curves[i]->getEnd(0))) {
            m_curves[i]->flip();
        }
    }
    return isContinuous();
}

Arr<XYZ> polyLineFromCurveLoop(const CurveLoop& loop, const TessellationTols& tols) {
    Arr<XYZ> points;
    for (const GCurve& curve : loop) {
        const Arr<XYZ> own = tessellateCurve(curve, tols).points;
        const bool joins = !points.empty() && !own.empty() && vecAlmostEqual(points.back(), own[0], kVertexTolerance);
        // Only a first point that repeats the previous curve's last is skipped; across a gap both
        // points stay.
        points.insert(points.end(), own.begin() + (joins ? 1 : 0), own.end());
    }
    return points;
}

OwnerArr<CurveLoop> copyLoops(const OwnerArr<CurveLoop>& loops) {
    OwnerArr<CurveLoop> copies;
    copies.reserve(loops.size());
    for (const Owner<CurveLoop>& loop : loops) {
        // Null entries are kept, so indices match those of the source.
        copies.push_back(loop ? loop->copy() : nullptr);
    }
    return copies;
}

}  // namespace brelm
