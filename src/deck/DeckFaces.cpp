// The faces and edges of the deck drawing: the borders of a cut face, cutting a face short at its ends, replacing a
// stretch of its boundary by the deck's profile, and the looks of its edges.

#include <cmath>

#include "deck/DeckGeometry.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/FaceEditing.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Projection.h"

namespace trabeon {

namespace {

// Values of the style field. hide() writes kHidden, markCutFaceEdges writes kSeam, and
// hideEdgesInsideFragments considers just the edges that are still kDrawn.
constexpr int kDrawn = 0;
constexpr int kSeam = 5;
constexpr int kHidden = 7;

// Being within kEpsilon of one of the faces is enough. A missing list answers false, and null
// entries are passed over.
bool liesOnFaces(const XYZ& point, const Arr<const Face*>* faces) {
    if (!faces) {
        return false;
    }
    return std::ranges::any_of(
        *faces, [&](const Face* face) { return face && face->projectPntToSurf(point).distance <= kEpsilon; });
}

// A loop without curves answers kHuge, so no point counts as lying on it.
double distanceToLoop(const XYZ& point, const CurveLoop& loop) {
    double nearest = kHuge;
    for (const GCurve& curve : loop) {
        nearest = std::min(nearest, curve.closestPoint(point).distance);
    }
    return nearest;
}

void hide(GNode& node) {
    setStyleField(node, kHidden);
}

/// An edge as the face's loop walks it, counter-clockwise about the face's outward normal.
struct Walk {
    Edge* edge;
    bool forward;  ///< along the edge's own direction

