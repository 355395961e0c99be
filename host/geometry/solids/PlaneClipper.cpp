/*
 * Cuts the faces of a geometry along a plane and closes the opening with a new face. `splitEdges`
 * has to come first, because `placeOf` then judges an edge as a whole: inside, outside or on the
 * plane. `clip` keeps the runs of inside edges of a face, and `joinRuns` and `bridge` link them
 * along the section with new edges. `clipAll` does this to the whole geometry, which leaves edges
 * with a face on one side only, and `capOpening` gathers those into the loops of the cap.
 * `confineTo` can limit the cut beforehand to what hangs together with certain faces.
 */
#include "geometry/solids/PlaneClipper.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {
namespace {

/// Below this slope against its axis a plane meets a cylinder in two lines, as far as their order is concerned.
constexpr double kLeastEllipseSlope = 1e-6;

/// The axis about which the plane's section of a cylindrical face turns, with the inside to its left.
XYZ sectionTurnAxis(const Face& face, const HalfSpace& kept) {
    // For an upright cylinder with its normal outward and the upper part kept, this is the upward
    // axis, so the section runs counter-clockwise seen from above. Keeping the lower part or
    // turning the normal inward reverses it, and doing both restores it.
    const CylSurf& cylinder = *face.getCylinder();
    const bool isConvex = cylinder.normalPointsOutward() != face.isReversed();
    return (cylinder.getAxis().dot(kept.inward) > 0) == isConvex ? cylinder.getAxis() : -cylinder.getAxis();
}

/// Rises along the section of the face. The first number tells the two lines of a cylinder apart.
std::pair<bool, double> placeAlongSection(const Face& face, const HalfSpace& kept, const XYZ& point) {
    // With the normal towards the viewer and the kept side up, this points right, the way the
    // lower border of a counter-clockwise face runs.
    const XYZ onward = kept.inward.cross(face.normalAt(point));
    const CylSurf* cylinder = face.getCylinder();
    if (!cylinder) {
        return {false, onward.dot(point - kept.origin)};
    }
    const UV uv = cylinder->projectPntToSurf(point).uv;
    if (almostZero(cylinder->getAxis().dot(kept.inward), kLeastEllipseSlope)) {
        // On one of the two lines the section climbs the axis, on the other it descends. The flag
        // sorts them into separate groups, and the sign makes the second number grow along the
        // section in both.
        const bool rises = onward.dot(cylinder->getAxis()) > 0;
        return {rises, rises ? uv.v : -uv.v};
    }
    // The volume is positive when u grows in the sense in which the section turns, and negative
    // when it grows against it.
    return {false, vecVolume(cylinder->getXVec(), cylinder->getYVec(), sectionTurnAxis(face, kept)) * uv.u};
}

/// Where two parts of a solid touched along a line in the plane, each leaves an edge there. Their faces are joined to
/// each other, since the cap would have no width between them.
void closeSlits(Arr<EdgeUse>& rim) {
    for (size_t i = 0; i < rim.size();) {
        EdgeUse use = rim[i];
        // The midpoints are compared as well, since a line and an arc can share both ends.
        const auto twin = std::find_if(rim.begin() + i + 1, rim.end(), [&](const EdgeUse& other) {
            return vecAlmostEqual(other.start(), use.end()) && vecAlmostEqual(other.end(), use.start()) &&
                   vecAlmostEqual(other.edge().evalxyz(0.5), use.edge().evalxyz(0.5));
        });
        if (twin == rim.end()) {
            ++i;
            continue;
        }
        // The rim lists free sides, so the other side of the twin holds the face to be moved. Its
        // loop takes the first edge next to the twin before the twin is removed, because the twin
        // marks the position.
        Face& face = *twin->edge().getFace(1 - twin->side());
        use.edge().insertAfter(twin->edge(), face, use.side());
        twin->edge().removeFromLoop(face);
        // The twin lies behind `i`, so erasing it first leaves `i` valid. The next use then moves
        // into place `i`, hence no increment.
        rim.erase(twin);
        rim.erase(rim.begin() + i);
    }
}

/// Links edge uses end to start until each loop is back where it began.
Arr<EdgeLoop> chainUses(Arr<EdgeUse> uses) {
    Arr<EdgeLoop> loops;
    while (!uses.empty()) {
        EdgeLoop& loop = loops.emplace_back();
        for (auto next = uses.begin(); next != uses.end();) {
            loop.append(*next);
            const XYZ reached = next->end();
            uses.erase(next);
            const auto gapTo = [&](const EdgeUse& use) { return (use.start() - reached).lengthSquared(); };
            // The nearest start is taken rather than an equal one, so rounding differences at a
            // corner do not break the chain.
            next = std::ranges::min_element(uses, {}, gapTo);
            // A tie closes the loop. Loops that touch at a corner therefore come out as separate
            // ones.
            if (next != uses.end() && gapTo(loop[0]) <= gapTo(*next)) {
                break;
            }
        }
    }
    return loops;
}

}  // namespace

