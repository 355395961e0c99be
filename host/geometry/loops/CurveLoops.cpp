/*
 * Chains loose curves into loops by greedy end matching, then checks the loops, nests them and
 * turns them. LooseCurves is a shrinking pool: each loop it hands out removes the curves it used,
 * until the pool is empty. Checking runs in a fixed order, conflicts between curves first, gaps
 * second, and flips loops after both have passed, so a failed check leaves the loops as they were.
 * Nesting and point classification both count by parity how many loops surround something, and so
 * do not depend on the direction of a loop.
 */
#include "geometry/loops/CurveLoops.h"

#include <algorithm>

#include "geometry/intersection/CurveIntersection.h"

namespace brelm {
namespace {

// The curves that are in no loop yet.
class LooseCurves {
public:
    LooseCurves(const Arr<const GCurve*>& curves, double tolerance) : m_tolerance(tolerance) {
        for (const GCurve* curve : curves) {
            // The null test has to come first, as the range is asked of the curve itself.
            if (curve && curve->getGeomParamRange()) {
                m_curves.push_back({curve, curve->getEnds()});
            }
        }
    }

    bool isEmpty() const { return m_curves.empty(); }

    // Needs a pool that is not empty, as the first entry is taken unasked. The loop grows at its
    // end until it closes or nothing touches it, and then at its start. For a closed loop the
    // second phase stops at once, because takeContinuation finds both ends together.
    Owner<CurveLoop> takeLoop() {
        auto loop = std::make_unique<CurveLoop>();
        loop->append(take(m_curves.begin()));
        while (Owner<GCurve> next = takeContinuation(*loop, 1)) {
            loop->append(std::move(next));
        }
        while (Owner<GCurve> previous = takeContinuation(*loop, 0)) {
            loop->prepend(std::move(previous));
        }
        return loop;
    }

private:
    struct Loose {
        const GCurve* curve;
        std::array<XYZ, 2> ends;
    };

    Owner<GCurve> take(Arr<Loose>::iterator loose) {
        // The copy is made before the erase, which invalidates the iterator. Erasing keeps the
        // order of the rest, on which the choice of the earliest curve relies.
        Owner<GCurve> curve = loose->curve->copy();
        curve->trim(curve->getEndParams());  // gives a whole circle its ends
        m_curves.erase(loose);
        return curve;
    }

    // The earliest curve that touches one end of an open loop, turned to run the loop's way.
    Owner<GCurve> takeContinuation(const CurveLoop& loop, int end) {
        const XYZ corner = loop.getEnd(end);
        // A closed loop takes no more curves, even if another one touches the same corner.
        if (vecAlmostEqual(corner, loop.getEnd(1 - end), m_tolerance)) {
            return nullptr;
        }
        const auto touches = [&](const XYZ& point) { return vecAlmostEqual(point, corner, m_tolerance); };
        const auto loose =
            std::ranges::find_if(m_curves, [&](const Loose& l) { return std::ranges::any_of(l.ends, touches); });
        if (loose == m_curves.end()) {
            return nullptr;
        }
        // Worked out before take() removes the entry. At end 1 the new curve should start at the
        // corner: with the corner at (5,0), a curve from (5,5) to (5,0) does not, so it is
        // flipped. A curve with both ends at the corner stays as it is.
        const bool backwards = !touches(loose->ends[1 - end]);
        Owner<GCurve> curve = take(loose);
        if (backwards) {
            curve->flip();
        }
        return curve;
    }

    Arr<Loose> m_curves;
    double m_tolerance;
};

struct CurveInLoop {
    const CurveLoop* loop;
    int index;
    Outline box;

