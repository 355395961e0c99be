/*
 * Keeps the loops that trim a plane or cylinder and answers questions about points, area, volume
 * and silhouettes. Loops come in through setLoops, which claims the edge sides they name, sorts
 * them and stores their common envelope in the surface. The queries then combine surface and
 * loops: spansAt turns crossings into covered stretches of v, on which the point test and the
 * silhouettes rest. Signed areas depend on the Reversed flag, so that flag must be right before
 * setLoops sorts.
 */
#include "geometry/solids/Face.h"

#include <algorithm>
#include <cmath>

#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

Face::Face(Owner<Surface> surface, const FaceHist& history) : m_surface(std::move(surface)), m_history(history) {
    setFlag(NodeFlag::Active);
    setFlag(NodeFlag::Referenceable);
}

const Plane* Face::getPlane() const {
    return isPlanar() ? static_cast<const Plane*>(m_surface.get()) : nullptr;
}

const CylSurf* Face::getCylinder() const {
    return isPlanar() ? nullptr : static_cast<const CylSurf*>(m_surface.get());
}

void Face::setFaceFlag(FaceFlag flag, bool on) {
    const auto bit = static_cast<std::uint32_t>(flag);
    m_faceFlags = on ? m_faceFlags | bit : m_faceFlags & ~bit;
}

// The Reversed bit belongs to this face's own surface and loops, so it is saved and put back after
// the flags are overwritten. A caller that also takes the other's surface sets it separately, as
// addFaceCopy does.
void Face::copyIdentityFrom(const Face& other) {
    const bool reversed = isReversed();
    copyAttributesFrom(other);
    m_history = other.m_history;
    m_renderStyleId = other.m_renderStyleId;
    m_faceFlags = other.m_faceFlags;
    setFaceFlag(FaceFlag::Reversed, reversed);
}

Arr<const Edge*> Face::getEdges() const {
    const Arr<Edge*> edges = const_cast<Face&>(*this).getEdges();
    return {edges.begin(), edges.end()};
}

Arr<Edge*> Face::getEdges() {
    Arr<Edge*> edges;
    for (EdgeLoop& loop : m_loops) {
        for (EdgeUse& use : loop) {
            edges.push_back(&use.edge());
        }
    }
    return edges;
}

// Writes only the side that the use names, so a neighbour's hold on the same edge stays. Null lets
// go.
void Face::holdEdges(Face* holder) {
    for (EdgeLoop& loop : m_loops) {
        for (EdgeUse& use : loop) {
            use.edge().m_faces[use.side()] = holder;
        }
    }
}

void Face::setLoops(Arr<EdgeLoop> loops) {
    // Frees the old sides while m_loops still lists them. New loops may name the same edges, so
    // freeing them after the claim below would wipe it out.
    holdEdges(nullptr);
    m_loops = std::move(loops);
    // dissolveEdge can leave loops without uses, and coneVolume reads loop[0] without asking.
    std::erase_if(m_loops, [](const EdgeLoop& loop) { return loop.isEmpty(); });
    // Areas of 4, -1 and 20 are put in the order 20, 4, -1, so holes come last.
    std::ranges::stable_sort(m_loops, std::greater{}, [this](const EdgeLoop& loop) { return signedAreaOf(loop); });
    holdEdges(this);
    updateEnvelope();
}

Face::LoopPlace Face::locate(const Edge& edge, int side) {
    for (EdgeLoop& loop : m_loops) {
        for (int i = 0; i < loop.size(); ++i) {
            if (&loop[i].edge() == &edge && loop[i].side() == side) {
                return {&loop, i};
            }
        }
    }
    return {};
}

XYZ Face::evaluateNormal(const UV& uv) const {
    const XYZ normal = m_surface->evaluateNormal(uv);
    return isReversed() ? -normal : normal;
}

XYZ Face::normalAt(const XYZ& point) const {
    return evaluateNormal(isPlanar() ? UV{} : projectPntToSurf(point).uv);
}

void Face::updateEnvelope() {
    if (m_loops.empty()) {
        return;
    }
    // On a cylinder all loops must count their angles from the same turn.
    if (!isPlanar() && !m_surface->isEnvelopeSet()) {
        m_surface->setEnvelope(m_loops[0].envelopeOn(*m_surface));
    }
    Envelope envelope;
    for (const EdgeLoop& loop : m_loops) {
        const Envelope part = loop.envelopeOn(*m_surface);
        envelope.addPoint(part.min);
        envelope.addPoint(part.max);
    }
    m_surface->setEnvelope(envelope);
}

FacePoint Face::evaluateAtCenterOfEnvelope() const {
    const UV center = getEnvelope().center();
    return {evaluate(center), evaluateNormal(center)};
}

