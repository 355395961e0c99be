/*
 * Turns the curves of a truss family into rows of chord and web curves along a base line. The
 * rigid layout moves the family's curves as they are. The bay layout describes each member end by
 * a distance and a height ratio and places it anew in each bay between two chord loops, which come
 * from the caller's profile or are generated from the base line when the truss slopes or is
 * offset. One TrussLayout object carries the records, the join order and the dropped webs from
 * step to step, so the steps must keep their order.
 */
#include "trusses/layout/TrussLayoutComputation.h"

#include "database/ids/CategoryId.h"
#include "foundation/Diagnostics.h"
#include "geometry/Polygon.h"
#include "geometry/Trf.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveRelations.h"

namespace trabeon {

// An empty chord counts as simple, and null curves are passed over. A single arc is enough to make
// the whole chord not simple.
bool familyChordIsSimple(const OwnerArr<GCurve>& chord, double height) {
    for (const Owner<GCurve>& curve : chord) {
        if (!curve) {
            dbgWarn("Unexpected pGCurve == NULL in the CurveLoop");
            continue;
        }
        if (curve->curveType() != CurveType::Line || std::abs(curve->getEnd(0).y - height) > kTrussTolerance) {
            return false;
        }
    }
    return true;
}

// `first` has to be the chord that `bearing` names, since that decides which height it is held to.
// With reference heights 0 and 4 and a top bearing, `first` is held to 4 and `second` to 0.
// layOutRigidly passes the bottom chord first and therefore names Bottom, whatever the truss bears
// on.
bool familyChordsAreSimple(const OwnerArr<GCurve>& first, const OwnerArr<GCurve>& second, const XYZ refPoints[2],
                           UseTopBottomChordEnum bearing) {
    const bool top = bearing == UseTopBottomChordEnum::Top;
    const double bottomHeight = refPoints[0].y;
    const double topHeight = refPoints[1].y;
    return familyChordIsSimple(first, top ? topHeight : bottomHeight) &&
           familyChordIsSimple(second, top ? bottomHeight : topHeight);
}

namespace {

// makeRecords gets the two chord values by adding one to a chord's index, where index 0 is the
// bearing chord, so these numbers must not be changed.
enum Attachment { Free = 0, OnBearing = 1, OnOther = 2, OnMember = 3 };

// Where a member's end stands in the family, and where it comes to lie in the present bay.
// `distance` is a length from the family's origin, `ratio` a share of its height, 0 at the bottom
// reference point and 1 at the top one. `parameter` and `target` have a meaning only with
// OnMember, and `point` is written anew for each bay.
struct FamilyMemberEnd {
    int attachment = Free;
    double distance = kTrussUnset;
    double ratio = kTrussUnset;
    XYZ point{kTrussUnset, kTrussUnset, kTrussUnset};
    double parameter = kTrussUnset;
    int target = -1;

    // Real coordinates have to be smaller than kTrussUnset for this to work. Looking at x is
    // enough as long as a point is set and cleared as a whole.
    bool isPlaced() const { return point.x < kTrussUnset; }
};

// `keep` is a verdict for one bay: layOutBay sets it back to true when it starts on the next.
// `curveId` is the family curve's tag, by which joined ends find their target.
struct FamilyMemberRecord {
    ElementId category;
    int curveId = -1;
    std::array<FamilyMemberEnd, 2> ends;
    bool keep = true;
};

/// An end that stops on another member, in the order in which the ends were joined.
struct JoinedEnd {
    std::size_t record;
    int end;
};

ElementTypeKey kindOfCategory(ElementId category) {
    if (category == CategoryId::trussTopChordCurves) {
        return ElementTypeKey::TopChord;
    }
    if (category == CategoryId::trussBottomChordCurves) {
        return ElementTypeKey::BottomChord;
    }
    if (category == CategoryId::trussVerticalWebCurves) {
        return ElementTypeKey::VerticalWeb;
    }
    if (category == CategoryId::trussWebCurves) {
        return ElementTypeKey::DiagonalWeb;
    }
    return ElementTypeKey::None;
}

bool isWeb(ElementTypeKey kind) {
    return kind == ElementTypeKey::VerticalWeb || kind == ElementTypeKey::DiagonalWeb;
}

// Good for one run: the profile is moved out of the input, and the records and join order grow
// without being cleared. The input, rows and findings are held by reference and must outlive the
// object, which computeTrussLayout builds afresh for each call.
class TrussLayout {
public:
    TrussLayout(TrussLayoutInput& input, Arr<Arr<ElemSystemCurve>>& rows, TrussLayoutFindings& findings)
        : m_in(input), m_rows(rows), m_findings(findings), m_family(input.family) {}

