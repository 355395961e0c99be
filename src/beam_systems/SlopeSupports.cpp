/*
 * Raises the ends of beams to the heights of what the sides of the sketch rest on. A side that
 * defines a slope gets pairs of a support curve and its projection on the sketch plane; sides
 * between such sides share a plane spanned from one raised end to the next. collectSlopeSupports
 * stores both under the tag of the sketch curve, and liftEnds looks them up by the curve ids in
 * the identity of a beam, so these must be the same numbers.
 */
#include "beam_systems/SlopeSupports.h"

#include <cmath>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemCurveData.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/Projection.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

// Decides ties between heights and between distances, so that rounding does not choose the winner.
constexpr double kSlopeTol = 1e-9;
constexpr double kFar = 1e30;

/// The element on which a side of the boundary rests, when that side sets the slope of the beams.
const Element* slopeSupportOf(const CurveElem* curve) {
    // A null curve is allowed, since collectSlopeSupports passes on whatever the sketch finds for
    // a tag.
    if (!curve || !JoistSystemCurveData::getDefinesSlope(curve)) {
        return nullptr;
    }
    const auto* prop = dynamic_cast<const CurveSupportAssocProp*>(curve->getCurveAssocProp());
    return prop ? curve->getDocument().getElement(prop->getElementId()) : nullptr;
}

/// Level in plan across the side from S0 to S1.
XYZ acrossInPlan(const XYZ& s0, const XYZ& s1) {
    if (scalarAlmostEqual(s1.y - s0.y, 0.0)) {
        return {0, 1, 0};
    }
    // Perpendicular to the side in plan, but not of unit length: a side from (0,0) to (4,2) gives
    // (1,-2,0), and 4 - 4 = 0. A side along x would divide by zero and is answered above.
    return {1, -(s1.x - s0.x) / (s1.y - s0.y), 0};
}

std::optional<XYZ> onSupportNear(const SlopeSupports::SupportPair& pair, const GLine& probe, const XYZ& near) {
    const std::optional<CurveCrossing> found = intersectCurvesNearPnt(*pair.shadow, probe, near);
    // A crossing off the shadow is refused, because the support has no height there. Otherwise the
    // share of the way along the shadow is used on the support itself: 0.3 along the shadow of a
    // straight edge rising from 0 to 10 gives height 3.
    if (!found || !pair.shadow->isParamWithin(found->firstParam)) {
        return std::nullopt;
    }
    return pair.curve->evaluateNormalized(pair.shadow->normalizeParam(found->firstParam));
}

/// The edges of the wall's side face that do not run upright, with their shadows on the sketch plane.
Arr<SlopeSupports::SupportPair> wallSideEdges(const VWall& wall, const Plane& sketchPlane) {
    // An empty list is a valid answer: it sends findSupportHeights on to the wall's location
    // curve.
    Arr<SlopeSupports::SupportPair> pairs;
    const int faceId = wall.getSideFaceId(WallSide::Exterior);
    if (faceId == kNoTag) {
        dbgWarn("Wall doesn't have side face");
        return pairs;
    }
    const Face* face = wall.getGeomSteps() ? wall.getGeomSteps()->getSnapshotFaceWithTag(faceId) : nullptr;
    if (!face) {
        dbgWarn("Can't reconstruct face geometry from snapshot for wall");
        return pairs;
    }
    for (const EdgeLoop& loop : face->getLoops()) {
        if (!face->isOuterLoop(loop)) {
            continue;
        }
        for (const EdgeUse& use : loop) {
            Owner<GCurve> curve = use.convertToCrv();
            const auto* line = dynamic_cast<const GLine*>(curve.get());
            // An upright edge would shrink to a point on the sketch plane. The absolute value
            // catches edges running down as well as up.
            if (!curve || (line && scalarAlmostEqual(std::abs(line->getDirVec().z), 1.0))) {
                continue;
            }
            if (Owner<GCurve> shadow = projectCurveOnToPlane(*curve, sketchPlane)) {
                pairs.push_back({std::move(curve), std::move(shadow)});
            }
        }
    }
    return pairs;
}