    XYZ start() const { return edge->getCurve().endPoint(forward ? 0 : 1); }
    XYZ end() const { return edge->getCurve().endPoint(forward ? 1 : 0); }
};

// Side 0 of an edge use means that the loop follows the edge's own direction; loopOf turns a walk
// back by the same rule. The const is cast away because later steps split and restyle the edges.
Arr<Walk> walkOf(const EdgeLoop& loop) {
    Arr<Walk> walk;
    for (const EdgeUse& use : loop) {
        walk.push_back({const_cast<Edge*>(&use.edge()), use.side() == 0});
    }
    return walk;
}

EdgeLoop loopOf(const Arr<Walk>& walk) {
    EdgeLoop loop;
    for (const Walk& step : walk) {
        loop.append({*step.edge, step.forward ? 0 : 1});
    }
    return loop;
}

// A place on a face's boundary, with param running from 0 to 1 in the direction of the walk. A
// loop of -1 means that no edge was found.
struct BoundaryPoint {
    int loop = -1;
    int step = -1;
    /// Along the walk.
    double param = 0;
    XYZ point;
    double distance = kHuge;
};

// The strict comparison lets the first of equally near steps win, so a point at a vertex may be
// named as the end of one step or the start of another; moveOffStepEnds settles that later. The
// fraction is turned round for an edge walked backwards: 0.25 along the edge is 0.75 along the
// walk.
BoundaryPoint nearestOnBoundary(const Face& face, const XYZ& point) {
    BoundaryPoint nearest;
    for (int l = 0; l < static_cast<int>(face.getLoops().size()); ++l) {
        const Arr<Walk> walk = walkOf(face.getLoops()[l]);
        for (int s = 0; s < static_cast<int>(walk.size()); ++s) {
            const EdgeProjection foot = walk[s].edge->projectPnt(point);
            if (foot.distance < nearest.distance) {
                nearest = {l, s, walk[s].forward ? foot.fraction : 1 - foot.fraction, foot.point, foot.distance};
            }
        }
    }
    return nearest;
}

/// Makes a vertex of the boundary at the point, and answers the step of the walk that starts there.
int splitWalkAt(Geometry& geometry, Arr<Walk>& walk, int step, double param) {
    constexpr double kAtEnd = 0.999999999;
    // Next to an existing vertex no new one is made, which avoids edges of almost no length.
    if (param < kEpsilon) {
        return step;
    }
    if (param > kAtEnd) {
        return (step + 1) % static_cast<int>(walk.size());
    }
    Walk& split = walk[step];
    // The split takes a fraction in the edge's own direction, so a backward step at 0.25 of the
    // walk is cut at 0.75 of the edge. The new edge beyond the cut then comes first in the walk
    // and goes in before the old one; on a forward step it goes in after. Either way, the step
    // that starts at the new vertex is step + 1.
    Edge& rest = geometry.splitEdge(*split.edge, split.forward ? param : 1 - param);
    if (split.forward) {
        walk.insert(walk.begin() + step + 1, {&rest, true});
        return step + 1;
    }
    walk.insert(walk.begin() + step, {&rest, false});
    return step + 1;
}

}  // namespace

// Takes away the boundary edges that have both ends on one reference and chains the rest, which
// must give exactly two loops. The references are either two lists of faces or two loops, not
// both. fixDeckCutFaceBorder calls it twice: with the top and bottom faces to get the end borders,
// then with those end borders to get the top and bottom borders. On failure nothing is added to
// the output.
Err getCutFaceBorderLoops(const Face* face, Arr<const Face*>* const refFaces[2], const OwnerArr<CurveLoop>& refLoops,
                          const XYZ& normal, OwnerArr<CurveLoop>* out) {
    const bool byFaces = refFaces != nullptr;
    if (!face || !out || byFaces == !refLoops.empty() || (!byFaces && refLoops.size() < 2)) {
        dbgWarn("Wrong parameters");
        return Err::Failed;
    }
    const auto liesOn = [&](const XYZ& point, int reference) {
        return byFaces ? liesOnFaces(point, refFaces[reference])
                       : refLoops[reference] && distanceToLoop(point, *refLoops[reference]) <= kEpsilon;
    };
    OwnerArr<GCurve> borderCurves;
    for (const EdgeLoop& loop : face->getLoops()) {
        for (const EdgeUse& use : loop) {
            // An edge from one reference to the other stays. On a rectangular face between top and
            // bottom faces, the top and bottom edges go and the two sides remain.
            const bool onOne =
                (liesOn(use.start(), 0) && liesOn(use.end(), 0)) || (liesOn(use.start(), 1) && liesOn(use.end(), 1));
            if (!onOne) {
                borderCurves.push_back(use.convertToCrv());
            }
        }
    }
    Arr<GCurve*> curves;
    for (const Owner<GCurve>& curve : borderCurves) {
        curves.push_back(curve.get());
    }
    OwnerArr<CurveLoop> loops;
    makeCurveLoopsFromCurves(curves, &loops);
    // A notch in the top or bottom can leave a loop of its own that starts and ends on the same
    // reference; such loops are dropped. Going backwards keeps the remaining indices right while
    // erasing.
    if (byFaces && loops.size() != 2) {
        for (int i = static_cast<int>(loops.size()) - 1; i >= 0; --i) {
            const XYZ start = loopStartOf(*loops[i]);
            const XYZ end = loopEndOf(*loops[i]);
            if ((liesOn(start, 0) && liesOn(end, 0)) || (liesOn(start, 1) && liesOn(end, 1))) {
                loops.erase(loops.begin() + i);
            }
        }
    }
    if (loops.size() != 2) {
        return Err::NoLoops;
    }
    if (byFaces) {
        const XYZ s0 = loopStartOf(*loops[0]);
        const XYZ e0 = loopEndOf(*loops[0]);
        const XYZ s1 = loopStartOf(*loops[1]);
        const XYZ e1 = loopEndOf(*loops[1]);
        const bool oneRunsDown = (e0.z < s0.z) != (e1.z < s1.z);
        const XYZ between = oneRunsDown ? e0 - e1 : e0 - s1;
        // Just the horizontal part of the step between the loops counts here, and its sign puts
        // them in a fixed order about the normal. With the normal (0, 1, 0) and loops at x = 5 and
        // x = 0, the turn is -5 and they are swapped, so the one at x = 0 comes first. Loops
        // straight above each other have no such order and are turned down.
        const double turn = normal.cross(between).z;
        if (std::abs(turn) <= kEpsilon) {
            dbgWarn("Unexpected Face Border");
            return Err::NoLoops;
        }
        if (turn < 0) {
            std::swap(loops[0], loops[1]);
        }
    } else {
        // These heights are read before the flips. Flipping makes both loops run from reference 0
        // to reference 1, and if exactly one was flipped, the old start of the first lies at the
        // same side as the old end of the second. With a top from 2 up to 6 and a bottom stored
        // from 4 down to 0, comparing 2 with 4 would swap them wrongly; comparing 2 with 0 keeps
        // the higher loop first.
        const double s0 = loopStartOf(*loops[0]).z;
        const double s1 = loopStartOf(*loops[1]).z;
        const double e1 = loopEndOf(*loops[1]).z;
        int flipped = 0;
        for (Owner<CurveLoop>& loop : loops) {
            if (distanceToLoop(loopEndOf(*loop), *refLoops[0]) < distanceToLoop(loopStartOf(*loop), *refLoops[0])) {
                loop->flip();
                ++flipped;
            }
        }
        if (s0 < (flipped == 1 ? e1 : s1)) {
            std::swap(loops[0], loops[1]);
        }
    }
    for (Owner<CurveLoop>& loop : loops) {
        out->push_back(std::move(loop));
    }
    return Err::Ok;
}

// Expects the upper border first and the lower second, as getCutFaceBorderLoops orders them when
// given loops. After both borders are fixed, a side whose flag is set is not cut. A border left
// without curves takes the whole face out of use and answers false.
bool trimFaceAtBorderEnds(Face* face, Geometry* geometry, const XYZ& dir, OwnerArr<CurveLoop>* borders, double tol,
                          bool flags[2]) {
    if (!face || !geometry || !borders || borders->size() != 2) {
        return false;
    }
    XYZ tangents[2][2]{};
    for (int b = 0; b < 2; ++b) {
        fixOrientedCurveLoopEnds(&(*borders)[b], dir, tol, flags, tangents[b]);
        if (!(*borders)[b] || (*borders)[b]->isEmpty()) {
            face->setInactive(true);
            hide(*face);
            dbgWarn("fixOrientedCurveLoopEnds empties CurveLoop");
            return false;
        }
    }
    const CurveLoop& upper = *(*borders)[0];
    const CurveLoop& lower = *(*borders)[1];
    for (const int side : {0, 1}) {
        if (flags[side]) {
            continue;
        }
        const XYZ upperPoint = upper.getEnd(side);
        const XYZ across = lower.getEnd(side) - upperPoint;
        // Where a border was fixed only by dropping curves, its new end curve gives the direction.
        const XYZ along = vecIsNull(tangents[0][side]) ? (side == 0 ? upper.first() : upper.last())->getEndTangent(side)
                                                       : tangents[0][side];
        // The double product lies in the plane of the two vectors, at right angles to the line
        // between the border ends, and points against the border's direction. With across (0, 0,
        // -1) and along (1, 0, 0) it is (-1, 0, 0), which leads out of the face at its start. At
        // the other end the sign is turned, so that the piece in front of the plane is again the
        // one outside.
        XYZ normal = across.cross(across.cross(along));
        if (side == 1) {
            normal = -normal;
        }
        if (vecIsNull(normal)) {
            dbgWarn("Unexpexted zero length splitNorm vector");
            continue;
        }
        // When the split answers the face itself as the front piece, nothing is hidden.
        if (Face* beyond = splitFaceWithSurface(*geometry, *face, Plane(normal.unit(), upperPoint)).front;
            beyond && beyond != face) {
            beyond->setInactive(true);
            hide(*beyond);
        }
    }
    return true;
}

namespace {

/// The piece, joined by straight lines to where its ends meet the boundary when they lie off it.
CurveLoop pathToBoundary(const CurveLoop& piece, const BoundaryPoint& start, const BoundaryPoint& end, double tol) {
    CurveLoop path = piece;
    if (start.distance > tol) {
        path.prepend(std::make_unique<GLine>(start.point, loopStartOf(path)));
    }
    if (end.distance > tol) {
        path.append(std::make_unique<GLine>(loopEndOf(path), end.point));
    }
    return path;
}

/// A start at the very end of its step moves to the next step's start, and an end at the very start of its step to
/// the previous step's end.
void moveOffStepEnds(BoundaryPoint& start, BoundaryPoint& end, int count) {
    // In a loop of four steps, a start at the end of step 3 becomes the start of step 0, and an
    // end at the start of step 0 becomes the end of step 3.
    if (start.param > 0.999999999) {
        start.step = (start.step + 1) % count;
        start.param = 0;
    }
    if (end.param < kEpsilon) {
        end.step = (end.step + count - 1) % count;
        end.param = 1;
    }
}

struct StretchEnds {
    XYZ start;
    XYZ end;
};

/// Makes vertices at both points. The first split moves the steps, so the end is found again, and both vertices by
/// where they lie.
StretchEnds splitAtStretchEnds(Geometry& geometry, Arr<Walk>& walk, const BoundaryPoint& start, const XYZ& endPoint) {
    const int first = splitWalkAt(geometry, walk, start.step, start.param);
    const XYZ startVertex = walk[first].start();
    int endStep = -1;
    double endParam = 0;
    double nearest = kHuge;
    for (int s = 0; s < static_cast<int>(walk.size()); ++s) {
        const EdgeProjection foot = walk[s].edge->projectPnt(endPoint);
        if (foot.distance < nearest) {
            nearest = foot.distance;
            endStep = s;
            endParam = walk[s].forward ? foot.fraction : 1 - foot.fraction;
        }
    }
    XYZ endVertex = walk[endStep].end();
    if (endParam < kEpsilon) {
        endVertex = walk[endStep].start();
    } else if (endParam <= 0.999999999) {
        splitWalkAt(geometry, walk, endStep, endParam);
        // After the split, the step at this index is the part before the new vertex, whichever way
        // the edge is walked, so its end is the vertex.
        endVertex = walk[endStep].end();
    }
    return {startVertex, endVertex};
}

/// The step that starts at the vertex, or the walk's size when none does.
int stepStartingAt(const Arr<Walk>& walk, const XYZ& vertex) {
    // The comparison is exact, which relies on the vertex having been read from an edge of this
    // walk and not computed separately.
    return static_cast<int>(std::ranges::find_if(walk, [&](const Walk& step) { return step.start() == vertex; }) -
                            walk.begin());
}

/// The step that ends at the vertex, or the walk's size when none does.
int stepEndingAt(const Arr<Walk>& walk, const XYZ& vertex) {
    return static_cast<int>(std::ranges::find_if(walk, [&](const Walk& step) { return step.end() == vertex; }) -
                            walk.begin());
}

/// The new edges, which run along the path projected onto the face from one vertex to the other. False when the
/// path cannot be laid on the face.
bool edgesAlongPath(const Face& face, Geometry& geometry, const CurveLoop& path, const StretchEnds& ends,
                    Arr<Walk>& made) {
    // Each new edge starts where the last one ended, so small gaps left by the projection are
    // closed. Pieces shorter than kEpsilon are dropped except the last, which is made to reach the
    // end vertex exactly.
    XYZ at = ends.start;
    const int curves = path.numCurves();
    for (int c = 0; c < curves; ++c) {
        const GCurve& curve = path[c];
        Owner<GCurve> onFace = projectCurveOntoSurface(face.getSurface(), curve, face.normalAt(curve.getEnd(0)));
        if (!onFace) {
            dbgWarn("projectCurve failed in pFace.");
            return false;
        }
        Arr<EdgeCurve> shapes = EdgeCurve::from(*onFace);
        if (shapes.empty()) {
            dbgWarn("Too few EdgePnts.");
            return false;
        }
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            const bool isLast = c == curves - 1 && s + 1 == shapes.size();
            const XYZ next = isLast ? ends.end : shapes[s].end();
            if (vecDist(at, next) < kEpsilon && !isLast) {
                continue;
            }
            Edge& edge = geometry.addEdge(shapes[s].withEnds(at, next), {EdgeOrigin::Curve, curve.getTag()});
            made.push_back({&edge, true});
            at = next;
        }
    }
    return true;
}

struct ReplacedStretch {
    /// The edited loop as it now runs.
    Arr<Walk> loop;
    Arr<Edge*> removed;
};

/// Gives the face's loop the new edges in place of the steps from `from` to `to`.
ReplacedStretch replaceStretch(Face& face, Arr<EdgeLoop> loops, int loopIndex, const Arr<Walk>& walk, int from, int to,
                               const Arr<Walk>& made) {
    // Indices wrap round the loop. With six steps, from 4 and to 1, steps 2 and 3 are kept and 4,
    // 5, 0 and 1 are removed. If the stretch is the whole loop, nothing is kept and the new edges
    // make up the loop alone.
    Arr<Walk> kept;
    Arr<Edge*> removed;
    const int size = static_cast<int>(walk.size());
    for (int s = (to + 1) % size; s != from; s = (s + 1) % size) {
        kept.push_back(walk[s]);
    }
    for (int s = from;; s = (s + 1) % size) {
        removed.push_back(walk[s].edge);
        if (s == to) {
            break;
        }
    }
    // The kept steps end at the start vertex and begin at the end vertex, so putting the new edges
    // behind them closes the loop.
    kept.insert(kept.end(), made.begin(), made.end());
    loops[loopIndex] = loopOf(kept);
    face.setLoops(std::move(loops));
    return {std::move(kept), std::move(removed)};
}

/// Draws the open edges of the edited loop, whose other loops keep their looks, and hides the edges taken out that
/// no face uses any more. Those that border another face stay with it as they are.
void restyleEdges(Face& face, const ReplacedStretch& replaced) {
    for (const Walk& step : replaced.loop) {
        if (!step.edge->getOtherFace(face)) {
            setStyleField(*step.edge, kDrawn);
        }
    }
    for (Edge* edge : replaced.removed) {
        if (edge->getSideOf(face) >= 0) {
            dbgWarn("Wrong faceInd");
        } else if (edge->numFaces() == 0) {
            hide(*edge);
        }
    }
}

}  // namespace