    Err run() {
        if (const Err err = readBaseLine(); failed(err)) {
            return err;
        }
        if (succeeded(m_in.profileResult) && m_in.profile[0] && m_in.profile[1]) {
            // A family that cannot be read has no simple top chord either.
            m_findings.topChordNotSimple =
                failed(m_in.familyResult) || !familyChordIsSimple(m_family.top, m_family.refPoints[1].y);
            if (m_in.validate) {
                // The profile holds the bearing loop at index 0, while the check is handed the top
                // loop first. With a bearing index of 1 the top loop is therefore at 0, otherwise
                // at 1.
                const int top = bearingIndex(m_in.bearing) == 1 ? 0 : 1;
                const Err check = checkChordLoops(m_in.baseLine, m_in.profile[top], m_in.profile[1 - top]);
                if (failed(check)) {
                    return check == Err::Failed ? Err::Failed : Err::NotOneLoop;
                }
            }
            return layOutBays(std::move(m_in.profile));
        }
        // With validation on, a profile result other than Err::Failed goes back to the caller in
        // place of a layout. Err::Failed, or no validation, leads on to a layout from the family
        // and the base line alone.
        if (m_in.validate && m_in.profileResult != Err::Failed) {
            return m_in.profileResult;
        }
        return layOutRigidly();
    }

private:
    Err readBaseLine() {
        if (!m_in.baseLine) {
            dbgWarn("Wrong TrussElement's CurveDriver");
            return Err::Failed;
        }
        m_start = m_in.baseLine->getEnd(0);
        m_span = m_in.baseLine->getEnd(1) - m_start;
        // The direction is taken in plan, so a sloped base line is fine, but a vertical one has no
        // plan direction and is refused.
        const XYZ plan = m_span.withZ(0);
        const std::optional<XYZ> along = vecUnit(plan);
        if (!along || plan.length() <= kTrussTolerance) {
            return Err::Failed;
        }
        m_planDir = *along;
        // Level and square to the base line, on the right when looking from its start to its end:
        // a direction of (1, 0, 0) and an offset of 2 give (0, -2, 0).
        m_offset = XYZ{m_planDir.y, -m_planDir.x, 0} * m_in.horizOffset;
        return Err::Ok;
    }

    double height() const { return m_family.refPoints[1].y - m_family.refPoints[0].y; }

    // The second number is the bay for members laid out by bays, 0 for curves taken from the
    // family as a whole, and -1 for chord pieces that have no family curve.
    void tag(GCurve& curve, int first, int second, int third = -1) const {
        if (m_in.tagCurve) {
            m_in.tagCurve(curve, CurveHist{kTrussLayoutCurveKind, first, second, third, -1});
        }
    }

    // The rigid layout

    /// From the family's coordinates onto the base line: the family's left end and bearing height go to the line's
    /// start, its x along the line and its y up, both tilted in the truss's own plane by the line's slope.
    Trf familyToLayout() const {
        const bool top = m_in.bearing == UseTopBottomChordEnum::Top;
        const XYZ reference{m_family.refPoints[0].x, top ? m_family.refPoints[1].y : m_family.refPoints[0].y, 0};
        // A base line that runs 3 along and 4 up gives (0.6, 0.8, 0). A family point 5 to the
        // right of the reference is then tilted to (3, 4), which ends up 3 along the plan
        // direction and 4 above the start. Lengths are kept, so the family is not stretched to the
        // base line.
        const XYZ slope = XYZ{m_span.withZ(0).length(), m_span.z, 0}.unit();
        const Trf tilt = Trf::frame(kOrigin, {slope.x, slope.y, 0}, {-slope.y, slope.x, 0}, kZAxis);
        const Trf onPlan = Trf::frame(m_start, {m_planDir.x, m_planDir.y, 0}, kZAxis, {m_planDir.y, -m_planDir.x, 0});
        // Applied from right to left: the reference goes to the origin, the family is tilted about
        // it, and the result is stood upright at the start. Tilting first would swing the family
        // about some other point.
        return onPlan * tilt * Trf::translation(-reference);
    }

