// Cutting lines into the pieces that lie inside (or outside) a set of boundary loops, by the parity of their crossings,
// with care for tangencies, corners and boundary stretches that run along a line.
#include <algorithm>
#include <cmath>

#include "beam_systems/LineSystem.h"
#include "foundation/Diagnostics.h"
#include "geometry/Tolerances.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

// Slack on line parameters: a pair of crossings that only reaches an end of the line's range drops
// out. addCrossings also uses it as a floor, so that a vanishing derivative does not divide by
// zero.
constexpr double kParamTol = 1e-9;
constexpr double kSentinel = 1e30;

// One meeting of line and boundary, at parameter `t` of the line. `closes` and `opens` say whether
// a wanted stretch ends or begins here; while `touch` is set the two are still open, and
// decideTouches settles them.
struct Crossing {
    double t = 0;
    bool closes = false;
    bool opens = false;
    bool touch = false;
    /// Bounds a stretch where the boundary runs along the line, which no piece takes in.
    bool alongEdge = false;
    LineEndHits hits;
};

Crossing crossingAt(double t, double curveParam, int curveId) {
    Crossing crossing;
    crossing.t = t;
    crossing.hits.params.push_back(curveParam);
    crossing.hits.curveIds.push_back(curveId);
    return crossing;
}

/// Seen from the normal, a boundary that runs to the left across the line closes an inside stretch: the loops run
/// counter-clockwise round what they bound.
void decide(Crossing& crossing, const XYZ& lineDir, const XYZ& boundaryDir, const XYZ& normal) {
    // With the line along (1,0,0), a side running along (0,1,0) and the normal (0,0,1), the
    // product is 1 and the side closes; a side running along (0,-1,0) gives -1 and opens. Parallel
    // directions give 0, which would read as opening, so addCrossings filters them out first.
    const bool closes = lineDir.cross(boundaryDir).dot(normal) > 0;
    crossing.closes = closes;
    crossing.opens = !closes;
}

void addCrossings(const GLine& line, const GCurve& curve, const XYZ& normal, Arr<Crossing>& crossings) {
    const XYZ v = line.getDirVec();
    const int id = curve.getTag();
    // The line is taken without its ends so that crossings beyond them still tell what the line
    // lies in. A line from 2 to 5 in a square from 0 to 10 meets nothing within its own range; the
    // crossings at 0 and 10 form the pair that is later clipped to it.
    const CurveIntersection found = intersectCurves(line, curve, Extent::Unbounded, Extent::Bounded);
    if (found.result == SetComparisonResult::Overlap || found.result == SetComparisonResult::Contains) {
        // The boundary runs along the line: the stretch between its ends is left out.
        const double t0 = line.projectPoint(curve.getEnd(0)).param;
        const double t1 = line.projectPoint(curve.getEnd(1)).param;
        // Each crossing keeps the parameter of the curve end it comes from. Ends that project to 7
        // and 3 give a first crossing at 3 with curve parameter 1 and a second at 7 with parameter
        // 0.
        Crossing first = crossingAt(std::min(t0, t1), t0 <= t1 ? 0.0 : 1.0, id);
        first.closes = true;
        first.alongEdge = true;
        Crossing second = crossingAt(std::max(t0, t1), t0 <= t1 ? 1.0 : 0.0, id);
        second.opens = true;
        second.alongEdge = true;
        crossings.push_back(std::move(first));
        crossings.push_back(std::move(second));
        return;
    }
    for (const CurveCrossing& point : found.points) {
        const double b = curve.normalizeParam(point.secondParam);
        const CurveDerivatives d = curve.evaluateDerivatives(point.secondParam);
        Crossing crossing = crossingAt(point.firstParam, b, id);
        if (vecsAreParallel(d.first, v) == 0) {
            decide(crossing, v, d.first, normal);
        } else if (vecsAreParallel(d.second, v) != 0 || vecIsNull(d.second)) {
            dbgWarn("2 derivatives match");
            crossing.touch = true;
        } else {
            // A tangent curve is judged by its bend. Near its end it arrives from the side it
            // bends to, hence the negated second derivative; near its start it leaves towards that
            // side. Anywhere between, it stays on one side and only touches. `e` is the vertex
            // tolerance turned into a parameter step.
            const double e = kVertexTolerance / std::max(kParamTol, d.first.length());
            if (b > 1 - e) {
                decide(crossing, v, -d.second, normal);
            } else if (b < e) {
                decide(crossing, v, d.second, normal);
            } else {
                crossing.touch = true;
            }
        }
        if (crossing.touch) {
            crossing.closes = crossing.opens = true;
        }
        crossings.push_back(std::move(crossing));
    }
}