/// Fills the support pairs of one slope-defining side and answers its two ends raised onto the support.
std::array<XYZ, 2> findSupportHeights(const Element& support, const GCurve& side, const Sketch& sketch,
                                      Arr<SlopeSupports::SupportPair>& pairs) {
    const std::array<XYZ, 2> s = side.getEnds();
    const XYZ across = acrossInPlan(s[0], s[1]);
    const Plane sketchPlane = sketch.getPlane();
    std::array<XYZ, 2> p = s;
    if (const auto* wall = dynamic_cast<const VWall*>(&support)) {
        pairs = wallSideEdges(*wall, sketchPlane);
        if (!pairs.empty()) {
            for (int k = 0; k < 2; ++k) {
                // Starts below everything so that the highest edge wins: with edges at 0 and 10
                // over the same spot, 10 is kept whichever comes first. Only the height changes,
                // so the raised end stays above the sketch end.
                p[k] = s[k].withZ(-kFar);
                bool found = false;
                const GLine probe = GLine::unbound(s[k], across);
                for (const SlopeSupports::SupportPair& pair : pairs) {
                    if (const std::optional<XYZ> point = onSupportNear(pair, probe, s[k]);
                        point && point->z > p[k].z + kSlopeTol) {
                        p[k].z = point->z;
                        found = true;
                    }
                }
                if (found) {
                    continue;
                }
                // No edge lies across this end, so the edge end nearest in plan lends its height.
                // At equal distance the higher one wins, so of the ends at heights 0 and 10 of a
                // wall corner, 10 is taken.
                double best = kFar;
                for (const SlopeSupports::SupportPair& pair : pairs) {
                    const std::array<XYZ, 2> ends = pair.curve->getEnds();
                    const double d0 = vecDist2d(ends[0], s[k]);
                    const double d1 = vecDist2d(ends[1], s[k]);
                    const XYZ& nearer = d0 < d1 + kSlopeTol ? ends[0] : ends[1];
                    const double d = std::min(d0, d1);
                    if (d < best - kSlopeTol || (scalarAlmostEqual(d, best) && nearer.z > p[k].z + kSlopeTol)) {
                        best = d;
                        p[k].z = nearer.z;
                    }
                }
            }
            return p;
        }
    }
    // Any other support, and a wall whose side face gives nothing, by its location curve.
    const CurveDriver* driver = support.getCurveDriver();
    const GCurve* location = driver ? driver->getGeomCurve() : nullptr;
    // Without a location curve the side keeps its sketch heights, and its list of pairs stays
    // empty, so liftEnds finds nothing to raise the beam end to.
    if (!location) {
        return s;
    }
    Owner<GCurve> shadow = projectCurveOnToPlane(*location, sketchPlane);
    if (!shadow) {
        return s;
    }
    pairs.clear();
    pairs.push_back({location->copy(), std::move(shadow)});
    const SlopeSupports::SupportPair& pair = pairs.front();
    const std::array<XYZ, 2> ends = pair.curve->getEnds();
    for (int k = 0; k < 2; ++k) {
        const GLine probe = GLine::unbound(s[k], across);
        if (const std::optional<XYZ> point = onSupportNear(pair, probe, s[k])) {
            p[k].z = point->z;
        } else if (k == 0) {
            // Takes the nearer end of the support in plan. On a tie the start of the side goes
            // with end 0 and its finish with end 1.
            p[k].z = vecDist2d(ends[1], s[0]) + kSlopeTol <= vecDist2d(ends[0], s[0]) ? ends[1].z : ends[0].z;
        } else {
            p[k].z = vecDist2d(ends[0], s[1]) + kSlopeTol <= vecDist2d(ends[1], s[1]) ? ends[0].z : ends[1].z;
        }
    }
    return p;
}

}  // namespace