    Err layOutRigidly() {
        if (failed(m_in.familyResult)) {
            return Err::BadFamily;
        }
        const double rise = m_span.z;
        // Set before the branch below, because addChordRow may need it once the layout goes on by
        // bays.
        m_toLayout = familyToLayout();
        if (std::abs(rise) > kTrussTolerance || std::abs(m_in.horizOffset) > kTrussTolerance) {
            return layOutBays({}, rise);
        }
        const std::array<OwnerArr<GCurve>*, 4> arrays{&m_family.bottom, &m_family.top, &m_family.websA,
                                                      &m_family.websB};
        const std::array<ElementTypeKey, 4> kinds{ElementTypeKey::BottomChord, ElementTypeKey::TopChord,
                                                  ElementTypeKey::VerticalWeb, ElementTypeKey::DiagonalWeb};
        const bool simple =
            familyChordsAreSimple(m_family.bottom, m_family.top, m_family.refPoints, UseTopBottomChordEnum::Bottom);
        const bool legacyChords = simple && m_in.version == 0;
        std::array<Owner<GCurve>, 2> baseChords;
        // Version 0 draws a simple chord as one copy of the base line, however many pieces the
        // family has for it. The bearing chord stays on the line and the other is moved by the
        // family's height: with a height of 4 and a top bearing, the bottom chord lies 4 below.
        if (legacyChords) {
            baseChords = {m_in.baseLine->copy(), m_in.baseLine->copy()};
            if (m_in.bearing == UseTopBottomChordEnum::Top) {
                baseChords[0]->transform(Trf::translation(kZAxis * -height()));
            } else {
                baseChords[1]->transform(Trf::translation(kZAxis * height()));
            }
        }
        std::array<Arr<ElemSystemCurve>, 2> rows;
        for (int k = 0; k < 4; ++k) {
            const int pair = k / 2;
            // k / 2 is 0 for both chords and 1 for both web arrays. Simple chords thus get the
            // first row and the webs the second; otherwise all four arrays share the first row.
            Arr<ElemSystemCurve>& row = rows[simple ? pair : 0];
            const OwnerArr<GCurve>& curves = *arrays[k];
            if (legacyChords && pair == 0 && !curves.empty()) {
                tag(*baseChords[k], curves.front()->getTag(), 0);
                row.emplace_back(std::move(baseChords[k]), kinds[k]);
                continue;
            }
            for (const Owner<GCurve>& curve : curves) {
                if (!curve) {
                    dbgWarn("Unexpected oGCurve == NULL");
                    continue;
                }
                if (m_in.version == 0 && !withinFamilyExtent(*curve)) {
                    continue;
                }
                Owner<GCurve> placed = curve->createTransformed(*m_toLayout);
                if (!placed) {
                    continue;
                }
                tag(*placed, curve->getTag(), 0);
                row.emplace_back(std::move(placed), kinds[k]);
            }
        }
        m_rows.push_back(std::move(rows[0]));
        if (simple) {
            m_rows.push_back(std::move(rows[1]));
        }
        return Err::Ok;
    }

    // Looks at the two ends alone, so a curve that bulges past the reference points but ends
    // between them still counts as within.
    bool withinFamilyExtent(const GCurve& curve) const {
        const Interval extent{m_family.refPoints[0].x - kTrussTolerance, m_family.refPoints[1].x + kTrussTolerance};
        return extent.contains(curve.getEnd(0).x, 0) && extent.contains(curve.getEnd(1).x, 0);
    }

    // The bay layout