HalfSpace halfSpaceOf(const Plane& plane, PlaneSide side) {
    return {plane.getOrigin(), side == PlaneSide::Front ? plane.getNorm() : -plane.getNorm()};
}

EdgeCurve sectionCurve(const Face& face, const HalfSpace& kept, const XYZ& from, const XYZ& to) {
    const CylSurf* cylinder = face.getCylinder();
    if (!cylinder || almostZero(cylinder->getAxis().dot(kept.inward))) {
        return EdgeCurve::line(from, to);
    }
    const XYZ axis = sectionTurnAxis(face, kept);
    const XYZ radial = vecDecompose(from - cylinder->getCenter(), axis).across;
    const double sweep = vecAngle(radial, to - cylinder->getCenter(), axis);
    // The height of the arc over its chord: radius 2 and half a turn give 2. A sweep just short of
    // a full turn counts as a tiny one, and an arc too flat to tell from its chord becomes a line.
    const double sag = cylinder->getRadius() * (1 - std::cos(std::min(sweep, kTwoPi - sweep) / 2));
    if (sag < kEpsilon / 10) {
        return EdgeCurve::line(from, to);
    }
    // The circle through `from`, slid along the axis into the plane.
    const auto inPlane = [&](const XYZ& v) { return v - axis * (v.dot(kept.inward) / axis.dot(kept.inward)); };
    // The slide is linear, so the angle swept on the circle serves unchanged as the sweep of the
    // ellipse.
    return EdgeCurve::conic(from, to, from - inPlane(radial), inPlane(axis.cross(radial)), sweep);
}

void PlaneClipper::splitEdges(const Arr<Edge*>& edges) {
    for (Edge* edge : edges) {
        const Arr<double> crossings = edge->getCurve().crossings(m_kept);
        double left = 1;
        // From the last crossing to the first, because `splitEdge` leaves the front part in
        // `edge`. Each fraction is rescaled to what is left: crossings at 0.25 and 0.75 split at
        // 0.75 and then at 0.25 / 0.75, a third.
        for (auto crossing = crossings.rbegin(); crossing != crossings.rend(); ++crossing) {
            m_geometry.splitEdge(*edge, *crossing / left);
            left = *crossing;
        }
    }
}

PlaneClipper::Place PlaneClipper::placeOf(const Edge& edge) const {
    // Once the cut is confined, an edge that was not reached counts as inside wherever it lies, so
    // its faces are not cut there.
    if (m_exposed && !m_exposed->contains(&edge)) {
        return Place::Inside;
    }
    const Interval depths = edge.getCurve().depthsIn(m_kept);
    if (std::max(depths.high, -depths.low) <= kOnPlaneTolerance) {
        return Place::OnPlane;
    }
    // After splitting, an edge strays over the plane by no more than rounding, and the middle
    // ignores that: depths from -1e-9 to 3 give 1.5, inside.
    return depths.middle() > 0 ? Place::Inside : Place::Outside;
}

