/*
 * Builds solids by carrying the rim of a flat profile through one or more steps. Sweeper::start
 * makes the start cap, replaceArcsByChords may then alter its edges, each advance() adds a ring of
 * sides and moves the rim on, and finish() closes the last rim and hands the solid over. The
 * chords must come before the first advance(), which takes the rim from the start cap. extrude
 * needs one step and revolve as many as the angle asks for; the public functions check the input
 * and choose between them.
 */
#include "geometry/solids/Sweeps.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

// Where facets stand for curved faces they turn by these angles, which keep the volume within a third of a percent.
constexpr double kProfileFacetAngle = kPi / 24;
constexpr double kPathFacetAngle = kPi / 64;

/// The surface that a piece of the profile sweeps along the rail that starts where it does.
Owner<Surface> sweptSurface(const EdgeCurve& piece, const EdgeCurve& rail) {
    // A round piece gives a cylinder about the direction of travel, and a straight piece on a
    // round rail one about the piece itself. The rest is flat.
    const XYZ along = piece.derivativeAt(0).unit();
    const XYZ onward = rail.derivativeAt(0).unit();
    const auto cylinder = [](const EdgeCurve& round, const XYZ& axis) {
        // Taking away the part along the axis leaves the true cross-section, even when the curve
        // lies aslant to it. The start less this radial is then a point on the axis.
        const XYZ radial = vecDecompose(round.toStart(), axis).across;
        const XYZ quarter = vecDecompose(round.toQuarter(), axis).across;
        return std::make_unique<CylSurf>(round.start() - radial, radial.unit(), quarter.unit(), axis, radial.length());
    };
    if (!piece.isLine()) {
        return cylinder(piece, onward);
    }
    // In an exact turn a piece runs either along the axis, where this product is 0, or straight
    // out from it, where it is 1 or -1 and the side is flat. The limit of 0.5 merely tells the two
    // apart.
    if (!rail.isLine() && std::abs(along.dot(rail.toStart().unit())) < 0.5) {
        return cylinder(rail, along);
    }
    return Plane::fromAxes(piece.start(), along, onward).copy();
}

/// Grows a solid from its profile, one step of the motion after another.
class Sweeper {
public:
    /// The way of one point through a step.
    using Rail = std::function<EdgeCurve(const XYZ& from)>;

    /// False when the loops bound no flat face.
    bool start(const Arr<const CurveLoop*>& profile, const std::function<XYZ(const XYZ&)>& velocityAt);
    const Plane& getPlane() const { return m_plane; }
    bool allPieces(const std::function<bool(const EdgeCurve&)>& test) const;
    void replaceArcsByChords(const std::function<bool(const EdgeCurve&)>& canStay);
    void advance(const Trf& motion, const Rail& rail);
    Owner<Geometry> finish();

private:
    EdgeLoop advanceLoop(EdgeLoop& loop, const Trf& motion, const Rail& rail);
    bool isSmoothCorner(const EdgeUse& before, const EdgeUse& after) const;
    void addSide(const EdgeUse& near, const EdgeUse& far, Edge& firstRail, Edge& lastRail);

    Owner<Geometry> m_solid = std::make_unique<Geometry>();
    Face* m_startCap = nullptr;
    /// The profile where it now is, counter-clockwise about the direction of travel.
    Arr<EdgeLoop> m_rim;
    Plane m_plane;
    // The caps hold 0 and 1, so the sides are numbered from 2.
    int m_nextTag = kEndCapTag + 1;
    /// The indices of the profile curves that became chords.
    Set<int> m_faceted;
};

bool Sweeper::start(const Arr<const CurveLoop*>& profile, const std::function<XYZ(const XYZ&)>& velocityAt) {
    const std::optional<Plane> plane = profile.empty() ? std::nullopt : profile[0]->getPlane();
    if (!plane) {
        return false;
    }
    // The speed is the part of the motion square to the profile. At zero the profile would slide
    // within its own plane and sweep nothing.
    const double speed = plane->getNorm().dot(velocityAt(plane->getOrigin()));
    if (!std::isfinite(speed) || almostZero(speed, kOnPlaneTolerance)) {
        return false;
    }
    // The plane is turned to look the way the profile travels. The start cap looks backward, out
    // of the solid, and so takes the reverse.
    m_plane = Plane(speed > 0 ? plane->getNorm() : -plane->getNorm(), plane->getOrigin());
    m_startCap = m_solid->addFace(profile, m_plane.reversed(), {FaceOrigin::StartCap});
    if (!m_startCap) {
        return false;
    }
    // The index is kept, because sides, rails and chords are later traced to their profile curve
    // by it.
    for (Edge* edge : m_startCap->getEdges()) {
        edge->setHistory({EdgeOrigin::StartCap, edge->getHistory().index});
    }
    return true;
}

bool Sweeper::allPieces(const std::function<bool(const EdgeCurve&)>& test) const {
    return std::ranges::all_of(m_startCap->getEdges(), test, &Edge::getCurve);
}