    Err layOutBays(ChordLoops loops, double rise = 0) {
        if (failed(m_in.familyResult)) {
            return Err::BadFamily;
        }
        const int bearing = bearingIndex(m_in.bearing);
        // The bearing chord's family curves first.
        std::array<OwnerArr<GCurve>*, 2> chords{bearing == 0 ? &m_family.bottom : &m_family.top,
                                                bearing == 0 ? &m_family.top : &m_family.bottom};
        // Must come before makeRecords, since familyEnd divides by the height.
        if (height() < 0 || std::abs(height()) <= kTrussTolerance) {
            return Err::BadFamily;
        }
        // A single loop is not kept: if either is missing both are generated, so that the two
        // belong together.
        if (!loops[0] || !loops[1]) {
            loops = generatedLoops();
        }
        OwnerArr<CurveLoop> bearingPieces;
        OwnerArr<CurveLoop> otherPieces;
        if (failed(cutLoopsIntoPanels(loops, m_in.type, &bearingPieces, &otherPieces)) || bearingPieces.empty() ||
            bearingPieces.size() != otherPieces.size()) {
            return Err::Failed;
        }
        makeRecords(chords);
        const bool simple = familyChordsAreSimple(*chords[0], *chords[1], m_family.refPoints, m_in.bearing);
        // Web ends on chords have to be classified before the joining, which looks for members
        // fixed at both ends; webs that run from chord to chord then count as such members too.
        classifyWebEnds(simple);
        joinFreeWebEnds();

        m_rows.clear();
        if (simple) {
            addChordRow(loops, chords, rise);
        }
        bool nonJoined = false;
        // The pieces are taken in pairs: six of them make the bays 0, 2 and 4, and these even
        // numbers go into the members' tags.
        for (std::size_t bay = 0; bay + 1 < bearingPieces.size(); bay += 2) {
            layOutBay(static_cast<int>(bay), bearingPieces[bay], bearingPieces[bay + 1], loops[1], simple, nonJoined);
        }
        // cleanWebs marks entries by their address and dropEmpty removes them, so the rows must
        // not change between the two. Overlaps are sought last, when webs lying on one another
        // have already been thinned out.
        cleanWebs();
        dropEmpty();
        m_findings.nonJoinedWebs = nonJoined;
        m_findings.membersOverlap = anyOverlap();
        return Err::Ok;
    }

    // Index 0 is the bearing chord, on the base line itself; index 1 is a copy of it, shifted by
    // the family's height.
    ChordLoops generatedLoops() const {
        XYZ normal = kZAxis;
        if (m_in.type == enTrfType::Orthogonal) {
            // Square to the span within its upright plane, and pointing up: a span of (3, 0, 4)
            // gives (-0.8, 0, 0.6). For other types the shift is straight up, so the two chords of
            // a sloped truss lie closer together when measured square to them.
            normal = m_span.cross(kZAxis).cross(m_span).unit();
        }
        if (m_in.bearing == UseTopBottomChordEnum::Top) {
            normal = -normal;
        }
        ChordLoops loops{std::make_unique<CurveLoop>(), std::make_unique<CurveLoop>()};
        loops[0]->append(m_in.baseLine->copy());
        Owner<GCurve> other = m_in.baseLine->copy();
        other->transform(Trf::translation(normal * height()));
        loops[1]->append(std::move(other));
        return loops;
    }

    // With reference heights 2 and 6, a point at height 5 gets the ratio 0.75. Ratios are not
    // clamped, so a point above the top reference gets more than 1.
    FamilyMemberEnd familyEnd(const XYZ& point, int attachment) const {
        FamilyMemberEnd end;
        end.distance = point.x - m_family.originX;
        end.ratio = (point.y - m_family.refPoints[0].y) / height();
        end.attachment = attachment;
        return end;
    }

    void makeRecords(const std::array<OwnerArr<GCurve>*, 2>& chords) {
        const int bearing = bearingIndex(m_in.bearing);
        for (int c = 0; c < 2; ++c) {
            // Right for either bearing, because chords[0] is the bearing chord. With a bearing
            // index of 1, c = 0 differs from it and is the top chord, while c = 1 equals it and is
            // the bottom one.
            const ElementId category =
                c == bearing ? CategoryId::trussBottomChordCurves : CategoryId::trussTopChordCurves;
            for (const Owner<GCurve>& curve : *chords[c]) {
                if (!curve) {
                    dbgWarn("Unexpected pGCurve == NULL in the CurveLoop");
                    continue;
                }
                addRecord(*curve, category, c + 1);
            }
        }
        for (const auto& [webs, category] : {std::pair{&m_family.websA, CategoryId::trussVerticalWebCurves},
                                             std::pair{&m_family.websB, CategoryId::trussWebCurves}}) {
            for (const Owner<GCurve>& curve : *webs) {
                if (!curve) {
                    dbgWarn("Unexpected pGCurve == NULL");
                    continue;
                }
                addRecord(*curve, category, Free);
            }
        }
    }

    void addRecord(const GCurve& curve, ElementId category, int attachment) {
        FamilyMemberRecord record{category, curve.getTag()};
        for (int end = 0; end < 2; ++end) {
            record.ends[end] = familyEnd(curve.getEnd(end), attachment);
        }
        m_records.push_back(record);
    }