// Replaces the stretch of the boundary that the walk covers from the point nearest ends[0] to the
// one nearest ends[1]; exchanging the ends would take out the other part of the loop. The piece
// has to run in the same direction. Err::Ok also comes back when there was nothing to edit, as for
// a face without edges or two ends that meet in one point.
Err editFaceAlongLoop(Face* face, CurveLoop* piece, Geometry* geometry, const XYZ ends[2], double tol) {
    if (!face || !piece || !geometry || piece->isEmpty()) {
        return Err::Failed;
    }
    BoundaryPoint start = nearestOnBoundary(*face, ends[0]);
    BoundaryPoint end = nearestOnBoundary(*face, ends[1]);
    if (start.loop < 0) {
        dbgWarn("Unexpected pEdgeBeg == 0");
        return Err::Ok;
    }
    if (end.loop < 0) {
        dbgWarn("Unexpected pEdgeEnd == 0");
        return Err::Ok;
    }
    const CurveLoop path = pathToBoundary(*piece, start, end, tol);
    Arr<EdgeLoop> loops = face->getLoops();
    // Only a stretch of one loop can be replaced: an end on another loop names no step of this one.
    if (start.loop != end.loop) {
        dbgWarn("Unexpected Split");
        return Err::Failed;
    }
    Arr<Walk> walk = walkOf(loops[start.loop]);
    moveOffStepEnds(start, end, static_cast<int>(walk.size()));
    if (start.step == end.step && std::abs(start.param - end.param) < kEpsilon) {
        return Err::Ok;
    }

    const StretchEnds vertices = splitAtStretchEnds(*geometry, walk, start, end.point);
    const int from = stepStartingAt(walk, vertices.start);
    const int to = stepEndingAt(walk, vertices.end);
    // Without both vertices there is no stretch to take out.
    if (from >= static_cast<int>(walk.size()) || to >= static_cast<int>(walk.size())) {
        dbgWarn("Unexpected Split");
        return Err::Failed;
    }
    Arr<Walk> made;
    if (!edgesAlongPath(*face, *geometry, path, vertices, made)) {
        return Err::Failed;
    }
    // The loops are replaced before the restyling, which asks the edges what faces they border
    // now.
    restyleEdges(*face, replaceStretch(*face, std::move(loops), start.loop, walk, from, to, made));
    face->updateEnvelope();
    return Err::Ok;
}

