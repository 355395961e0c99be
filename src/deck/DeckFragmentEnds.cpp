// Where along a section a floor's deck runs. The deck stops short of the concrete where the steel cantilever of an
// edge is shorter than the concrete one, so the two outlines of the floor are compared along the cut line: the deck
// runs where the steel outline meets it.

#include <algorithm>

#include "building/floors/Floor.h"
#include "deck/DeckFloor.h"
#include "essentials/views/DBViewSection.h"
#include "floors/SketchCantilevers.h"
#include "foundation/Diagnostics.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

// `findRuns` uses these values as indexes into a two-element array, so they must stay 0 and 1.
enum class Variant { Steel, Concrete };

/// A piece of an outline in section coordinates, along which x rises or falls throughout.
struct Strip {
    // `firstX`, `lastX` and `extent` need at least one point, so callers test the size first.
    Arr<UV> points;
    Variant variant;

    double firstX() const { return points.front().u; }
    double lastX() const { return points.back().u; }
    double extent() const { return std::abs(lastX() - firstX()); }

    /// For a strip of rising x.
    double yAt(double x) const {
        // Within the tolerance of an end the end point's own y is taken, with no interpolation.
        if (x >= firstX() && x - firstX() <= kVertexTolerance) {
            return points.front().v;
        }
        if (x >= lastX() && x - lastX() <= kVertexTolerance) {
            return points.back().v;
        }
        for (std::size_t i = 1; i < points.size(); ++i) {
            const UV& a = points[i - 1];
            const UV& b = points[i];
            if (x <= b.u) {
                // Two points with the same x would divide by zero, so the later one's y is used.
                // Otherwise it interpolates: from (0, 0) to (4, -2), x = 1 gives -0.5.
                return b.u == a.u ? b.v : a.v + (b.v - a.v) * (x - a.u) / (b.u - a.u);
            }
        }
        return points.back().v;
    }
};

// One strip reduced to its height at mid-length, which is enough to rank it against other strips
// over the same stretch.
struct IntervalRecord {
    Variant variant;
    int strip;
    double middle;
    double y;
    double firstX;
    double lastX;
};

/// x across the section, y towards the viewer, z up; the part of the floor in front of the cut has y above 0.
class SectionFrame {
public:
    static std::optional<SectionFrame> make(const Plane& cutPlane) {
        const XYZ y = -cutPlane.getNorm();
        if (vecIsNull(y)) {
            return std::nullopt;
        }
        const XYZ yAxis = y.unit();
        // For a horizontal cut plane y is parallel to z, so this product is null and the frame has
        // no inverse.
        const XYZ xAxis = yAxis.cross(kZAxis);
        const Trf frame = Trf::frame(cutPlane.getOrigin(), xAxis, yAxis, kZAxis);
        const std::optional<Trf> inverse = frame.invert();
        if (!inverse) {
            return std::nullopt;
        }
        return SectionFrame(frame, *inverse);
    }

    // Height is dropped here, so outlines are compared in plan only.
    UV map(const XYZ& point) const {
        const XYZ local = m_toLocal.transformPoint(point);
        return {local.x, local.y};
    }
    // The result lies on the cut line, at the height of the cut plane's origin.
    XYZ worldAt(double x) const { return m_toWorld.transformPoint({x, 0, 0}); }
    const XYZ& origin() const { return m_toWorld.origin; }

private:
    SectionFrame(const Trf& toWorld, const Trf& toLocal) : m_toWorld(toWorld), m_toLocal(toLocal) {}

    Trf m_toWorld;
    Trf m_toLocal;
};

// Collects breakpoints and strips from both outlines, cuts the strips at the breakpoints so that
// they cover matching stretches, then decides stretch by stretch whether the deck runs. The
// members are never cleared, so an object serves one `compute` call.
class FragmentEnds {
public:
    explicit FragmentEnds(const SectionFrame& frame) : m_frame(frame) {}

    bool compute(const OwnerArr<CurveLoop>& steel, const OwnerArr<CurveLoop>& concrete, Arr<XYZ>& ends,
                 Arr<XYZ>& dotedEnds);

private:
    void addCrossings(const OwnerArr<CurveLoop>& steel, const OwnerArr<CurveLoop>& concrete);
    bool addStrips(const OwnerArr<CurveLoop>& loops, Variant variant);
    void addStripsOf(Arr<UV> polyline, Variant variant);
    void cutStripsAtBreakpoints();
    Arr<IntervalRecord> makeRecords() const;
    Arr<double> findRuns(Arr<IntervalRecord> records) const;