    /// With simple chords, a web end on a chord's reference line stands on that chord.
    void classifyWebEnds(bool simple) {
        if (!simple) {
            return;
        }
        const bool topBearing = m_in.bearing == UseTopBottomChordEnum::Top;
        for (FamilyMemberRecord& record : m_records) {
            if (!isWeb(kindOfCategory(record.category))) {
                continue;
            }
            for (FamilyMemberEnd& end : record.ends) {
                // The tolerance is applied to a ratio, so the distance it allows grows with the
                // family: at a height of 4 an end may be off by four times kTrussTolerance.
                if (std::abs(end.ratio) <= kTrussTolerance) {
                    end.attachment = topBearing ? OnOther : OnBearing;
                } else if (std::abs(end.ratio - 1) <= kTrussTolerance) {
                    end.attachment = topBearing ? OnBearing : OnOther;
                }
            }
        }
    }

    /// A free web end that lies on a member fixed at both ends follows that member; chains take several passes.
    void joinFreeWebEnds() {
        const auto isFixed = [](const FamilyMemberRecord& record) {
            return record.ends[0].attachment != Free && record.ends[1].attachment != Free;
        };
        // Each further pass needs an end that was fixed in the last one, so the loop comes to an
        // end. A record with a free end is not fixed and so cannot be joined to itself. Since a
        // target is fixed before anything joins it, its own joined ends stand earlier in
        // m_joinOrder, which layOutBay relies on.
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < m_records.size(); ++i) {
                for (int e = 0; e < 2; ++e) {
                    FamilyMemberEnd& end = m_records[i].ends[e];
                    if (end.attachment != Free) {
                        continue;
                    }
                    for (const FamilyMemberRecord& other : m_records) {
                        if (!isFixed(other)) {
                            continue;
                        }
                        const std::optional<LineFoot2d> foot = projectPointToLine2d(
                            {end.distance, end.ratio}, {other.ends[0].distance, other.ends[0].ratio},
                            {other.ends[1].distance, other.ends[1].ratio});
                        if (!foot || std::abs(foot->distance) > kTrussTolerance) {
                            continue;
                        }
                        const double s = foot->position;
                        // An end just past the target's own end still joins, so `s` can be
                        // slightly below 0 or above 1. The join order stores the record's index,
                        // so the records must not be reordered afterwards.
                        if (std::abs(s) <= kTrussTolerance || std::abs(1 - s) <= kTrussTolerance || (s > 0 && s < 1)) {
                            end.attachment = OnMember;
                            end.parameter = s;
                            end.target = other.curveId;
                            m_joinOrder.push_back({i, e});
                            changed = true;
                            break;
                        }
                    }
                }
            }
        }
    }

    void addChordRow(const ChordLoops& loops, const std::array<OwnerArr<GCurve>*, 2>& chords, double rise) {
        const bool flat = std::abs(rise) <= kTrussTolerance && std::abs(m_in.horizOffset) <= kTrussTolerance;
        const bool misaligned = isMisaligned(chords);
        const bool bottomBears = m_in.bearing != UseTopBottomChordEnum::Top;
        Arr<ElemSystemCurve> row;
        for (int k = 0; k < 2; ++k) {
            const bool isBottom = (k == 0) == bottomBears;
            const ElementTypeKey kind = isBottom ? ElementTypeKey::BottomChord : ElementTypeKey::TopChord;
            const OwnerArr<GCurve>& familyChord = *chords[k];
            for (int j = 0; j < loops[k]->numCurves(); ++j) {
                Owner<GCurve> curve;
                // A profile gives the chord its own curves, even where the family's chords do not line up.
                if (!flat && misaligned && isBottom && m_toLayout) {
                    curve = m_family.bottom.front()->createTransformed(*m_toLayout);
                } else {
                    curve = (*loops[k])[j].copy();
                }
                if (!curve) {
                    continue;
                }
                // The offset moves the other chord alone; the bearing one stays with the base
                // line.
                if (k == 1) {
                    curve->transform(Trf::translation(m_offset));
                }
                // A piece with a matching family curve takes that curve's tag. Without one it is
                // numbered by its place, so that no two such pieces share a number: the second
                // piece of the other chord has j = 1 and k = 1 and gets 3.
                if (j < static_cast<int>(familyChord.size()) && familyChord[j]) {
                    tag(*curve, familyChord[j]->getTag(), 0);
                } else {
                    tag(*curve, 2 * j + k, -1);
                }
                row.emplace_back(std::move(curve), kind);
            }
        }
        if (!row.empty()) {
            m_rows.push_back(std::move(row));
        }
    }