// The ends are points in order along a line, and the stretches from the first to the second, the
// third to the fourth and so on are the fragments. For ends at 0, 4, 6 and 10, an edge with its
// middle at 7 lies in the fragment from 6 to 10, and one at 5 lies in a gap and is left alone.
void hideEdgesInsideFragments(Face* face, Arr<const Face*>* faces, const Arr<XYZ>& ends, bool reveal) {
    if (!faces || faces->empty()) {
        dbgWarn("Wrong parameters");
        return;
    }
    if (!face) {
        return;
    }
    for (Edge* edge : face->getEdges()) {
        const auto [a, b] = edge->getEndsXyz();
        if (getStyleField(*edge) != kDrawn || !liesOnFaces(a, faces) || !liesOnFaces(b, faces)) {
            continue;
        }
        const XYZ middle = edge->evalxyz(0.5);
        const auto toEnd = [&](std::size_t i) { return XYZ{ends[i].x - middle.x, ends[i].y - middle.y, 0}; };
        for (std::size_t i = 1; i < ends.size(); ++i) {
            // Seen from a point between two ends, they lie in opposite directions, so the product
            // is negative. Heights are left out of it, and a middle exactly at an end gives 0 and
            // counts as outside.
            if (toEnd(i).dot(toEnd(i - 1)) < 0) {
                if (i % 2 == 1) {
                    setStyleField(*edge, reveal ? kDrawn : kHidden);
                }
                break;
            }
        }
    }
}