    // Held by reference, so the frame must outlive this object.
    const SectionFrame& m_frame;
    Arr<double> m_breakpoints;
    Arr<Strip> m_strips;
};

void FragmentEnds::addCrossings(const OwnerArr<CurveLoop>& steel, const OwnerArr<CurveLoop>& concrete) {
    for (const Owner<CurveLoop>& a : steel) {
        for (const GCurve& first : *a) {
            Outline box = first.getOutline();
            // The margin keeps curves that merely touch from being discarded by the box test.
            box.addMargin(kVertexTolerance);
            for (const Owner<CurveLoop>& b : concrete) {
                for (const GCurve& second : *b) {
                    if (!box.intersects(second.getOutline())) {
                        continue;
                    }
                    const CurveIntersection meeting = intersectCurves(first, second);
                    for (const CurveCrossing& crossing : meeting.points) {
                        // Crossings in front of the cut are left out, since that part of the
                        // outlines is later laid onto the cut line, where the crossing has no
                        // meaning.
                        if (const UV at = m_frame.map(crossing.point); at.v <= 0) {
                            m_breakpoints.push_back(at.u);
                        }
                    }
                }
            }
        }
    }
}

bool FragmentEnds::addStrips(const OwnerArr<CurveLoop>& loops, Variant variant) {
    const Plane ground(kZAxis, m_frame.origin());
    for (const Owner<CurveLoop>& loop : loops) {
        CurveLoop flat;
        for (const GCurve& curve : *loop) {
            Owner<GCurve> projected = projectCurveOnToPlane(curve, ground);
            // Strips of earlier loops may already be stored at this point; `compute` gives up on
            // false and writes no ends.
            if (!projected) {
                dbgWarn("CurveLoop's projection onto the ViewFace fails");
                return false;
            }
            flat.append(std::move(projected));
        }
        if (!flat.isCCW()) {
            flat.flip();
        }
        Arr<UV> polyline;
        for (const XYZ& point : polyLineFromCurveLoop(flat)) {
            polyline.push_back(m_frame.map(point));
        }
        addStripsOf(std::move(polyline), variant);
    }
    return true;
}

/// Lays what lies in front of the cut onto the cut line, and cuts the outline where x turns back.
void FragmentEnds::addStripsOf(Arr<UV> polyline, Variant variant) {
    Arr<UV> snapped;
    for (UV point : polyline) {
        // Snapping to exactly 0 lets the sign tests and the comparisons with 0 below work without
        // a tolerance.
        if (std::abs(point.v) < kVertexTolerance) {
            point.v = 0;
        }
        if (!snapped.empty()) {
            const UV& last = snapped.back();
            // An edge passing through the cut gets a point on it, so that clamping does not bend
            // the part behind. From (0, 2) to (6, -1) the added point is at x = 0 + 6 * 2 / 3 = 4.
            if ((last.v > 0 && point.v < 0) || (last.v < 0 && point.v > 0)) {
                snapped.push_back({last.u + (point.u - last.u) * last.v / (last.v - point.v), 0});
            }
        }
        snapped.push_back(point);
    }
    Arr<UV> clamped;
    for (UV point : snapped) {
        point.v = std::min(point.v, 0.0);
        // Of three successive points at one y the middle one is dropped. A part in front running
        // (0, 0), (0, 3), (5, 3), (5, 0) is clamped to y = 0 and shrinks to (0, 0), (5, 0).
        if (clamped.size() >= 2 && clamped[clamped.size() - 2].v == point.v && clamped.back().v == point.v) {
            clamped.back() = point;
        } else {
            clamped.push_back(point);
        }
    }
    for (const UV& point : clamped) {
        if (point.v == 0) {
            m_breakpoints.push_back(point.u);
        }
    }
    Strip strip{{}, variant};
    int direction = 0;
    for (const UV& point : clamped) {
        if (!strip.points.empty()) {
            const double step = point.u - strip.points.back().u;
            const int turn = step > 0 ? 1 : step < 0 ? -1 : 0;
            // A step without change in x also ends a strip, so edges perpendicular to the cut
            // belong to none.
            if (turn == 0 || (direction != 0 && turn != direction)) {
                // Copied before the strip is moved away, because after a turn the next strip
                // starts at this same point.
                const UV last = strip.points.back();
                m_strips.push_back(std::move(strip));
                strip = {{last}, variant};
                direction = 0;
                if (turn == 0) {
                    // After a perpendicular step the next strip starts at the far end of that
                    // step.
                    strip.points = {point};
                    continue;
                }
            }
            direction = turn;
        }
        strip.points.push_back(point);
    }
    // This can be a strip of one point, or of none for an empty polyline; `cutStripsAtBreakpoints`
    // removes those.
    m_strips.push_back(std::move(strip));
}