void Sweeper::replaceArcsByChords(const std::function<bool(const EdgeCurve&)>& canStay) {
    for (Edge* edge : m_startCap->getEdges()) {
        if (edge->getCurve().isLine() || canStay(edge->getCurve())) {
            continue;
        }
        m_faceted.insert(edge->getHistory().index);
        for (size_t chords = edge->getCurve().points(kProfileFacetAngle).size() - 1; chords > 0; --chords) {
            // Each round cuts one chord's share off the front of what is left. For 4 chords the
            // splits are at 1/4, 1/3 and 1/2 of the remainder, which makes equal parts, and the
            // last one needs no split.
            Edge* rest = chords > 1 ? &m_solid->splitEdge(*edge, 1. / chords) : nullptr;
            edge->setCurve(EdgeCurve::line(edge->getCurve().start(), edge->getCurve().end()));
            edge = rest;
        }
    }
    m_startCap->updateEnvelope();
}

bool Sweeper::isSmoothCorner(const EdgeUse& before, const EdgeUse& after) const {
    // Chords meet at an angle even where the true curves run smoothly. Next to a chord a turn of
    // up to 15 degrees, twice the facet angle, therefore still passes as smooth, while a square
    // corner stays an edge.
    const bool atChord =
        m_faceted.contains(before.edge().getHistory().index) || m_faceted.contains(after.edge().getHistory().index);
    const double turn = vecAngle(before.curve().derivativeAt(1), after.curve().derivativeAt(0));
    return turn <= kAngleTolerance + (atChord ? 2 * kProfileFacetAngle : 0);
}

void Sweeper::addSide(const EdgeUse& near, const EdgeUse& far, Edge& firstRail, Edge& lastRail) {
    const EdgeCurve piece = near.curve();
    const EdgeCurve& rail = firstRail.getCurve();
    Face& side = m_solid->addFace(*sweptSurface(piece, rail), {FaceOrigin::Side, near.edge().getHistory().index});
    // The rim runs counter-clockwise about the travel, so this product points out of the solid.
    // With travel along Z and the piece along X at the near side of the profile, X cross Z is -Y,
    // away from the middle.
    const XYZ outward = piece.derivativeAt(0).cross(rail.derivativeAt(0));
    side.setFaceFlag(FaceFlag::Reversed, side.normalAt(piece.start()).dot(outward) < 0);
    const Face* before = near.edge().getFace(1 - near.side());
    // In the first step the face across the near edge is the start cap, and the side gets a new
    // tag. Later it is the side made one step before, whose tag is passed on.
    side.setTag(before == m_startCap ? m_nextTag++ : before->getTag());
    // The loop goes along the near edge, up the next corner's rail, back along the far edge and
    // down the first rail.
    side.setLoops({EdgeLoop({near, {lastRail, 0}, far.opposite(), {firstRail, 1}})});
}

EdgeLoop Sweeper::advanceLoop(EdgeLoop& loop, const Trf& motion, const Rail& rail) {
    const int count = loop.size();
    EdgeLoop moved;
    Arr<Edge*> rails;
    for (int i = 0; i < count; ++i) {
        const int index = loop[i].edge().getHistory().index;
        moved.append({m_solid->addEdge(loop[i].curve().transformed(motion), {EdgeOrigin::EndCap, index}), 0});
        // The ends are pinned to the corners themselves, so that rounding in the rail or the
        // motion leaves no gap.
        const EdgeCurve way = rail(loop[i].start()).withEnds(loop[i].start(), moved[i].start());
        rails.push_back(&m_solid->addEdge(way, {EdgeOrigin::Rail, index}));
        if (isSmoothCorner(loop[(i + count - 1) % count], loop[i])) {
            rails.back()->setVisibleType(VisibleType::Seam);
        }
    }
    // The sides wait for a second pass because each needs the rail of the next corner, and the
    // last one needs the first rail again.
    for (int i = 0; i < count; ++i) {
        addSide(loop[i], moved[i], *rails[i], *rails[(i + 1) % count]);
        // A near edge that was made as a far edge is just the joint between two steps. Those of
        // the first step come from the start cap and stay visible.
        if (loop[i].edge().getHistory().kind == EdgeOrigin::EndCap) {
            loop[i].edge().setVisibleType(VisibleType::Seam);
        }
    }
    return moved;
}

void Sweeper::advance(const Trf& motion, const Rail& rail) {
    if (m_rim.empty()) {
        for (const EdgeLoop& loop : m_startCap->getLoops()) {
            // The cap's loops run about its own backward normal, so they are reversed to run about
            // the travel.
            m_rim.push_back(loop.opposite());
        }
    }
    for (EdgeLoop& loop : m_rim) {
        loop = advanceLoop(loop, motion, rail);
    }
    m_plane.transform(motion);
}

// The rim and the solid are moved out, so the sweeper cannot be used after this.
Owner<Geometry> Sweeper::finish() {
    Face& endCap = m_solid->addFace(m_plane, {FaceOrigin::EndCap});
    endCap.setLoops(std::move(m_rim));
    m_startCap->setTag(kStartCapTag);
    endCap.setTag(kEndCapTag);
    m_solid->tagUntagged();
    m_solid->compact();
    return std::move(m_solid);
}