void PlaneClipper::confineTo(const Arr<Face*>& faces) {
    Set<const Edge*> exposed;
    Arr<const Edge*> pending;
    const auto expose = [&](const EdgeLoop& loop) {
        for (const EdgeUse& use : loop) {
            if (placeOf(use.edge()) != Place::Inside && exposed.insert(&use.edge()).second) {
                pending.push_back(&use.edge());
            }
        }
    };
    for (const Face* face : faces) {
        std::ranges::for_each(face->getLoops(), expose);
    }

    // Edges hang together when they bound the same piece of what would be cut off a face. Holes go along.
    PlaneClipper offcuts(m_geometry, m_kept.opposite());
    Map<const Face*, Arr<EdgeLoop>> unreached;
    while (!pending.empty()) {
        const Edge* edge = pending.back();
        pending.pop_back();
        for (const Face* face : {edge->getFace(0), edge->getFace(1)}) {
            if (!face) {
                continue;
            }
            if (!unreached.contains(face)) {
                unreached[face] = offcuts.clip(*face);
            }
            // A loop is dropped once it is reached, so it is exposed one time only. The search
            // ends because an edge enters `pending` just when it is new to `exposed`.
            std::erase_if(unreached[face], [&](const EdgeLoop& loop) {
                const auto isThatEdge = [edge](const EdgeUse& use) { return &use.edge() == edge; };
                const bool isReached = std::ranges::any_of(loop, isThatEdge) || !face->isOuterLoop(loop);
                if (isReached) {
                    expose(loop);
                }
                return isReached;
            });
        }
    }
    // Set last, since `placeOf` must go by the plane alone while the search runs.
    m_exposed = std::move(exposed);
}

bool PlaneClipper::keeps(const Face& face, const EdgeUse& use) const {
    const Place place = placeOf(use.edge());
    if (place != Place::OnPlane) {
        return place == Place::Inside;
    }
    // An edge in the plane goes with the side on which its face lies.
    const EdgeCurve curve = use.curve();
    // Normal cross direction points from the border into the face, so the result is positive when
    // the face lies on the kept side.
    return vecVolume(face.normalAt(curve.pointAt(0.5)), curve.derivativeAt(0.5), m_kept.inward) > 0;
}

Arr<EdgeLoop> PlaneClipper::clip(const Face& face, const Arr<EdgeLoop>& neighbour) {
    const Arr<const Edge*> edges = face.getEdges();
    const auto reaches = [&](Place place) {
        return std::ranges::any_of(edges, [&](const Edge* edge) { return placeOf(*edge) == place; });
    };
    // A face that lies in the plane has no edge inside either and is dropped here; the cap takes
    // its place.
    if (!reaches(Place::Inside)) {
        return {};
    }
    if (!reaches(Place::Outside)) {
        return face.getLoops();
    }

    Arr<EdgeLoop> untouched;
    Arr<Run> runs;
    for (const EdgeLoop& loop : face.getLoops()) {
        // Starting behind an edge that is not kept means that no run is torn apart at the end of
        // the list. With five edges and the gap at 2, the order is 3, 4, 0, 1. A loop with nothing
        // to keep yields no run and disappears.
        const auto gap = std::ranges::find_if_not(loop, [&](const EdgeUse& use) { return keeps(face, use); });
        if (gap == loop.end()) {
            untouched.push_back(loop);
            continue;
        }
        bool running = false;
        for (int step = 1; step < loop.size(); ++step) {
            const EdgeUse& use = loop[int(gap - loop.begin() + step) % loop.size()];
            const bool wasRunning = std::exchange(running, keeps(face, use));
            if (running) {
                (wasRunning ? runs.back() : runs.emplace_back()).push_back(use);
            }
        }
    }
    Arr<EdgeLoop> loops = joinRuns(face, runs, neighbour);
    loops.insert(loops.end(), untouched.begin(), untouched.end());
    return loops;
}