    const GCurve& curve() const { return (*loop)[index]; }
    // The remainder lets the last curve lead to the first. In a loop of two curves each leads to
    // the other, so both their corners are accepted.
    bool leadsTo(const CurveInLoop& next, const XYZ& point, double tolerance) const {
        return loop == next.loop && (index + 1) % loop->numCurves() == next.index &&
               vecAlmostEqual(point, curve().getEnd(1), tolerance) &&
               vecAlmostEqual(point, next.curve().getEnd(0), tolerance);
    }
};

// A shared stretch is an overlap at once. Otherwise each meeting point has to be a corner between
// consecutive curves of one loop; with no points at all the result is Ok. The two ends at a corner
// may lie a tolerance apart, hence the doubled tolerance.
Err findConflict(const CurveInLoop& a, const CurveInLoop& b, double tolerance) {
    const CurveIntersection meeting = intersectCurves(a.curve(), b.curve());
    if (!meeting.crosses() && meeting.result != SetComparisonResult::Disjoint) {
        return Err::LinesOverlap;
    }
    const auto isCorner = [&](const CurveCrossing& crossing) {
        return a.leadsTo(b, crossing.point, 2 * tolerance) || b.leadsTo(a, crossing.point, 2 * tolerance);
    };
    return std::ranges::all_of(meeting.points, isCorner) ? Err::Ok : Err::LoopsIntersect;
}

// Sweeps along x, so that only curves whose boxes meet are intersected.
CurveLoopCheck findCurveConflicts(const OwnerArr<CurveLoop>& loops, double tolerance) {
    Arr<CurveInLoop> curves;
    for (const Owner<CurveLoop>& loop : loops) {
        for (int i = 0; i < loop->numCurves(); ++i) {
            curves.push_back({loop.get(), i, (*loop)[i].getOutline()});
        }
    }
    std::ranges::stable_sort(curves, {}, [](const CurveInLoop& curve) { return curve.box.min.x; });
    CurveLoopCheck check;
    // With x ranges 0 to 2, 1 to 3 and 5 to 6, the first curve is compared with the second and the
    // scan stops at the third, since later ones start no further left. The first crossing is kept
    // while the search goes on for an overlap, which replaces it and ends the sweep.
    for (auto a = curves.begin(); a != curves.end() && check.error != Err::LinesOverlap; ++a) {
        for (auto b = a + 1; b != curves.end() && b->box.min.x <= a->box.max.x + kEpsilon; ++b) {
            const Err conflict = a->box.intersects(b->box) ? findConflict(*a, *b, tolerance) : Err::Ok;
            if (conflict != Err::Ok && conflict != check.error && check.error != Err::LinesOverlap) {
                check = {conflict, 0, {a->curve().getTag(), b->curve().getTag()}};
                // The sweep meets the pair in the order of position, so sorting makes the report
                // independent of that.
                std::ranges::sort(check.offendingTags);
            }
        }
    }
    return check;
}

// The tags of the curves on either side of the first gap.
Arr<int> findTagsAtGap(const CurveLoop& loop, double tolerance) {
    // The last curve is compared with the first, which is where a chain that never closed shows
    // its gap. A single curve is compared with itself and its tag given once.
    for (int i = 0; i < loop.numCurves(); ++i) {
        const GCurve& next = loop[(i + 1) % loop.numCurves()];
        if (!vecAlmostEqual(loop[i].getEnd(1), next.getEnd(0), tolerance)) {
            return loop.numCurves() == 1 ? Arr<int>{next.getTag()} : Arr<int>{loop[i].getTag(), next.getTag()};
        }
    }
    return {};
}

// Loops that do not cross lie wholly inside or outside each other, so the first midpoint off the
// boundary decides for all of `inner`. If every midpoint is on the boundary, it does not count as
// enclosed.
bool loopEncloses(const CurveLoop& outer, const CurveLoop& inner, const XYZ& normal) {
    for (const GCurve& curve : inner) {
        if (const Containment where = outer.classifyPoint(curve.getMidpoint(), normal);
            where != Containment::OnBoundary) {
            return where == Containment::Inside;
        }
    }
    return false;
}

}  // namespace

OwnerArr<CurveLoop> getCurveLoopsFromCurvesOLD(const Arr<const GCurve*>& curves, double tolerance) {
    OwnerArr<CurveLoop> loops;
    for (LooseCurves loose(curves, tolerance); !loose.isEmpty();) {
        loops.push_back(loose.takeLoop());
    }
    return loops;
}

OwnerArr<CurveLoop> getCurveLoopsFromCurvesOLD(const OwnerArr<GCurve>& curves, double tolerance) {
    Arr<const GCurve*> borrowed;
    // The pointers are borrowed for the length of the call; the loops get copies.
    std::ranges::transform(curves, std::back_inserter(borrowed), &Owner<GCurve>::get);
    return getCurveLoopsFromCurvesOLD(borrowed, tolerance);
}

CurveLoopCheck checkAndFlipCurveLoops(OwnerArr<CurveLoop>& loops, const XYZ& normal,
                                      const CheckAndFlipCurveLoopsOptions& options) {
    CurveLoopCheck check = findCurveConflicts(loops, options.tolerance);
    if (check.error != Err::Ok) {
        return check;
    }
    for (const Owner<CurveLoop>& loop : loops) {
        if (Arr<int> tags = findTagsAtGap(*loop, options.tolerance); !tags.empty() && !options.allowOpenLoops) {
            return {Err::OpenLoop, 0, std::move(tags)};
        }
    }
    const auto orient = [&](int index, bool counterClockwise) {
        if (loops[index]->isCCW(normal) != counterClockwise) {
            loops[index]->flip();
        }
    };
    // The regions hold indexes and are complete before the first flip, so turning loops here
    // cannot disturb the nesting.
    for (const LoopRegion& region : nestCurveLoops(loops, normal)) {
        ++check.outerLoopCount;
        orient(region.outer, true);
        for (const int hole : region.holes) {
            orient(hole, false);
        }
    }
    return check;
}

Arr<LoopRegion> nestCurveLoops(const OwnerArr<CurveLoop>& loops, const XYZ& normal) {
    Map<int, Arr<int>> enclosers;
    for (int i = 0; i < std::ssize(loops); ++i) {
        if (!loops[i]->isOpen()) {
            // Creates an empty entry, so that a loop which nothing encloses is still listed.
            enclosers[i];
        }
    }
    for (auto& [inner, around] : enclosers) {
        for (const auto& entry : enclosers) {
            if (entry.first != inner && loopEncloses(*loops[entry.first], *loops[inner], normal)) {
                around.push_back(entry.first);
            }
        }
    }
    Arr<LoopRegion> regions;
    for (const auto& [outer, around] : enclosers) {
        // Even depth means an outer loop. For three nested squares 0, 1 and 2 the enclosers are
        // {}, {0} and {0, 1}: 0 and 2 are outer, and 1 is a hole.
        if (around.size() % 2 != 0) {
            continue;
        }
        regions.push_back({outer, {}});
        for (const auto& [hole, aroundHole] : enclosers) {
            // One encloser more than `outer` has, with `outer` among them, means directly inside.
            // The binary search needs ascending indexes, so Map has to iterate in key order.
            if (aroundHole.size() == around.size() + 1 && std::ranges::binary_search(aroundHole, outer)) {
                regions.back().holes.push_back(hole);
            }
        }
    }
    return regions;
}

Containment classifyPointInLoops(const OwnerArr<CurveLoop>& loops, const XYZ& point, const XYZ& normal,
                                 double tolerance) {
    bool inside = false;
    for (const Owner<CurveLoop>& loop : loops) {
        const Containment where = loop->classifyPoint(point, normal, tolerance);
        if (where == Containment::OnBoundary) {
            return where;
        }
        // Each loop around the point toggles the result: inside an outer loop and its hole gives
        // true, then false. Without loops the point is outside.
        inside ^= where == Containment::Inside;
    }
    return inside ? Containment::Inside : Containment::Outside;
}

}  // namespace brelm