Owner<Geometry> extrude(const Arr<const CurveLoop*>& profile, const XYZ& vector) {
    Sweeper sweeper;
    if (!sweeper.start(profile, [&](const XYZ&) { return vector; })) {
        return nullptr;
    }
    const auto across = [&](const XYZ& v) { return vecDecompose(v, vector).across; };
    // This flattens the profile onto a plane square to the vector. A circle in the XY plane stays
    // round when pushed along Z, but along (0.6, 0, 0.8) it flattens to half-widths of 0.8 and 1,
    // and is made of chords.
    const Trf alongVector = Trf::frame(kOrigin, across(kXAxis), across(kYAxis), across(kZAxis));
    sweeper.replaceArcsByChords([&](const EdgeCurve& arc) { return arc.transformed(alongVector).isCircular(); });
    sweeper.advance(Trf::translation(vector), [&](const XYZ& from) { return EdgeCurve::line(from, from + vector); });
    return sweeper.finish();
}

Owner<Geometry> revolve(const Arr<const CurveLoop*>& profile, const XYZ& pivot, const XYZ& axis, double angle) {
    Sweeper sweeper;
    if (angle <= kEpsilon || !sweeper.start(profile, [&](const XYZ& point) { return axis.cross(point - pivot); })) {
        return nullptr;
    }
    const Plane plane = sweeper.getPlane();
    // The plane looks along the motion, so its normal crossed with the axis points from the axis
    // to the profile. With the axis along Z and the profile at positive X the motion is along Y,
    // and Y cross Z is X.
    const HalfSpace clearOfAxis{pivot, plane.getNorm().cross(axis)};
    if (!vecsAreOrthogonal(plane.getNorm(), axis, kOnPlaneTolerance) ||
        distPointToPlane(pivot, plane) > kVertexTolerance || !sweeper.allPieces([&](const EdgeCurve& piece) {
            return piece.depthsIn(clearOfAxis).low > kVertexTolerance;
        })) {
        return nullptr;
    }

    // Lines along the axis sweep cylinders and lines across it sweep flat rings. A single other
    // piece makes the whole solid faceted.
    const bool isExact = sweeper.allPieces([&](const EdgeCurve& piece) {
        const VecParts parts = vecDecompose(piece.end() - piece.start(), axis);
        return piece.isLine() && (vecIsNull(parts.along) || vecIsNull(parts.across));
    });
    // An exact profile has no arcs, so this acts on faceted ones alone.
    sweeper.replaceArcsByChords([](const EdgeCurve&) { return false; });

    // No face may close on itself, so an exact ring takes two steps.
    const int steps = int(std::ceil(angle / (isExact ? 1.9 * kPi : kPathFacetAngle) - kEpsilon));
    // A full turn takes 2 steps of a half turn when exact, and 128 steps when faceted.
    const Trf motion = Trf::rotation(axis, angle / steps, pivot);
    for (int step = 0; step < steps; ++step) {
        sweeper.advance(motion, [&](const XYZ& from) {
            return isExact ? EdgeCurve::turn(from, pivot, axis, angle / steps)
                           : EdgeCurve::line(from, motion.transformPoint(from));
        });
    }
    return sweeper.finish();
}

Arr<const CurveLoop*> loopsOfProfile(const OwnerArr<CurveLoop>& profile) {
    Arr<const CurveLoop*> loops;
    for (const Owner<CurveLoop>& loop : profile) {
        // Null loops are passed over. If none remain, start() refuses the empty profile.
        if (loop) {
            loops.push_back(loop.get());
        }
    }
    return loops;
}

}  // namespace

Owner<Geometry> createExtrusion(const OwnerArr<CurveLoop>& profile, const XYZ& vector) {
    return extrude(loopsOfProfile(profile), vector);
}

Owner<Geometry> createExtrusion(const CurveLoop& profile, const XYZ& vector) {
    return extrude({&profile}, vector);
}

Owner<Geometry> createSweep(const OwnerArr<CurveLoop>& profile, const GCurve& path) {
    if (const auto* arc = dynamic_cast<const GArc*>(&path)) {
        // The profile is not brought to the path: of the arc its centre, normal and angle matter,
        // not its start point.
        return revolve(loopsOfProfile(profile), arc->getCenter(), arc->getPlaneNormal(), arc->getEndParams().length());
    }
    const bool isSegment = path.curveType() == CurveType::Line && path.isBound();
    return isSegment ? createExtrusion(profile, path.getEnd(1) - path.getEnd(0)) : nullptr;
}

Owner<Geometry> createBox(const Outline& box) {
    const XYZ size = box.size();
    if (!(std::min({size.x, size.y, size.z}) > kOnPlaneTolerance)) {
        return nullptr;
    }
    // Corners are numbered with X changing first and then Y, so 0, 1, 3, 2 goes round the base,
    // where 0, 1, 2, 3 would cross itself.
    const CurveLoop base = CurveLoop::polygon({box.getCorner(0), box.getCorner(1), box.getCorner(3), box.getCorner(2)});
    return createExtrusion(base, kZAxis * size.z);
}

}  // namespace brelm
