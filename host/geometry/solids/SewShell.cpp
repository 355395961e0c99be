/*
 * Moves the end of a solid to a plane by trying the gentler of two ways first. RimSlide's
 * constructor works out where each corner and edge of the rim would land and changes nothing, so
 * its findings can be questioned before apply() carries them out. Where the slide fails or the
 * plane meets further edges, overshootAndTrim pushes the end past the plane with slides of its own
 * and then clips. All of this happens on a copy, which takes the solid's place as the last step.
 */
#include "geometry/solids/SewShell.h"

#include <algorithm>
#include <utility>

#include "geometry/solids/PlaneClipper.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {
namespace {

/// Slides the rim of an end, the edges around its faces, to a plane along the edges that arrive there: the rails.
class RimSlide {
public:
    RimSlide(const Arr<Face*>& endFaces, const HalfSpace& kept);

    /// Whether every rail reaches the plane and survives, and the rim does not turn inside out.
    bool isPossible() const { return m_possible; }
    /// Whether the plane takes away more of the sides than lengths of rail.
    bool meetsOtherEdges() const;
    /// Gives the new end face.
    Face* apply(Geometry& solid, const Plane& plane);

private:
    // The use is the one in the side face, not in the end face, so its direction and its left are
    // those of the side that remains.
    struct RimEdge {
        EdgeUse use;
        Face* side;
        EdgeCurve target;
    };
    // The fractions are measured on the curve as it is now and may leave 0 to 1: a straight rail
    // of 10 that grows by 5 at its end gets 0 to 1.5.
    struct Rail {
        Edge* edge;
        Interval fractions{0, 1};
    };

    bool bordersOnEnd(const Edge& edge) const;
    void slideRail(Edge& edge, const XYZ& corner);
    void slideLoneCorner(const RimEdge& rim, const XYZ& corner);
    void noteMove(const XYZ& corner, const XYZ& target);
    const XYZ* findTarget(const XYZ& corner) const;
    void layRimEdge(RimEdge& rim);