void mergeNearCrossings(Arr<Crossing>& crossings, double length) {
    for (std::size_t k = crossings.size(); k-- > 1;) {
        Crossing& earlier = crossings[k - 1];
        Crossing& later = crossings[k];
        if ((later.t - earlier.t) * length >= kVertexTolerance) {
            continue;
        }
        // Two sides that meet in a corner and agree count as one crossing, since the line passes
        // through there. If one closes and the other opens, the line only grazes the corner, which
        // makes it a touch.
        if (earlier.closes != later.closes || earlier.opens != later.opens || earlier.touch || later.touch) {
            earlier.touch = true;
        }
        // The merged crossing keeps the hits of both curves, the earlier one's first. The order
        // matters: SlopeSupports::liftEnds goes by the first curve id of an end.
        earlier.hits.params.insert(earlier.hits.params.end(), later.hits.params.begin(), later.hits.params.end());
        earlier.hits.curveIds.insert(earlier.hits.curveIds.end(), later.hits.curveIds.begin(),
                                     later.hits.curveIds.end());
        crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

/// A touch from inside splits the inside stretch; a touch from outside is passed over.
void decideTouches(Arr<Crossing>& crossings) {
    // Runs forwards, so that the crossing before is already decided when it is read, while touches
    // ahead are skipped. With an opening at 0, touches at 4 and 6 and a closing at 10, both
    // touches count as inside and three pieces follow.
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        if (!crossings[k].touch) {
            continue;
        }
        const Crossing* before = k > 0 ? &crossings[k - 1] : nullptr;
        const Crossing* after = nullptr;
        for (std::size_t j = k + 1; j < crossings.size(); ++j) {
            if (!crossings[j].touch) {
                after = &crossings[j];
                break;
            }
        }
        const bool inside = before && before->opens && after && after->closes;
        crossings[k].closes = crossings[k].opens = inside;
        crossings[k].touch = false;
    }
}

void appendHits(LineEndHits& to, const LineEndHits& from) {
    to.params.insert(to.params.end(), from.params.begin(), from.params.end());
    to.curveIds.insert(to.curveIds.end(), from.curveIds.begin(), from.curveIds.end());
}

}  // namespace