void FragmentEnds::cutStripsAtBreakpoints() {
    // The size test comes first because `extent` reads the first and last point.
    std::erase_if(m_strips,
                  [](const Strip& strip) { return strip.points.size() < 2 || strip.extent() < kVertexTolerance; });
    for (Strip& strip : m_strips) {
        // `yAt` and the cutting below rely on rising x.
        if (strip.lastX() < strip.firstX()) {
            std::ranges::reverse(strip.points);
        }
        // Strip ends count as breakpoints for the other strips too, so that overlapping strips are
        // split at the same places.
        m_breakpoints.push_back(strip.firstX());
        m_breakpoints.push_back(strip.lastX());
    }
    std::ranges::sort(m_breakpoints);
    Arr<Strip> pieces;
    for (Strip& strip : m_strips) {
        std::optional<double> previous;
        for (const double at : m_breakpoints) {
            // `previous` moves on even for a skipped value, so a chain of values each closer than
            // `kEpsilon` to the one before gives a single cut.
            const bool repeats = previous && at - *previous < kEpsilon;
            previous = at;
            // Breakpoints rise, so `strip` can shrink to the remainder on the right after each
            // cut: 0 to 10 with breakpoints 4 and 7 becomes 0 to 4, 4 to 7 and 7 to 10.
            if (!repeats && at > strip.firstX() && at < strip.lastX() - kVertexTolerance) {
                const UV cut{at, strip.yAt(at)};
                Strip before{{}, strip.variant};
                Strip after{{cut}, strip.variant};
                for (const UV& point : strip.points) {
                    (point.u < at ? before.points : after.points).push_back(point);
                }
                before.points.push_back(cut);
                // When an outline point already sits at the cut, the added one would double it.
                if (after.points.size() >= 2 && after.points[1].u == at) {
                    after.points.erase(after.points.begin());
                }
                pieces.push_back(std::move(before));
                strip = std::move(after);
            }
        }
        pieces.push_back(std::move(strip));
    }
    m_strips = std::move(pieces);
}

Arr<IntervalRecord> FragmentEnds::makeRecords() const {
    Arr<IntervalRecord> records;
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        const Strip& strip = m_strips[i];
        // Cuts just right of a strip's start leave slivers, which are dropped here.
        if (strip.points.size() >= 2 && strip.extent() > kVertexTolerance) {
            const double middle = (strip.firstX() + strip.lastX()) / 2;
            records.push_back(
                {strip.variant, static_cast<int>(i), middle, strip.yAt(middle), strip.firstX(), strip.lastX()});
        }
    }
    return records;
}