    Arr<Face*> m_endFaces;
    HalfSpace m_kept;
    Arr<RimEdge> m_rim;
    Arr<Rail> m_rails;
    // Old corners with their new places. They are matched by position, so rim edges that meet in a
    // point share one move.
    Arr<std::pair<XYZ, XYZ>> m_moves;
    bool m_possible = true;
};

RimSlide::RimSlide(const Arr<Face*>& endFaces, const HalfSpace& kept) : m_endFaces(endFaces), m_kept(kept) {
    for (Face* face : endFaces) {
        for (const EdgeLoop& loop : face->getLoops()) {
            for (EdgeUse use : loop) {
                Face* side = use.edge().getOtherFace(*face);
                // An edge between two of the end faces vanishes with them and is no part of the
                // rim.
                if (std::ranges::find(endFaces, side) == endFaces.end()) {
                    m_rim.push_back({use.opposite(), side});
                }
            }
        }
    }
    for (const RimEdge& rim : m_rim) {
        slideRail(*rim.use.edge().prev(*rim.side), rim.use.start());
        slideRail(*rim.use.edge().next(*rim.side), rim.use.end());
    }
    // This must follow all rails, because a corner counts as lone when no rail has noted a move
    // for it. The rim edges come last, as they need the moves of both their corners.
    for (const RimEdge& rim : m_rim) {
        slideLoneCorner(rim, rim.use.start());
    }
    for (RimEdge& rim : m_rim) {
        layRimEdge(rim);
    }
}

bool RimSlide::bordersOnEnd(const Edge& edge) const {
    return std::ranges::any_of(m_endFaces, [&](const Face* face) { return edge.getSideOf(*face) >= 0; });
}

void RimSlide::slideRail(Edge& edge, const XYZ& corner) {
    // The neighbour along the side can be a rim edge too, when the end has a corner within that
    // side. It is no rail, and the corner is left to slideLoneCorner.
    if (bordersOnEnd(edge)) {
        return;
    }
    const EdgeCurve& curve = edge.getCurve();
    const int end = vecDist(curve.start(), corner) <= vecDist(curve.end(), corner) ? 0 : 1;
    const std::optional<double> meeting = curve.meetingNear(end, m_kept);
    if (!meeting) {
        m_possible = false;
        return;
    }
    // A rail between two sides is met once from each, and both ends of one may slide. Keeping one
    // entry per edge lets apply() cut its curve a single time with both fractions.
    const auto known = std::ranges::find(m_rails, &edge, &Rail::edge);
    Interval& fractions = (known == m_rails.end() ? m_rails.emplace_back(Rail{&edge}) : *known).fractions;
    fractions[end] = *meeting;
    // A plane beyond the rail's far end turns the length negative: with a length of 10 and a
    // meeting at -0.2, the fractions 0 to -0.2 give -2, and the slide is refused. A curved rail
    // must also stay short of a full turn.
    m_possible &=
        fractions.length() * curve.length() > kOnPlaneTolerance && fractions.length() * curve.sweep() < kTwoPi;
    noteMove(corner, curve.pointAt(*meeting));
}

/// A corner within one side has no rail, and slides along the side itself.
void RimSlide::slideLoneCorner(const RimEdge& rim, const XYZ& corner) {
    if (findTarget(corner)) {
        return;
    }
    // On a cylinder the corner follows the axis; otherwise it moves within the side, square to the
    // rim edge at its start. If this track misses the plane no move is noted, and layRimEdge then
    // refuses the slide.
    const CylSurf* cylinder = rim.side->getCylinder();
    const XYZ way = cylinder ? cylinder->getAxis() : rim.side->evaluateNormal().cross(rim.use.curve().derivativeAt(0));
    const EdgeCurve track = EdgeCurve::line(corner, corner + way);
    if (const std::optional<double> meeting = track.meetingNear(0, m_kept)) {
        noteMove(corner, track.pointAt(*meeting));
    }
}

void RimSlide::noteMove(const XYZ& corner, const XYZ& target) {
    // Rails that arrive at the same corner must agree on where it goes, or the sides would come
    // apart there.
    if (const XYZ* known = findTarget(corner)) {
        m_possible &= vecAlmostEqual(*known, target, kOnPlaneTolerance);
    } else {
        m_moves.emplace_back(corner, target);
    }
}

const XYZ* RimSlide::findTarget(const XYZ& corner) const {
    const auto move =
        std::ranges::find_if(m_moves, [&](const auto& known) { return vecAlmostEqual(known.first, corner); });
    return move == m_moves.end() ? nullptr : &move->second;
}

void RimSlide::layRimEdge(RimEdge& rim) {
    const XYZ* from = findTarget(rim.use.start());
    const XYZ* to = findTarget(rim.use.end());
    if (!from || !to) {
        m_possible = false;
        return;
    }
    rim.target = sectionCurve(*rim.side, m_kept, *from, *to);
    // The normal crossed with the direction of the edge points to its left, so the volume is
    // positive when the kept side lies there. Corners that have changed places fail this on a flat
    // side. On a round one the new arc may instead go the long way about: a rim arc of a quarter
    // turn is refused from three quarters on.
    const bool hasInsideToItsLeft = vecVolume(rim.side->normalAt(*from), rim.target.derivativeAt(0), m_kept.inward) > 0;
    m_possible &= hasInsideToItsLeft && rim.target.sweep() < rim.use.curve().sweep() + kPi;
}

bool RimSlide::meetsOtherEdges() const {
    // The far end of a curved member may well lie beyond the plane.
    const bool isStraight =
        std::ranges::all_of(m_rails, [](const Rail& rail) { return rail.edge->getCurve().isLine(); });
    const auto isMet = [&](const Edge* edge) {
        const Interval depths = edge->getCurve().depthsIn(m_kept);
        // In a straight member any other edge with a part beyond the plane counts. In a curved one
        // the edge must have parts on both sides, since a far stretch may lie wholly beyond
        // without being touched by this end.
        return depths.low < -kOnPlaneTolerance && (isStraight || depths.high > kOnPlaneTolerance) &&
               !bordersOnEnd(*edge) && std::ranges::find(m_rails, edge, &Rail::edge) == m_rails.end();
    };
    return std::ranges::any_of(m_rim,
                               [&](const RimEdge& rim) { return std::ranges::any_of(rim.side->getEdges(), isMet); });
}

// Call this only when isPossible() holds, as the rim edges may otherwise have no target curve.
Face* RimSlide::apply(Geometry& solid, const Plane& plane) {
    // Without the end faces the rim edges have one face each, and that is how capOpening finds the
    // opening.
    for (Face* face : m_endFaces) {
        solid.removeFace(*face);
    }
    for (const Rail& rail : m_rails) {
        rail.edge->setCurve(rail.edge->getCurve().part(rail.fractions.low, rail.fractions.high));
    }
    for (RimEdge& rim : m_rim) {
        // The target runs the way the side uses the edge, so it is turned round where that use
        // goes against the edge's own curve.
        rim.use.edge().setCurve(rim.use.side() == 0 ? rim.target : rim.target.reversed());
    }
    for (const RimEdge& rim : m_rim) {
        rim.side->updateEnvelope();
    }
    return capOpening(solid, plane, m_kept);
}

double greatestDepthOf(const Arr<Face*>& faces, const HalfSpace& space) {
    double depth = -kHuge;
    for (const Face* face : faces) {
        for (const Edge* edge : face->getEdges()) {
            depth = std::max(depth, edge->getCurve().depthsIn(space).high);
        }
    }
    return depth;
}

/// For a plane that cuts into more than the rails: pushes the end out until all of it is past the plane, and cuts.
Face* overshootAndTrim(Geometry& solid, Arr<Face*> endFaces, const Plane& target, const HalfSpace& kept) {
    constexpr int kMostPushes = 4;
    // An end whose greatest depth is at or below the tolerance has nothing left on the kept side.
    // After four pushes that do not achieve this the attempt is given up.
    for (int push = 0; greatestDepthOf(endFaces, kept) > kOnPlaneTolerance; ++push) {
        const auto [point, outward] = endFaces[0]->evaluateAtCenterOfEnvelope();
        // Moving along the end's normal gains depth by the cosine of its tilt, hence the division.
        // A depth of 8 takes a push of 10 for an end parallel to the plane and 20 for one tilted
        // by 60 degrees, plus the tolerance.
        const double distance = 1.25 * greatestDepthOf(endFaces, kept) / -outward.dot(kept.inward) + kVertexTolerance;
        const Plane further(outward, point + outward * distance);
        RimSlide slide(endFaces, halfSpaceOf(further, PlaneSide::Behind));
        if (push == kMostPushes || !slide.isPossible()) {
            return nullptr;
        }
        // The slide replaced all end faces by one, and the old pointers must not be used again.
        endFaces = {slide.apply(solid, further)};
    }
    PlaneClipper clipper(solid, kept);
    clipper.splitEdges(solid.getEdges());
    // Without this, other stretches of a curved member beyond the plane would be cut off too.
    clipper.confineTo(endFaces);
    clipper.clipAll();
    return capOpening(solid, target, kept);
}

}  // namespace