// Appends to `pieces` and `pieceEnds`, so several lines can share them. The steps depend on their
// order: merging compares sorted neighbours, and touches are decided on merged crossings.
void trimLineToLoops(const GLine& line, const LineEndIdentity* lineEnds, const OwnerArr<CurveLoop>& loops, bool inside,
                     const XYZ& normal, OwnerArr<GCurve>& pieces, int* idCounter, Arr<LineEndIdentity>* pieceEnds) {
    const double length = line.getDirVec().length();
    const std::optional<Interval> range = line.getGeomParamRange();
    if (!line.isBound() && !inside) {
        dbgWarn("Unimplemented: intersection of unbounded line with unbounded region");
        return;
    }
    Arr<Crossing> crossings;
    for (const Owner<CurveLoop>& loop : loops) {
        for (const GCurve& curve : *loop) {
            addCrossings(line, curve, normal, crossings);
        }
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    mergeNearCrossings(crossings, length);
    decideTouches(crossings);
    if (!inside) {
        // Outside the loops, every crossing that enters them ends a piece and every one that leaves them starts one; a
        // touch from outside splits the piece. A stretch along the boundary stays left out either way.
        for (Crossing& crossing : crossings) {
            if (crossing.alongEdge) {
                continue;
            }
            if (crossing.closes == crossing.opens) {
                crossing.closes = crossing.opens = !crossing.closes;
            } else {
                std::swap(crossing.closes, crossing.opens);
            }
        }
        // Open the outside at both far ends, so a bounded line that meets no loop survives as one
        // piece. They go in only after decideTouches, where a lone touch between them would count
        // as inside.
        Crossing low = crossingAt(-kSentinel, 0.0, -1);
        low.opens = true;
        Crossing high = crossingAt(kSentinel, 0.0, -1);
        high.closes = true;
        crossings.insert(crossings.begin(), std::move(low));
        crossings.push_back(std::move(high));
    }

    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        const Crossing& a = crossings[k];
        const Crossing& b = crossings[k + 1];
        double t0 = a.t;
        double t1 = b.t;
        LineEndIdentity identity{{a.hits, b.hits}};
        if (line.isBound() && range) {
            if (!(range->low + kParamTol <= t1 && t0 <= range->high - kParamTol)) {
                continue;
            }
            if (scalarAlmostEqual(t0, range->low)) {
                if (lineEnds) {
                    appendHits(identity.ends[0], lineEnds->ends[0]);
                }
            } else if (t0 < range->low && range->low < t1) {
                // A clipped end lies on no boundary, so it takes the line's own end hits, or none.
                // Crossings at 0 and 10 on a range of 2 to 5 give a piece from 2 to 5. An end that
                // falls on a crossing keeps both sets of hits instead.
                t0 = range->low;
                identity.ends[0] = lineEnds ? lineEnds->ends[0] : LineEndHits{};
            }
            if (scalarAlmostEqual(t1, range->high)) {
                if (lineEnds) {
                    appendHits(identity.ends[1], lineEnds->ends[1]);
                }
            } else if (t0 < range->high && range->high < t1) {
                t1 = range->high;
                identity.ends[1] = lineEnds ? lineEnds->ends[1] : LineEndHits{};
            }
        }
        // The exact comparison works because the sentinels are carried here unchanged.
        if (t0 == -kSentinel || t1 == kSentinel) {
            continue;
        }
        if (!(a.opens && b.closes && (t1 - t0) * length > kShortCurveTolerance)) {
            continue;
        }
        Owner<GCurve> piece = line.copy();
        if (!piece->trim({t0, t1})) {
            continue;
        }
        // Without a counter all pieces of a line share its tag. A piece that could not be trimmed
        // uses up no number.
        piece->setTag(idCounter ? (*idCounter)++ : line.getTag());
        pieces.push_back(std::move(piece));
        if (pieceEnds) {
            pieceEnds->push_back(std::move(identity));
        }
    }
}

Err trimLinesToLoops(const OwnerArr<CurveLoop>& loops, bool inside, const XYZ& normal, int* idCounter,
                     OwnerArr<GCurve>& lines, Arr<LineEndIdentity>* identities) {
    // Checked before anything is cut, so on this error `lines` and `identities` stay as they were.
    if (identities && identities->size() != lines.size()) {
        return Err::BadArguments;
    }
    OwnerArr<GCurve> pieces;
    Arr<LineEndIdentity> pieceEnds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto* line = dynamic_cast<const GLine*>(lines[i].get());
        if (!line) {
            dbgWarn("Not a line?");
            continue;
        }
        trimLineToLoops(*line, identities ? &(*identities)[i] : nullptr, loops, inside, normal, pieces, idCounter,
                        identities ? &pieceEnds : nullptr);
    }
    // Replaces the lines only after the loop, which still reads them. Curves that are not lines
    // have left no piece and so disappear.
    lines = std::move(pieces);
    if (identities) {
        *identities = std::move(pieceEnds);
    }
    return Err::Ok;
}

}  // namespace trabeon