    /// Whether the family's chords do not begin and end above one another.
    static bool isMisaligned(const std::array<OwnerArr<GCurve>*, 2>& chords) {
        // Judges by the first curve of each chord. Ends are paired by index and must lie in the
        // same plane square to the bearing curve: chords running from 0 to 10 and from 1 to 10 are
        // misaligned, and so are two that run opposite ways. A missing curve gives false, so after
        // a true result both front curves exist.
        if (chords[0]->empty() || chords[1]->empty() || !chords[0]->front() || !chords[1]->front()) {
            return false;
        }
        const XYZ p0 = chords[0]->front()->getEnd(0);
        const XYZ p1 = chords[0]->front()->getEnd(1);
        const XYZ normal = p0 - p1;
        const auto onPlane = [&](const XYZ& q, const XYZ& through) {
            return std::abs((q - through).dot(normal.unit())) <= kEpsilon;
        };
        const XYZ q0 = chords[1]->front()->getEnd(0);
        const XYZ q1 = chords[1]->front()->getEnd(1);
        return !(onPlane(q0, p0) && onPlane(q1, p1));
    }

    void layOutBay(int bay, const Owner<CurveLoop>& before, const Owner<CurveLoop>& after,
                   const Owner<CurveLoop>& other, bool simple, bool& nonJoined) {
        for (FamilyMemberRecord& record : m_records) {
            record.keep = true;
            for (FamilyMemberEnd& end : record.ends) {
                // Both points are cleared before either is placed, because the break after a
                // failed end would otherwise leave the second with its point from the bay before.
                end.point = {kTrussUnset, kTrussUnset, kTrussUnset};
            }
            for (FamilyMemberEnd& end : record.ends) {
                if (end.attachment == OnMember) {
                    continue;
                }
                // A free end is reported, but it is still placed by its own distance and ratio.
                if (end.attachment == Free) {
                    nonJoined = true;
                }
                const double in[2] = {end.distance, end.ratio};
                if (failed(transformFromFamilyToLayout(m_offset, before, after, other, m_in.type,
                                                       end.attachment == OnOther, m_in.bearing, in, &end.point))) {
                    record.keep = false;
                    break;
                }
            }
        }
        // In the order of joining, so that a member that an end stops on has both its ends already.
        for (const JoinedEnd& joined : m_joinOrder) {
            FamilyMemberRecord& record = m_records[joined.record];
            if (!record.keep) {
                continue;
            }
            FamilyMemberEnd& end = record.ends[joined.end];
            const auto target = std::ranges::find(m_records, end.target, &FamilyMemberRecord::curveId);
            // A target that was given up in this bay takes the members that stop on it along, and
            // through them the rest of a chain.
            if (target == m_records.end() || !target->keep || !target->ends[0].isPlaced() ||
                !target->ends[1].isPlaced()) {
                record.keep = false;
                continue;
            }
            // The share found in the family is applied to the target as it lies in this bay: for a
            // target from (0, 0, 0) to (8, 0, 4) and a parameter of 0.25 the end comes to (2, 0,
            // 1).
            end.point = target->ends[0].point + (target->ends[1].point - target->ends[0].point) * end.parameter;
        }
        Arr<ElemSystemCurve> row;
        for (const FamilyMemberRecord& record : m_records) {
            const ElementTypeKey kind = kindOfCategory(record.category);
            // Simple chords are already in the row made by addChordRow, and their records serve
            // here as targets only. Chords that are not simple are drawn bay by bay, like the
            // webs.
            if (!record.keep || kind == ElementTypeKey::None || !record.ends[0].isPlaced() ||
                !record.ends[1].isPlaced() || vecDist(record.ends[0].point, record.ends[1].point) <= kTrussTolerance ||
                (!isWeb(kind) && simple)) {
                continue;
            }
            auto line = std::make_unique<GLine>(record.ends[0].point, record.ends[1].point);
            tag(*line, record.curveId, bay);
            row.emplace_back(std::move(line), kind);
        }
        // The row may be empty if no member could be placed; dropEmpty takes it out later.
        m_rows.push_back(std::move(row));
    }