Err SewShell(Geometry& solid, const Plane& target, const Arr<const Face*>& endFaces, int faceTag) {
    // The work is done on a copy, whose faces come in the same order, so that a failure changes nothing.
    Geometry work(solid);
    const Arr<const Face*> faces = std::as_const(solid).getFaces();
    const Arr<Face*> workFaces = work.getFaces();
    Arr<Face*> workEnds;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (std::ranges::find(endFaces, faces[i]) != endFaces.end()) {
            workEnds.push_back(workFaces[i]);
        }
    }
    // Repeated faces count once, so the sizes differ just when a face given is not one of the
    // solid's.
    if (workEnds.empty() || workEnds.size() != Set<const Face*>(endFaces.begin(), endFaces.end()).size()) {
        return Err::BadArguments;
    }
    const double facing = endFaces[0]->evaluateAtCenterOfEnvelope().normal.dot(target.getNorm());
    // A plane edge-on to the end gives no sign by which to choose the side to keep.
    if (almostZero(facing) || !work.isSolid()) {
        return Err::Failed;
    }

    const HalfSpace kept = halfSpaceOf(target, facing > 0 ? PlaneSide::Behind : PlaneSide::Front);
    RimSlide slide(workEnds, kept);
    Face* sewn = slide.isPossible() && !slide.meetsOtherEdges() ? slide.apply(work, target)
                                                                : overshootAndTrim(work, workEnds, target, kept);
    if (!sewn) {
        return Err::Failed;
    }
    // The first end face still belongs to the untouched solid, so it has to be read before
    // replaceShape.
    sewn->copyIdentityFrom(*endFaces[0]);
    if (faceTag != kNoTag) {
        sewn->setTag(faceTag);
        sewn->setHistory({FaceOrigin::Cut});
    }
    work.tagUntagged();
    work.compact();
    solid.replaceShape(std::move(work));
    return Err::Ok;
}

}  // namespace brelm