Plane makeSlopePlane(const XYZ& p1, const XYZ& p2) {
    // Two points one above the other span only upright planes, which no vertical through a beam end meets; the
    // level one through the first serves instead.
    if (vecAlmostEqual2d(p1, p2)) {
        return Plane(kZAxis, p1);
    }
    const XYZ d = p2 - p1;
    // `w` is level and square to `d` in plan, so the plane climbs from `p1` to `p2` and stays
    // level across. From (0,0,0) to (10,0,5) the normal runs along (-5,0,10), which gives height 2
    // at x = 4 for any y.
    const XYZ w = scalarAlmostEqual(d.y, 0.0) ? XYZ{0, 1, 0} : XYZ{1, -d.x / d.y, 0};
    return Plane(asUnitOrZero(d.cross(w)), p1);
}

std::optional<SlopeSupports> collectSlopeSupports(const JoistSystem& system, const OwnerArr<CurveLoop>& loops) {
    const Sketch* sketch = system.getSketch();
    if (!system.get3D() || !sketch) {
        return std::nullopt;
    }
    SlopeSupports supports;
    // Both live across the loops, so a later loop with no slope-defining side shares the plane
    // from the first raised start to the last raised end. If no side defines a slope, no plane
    // arises and liftEnds returns the ends unchanged.
    std::optional<XYZ> firstStart;
    XYZ lastEnd;
    const auto spanPlane = [&](const XYZ& from, const XYZ& to, const Arr<int>& sides) {
        supports.m_planes.push_back(makeSlopePlane(from, to));
        // Every side of the run points to the same plane. An index, unlike a pointer, stays valid
        // while `m_planes` grows.
        for (const int side : sides) {
            supports.m_planeOfSide[side] = static_cast<int>(supports.m_planes.size()) - 1;
        }
    };
    for (const Owner<CurveLoop>& loop : loops) {
        // Take sides A, B, C, D where B and D define slopes. C waits in `pending` until D is
        // raised, then gets the plane between B's end and D's start. A comes before any support,
        // so it waits in `early` until the loop is done and gets the plane between D's end and B's
        // start.
        Arr<int> early;
        Arr<int> pending;
        for (const GCurve& curve : *loop) {
            const CurveElem* curveElem = sketch->getCurveElem(sketch->getCurveElementIdFromTag(curve.getTag()));
            const Element* support = slopeSupportOf(curveElem);
            if (!support) {
                (supports.m_supportsBySide.empty() ? early : pending).push_back(curve.getTag());
                continue;
            }
            // This creates the entry even if no pair is found, and from then on sides without a
            // support go to `pending` rather than `early`.
            Arr<SlopeSupports::SupportPair>& pairs = supports.m_supportsBySide[curve.getTag()];
            const std::array<XYZ, 2> raised = findSupportHeights(*support, curve, *sketch, pairs);
            if (!firstStart) {
                firstStart = raised[0];
            }
            if (!pending.empty()) {
                spanPlane(raised[0], lastEnd, pending);
                pending.clear();
            }
            lastEnd = raised[1];
        }
        if ((!early.empty() || !pending.empty()) && firstStart) {
            Arr<int> rest = pending;
            rest.insert(rest.end(), early.begin(), early.end());
            spanPlane(*firstStart, lastEnd, rest);
        }
    }
    return supports;
}