Arr<EdgeLoop> PlaneClipper::joinRuns(const Face& face, const Arr<Run>& runs, const Arr<EdgeLoop>& neighbour) {
    // Along the section the face begins where a run leaves and ends where one enters, so the n-th of each are a pair.
    Arr<size_t> leaving(runs.size());
    std::iota(leaving.begin(), leaving.end(), 0);
    Arr<size_t> entering = leaving;
    std::ranges::stable_sort(leaving, {},
                             [&](size_t run) { return placeAlongSection(face, m_kept, runs[run].back().end()); });
    std::ranges::stable_sort(entering, {},
                             [&](size_t run) { return placeAlongSection(face, m_kept, runs[run].front().start()); });
    // Say run 0 leaves at 1 and run 1 at 6. If they enter at 9 and 3, each follows the other and
    // they form one loop. If they enter at 3 and 9, each follows itself and the face falls into
    // two pieces.
    Arr<size_t> successor(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        successor[leaving[i]] = entering[i];
    }

    Arr<EdgeLoop> loops;
    Arr<bool> taken(runs.size());
    for (size_t first = 0; first < runs.size(); ++first) {
        Arr<EdgeUse> uses;
        for (size_t run = first; !taken[run]; run = successor[run]) {
            taken[run] = true;
            uses.insert(uses.end(), runs[run].begin(), runs[run].end());
            const XYZ from = runs[run].back().end();
            const XYZ to = runs[successor[run]].front().start();
            // Runs that already meet at a point of the plane need no edge between them.
            if (!vecAlmostEqual(from, to)) {
                uses.push_back(bridge(face, from, to, neighbour));
            }
        }
        if (!uses.empty()) {
            loops.emplace_back(std::move(uses));
        }
    }
    return loops;
}

EdgeUse PlaneClipper::bridge(const Face& face, const XYZ& from, const XYZ& to, const Arr<EdgeLoop>& neighbour) {
    for (const EdgeLoop& loop : neighbour) {
        for (const EdgeUse& use : loop) {
            // An edge that the neighbour has just made and that bounds no face yet is shared from
            // its other side, so that both pieces meet in one edge. The ends must match exactly.
            if (!use.edge().isActive() && use.start() == to && use.end() == from) {
                return use.opposite();
            }
        }
    }
    return {m_geometry.addEdge(sectionCurve(face, m_kept, from, to), {EdgeOrigin::Cut, face.getTag()}), 0};
}

void PlaneClipper::clipAll() {
    for (Face* face : m_geometry.getFaces()) {
        // A face without loops has no edge inside, so `clip` would return nothing and the face
        // would be removed.
        if (face->getLoops().empty()) {
            continue;
        }
        if (Arr<EdgeLoop> loops = clip(*face); loops.empty()) {
            m_geometry.removeFace(*face);
        } else {
            face->setLoops(std::move(loops));
        }
    }
}

Face* capOpening(Geometry& geometry, const Plane& plane, const HalfSpace& kept) {
    Arr<EdgeUse> rim;
    ElementId material;
    for (Edge* edge : geometry.getEdges()) {
        // In a solid whose faces have been clipped, these are the edges around the opening. The
        // outer edges of a sheet have one face as well, so this is meant for solids only.
        if (edge->numFaces() == 1) {
            const int freeSide = edge->getFace(0) ? 1 : 0;
            rim.emplace_back(*edge, freeSide);
            material = edge->getFace(1 - freeSide)->getRenderStyleId();
            // A seam that the plane runs along has become a corner.
            if (edge->getVisibleType() == VisibleType::Seam) {
                edge->setVisibleType(VisibleType::Visible);
            }
        }
    }
    closeSlits(rim);
    if (rim.empty()) {
        return nullptr;
    }
    Face& cap = geometry.addFace(plane, {FaceOrigin::Cut});
    // The normal of the cap must point out of the solid, away from the kept side, so the face is
    // reversed when the plane's own normal points inward.
    cap.setFaceFlag(FaceFlag::Reversed, plane.getNorm().dot(kept.inward) > 0);
    cap.setRenderStyleId(material);
    cap.setLoops(chainUses(std::move(rim)));
    return &cap;
}

}  // namespace brelm