void markCutFaceEdges(Face* face) {
    if (!face) {
        return;
    }
    for (Edge* edge : face->getEdges()) {
        setStyleField(*edge, kSeam);
        edge->setFlag(NodeFlag::Pickable);
        edge->setFlag(NodeFlag::Referenceable);
    }
}

// Looks for an edge of the cut face that runs along the given edge, hands the style on to it and
// hides the given one, so that the line is not drawn twice. The first fitting edge ends the
// search; if none fits, nothing changes. Edges whose neighbouring face is missing or has no tag
// are passed over.
void transferEdgeStyle(Geometry* geometry, Face* cutFace, Edge* edge, double tol) {
    if (!geometry || !cutFace || !edge) {
        return;
    }
    const auto [a, b] = edge->getEndsXyz();
    const XYZ middle = edge->evalxyz(0.5);
    const int style = getStyleField(*edge);
    const auto near = [&](const XYZ& p, const XYZ& q) { return (p - q).lengthSquared() < tol * tol; };
    for (Edge* other : cutFace->getEdges()) {
        const Face* neighbour = other->getOtherFace(*cutFace);
        if (!neighbour || neighbour->getTag() == kNoTag) {
            continue;
        }
        const auto onOther = [&](const XYZ& point) { return other->projectPnt(point).distance <= tol; };
        // The middle is tested as well, because a curved edge can touch another at both ends and
        // still run elsewhere.
        if (!onOther(a) || !onOther(b) || !onOther(middle)) {
            continue;
        }
        const auto [c, d] = other->getEndsXyz();
        if ((near(a, c) && near(b, d)) || (near(a, d) && near(b, c))) {
            setStyleField(*other, style);
            hide(*edge);
            return;
        }
        const bool sharesA = near(a, c) || near(a, d);
        const bool sharesB = near(b, c) || near(b, d);
        // With one end shared, the longer edge is cut at the loose end. For an edge from 0 to 4
        // along one from 0 to 10, the cut is at 4; the part holding the middle at 2 takes the
        // style, and the part from 4 to 10 is hidden.
        if (sharesA != sharesB) {
            const XYZ loose = sharesA ? b : a;
            Edge& rest = geometry->splitEdge(*other, other->projectPnt(loose).fraction);
            for (Edge* part : {other, &rest}) {
                if (part->projectPnt(middle).distance <= tol) {
                    setStyleField(*part, style);
                } else {
                    hide(*part);
                }
            }
            hide(*edge);
            return;
        }
    }
}

// The first point farther than tol from the plane decides, so the answer holds for a face that
// does not cross the plane. With a tol of 0.01, distances of 0, 0.005 and 2 answer true at the
// third point. A face lying within tol of the plane answers false.
bool isFaceOnPositiveSide(const Face* face, const Plane& plane, double tol) {
    if (!face) {
        return false;
    }
    for (const Edge* edge : face->getEdges()) {
        for (const XYZ& point : edge->evaluatePnts()) {
            const double distance = plane.signedDistance(point);
            if (distance > tol) {
                return true;
            }
            if (distance < -tol) {
                return false;
            }
        }
    }
    return false;
}

}  // namespace trabeon