// Along one u the face is entered and left in turn, so the sorted crossings pair up. An outer loop
// crossed at 0 and 10 and a hole at 3 and 6 give 0 to 3 and 6 to 10.
Arr<Interval> Face::spansAt(double u) const {
    Arr<double> crossings;
    for (const EdgeLoop& loop : m_loops) {
        loop.addCrossings(*m_surface, u, crossings);
    }
    std::ranges::sort(crossings);
    Arr<Interval> spans;
    for (size_t i = 1; i < crossings.size(); i += 2) {
        spans.push_back({crossings[i - 1], crossings[i]});
    }
    return spans;
}

FaceLocation Face::isPntWithinFace(const UV& uv, double tolerance) const {
    if (m_loops.empty()) {
        return {FacePosition::Inside, uv};
    }
    const XYZ point = evaluate(uv);
    const Edge* nearestEdge = nullptr;
    EdgeProjection nearest{.distance = kHuge};
    for (const Edge* edge : getEdges()) {
        if (const EdgeProjection foot = edge->projectPnt(point); foot.distance < nearest.distance) {
            nearest = foot;
            nearestEdge = edge;
        }
    }
    if (nearest.distance <= tolerance) {
        return {FacePosition::OnEdge, uv, nearestEdge, nearest.fraction};
    }
    if (std::ranges::none_of(spansAt(uv.u), [&](const Interval& span) { return span.contains(uv.v, 0); })) {
        return {FacePosition::Outside, uv};
    }
    // The square in the circle that reaches the nearest edge.
    const double half = nearest.distance / std::numbers::sqrt2;
    // On a cylinder u is an angle, so the length is divided by the radius. An edge 1.414 away
    // makes half 1; with radius 2 the reach is 0.5 in u and 1 in v.
    const UV reach{isPlanar() ? half : half / getCylinder()->getRadius(), half};
    return {.position = FacePosition::Inside, .uv = uv, .interior = {uv - reach, uv + reach}};
}

FaceLocation Face::pntxyzWithinFace(const XYZ& point, double tolerance) const {
    const SurfaceProjection foot = projectPntToSurf(point);
    return foot.distance > tolerance ? FaceLocation{.uv = foot.uv} : isPntWithinFace(foot.uv, tolerance);
}

Arr<double> Face::silhouetteAngles(const XYZ& direction) const {
    const CylSurf* cylinder = getCylinder();
    if (!cylinder || !getEnvelope().isSet() || vecsAreParallel(direction, cylinder->getAxis())) {
        return {};
    }
    const Interval range = getEnvelope().span(0).widened(-kEpsilon);
    // The surface normal is square to the direction a quarter turn from the direction's own angle,
    // and again at each half turn. A direction along the X vector gives pi/2, and a range from 0
    // to 2 pi then yields pi/2 and 3 pi/2.
    const double sideways =
        std::atan2(direction.dot(cylinder->getYVec()), direction.dot(cylinder->getXVec())) + kHalfPi;
    Arr<double> angles;
    for (double u = sideways + kPi * std::ceil((range.low - sideways) / kPi); u < range.high; u += kPi) {
        angles.push_back(u);
    }
    return angles;
}

Arr<EdgeCurve> Face::silhouettes(const XYZ& direction) const {
    Arr<EdgeCurve> lines;
    for (double u : silhouetteAngles(direction)) {
        for (const Interval& span : spansAt(u)) {
            lines.push_back(EdgeCurve::line(evaluate({u, span.low}), evaluate({u, span.high})));
        }
    }
    return lines;
}

double Face::signedAreaOf(const EdgeLoop& loop) const {
    const double area = loop.signedArea(*m_surface);
    // The outer loop of a reversed face is counter-clockwise from outside but clockwise in (u, v),
    // so its raw area is negative.
    return isReversed() ? -area : area;
}

double Face::area() const {
    double sum = 0;
    for (const EdgeLoop& loop : m_loops) {
        sum += signedAreaOf(loop);
    }
    return sum;
}

double Face::coneVolume(const XYZ& apex) const {
    // A third of the flux of the position. On a cylinder that is the flux of the centre, plus the radius all over.
    const CylSurf* cylinder = getCylinder();
    double flux = 0;
    for (const EdgeLoop& loop : m_loops) {
        // On a plane any point has the same height over the apex, so the loop's first vertex will
        // do.
        flux += ((cylinder ? cylinder->getCenter() : loop[0].start()) - apex).dot(loop.areaVector());
    }
    if (cylinder) {
        // The wall of a bore faces its axis, so its radius term is subtracted.
        const bool isConvex = cylinder->normalPointsOutward() != isReversed();
        flux += (isConvex ? 1 : -1) * cylinder->getRadius() * area();
    }
    return flux / 3;
}

Owner<GNode> Face::copyNode() const {
    auto sheet = std::make_unique<Geometry>();
    sheet->addFaceCopy(*this);
    return sheet;
}

Outline Face::computeOutline(const Trf& trf) const {
    // Every point of a cylindrical face lies on a straight line between two points of its edges.
    Outline box;
    for (const Edge* edge : getEdges()) {
        box.add(edge->computeOutline(trf));
    }
    return box;
}

}  // namespace brelm
