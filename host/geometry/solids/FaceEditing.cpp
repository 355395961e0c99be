/*
 * Splits a face along a plane, or joins two faces, by rewriting lists of loops. Both functions
 * prepare new lists first and then hand them to setLoops, which moves the hold on the edge sides.
 * A side must be free before another face takes it, and that fixes the order of the last steps.
 */
#include "geometry/solids/FaceEditing.h"

#include <algorithm>

#include "geometry/solids/PlaneClipper.h"

namespace brelm {
namespace {

/// Takes the loop that holds the use out of the list, and gives the rest of it, starting behind the use.
Arr<EdgeUse> openLoopAt(Arr<EdgeLoop>& loops, const EdgeUse& use) {
    const auto loop =
        std::ranges::find_if(loops, [&](const EdgeLoop& any) { return std::ranges::count(any, use) > 0; });
    const auto at = std::ranges::find(*loop, use);
    // A loop a, b, c, d opened at b gives c, d, a.
    Arr<EdgeUse> rest(at + 1, loop->end());
    rest.insert(rest.end(), loop->begin(), at);
    loops.erase(loop);
    return rest;
}

/// Removing an edge that is used from both sides joins two loops, or parts one in two.
void dissolveEdge(Arr<EdgeLoop>& loops, Edge& edge) {
    Arr<EdgeUse> rest = openLoopAt(loops, {edge, 0});
    // When one loop holds both uses, a, e, b, opposite e has been opened to b, opposite e, a, and
    // parts into a and b. Either may be empty.
    if (const auto back = std::ranges::find(rest, EdgeUse{edge, 1}); back != rest.end()) {
        loops.emplace_back(Arr<EdgeUse>(back + 1, rest.end()));
        rest.erase(back, rest.end());
    } else {
        const Arr<EdgeUse> other = openLoopAt(loops, {edge, 1});
        rest.insert(rest.end(), other.begin(), other.end());
    }
    loops.emplace_back(std::move(rest));
}

}  // namespace

FaceSplit splitFaceWithSurface(Geometry& geometry, Face& face, const Plane& plane) {
    PlaneClipper behindClipper(geometry, halfSpaceOf(plane, PlaneSide::Behind));
    behindClipper.splitEdges(face.getEdges());
    Arr<EdgeLoop> behind = behindClipper.clip(face);
    Arr<EdgeLoop> front = PlaneClipper(geometry, halfSpaceOf(plane, PlaneSide::Front)).clip(face, behind);
    if (behind.empty() || front.empty()) {
        return front.empty() ? FaceSplit{.behind = &face} : FaceSplit{.front = &face};
    }

    Face& part = geometry.addFace(face.getSurface());
    part.copyIdentityFrom(face);
    part.setFaceFlag(FaceFlag::Reversed, face.isReversed());
    // Comes first because it frees the sides that the front loops claim next; afterwards it would
    // wipe out that claim.
    face.setLoops(std::move(behind));
    part.setLoops(std::move(front));
    return {&face, &part};
}

bool mergeFaces(Geometry& geometry, Face& into, Face& other) {
    const FacePoint sample = other.evaluateAtCenterOfEnvelope();
    if (&into == &other || !surfacesAreCoincident(into.getSurface(), other.getSurface(), kOnPlaneTolerance) ||
        into.normalAt(sample.point).dot(sample.normal) < 0) {
        return false;
    }
    Arr<EdgeLoop> loops = into.getLoops();
    loops.insert(loops.end(), other.getLoops().begin(), other.getLoops().end());
    for (Edge* edge : into.getEdges()) {
        if (edge->getOtherFace(into) == &other) {
            dissolveEdge(loops, *edge);
        }
    }
    // Waits until getOtherFace has found the shared edges, and comes before setLoops so that the
    // sides of the removed face are free.
    geometry.removeFace(other);
    into.setLoops(std::move(loops));
    return true;
}

}  // namespace brelm