// `e` is the answer and keeps its place in plan; `a` holds the points found on the supports, which
// may lie elsewhere in plan. An end whose curve id is in neither map stays as it is.
HeldBeam::Ends SlopeSupports::liftEnds(const HeldBeam::Ends& ends, const LineEndIdentity& identity) const {
    HeldBeam::Ends e = ends;
    HeldBeam::Ends a = ends;
    std::array<bool, 2> onSupport{false, false};
    for (int k = 0; k < 2; ++k) {
        const Arr<int>& ids = identity.ends[k].curveIds;
        if (ids.empty()) {
            continue;
        }
        // At a corner an end can carry several curves; the first one decides.
        const int side = ids.front();
        if (const auto plane = m_planeOfSide.find(side); plane != m_planeOfSide.end()) {
            const SurfaceCurveIntersection hit =
                intersectPlaneWithLine(m_planes[plane->second], GLine::unbound(e[k], kZAxis), Extent::Unbounded);
            if (hit.crosses()) {
                e[k] = hit.points.front().point;
                // The other end may take its slope from this point, so the height goes into `a` as
                // well.
                a[k].z = e[k].z;
            }
            continue;
        }
        const auto pairs = m_supportsBySide.find(side);
        if (pairs == m_supportsBySide.end()) {
            continue;
        }
        onSupport[k] = true;
        // Built from the ends as given, so that raising the first end does not tilt the line used
        // for the second.
        const GLine piece(ends[0], ends[1]);
        double bestZ = -kFar;
        double keptZ = -kFar;
        double bestDistance = kFar;
        bool candidate = false;
        bool reached = false;
        for (const SupportPair& pair : pairs->second) {
            const std::optional<CurveCrossing> onShadow = intersectCurvesNearPnt(*pair.shadow, piece, e[k]);
            if (!onShadow) {
                continue;
            }
            const XYZ q = onShadow->point;
            const std::optional<CurveCrossing> above =
                intersectCurvesNearPnt(*pair.curve, GLine::unbound(q, kZAxis), q);
            const XYZ p = above ? above->point : q;
            // A support point over the shadow beats any crossing beyond it, and the highest such
            // point wins. Crossings beyond the shadow count only until one is found; among them
            // the one nearest to a shadow end wins, then the higher.
            if (above && pair.shadow->isParamWithin(onShadow->firstParam)) {
                if (p.z > bestZ + kSlopeTol) {
                    a[k] = p;
                    bestZ = p.z;
                }
                candidate = true;
            } else if (!candidate) {
                const std::array<XYZ, 2> shadowEnds = pair.shadow->getEnds();
                const double d = std::min(vecDist2d(p, shadowEnds[0]), vecDist2d(p, shadowEnds[1]));
                if (d < bestDistance - kSlopeTol || (scalarAlmostEqual(d, bestDistance) && p.z > keptZ + kSlopeTol)) {
                    bestDistance = d;
                    keptZ = p.z;
                    reached = true;
                }
            }
        }
        if (!candidate && reached) {
            // Takes only the height, because the crossing itself lies off the support.
            a[k].z = keptZ;
        }
    }
    // Measured only now, since each end below is placed on the line through both raised points.
    const double across = vecDist2d(a[0], a[1]);
    for (int k = 0; k < 2; ++k) {
        if (!onSupport[k]) {
            continue;
        }
        if (vecAlmostEqual2d(e[k], a[k]) || across < kSlopeTol) {
            // Where the raised points coincide in plan, the end takes the height found for it.
            e[k].z = a[k].z;
        } else if (k == 0) {
            // Follows the slope to the real end, beyond the support if need be. With raised points
            // at heights 10 and 2, 8 apart, an end 10 away from the second gets 2 + 8 * 10 / 8 =
            // 12.
            e[0].z = a[1].z + (a[0].z - a[1].z) * vecDist2d(e[0], a[1]) / across;
        } else {
            e[1].z = a[0].z + (a[1].z - a[0].z) * vecDist2d(e[1], a[0]) / across;
        }
    }
    return e;
}

IdSet collectSlopeSupportIds(const JoistSystem& system) {
    IdSet ids;
    const Sketch* sketch = system.getSketch();
    if (!system.get3D() || !sketch) {
        return ids;
    }
    // Uses the same test as collectSlopeSupports, but goes through the sketch curves directly and
    // needs no loops.
    for (const CurveElem* curve : sketch->getCurveElems()) {
        if (const Element* support = slopeSupportOf(curve)) {
            ids.insert(support->getId());
        }
    }
    return ids;
}

std::optional<Atom> slopeSupportSnapshotAtom(const Element& support) {
    // Walls are the supports whose side face is read from a snapshot. Others go by their location
    // curve and get no atom.
    if (!dynamic_cast<const VWall*>(&support)) {
        return std::nullopt;
    }
    return GeomStepList::snapshotAtom(support, GStepType::adjustment);
}

}  // namespace trabeon
