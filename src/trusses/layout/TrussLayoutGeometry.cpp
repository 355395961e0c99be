/*
 * Measures, cuts and checks the two chords of a truss and places family points between them.
 * Nearly every routine takes an `enTrfType`: with `Vertical`, distances are taken in plan and cuts
 * are made by upright planes; otherwise distances run along the curves and cuts are square to
 * them. Cutting into panels trims copies of both chords to their common stretch, finds the break
 * points of the chord that does not bear, carries each over to the bearing chord and cuts both
 * there. `transformFromFamilyToLayout` then turns a distance and height ratio into a point on such
 * pieces. In a `ChordLoops`, index 0 is the bearing chord and index 1 the other. Nothing is kept
 * between calls: results come back through out parameters and an `Err`.
 */
#include "trusses/layout/TrussLayoutGeometry.h"

#include "beam_systems/LineSystem.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoops.h"

namespace trabeon {

namespace {

// Routines that accept a null loop quietly, such as `getLoopLength`, test the pointer themselves;
// this check also logs a warning.
bool loopIsMissing(const Owner<CurveLoop>& loop) {
    if (!loop) {
        dbgWarn("Unexpected CurveLoop == NULL");
        return true;
    }
    return false;
}

/// The single point where the plane meets the curve between its ends.
std::optional<XYZ> singleCrossing(const Plane& plane, const GCurve& curve, Extent extent = Extent::Bounded) {
    const SurfaceCurveIntersection found = intersectSurfWithCurve(plane, curve, extent);
    // Several crossings count as none, because nothing here could choose between them; a plane
    // that cuts an arc twice therefore gives no point.
    if (found.crosses() && found.points.size() == 1) {
        return found.points.front().point;
    }
    return std::nullopt;
}

/// The plane across the chord at one of its ends.
Plane planeAcrossLoopEnd(const CurveLoop& loop, int end, enTrfType type) {
    const XYZ at = loop.getEnd(end);
    // With `Vertical` the normal is the plan direction between the loop's two ends, so the plane
    // stands upright however steep the chord is there. Otherwise the tangent at that end is the
    // normal. The loop must not be empty, since its first or last curve is dereferenced.
    if (type == enTrfType::Vertical) {
        return Plane((loop.getEnd(1) - loop.getEnd(0)).withZ(0), at);
    }
    const GCurve& curve = end == 0 ? *loop.first() : *loop.last();
    return Plane(curve.getEndTangent(end), at);
}

Owner<CurveLoop> copyOf(const Owner<CurveLoop>& loop) {
    return loop ? loop->copy() : nullptr;
}

/// A copy of the piece of the curve between two raw parameters.
Owner<GCurve> pieceOf(const GCurve& curve, double from, double to) {
    Owner<GCurve> piece = curve.copy();
    // The copy is bounded in place, so the source curve stays as it was. Null means that the
    // bounds were refused, and the caller then leaves that piece out.
    if (!piece->boundCurve(from, to)) {
        return nullptr;
    }
    return piece;
}

}  // namespace

// A null loop gives `Err::Failed` and an empty one `Err::NotFound`; in both cases `ends` is left
// unwritten.
Err getLoopEnds(const Owner<CurveLoop>& loop, XYZ ends[2]) {
    if (loopIsMissing(loop)) {
        return Err::Failed;
    }
    if (loop->isEmpty()) {
        dbgWarn("Unexpected empty CurveLoop");
        return Err::NotFound;
    }
    ends[0] = loop->getEnd(0);
    ends[1] = loop->getEnd(1);
    return Err::Ok;
}

double getLoopLength(const Owner<CurveLoop>& loop, enTrfType type) {
    if (!loop) {
        return 0;
    }
    double length = 0;
    for (const GCurve& curve : *loop) {
        // With `Vertical` each curve counts with the plan distance between its ends, so neither
        // its rise nor its bulge adds anything: a line from (0, 0, 0) to (4, 0, 3) counts 4, not
        // 5.
        length += type == enTrfType::Vertical ? vecDist2d(curve.getEnd(0), curve.getEnd(1))
                                              : curve.exactLengthSlowlyComputed();
    }
    return length;
}

double getDoubledMaxLoopLength(const OwnerArr<CurveLoop>& loops, enTrfType type) {
    double longest = 0;
    for (const Owner<CurveLoop>& loop : loops) {
        longest = std::max(longest, getLoopLength(loop, type));
    }
    return 2 * longest;
}

// The curves are tried in loop order and the first one that answers wins, so on a loop that the
// plane meets more than once the result depends on the loop's direction.
Err intersectPlaneWithLoop(const Plane* plane, const Owner<CurveLoop>& loop, XYZ* out) {
    if (!plane || loopIsMissing(loop)) {
        return Err::Failed;
    }
    for (const GCurve& curve : *loop) {
        if (const std::optional<XYZ> point = singleCrossing(*plane, curve)) {
            *out = *point;
            return Err::Ok;
        }
        // A chord that stops a rounding error short of the plane still answers with its end.
        const SurfaceCurveIntersection beyond = intersectSurfWithCurve(*plane, curve, Extent::Unbounded);
        if (!beyond.crosses()) {
            continue;
        }
        for (const SurfaceCrossing& crossing : beyond.points) {
            for (int end = 0; end < 2; ++end) {
                // The curve's own end is returned instead of the computed crossing, so that a
                // later cut at this point falls exactly on the curve's end.
                if (vecAlmostEqual(crossing.point, curve.getEnd(end), kTrussTolerance)) {
                    *out = curve.getEnd(end);
                    return Err::Ok;
                }
            }
        }
    }
    return Err::NotFound;
}

Err getLoopPointAtDistance(const Owner<CurveLoop>& loop, enTrfType type, double distance, XYZ* out) {
    XYZ ends[2];
    if (!loop || loop->isEmpty() || failed(getLoopEnds(loop, ends))) {
        return Err::Failed;
    }
    // Here the distance is measured on the straight plan line between the loop's ends, not curve
    // by curve. With ends 10 apart and a distance of 4, the fraction is 0.4, and the upright plane
    // through the point at 40 % of that line is cut with the loop.
    if (type == enTrfType::Vertical) {
        const XYZ span = (ends[1] - ends[0]).withZ(0);
        const double length = span.length();
        if (length <= kTrussTolerance) {
            return Err::NotFound;
        }
        double fraction = distance / length;
        // A fraction that misses 1 only by rounding is set to 1, so that a request for the full
        // length reaches the loop's end instead of being refused as too long.
        if (std::abs(fraction - 1) <= kTrussTolerance) {
            fraction = 1;
        }
        if (fraction > 1) {
            return Err::NotFound;
        }
        const Plane plane(span, ends[0] * (1 - fraction) + ends[1] * fraction);
        return intersectPlaneWithLoop(&plane, loop, out);
    }
    double walked = 0;
    for (const GCurve& curve : *loop) {
        const double length = curve.exactLengthSlowlyComputed();
        // With curves of length 3 and 5 and a distance of 5, the first curve is passed and the
        // second is evaluated at (5 - 3) / 5 = 0.4. Close to a curve's end the exact end point is
        // given instead.
        if (walked + length >= distance) {
            *out = std::abs(walked + length - distance) <= kTrussTolerance
                       ? curve.getEnd(1)
                       : curve.evaluateNormalized((distance - walked) / length);
            return Err::Ok;
        }
        walked += length;
    }
    return Err::NotFound;
}

// Gives two points facing each other: one plane is placed by the distance along `main` and cut
// with both loops, `out[0]` on `main` and `out[1]` on `other`. If `other` does not reach the
// plane, there is no pair.
Err getLoopPointPairAtDistance(const Owner<CurveLoop>& main, const Owner<CurveLoop>& other, enTrfType type,
                               double distance, XYZ out[2]) {
    if (!main || !other) {
        return Err::Failed;
    }
    if (type == enTrfType::Vertical) {
        XYZ ends[2];
        if (main->isEmpty() || failed(getLoopEnds(main, ends))) {
            return Err::NotFound;
        }
        const double length = getLoopLength(main, type);
        if (length <= kTrussTolerance) {
            return Err::NotFound;
        }
        // There is no rounding allowance at the far end, so a caller that wants the last point
        // must pass exactly the length that `getLoopLength` gives, as
        // `transformFromFamilyToLayout` does when it clamps.
        const double fraction = distance / length;
        if (fraction > 1) {
            return Err::NotFound;
        }
        const Plane plane((ends[1] - ends[0]).withZ(0), ends[0] * (1 - fraction) + ends[1] * fraction);
        if (failed(intersectPlaneWithLoop(&plane, main, &out[0])) ||
            failed(intersectPlaneWithLoop(&plane, other, &out[1]))) {
            return Err::NotFound;
        }
        return Err::Ok;
    }
    double walked = 0;
    for (const GCurve& curve : *main) {
        const double length = curve.exactLengthSlowlyComputed();
        if (distance <= walked + length) {
            // The plane stands square to the curve at the walked distance, so the partner is found
            // across the chord and not straight above or below it.
            const CurveDerivatives at = curve.evaluateDerivatives(curve.rawParam((distance - walked) / length));
            const Plane plane(at.first, at.point);
            if (succeeded(intersectPlaneWithLoop(&plane, main, &out[0]))) {
                return succeeded(intersectPlaneWithLoop(&plane, other, &out[1])) ? Err::Ok : Err::NotFound;
            }
        }
        walked += length;
    }
    return Err::NotFound;
}

// Finds the point of `main` that corresponds to a point of the other chord: with `Vertical` the
// one at the same place in plan, otherwise the foot of the perpendicular. `dist`, if asked for, is
// the full distance in space between the two.
Err getMainLoopPointByCorr(const XYZ& point, const Owner<CurveLoop>& main, enTrfType type, XYZ* out, double* dist) {
    if (loopIsMissing(main)) {
        return Err::Failed;
    }
    const auto answer = [&](const XYZ& found) {
        *out = found;
        if (dist) {
            *dist = vecDist(point, found);
        }
        return Err::Ok;
    };
    if (type == enTrfType::Vertical) {
        if (main->isEmpty()) {
            return Err::NotFound;
        }
        XYZ start = main->first()->getEnd(0);
        // Vertices are compared before any plane is cut, so a point over a joint gives the joint
        // itself, without rounding from an intersection.
        if (vecAlmostEqual2d(point, start)) {
            return answer(start);
        }
        for (const GCurve& curve : *main) {
            const XYZ end = curve.getEnd(1);
            if (vecAlmostEqual2d(point, end)) {
                return answer(end);
            }
            const XYZ along = (end - start).withZ(0);
            const XYZ offset = (point - start).withZ(0);
            const double dot = along.dot(offset);
            // The dot products tell whether the point lies between the curve's ends in plan. For a
            // curve 10 long and a point 4 along it, `dot` is 40 and lies between 0 and 100, so
            // this curve is the one to cut.
            if (dot > 0 && dot + 2.220446049250313e-16 < along.dot(along) && !vecAlmostEqual2d(point, start)) {
                const std::optional<XYZ> found = singleCrossing(Plane(along, point), curve);
                if (!found) {
                    return Err::NotFound;
                }
                return answer(*found);
            }
            start = end;
        }
        return Err::NotFound;
    }
    for (const GCurve& curve : *main) {
        const CurveProjection foot = curve.projectPoint(point);
        // The first curve with a usable foot wins, not the nearest one. A foot just past an end is
        // accepted within the tolerance, so that points at the chord's ends still find a partner.
        if (foot.within || vecAlmostEqual(foot.point, curve.getEnd(0), kTrussTolerance) ||
            vecAlmostEqual(foot.point, curve.getEnd(1), kTrussTolerance)) {
            return answer(foot.point);
        }
    }
    return Err::NotFound;
}

// Splits the loop in two at the point and leaves the loop itself unchanged. A point that lies on
// none of the curves is no error: `before` then receives every curve, `after` stays empty and the
// result is still `Err::Ok`.
Err cutLoopByPointOnTheCurve(const Owner<CurveLoop>& loop, const XYZ& point, Owner<CurveLoop>& before,
                             Owner<CurveLoop>* after, XYZ* hit) {
    if (loopIsMissing(loop)) {
        return Err::Failed;
    }
    // `before` must not be the owner passed as `loop`, because it is replaced here, ahead of any
    // reading of the curves.
    before = std::make_unique<CurveLoop>();
    if (after) {
        *after = std::make_unique<CurveLoop>();
    }
    bool cut = false;
    for (const GCurve& curve : *loop) {
        if (cut) {
            if (!after) {
                break;
            }
            (*after)->append(curve);
            continue;
        }
        // A cut at the start of a curve sends the whole curve to `after`, so `before` gets no
        // piece without length.
        if (vecAlmostEqual(curve.getEnd(0), point, kTrussTolerance)) {
            cut = true;
            if (after) {
                (*after)->append(curve);
            }
            continue;
        }
        const CurveProjection foot = curve.closestPointWithinBounds(point);
        if (foot.distance > kTrussTolerance) {
            before->append(curve);
            continue;
        }
        cut = true;
        if (hit) {
            *hit = point;
        }
        // A cut at the very end of a curve leaves it whole; neither part gets a curve of no length.
        const double param = curve.adjustParamForPeriodicities(foot.param);
        const double start = curve.getEndParam(0);
        const double end = curve.getEndParam(1);
        if (curve.segmentLength(Interval::between(param, end)) <= kTrussTolerance) {
            before->append(curve);
            continue;
        }
        if (Owner<GCurve> first = pieceOf(curve, start, param)) {
            before->append(std::move(first));
        }
        if (!after) {
            break;
        }
        if (Owner<GCurve> second = pieceOf(curve, param, end)) {
            (*after)->append(std::move(second));
        }
    }
    return Err::Ok;
}

// Shortens both chords to the stretch they share. With the bearing chord over 0 to 10 and the
// other over 2 to 12, the other's start cuts the bearing chord at 2 and the bearing chord's end
// cuts the other at 10, so both run from 2 to 10.
Err trimLoopsToCommonExtent(ChordLoops& loops, enTrfType type) {
    XYZ bearingEnds[2];
    XYZ otherEnds[2];
    if (failed(getLoopEnds(loops[0], bearingEnds)) || failed(getLoopEnds(loops[1], otherEnds))) {
        return Err::Failed;
    }
    const XYZ bearingSpan = (bearingEnds[1] - bearingEnds[0]).withZ(0);
    // Both chords must run the same way before their ends are compared, or the start of one would
    // be paired with the end of the other.
    if (bearingSpan.dot((otherEnds[1] - otherEnds[0]).withZ(0)) < 0) {
        loops[1]->flip();
    }
    std::array<std::optional<XYZ>, 2> onBearing;
    std::array<std::optional<XYZ>, 2> onOther;
    // All cut points are found before anything is cut, since each of them is derived from the
    // untrimmed ends of the opposite chord.
    for (int end = 0; end < 2; ++end) {
        XYZ found;
        if (succeeded(getMainLoopPointByCorr(loops[1]->getEnd(end), loops[0], type, &found))) {
            onBearing[end] = found;
        }
        const Plane across = planeAcrossLoopEnd(*loops[0], end, type);
        if (succeeded(intersectPlaneWithLoop(&across, loops[1], &found))) {
            onOther[end] = found;
        }
        // If neither chord reaches the other at this end, they have no common extent to trim to.
        if (!onBearing[end] && !onOther[end]) {
            return Err::Failed;
        }
    }
    for (int end = 0; end < 2; ++end) {
        for (int chord = 0; chord < 2; ++chord) {
            const std::optional<XYZ>& at = chord == 0 ? onBearing[end] : onOther[end];
            if (!at) {
                continue;
            }
            Owner<CurveLoop> before;
            Owner<CurveLoop> after;
            if (failed(cutLoopByPointOnTheCurve(loops[chord], *at, before, &after))) {
                return Err::Failed;
            }
            // A cut at the start keeps what follows it, and a cut at the end keeps what precedes
            // it. Where the ends already match, the loop stays whole.
            loops[chord] = end == 0 ? std::move(after) : std::move(before);
        }
    }
    return Err::Ok;
}

int getSegmentSlope(const XYZ& from, const XYZ& to) {
    // Level is tested first, so that small height differences within the orthogonality test do not
    // turn a level segment into a rise or a fall.
    if (vecsAreOrthogonal(to - from, kZAxis)) {
        return 2;
    }
    return to.z > from.z ? 0 : 1;
}

namespace {

// The values must stay equal to what `getSegmentSlope` returns, because its plain `int` results
// are compared with them.
enum Slope { Rising = 0, Falling = 1, Level = 2 };

Owner<ChordBreakPoint> breakPointAt(int kind, const XYZ& point) {
    return std::make_unique<ChordBreakPoint>(ChordBreakPoint{kind, point, point, point});
}

Owner<ChordBreakPoint> flatRun(int kind, const XYZ& start, const XYZ& end) {
    // A level run is represented by its middle, followed by its two ends.
    return std::make_unique<ChordBreakPoint>(ChordBreakPoint{kind, (start + end) / 2, start, end});
}

/// The tessellation points of the chord, each once.
Arr<XYZ> chordPoints(const CurveLoop& loop) {
    Arr<XYZ> points;
    bool firstCurve = true;
    for (const GCurve& curve : loop) {
        const Arr<XYZ> own = tessellateCurve(curve).points;
        // The first point of each later curve repeats the last point of the curve before it and is
        // skipped. Points within the tolerance are dropped too, since a segment without length has
        // no slope.
        for (std::size_t i = firstCurve ? 0 : 1; i < own.size(); ++i) {
            if (points.empty() || !vecAlmostEqual(points.back(), own[i], kTrussTolerance)) {
                points.push_back(own[i]);
            }
        }
        firstCurve = false;
    }
    return points;
}

/// Takes away the record next to an end unless it is a peak.
void dropInnerNonPeaks(OwnerArr<ChordBreakPoint>& records) {
    // More than three records means at least two between Start and End, so one inner record always
    // survives. Start, Trough, Peak, Trough, End loses both troughs and becomes Start, Peak, End.
    if (records.size() > 3 && records[records.size() - 2]->kind != ChordBreakPoint::Peak) {
        records.erase(records.end() - 2);
    }
    if (records.size() > 3 && records[1]->kind != ChordBreakPoint::Peak) {
        records.erase(records.begin() + 1);
    }
}

}  // namespace

// Walks the tessellated chord and records where its slope turns, with a Start and an End record
// around the turns. Curved chords are judged by their tessellation points, so a crown is found
// only as closely as the tessellation follows it. `out` is cleared first, and success means at
// least three records.
Err getChordBreakPoints(const Owner<CurveLoop>& loop, OwnerArr<ChordBreakPoint>* out) {
    if (loopIsMissing(loop) || !out) {
        return Err::Failed;
    }
    OwnerArr<ChordBreakPoint>& records = *out;
    records.clear();
    const Arr<XYZ> points = chordPoints(*loop);
    const int count = static_cast<int>(points.size());
    if (count > 0) {
        const auto slope = [&](int i) { return getSegmentSlope(points[i], points[i + 1]); };
        records.push_back(breakPointAt(ChordBreakPoint::Start, points[0]));
        int lastSlope = -1;
        bool finalRunRecorded = false;
        // A level run from point `from`, reached with the slope `entered` (-1 at the chord's start).
        const auto followRun = [&](int from, int entered) {
            int to = from;
            while (to < count - 1 && slope(to) == Level) {
                ++to;
            }
            const bool startsChord = entered < 0;
            // A run that lasts to the end of the chord is recorded whatever slope led into it, as
            // there is no following segment to compare with.
            if (to == count - 1) {
                const bool byFalling = entered == Falling && !startsChord;
                records.push_back(flatRun(byFalling ? ChordBreakPoint::FlatAfterFall : ChordBreakPoint::FlatAfterRise,
                                          points[from], points[to]));
                finalRunRecorded = true;
            } else if (slope(to) != entered || startsChord) {
                records.push_back(
                    flatRun(entered == Falling ? ChordBreakPoint::FlatAfterFall : ChordBreakPoint::FlatAfterRise,
                            points[from], points[to]));
            }
            // The index of the run's last point goes back to the loop, whose increment then moves
            // on to the next point, so the run is not examined twice. For heights 0, 2, 2, 0 the
            // run covers points 1 and 2 and is recorded as FlatAfterRise, because a fall follows
            // the rise; with heights 0, 2, 2, 4 nothing is recorded.
            return to;
        };
        int i = 1;
        // A chord that begins level has no slope leading into the run, so the run is handled ahead
        // of the loop, which needs a segment on both sides of its point.
        if (count > 1 && slope(0) == Level) {
            i = followRun(0, -1) + 1;
        }
        for (; i <= count - 2; ++i) {
            const int before = slope(i - 1);
            const int after = slope(i);
            lastSlope = before;
            if (after == Level) {
                i = followRun(i, before);
                continue;
            }
            if (before == Rising && after == Falling) {
                records.push_back(breakPointAt(ChordBreakPoint::Peak, points[i]));
            } else if (before == Falling && after == Rising) {
                records.push_back(breakPointAt(ChordBreakPoint::Trough, points[i]));
            }
        }
        if (count > 1 && !finalRunRecorded && lastSlope == Rising && slope(count - 2) == Level) {
            records.push_back(breakPointAt(ChordBreakPoint::Peak, (points[count - 2] + points[count - 1]) / 2));
        }
        records.push_back(breakPointAt(ChordBreakPoint::End, points[count - 1]));

        dropInnerNonPeaks(records);
        // Only Start and End are left when the chord never turns, as with a single sloping line. A
        // Peak spanning the whole chord is put between them, so that there is an inner record to
        // cut at.
        if (records.size() == 2) {
            auto peak = flatRun(ChordBreakPoint::Peak, records[0]->point, records[1]->point);
            records.insert(records.begin() + 1, std::move(peak));
        }
        if (records.size() > 2) {
            // The second pass can remove one more record at each side: Start, FlatAfterRise,
            // Trough, Peak, End loses the level run in the first pass and the trough in this one.
            dropInnerNonPeaks(records);
        }
    }
    if (records.size() < 3) {
        dbgWarn("Unexpected size (<3) PickOrValley Array");
        return Err::NotFound;
    }
    return Err::Ok;
}

Err cutLoopsIntoPanels(const ChordLoops& loops, enTrfType type, OwnerArr<CurveLoop>* bearingPieces,
                       OwnerArr<CurveLoop>* otherPieces, OwnerArr<ChordBreakPoint>* points) {
    if (!loops[0] || !loops[1]) {
        return Err::Failed;
    }
    // Trimming and cutting work on copies, so the caller's loops keep their full length and
    // direction.
    ChordLoops trimmed{loops[0]->copy(), loops[1]->copy()};
    if (failed(trimLoopsToCommonExtent(trimmed, type))) {
        return Err::Failed;
    }
    OwnerArr<ChordBreakPoint> ownPoints;
    OwnerArr<ChordBreakPoint>& records = points ? *points : ownPoints;
    if (failed(getChordBreakPoints(trimmed[1], &records))) {
        return Err::Failed;
    }
    std::array<OwnerArr<CurveLoop>*, 2> pieces{bearingPieces, otherPieces};
    ChordLoops rest{copyOf(trimmed[0]), copyOf(trimmed[1])};
    // Start and End are not cut, so n records give n - 1 pieces of each chord: five records make
    // three cuts and four pieces. The records must run from start to end, because each cut is made
    // in what the previous one left over.
    for (std::size_t r = 1; r + 1 < records.size(); ++r) {
        XYZ onBearing;
        if (failed(getMainLoopPointByCorr(records[r]->point, rest[0], type, &onBearing))) {
            dbgWarn("getMainLoopPointByCorr failed");
            return Err::Failed;
        }
        for (int k = 0; k < 2; ++k) {
            // A null output means that this chord's pieces are not wanted. Pieces are appended
            // without clearing the array, and those already added stay there if a later cut fails.
            if (!pieces[k]) {
                continue;
            }
            Owner<CurveLoop> before;
            Owner<CurveLoop> after;
            if (failed(cutLoopByPointOnTheCurve(rest[k], k == 0 ? onBearing : records[r]->point, before, &after))) {
                dbgWarn("cutLoopByPointOnTheCurve failed");
                return Err::Failed;
            }
            pieces[k]->push_back(std::move(before));
            rest[k] = std::move(after);
        }
    }
    for (int k = 0; k < 2; ++k) {
        // What remains after the last cut is the final piece; without it the panel next to the
        // chord's end would be lost.
        if (pieces[k]) {
            pieces[k]->push_back(std::move(rest[k]));
        }
    }
    return Err::Ok;
}

// `in[0]` is the signed distance from the centre, `in[1]` the height ratio, 0 at the bottom chord
// and 1 at the top. `before` and `after` are the bearing chord's parts on either side of the
// centre, and `other` is the opposite chord.
Err transformFromFamilyToLayout(const XYZ& offset, const Owner<CurveLoop>& before, const Owner<CurveLoop>& after,
                                const Owner<CurveLoop>& other, enTrfType type, bool addOffset,
                                UseTopBottomChordEnum bearing, const double in[2], XYZ* out) {
    const double distance = in[0];
    const double ratio = in[1];
    if (distance >= kTrussUnset || ratio >= kTrussUnset) {
        return Err::Failed;
    }
    double along = distance;
    const Owner<CurveLoop>* loop = &after;
    if (distance < 0) {
        loop = &before;
        // A negative distance is turned into one from the start of `before`: with a length of 12
        // and a distance of -3 the point lies 9 along it. Anything past the start is held at 0, as
        // anything past the far end of `after` is held at its length.
        along = getLoopLength(before, type) + distance;
        if (std::abs(along) <= kTrussTolerance || along < 0) {
            along = 0;
        }
    } else if (const double length = getLoopLength(after, type); along >= length - kTrussTolerance) {
        along = length;
    }
    const bool topBearing = bearing == UseTopBottomChordEnum::Top;
    const bool onBearingLine = topBearing ? std::abs(ratio - 1) <= kTrussTolerance : std::abs(ratio) <= kTrussTolerance;
    // A point on the bearing chord is read from that chord alone, so it can be found even where
    // the opposite chord has no point facing it.
    if (onBearingLine) {
        if (failed(getLoopPointAtDistance(*loop, type, along, out))) {
            return Err::Failed;
        }
    } else {
        XYZ pair[2];
        if (failed(getLoopPointPairAtDistance(*loop, other, type, along, pair))) {
            return Err::Failed;
        }
        // `pair[0]` lies on the bearing chord, so the ratio is turned round when the top chord
        // bears: a ratio of 0.25 becomes a share of 0.75, three quarters of the way down from the
        // top chord.
        const double share = topBearing ? 1 - ratio : ratio;
        *out = pair[0] * (1 - share) + pair[1] * share;
    }
    if (addOffset) {
        *out += offset;
    }
    return Err::Ok;
}

Err makeSingleLoop(const OwnerArr<GCurve>& curves, Owner<CurveLoop>* out) {
    OwnerArr<CurveLoop> loops = getCurveLoopsFromCurvesOLD(curves);
    // The curves must join into exactly one loop; no loop and several loops are refused alike, and
    // `out` is then left untouched.
    if (loops.size() != 1) {
        return Err::NoLoops;
    }
    *out = std::move(loops.front());
    return Err::Ok;
}

Err makeChordLoop(const GCurve* baseLine, const OwnerArr<GCurve>& curves, Owner<CurveLoop>* out) {
    Owner<CurveLoop> loop;
    // The curves are made continuous before the ends are read, since the ends of the loop mean
    // nothing while single curves still run against each other.
    if (failed(makeSingleLoop(curves, &loop)) || !loop->flipCurvesToMakeContinuous()) {
        return Err::Failed;
    }
    if (!baseLine) {
        return Err::NoLoops;
    }
    XYZ ends[2];
    if (failed(getLoopEnds(loop, ends))) {
        return Err::Failed;
    }
    // The chord is turned to run with the base line in plan, so that distances along it count from
    // the same side as the base line's start.
    if ((ends[1] - ends[0]).withZ(0).dot((baseLine->getEnd(1) - baseLine->getEnd(0)).withZ(0)) < 0) {
        loop->flip();
    }
    *out = std::move(loop);
    return Err::Ok;
}

namespace {

constexpr TessellationTols kChordCheckTols{1.0 / 12, TessellationTols{}.maxTurn};

/// Where the chord lies along the base line; Err 61 when one of its curves doubles back over another.
Err chordExtentAlong(const CurveLoop& loop, const XYZ& origin, const XYZ& direction, Interval& extent) {
    extent = Interval::empty();
    for (const GCurve& curve : loop) {
        Interval own = Interval::empty();
        findCurveExtrema(curve, origin, direction, own, &kChordCheckTols);
        // `extent` spans everything from the lowest to the highest value so far, so the curves
        // must follow each other along the line: 0 to 3, 6 to 9 and then 3 to 6 would count as
        // overlapping.
        if (!extent.isEmpty() && intersectTwoIntervals(own, extent, kEpsilon)) {
            return Err::OverlappingCurves;
        }
        extent.add(own.low);
        extent.add(own.high);
    }
    return Err::Ok;
}

/// The lowest and highest heights at which the vertical through the point meets the chord.
std::optional<Interval> heightsAt(const CurveLoop& loop, const XYZ& at) {
    const GLine vertical = GLine::unbound(at, kZAxis);
    Interval heights = Interval::empty();
    for (const GCurve& curve : loop) {
        // Heights are measured from `at`, so values of two chords can be compared only when both
        // were taken with the same point.
        for (const CurveCrossing& hit : intersectCurves(vertical, curve, Extent::Unbounded).points) {
            heights.add((hit.point - at).dot(kZAxis));
        }
    }
    return heights.isEmpty() ? std::nullopt : std::optional(heights);
}

}  // namespace

// Checks that the top chord stays above the bottom one, by comparing their heights at sample
// positions along the base line. The base line must be a straight line of some length; a null one
// or another kind of curve gives `Err::Failed`.
Err checkChordLoops(const GCurve* baseLine, const Owner<CurveLoop>& top, const Owner<CurveLoop>& bottom) {
    const auto* line = dynamic_cast<const GLine*>(baseLine);
    if (!line || !top || !bottom) {
        return Err::Failed;
    }
    const std::optional<XYZ> direction = vecUnit(line->getEnd(1) - line->getEnd(0));
    if (!direction) {
        return Err::Failed;
    }
    const XYZ origin = line->getEnd(0);
    Interval extents[2];
    const CurveLoop* chords[2] = {top.get(), bottom.get()};
    for (int k = 0; k < 2; ++k) {
        if (failed(chordExtentAlong(*chords[k], origin, *direction, extents[k]))) {
            return Err::OverlappingCurves;
        }
    }
    // Chords that merely touch end to end have no stretch in common: with one over 0 to 5 and the
    // other over 5 to 10, 5 <= 5 holds and they count as shifted.
    if (extents[0].high <= extents[1].low + kEpsilon || extents[1].high <= extents[0].low + kEpsilon) {
        return Err::ShiftedCurves;
    }
    Arr<double> samples;
    Arr<XYZ> chordEnds;
    for (const CurveLoop* chord : chords) {
        for (const GCurve& curve : *chord) {
            for (const XYZ& point : tessellateCurve(curve, kChordCheckTols).points) {
                samples.push_back((point - origin).dot(*direction));
            }
            if (const auto* arc = dynamic_cast<const GArc*>(&curve)) {
                // An arc in an upright plane has its highest or lowest point in line with its
                // centre, and tessellation points alone could miss it.
                samples.push_back((arc->getCenter() - origin).dot(*direction));
            }
        }
        if (!chord->isEmpty()) {
            chordEnds.push_back(chord->getEnd(0));
            chordEnds.push_back(chord->getEnd(1));
        }
    }
    bool below = false;
    bool above = false;
    for (const double sample : samples) {
        const XYZ at = origin + *direction * sample;
        const std::optional<Interval> topHeights = heightsAt(*chords[0], at);
        const std::optional<Interval> bottomHeights = heightsAt(*chords[1], at);
        // This is the smallest clearance at the sample, from the top chord's lowest height to the
        // bottom chord's highest. Where one chord is absent the gap is `kHuge`, which counts
        // neither as above nor as below.
        const double gap = topHeights && bottomHeights ? topHeights->low - bottomHeights->high : kHuge;
        if (std::abs(gap) < kTrussTolerance) {
            const XYZ touching = at + kZAxis * ((topHeights->low + bottomHeights->high) / 2);
            // Chords may meet at the end of either one, as in a truss that tapers to a point.
            // Contact anywhere else counts as crossing.
            const bool atAnEnd = std::ranges::any_of(
                chordEnds, [&](const XYZ& end) { return vecAlmostEqual(end, touching, kTrussTolerance); });
            if (!atAnEnd) {
                return Err::CrossingCurves;
            }
            continue;
        }
        if (gap < 0) {
            below = true;
        } else if (gap < kHuge) {
            above = true;
        }
    }
    if (!below) {
        return Err::Ok;
    }
    // The signs decide together: gaps of 2, 1 and -1 mean that the chords cross, while -2 and -1
    // alone mean that top and bottom are swapped.
    return above ? Err::CrossingCurves : Err::SwappedCurves;
}

}  // namespace trabeon
