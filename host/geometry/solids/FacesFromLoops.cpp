// Builds a face from loops of curves: joins their ends, checks them, and tells outer loops from holes.
#include <algorithm>

#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Geometry.h"

namespace brelm {
namespace {

/// Makes neighbours share their vertex exactly. False when there is a gap.
bool weldEnds(EdgeLoop& loop) {
    for (int i = 0; i < loop.size(); ++i) {
        Edge& before = loop[i].edge();
        Edge& after = loop[(i + 1) % loop.size()].edge();
        if (vecDist(before.getCurve().end(), after.getCurve().start()) > kVertexTolerance) {
            return false;
        }
        // A line gives way to an arc, which would otherwise leave its circle.
        const XYZ vertex = after.getCurve().isLine() ? before.getCurve().end() : after.getCurve().start();
        before.setCurve(before.getCurve().withEnds(before.getCurve().start(), vertex));
        after.setCurve(after.getCurve().withEnds(vertex, after.getCurve().end()));
    }
    return true;
}

bool liesOnSurface(const EdgeLoop& loop, const Surface& surface) {
    return std::ranges::all_of(loop, [&](const EdgeUse& use) {
        // The middle of a line is not tested: on a cylinder it may be a chord of a free-form curve.
        const XYZ other = use.edge().evalxyz(use.edge().getCurve().isLine() ? 1 : 0.5);
        return almostZero(surface.signedDistance(use.start()), kVertexTolerance) &&
               almostZero(surface.signedDistance(other), kVertexTolerance);
    });
}

/// Judged at the first point of `inner` that does not touch `outer`.
bool loopEncloses(const EdgeLoop& outer, const EdgeLoop& inner, const Surface& surface) {
    for (const EdgeUse& use : inner) {
        const XYZ probe = use.edge().evalxyz(0.5);
        const auto touches = [&](const EdgeUse& other) {
            return other.edge().projectPnt(probe).distance <= kVertexTolerance;
        };
        if (std::ranges::none_of(outer, touches)) {
            const UV uv = surface.projectPntToSurf(probe).uv;
            Arr<double> crossings;
            outer.addCrossings(surface, uv.u, crossings);
            return std::ranges::count_if(crossings, [&](double v) { return v > uv.v; }) % 2 == 1;
        }
    }
    return false;
}

void orientByNesting(Arr<EdgeLoop>& loops, const Surface& surface) {
    for (EdgeLoop& loop : loops) {
        const auto depth = std::ranges::count_if(
            loops, [&](const EdgeLoop& other) { return &other != &loop && loopEncloses(other, loop, surface); });
        if ((loop.signedArea(surface) > 0) != (depth % 2 == 0)) {
            loop = loop.opposite();
        }
    }
}

}  // namespace

Face* Geometry::addFace(const Arr<const CurveLoop*>& loops, const Surface& surface, const FaceHist& history) {
    Arr<EdgeLoop> edgeLoops;
    int place = 0;
    for (const CurveLoop* loop : loops) {
        EdgeLoop& edges = edgeLoops.emplace_back();
        for (const GCurve& curve : *loop) {
            const EdgeHist origin{EdgeOrigin::Curve, curve.getTag() == kNoTag ? place : curve.getTag()};
            for (const EdgeCurve& piece : EdgeCurve::from(curve)) {
                if (piece.length() > kOnPlaneTolerance) {
                    edges.append({addEdge(piece, origin), 0});
                }
            }
            ++place;
        }
        if (!weldEnds(edges) || !liesOnSurface(edges, surface) || almostZero(edges.signedArea(surface))) {
            return nullptr;
        }
    }
    if (edgeLoops.empty()) {
        return nullptr;
    }
    orientByNesting(edgeLoops, surface);
    Face& face = addFace(surface, history);
    face.setLoops(std::move(edgeLoops));
    return &face;
}

Face* Geometry::addFace(const OwnerArr<CurveLoop>& loops, const Surface& surface, const FaceHist& history) {
    Arr<const CurveLoop*> present;
    for (const Owner<CurveLoop>& loop : loops) {
        if (loop) {
            present.push_back(loop.get());
        }
    }
    return addFace(present, surface, history);
}

Face* createFaceByCurveLoop(Geometry& geometry, const CurveLoop& loop) {
    const std::optional<Plane> plane = loop.getPlane();
    return plane ? geometry.addFace(Arr<const CurveLoop*>{&loop}, *plane) : nullptr;
}

}  // namespace brelm