    static bool isTooShort(const ElemSystemCurve& entry) {
        if (!entry.getCurve()) {
            dbgWarn("Unexpected pGCurve == NULL in the ElemSystemCurve");
            return true;
        }
        return entry.getCurve()->length() <= kTrussTolerance;
    }

    /// Of two webs on one line, one is enough: a diagonal one before a vertical one, else the later vertical or the
    /// earlier diagonal.
    void cleanWebs() {
        Arr<const ElemSystemCurve*> webs;
        for (const Arr<ElemSystemCurve>& row : m_rows) {
            for (const ElemSystemCurve& entry : row) {
                if (isWeb(entry.getElemType())) {
                    webs.push_back(&entry);
                }
            }
        }
        const auto dropped = [&](const ElemSystemCurve* entry) { return m_dropped.contains(entry); };
        for (const ElemSystemCurve* first : webs) {
            if (dropped(first)) {
                continue;
            }
            if (isTooShort(*first)) {
                m_dropped.insert(first);
                continue;
            }
            for (const ElemSystemCurve* second : webs) {
                if (second == first || dropped(second)) {
                    continue;
                }
                if (isTooShort(*second)) {
                    m_dropped.insert(second);
                    continue;
                }
                const GCurve& a = *first->getCurve();
                const GCurve& b = *second->getCurve();
                // Both ends of the second web must lie on the first, so a short first web does not
                // drop a longer one. That pair is settled when the longer web's turn as first
                // comes. Webs that overlap only in part pass this test untouched.
                if (curvesOverlap(a, b, kEpsilon) && a.distanceTo(b.getEnd(0)) < kTrussTolerance &&
                    a.distanceTo(b.getEnd(1)) < kTrussTolerance) {
                    if (first->getElemType() == ElementTypeKey::VerticalWeb) {
                        m_dropped.insert(first);
                        // A dropped web must not be compared any further, or it could remove
                        // others although it is itself gone.
                        break;
                    }
                    m_dropped.insert(second);
                }
            }
        }
    }

    void dropEmpty() {
        for (Arr<ElemSystemCurve>& row : m_rows) {
            Arr<ElemSystemCurve> kept;
            for (ElemSystemCurve& entry : row) {
                // The address is looked up before the entry is moved, while its row still has its
                // old storage. Afterwards the set holds pointers to entries that no longer exist,
                // which is why it is cleared below.
                if (entry.getElemType() != ElementTypeKey::None && !m_dropped.contains(&entry)) {
                    kept.push_back(std::move(entry));
                }
            }
            row = std::move(kept);
        }
        m_dropped.clear();
        std::erase_if(m_rows, [](const Arr<ElemSystemCurve>& row) { return row.empty(); });
    }

    // Tests each pair once, six tests for four curves, and stops at the first overlap. Chords and
    // webs are treated alike, and the rows are left as they are.
    bool anyOverlap() const {
        Arr<const ElemSystemCurve*> entries;
        for (const Arr<ElemSystemCurve>& row : m_rows) {
            for (const ElemSystemCurve& entry : row) {
                if (entry.getElemType() == ElementTypeKey::None) {
                    dbgWarn("Unexpected Curve Type == ETK_Unknown");
                } else if (!entry.getCurve()) {
                    dbgWarn("Unexpected pGCurve == NULL in the ElemSystemCurve");
                } else {
                    entries.push_back(&entry);
                }
            }
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                if (curvesOverlap(*entries[i]->getCurve(), *entries[j]->getCurve(), kEpsilon)) {
                    return true;
                }
            }
        }
        return false;
    }

    TrussLayoutInput& m_in;
    Arr<Arr<ElemSystemCurve>>& m_rows;
    TrussLayoutFindings& m_findings;
    TrussFamilyCurves& m_family;
    XYZ m_start;
    XYZ m_span;
    XYZ m_planDir;
    XYZ m_offset;
    std::optional<Trf> m_toLayout;
    Arr<FamilyMemberRecord> m_records;
    Arr<JoinedEnd> m_joinOrder;
    Set<const ElemSystemCurve*> m_dropped;
};

}  // namespace

// The input is not const because a profile in it is used up: a second call with the same input
// would find its loops gone.
Err computeTrussLayout(TrussLayoutInput& input, Arr<Arr<ElemSystemCurve>>& rows, TrussLayoutFindings& findings) {
    return TrussLayout(input, rows, findings).run();
}

}  // namespace trabeon