/// Within a group of strips over the same stretch, the nearest one behind the cut decides: the deck runs there when
/// it belongs to the steel outline. Strips on the cut line itself are counted first.
Arr<double> FragmentEnds::findRuns(Arr<IntervalRecord> records) const {
    // Exactly by x first, so that the order is a strict one; near-equal values are grouped afterwards.
    std::ranges::sort(records, [](const IntervalRecord& a, const IntervalRecord& b) { return a.middle < b.middle; });
    Arr<double> ends;
    for (auto group = records.begin(); group != records.end();) {
        // Strips cut at the same breakpoints share their middle, so a near-equal middle marks
        // strips over the same stretch.
        const auto groupEnd = std::find_if(
            group, records.end(), [&](const IntervalRecord& r) { return !scalarAlmostEqual(r.middle, group->middle); });
        // Behind the cut y is negative, so falling y puts the nearest strip first.
        std::sort(group, groupEnd, [](const IntervalRecord& a, const IntervalRecord& b) { return a.y > b.y; });
        // Among near-equal heights the steel outline comes first.
        for (auto run = group; run != groupEnd;) {
            auto next = run + 1;
            while (next != groupEnd && std::abs(next->y - (next - 1)->y) <= kEpsilon) {
                ++next;
            }
            std::stable_sort(run, next, [](const IntervalRecord& a, const IntervalRecord& b) {
                return a.variant == Variant::Steel && b.variant == Variant::Concrete;
            });
            run = next;
        }
        bool onCut[2]{false, false};
        auto record = group;
        for (; record != groupEnd && std::abs(record->y) <= kEpsilon; ++record) {
            // Toggling keeps only whether the count is odd: two steel strips on the cut over one
            // stretch cancel each other.
            onCut[static_cast<int>(record->variant)] ^= true;
        }
        bool isRun = false;
        // An odd steel count means a run. An odd concrete count alone means none, whatever lies
        // behind. With both even, the nearest strip behind decides, and with no such strip there
        // is no run.
        if (onCut[static_cast<int>(Variant::Steel)]) {
            isRun = true;
        } else if (!onCut[static_cast<int>(Variant::Concrete)] && record != groupEnd) {
            isRun = record->variant == Variant::Steel;
        }
        if (isRun) {
            // Ends are stored as start and end pairs with rising x, which the joining below
            // depends on.
            ends.push_back(group->firstX);
            ends.push_back(group->lastX);
        }
        group = groupEnd;
    }
    // The signed index makes an empty list start at -3 and skip the loop. Going backwards, an
    // erase does not shift the pairs still to be visited.
    for (int i = static_cast<int>(ends.size()) - 3; i >= 1; i -= 2) {
        if (ends[i - 1] > ends[i]) {
            dbgWarn("Unexpected fragms direction");
        }
        // Joins runs that touch, by removing the end of one and the start of the next: 0, 4, 4, 7
        // becomes 0, 7.
        if (std::abs(ends[i + 1] - ends[i]) < kVertexTolerance) {
            ends.erase(ends.begin() + i, ends.begin() + i + 2);
        }
    }
    return ends;
}

bool FragmentEnds::compute(const OwnerArr<CurveLoop>& steel, const OwnerArr<CurveLoop>& concrete, Arr<XYZ>& ends,
                           Arr<XYZ>& dotedEnds) {
    // Crossings and both outlines must be added before the cutting, which needs the complete set
    // of breakpoints.
    addCrossings(steel, concrete);
    if (!addStrips(steel, Variant::Steel) || !addStrips(concrete, Variant::Concrete)) {
        return false;
    }
    cutStripsAtBreakpoints();
    const Arr<double> runs = findRuns(makeRecords());
    // Points are written from the highest x down, so runs 0, 4, 6, 9 come out as 9, 6, 4, 0. Both
    // lists receive the same points.
    for (auto x = runs.rbegin(); x != runs.rend(); ++x) {
        ends.push_back(m_frame.worldAt(*x));
        dotedEnds.push_back(m_frame.worldAt(*x));
    }
    return true;
}

}  // namespace

Err DLLAccess_TrabeonImpl::getDeckFragmentEnds(const Element* floor, const DBViewSection* view, Arr<XYZ>* fragmEnds,
                                               Arr<XYZ>* dotedFragmEnds) {
    // `hasStructuralDeck` gets the address of `view` and may change it, so `view` is tested after
    // that call. A failure here leaves the output lists as they were.
    if (!floor || !fragmEnds || !dotedFragmEnds || !hasStructuralDeck(floor, &view) || !view) {
        return Err::Failed;
    }
    fragmEnds->clear();
    dotedFragmEnds->clear();
    // `sketchOfFloor` does not go to the host, so an element that is only hosted by a floor fails
    // here.
    const Sketch* sketch = sketchOfFloor(floor);
    if (!sketch) {
        dbgWarn("Salb has no Sketch");
        return Err::Failed;
    }
    const std::optional<SectionFrame> frame = SectionFrame::make(view->getCutPlane().value_or(Plane()));
    OwnerArr<CurveLoop> steel;
    OwnerArr<CurveLoop> concrete;
    // The order of these tests matters: `frame` is checked before it is dereferenced, and both
    // outlines are filled before `compute` reads them. On failure the lists stay empty, because
    // `compute` appends only once nothing can fail any more.
    if (!frame ||
        failed(trabeon::applySketchCantilevers(*sketch, steel, Cantilever::Steel, OnCantileverFailure::Quiet)) ||
        failed(trabeon::applySketchCantilevers(*sketch, concrete, Cantilever::Concrete, OnCantileverFailure::Quiet)) ||
        !FragmentEnds(*frame).compute(steel, concrete, *fragmEnds, *dotedFragmEnds)) {
        dbgWarn("Unexpected Cantilever");
        return Err::Failed;
    }
    return Err::Ok;
}

}  // namespace trabeon
