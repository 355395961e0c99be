/*
 * Finds which neighbours carry a beam, brace or column and judges from the records whether the
 * member counts as supported. Each converter hands collectSupports a chooser that picks one
 * pairwise test for a neighbour, by category for beams and braces and by the physical element for
 * columns. A test appends point or curve records with a priority and mostly leaves the supporter
 * blank, which collectSupports then fills in. The update functions work later on the
 * phase-filtered records that the support tracker holds and write the verdict back to it, so
 * without a tracker entry they change nothing.
 */
#include "analytical/supports/SupportRules.h"

#include "analytical/supports/SupportRuleTools.h"

#include <array>
#include <functional>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/geometry/CurveComparison.h"
#include "analytical/geometry/CurveLimiting.h"
#include "analytical/geometry/HorizontalFaces.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/geometry/WallGeometry.h"
#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructRelease.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/CylSurf.h"

namespace trabeon::SupportRules {

namespace {

// Framing

Err testFramerSupportWithSlab(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& slab,
                              SupportInfos& found, double tol, AnalyticalSupportPriority_e pointPriority,
                              AnalyticalSupportPriority_e lowPriority, AnalyticalSupportPriority_e curvePriority) {
    // Handles each of the member's curves in one of two ways: a curve within tolerance of the
    // slab's plane is projected and met with the slab's curves, any other is met with the plane
    // itself. Only a plane face is accepted. The three priorities let callers rank a plain point,
    // a point that no end rises above, and a run along the slab. Leaving with Ok keeps what
    // earlier curves gave, while an error makes collectSupports drop all of it.
    const Face* face = slab.getFace();
    const auto* plane = face ? classCast<const Plane*>(&face->getSurface()) : nullptr;
    if (!plane || own.getCurves().empty() || slab.getLoops().empty() || slab.getCurves().empty()) {
        return Err::BadArguments;
    }
    for (const Owner<GCurve>& curve : own.getCurves()) {
        if (!curve) {
            continue;
        }
        Arr<XYZ> points;
        bool interior = false;
        const std::optional<ProjectionTest> inPlane =
            AnalyticalHelper::testProjectionOutOfTolerance(*curve, *plane, tol);
        if (!inPlane) {
            return Err::Failed;
        }
        if (!inPlane->outOfTolerance) {
            const Owner<GCurve> projected = AnalyticalHelper::projectCurveToSurface(*curve, *plane);
            if (!projected) {
                return Err::Failed;
            }
            // The outline of a curve parallel to an axis has no thickness in the other directions,
            // so the margin lets slab curves within the tolerance still fall inside the box.
            const Outline box = projected->getOutline().withMargin(tol);
            const std::optional<AnalyticalUtil::CurveCrossings> crossings =
                AnalyticalUtil::analyticalIntersectCurveAndCurveArray(*projected, box, slab.getCurves(), tol);
            if (!crossings) {
                return Err::Ok;
            }
            points = crossings->points;
            interior = crossings->interior;
        } else {
            // Lengthening first lets a curve that stops just short of the plane still cross it.
            // With a tolerance of 0.1, an upright line that ends 0.05 above the slab is met, while
            // one that ends 0.3 above it is not.
            const Owner<GCurve> lengthened = AnalyticalUtil::analyticalExtendCurveByTolerance(*curve, tol);
            if (!lengthened) {
                return Err::Failed;
            }
            const SurfaceCurveIntersection meeting = intersectSurfWithCurve(*plane, *lengthened);
            if (!meeting.crosses()) {
                return Err::Ok;
            }
            const Outline box = lengthened->getOutline().withMargin(tol);
            const std::optional<OwnerArr<GCurve>> near =
                AnalyticalUtil::analyticalFilterAnalyticalCurves(box, slab.getCurves(), tol);
            if (!near || near->empty()) {
                return Err::Ok;
            }
            // A crossing of the plane counts only where it lies on one of the slab's nearby
            // curves. The inner break adds it once, even at a corner where two curves meet.
            for (const SurfaceCrossing& crossing : meeting.points) {
                for (const Owner<GCurve>& edge : *near) {
                    if (AnalyticalUtil::checkPointCoincidenceWithCurve(*edge, crossing.point, tol)) {
                        points.push_back(crossing.point);
                        break;
                    }
                }
            }
        }
        // One curve without a meeting ends the test for the curves after it as well, and the
        // records of the curves before it stand.
        if (points.empty()) {
            return Err::Ok;
        }
        // A curve that runs inside the slab is recorded whole and as it stands in the member, not
        // as its projection.
        if (interior) {
            addCurve(found, *curve, curvePriority);
        } else {
            // The point is low when neither end of the curve rises above it by more than the
            // tolerance. With a tolerance of 0.1 and a meeting at height 3, ends at 0 and 3 give
            // the low priority, and ends at 3 and 5 the plain one, since 5 exceeds 3.1. Any of the
            // points can make it low, but the record stands at the first.
            const auto [start, end] = curve->getEnds();
            const bool low =
                std::ranges::any_of(points, [&](const XYZ& p) { return start.z <= p.z + tol && end.z <= p.z + tol; });
            addPoint(found, points.front(), low ? lowPriority : pointPriority);
        }
    }
    return Err::Ok;
}

// Gives at most one record, from the first of four cases that holds: ends that meet give P3, an
// end of this beam on the other gives P1, an end of the other on this beam gives nothing, and a
// crossing gives P2. The order matters, because ends that meet also lie on each other's curves and
// would otherwise pass for P1. Both helpers need three slots, of which the last two may be null,
// since beamEnds reads the first without a check.
Err testBeamSupportWithBeam(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& other,
                            SupportInfos& found, double tol) {
    if (!hasThreeSlots(own) || !hasThreeSlots(other)) {
        return Err::BadArguments;
    }
    const std::array<XYZ, 2> ownEnds = beamEnds(own);
    const std::array<XYZ, 2> otherEnds = beamEnds(other);
    for (const XYZ& end : ownEnds) {
        if (vecDist(end, otherEnds[0]) <= tol || vecDist(end, otherEnds[1]) <= tol) {
            addPoint(found, end, P3);
            return Err::Ok;
        }
    }
    const auto curvesOf = [](const AnalyticalSupportHelper& helper) {
        return std::array<const GCurve*, 3>{curveAt(helper, 0), curveAt(helper, 1), curveAt(helper, 2)};
    };
    // Take this beam from (0,0,0) to (10,0,0) and the other from (10,-5,0) to (10,5,0). The end
    // (10,0,0) is 5 away from both ends of the other, so the first loop passes it by, but it lies
    // on the other's curve and gives P1.
    for (const XYZ& end : ownEnds) {
        if (liesOnAny(end, curvesOf(other), tol)) {
            addPoint(found, end, P1);
            return Err::Ok;
        }
    }
    // The same two beams seen from the other side: the neighbour's end lies on this beam, so the
    // neighbour is no support here. Without this return the crossing search below could still
    // record it as P2.
    for (const XYZ& end : otherEnds) {
        if (liesOnAny(end, curvesOf(own), tol)) {
            return Err::Ok;
        }
    }
    for (const GCurve* a : curvesOf(own)) {
        for (const GCurve* b : curvesOf(other)) {
            if (!a || !b) {
                continue;
            }
            if (const std::optional<XYZ> point = AnalyticalUtil::intersectAnalyticalCurves(*a, *b, tol)) {
                addPoint(found, *point, P2);
                return Err::Ok;
            }
        }
    }
    return Err::Ok;
}

// Records one P4 point at the first of the beam's curves, rigid links included, that the brace
// meets. Which end of the brace is the higher plays no part.
Err testBeamSupportWithBrace(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& brace,
                             SupportInfos& found, double tol) {
    const GCurve* braceLine = curveAt(brace, 0);
    if (!hasThreeSlots(own) || !braceLine) {
        return Err::BadArguments;
    }
    for (const Owner<GCurve>& curve : own.getCurves()) {
        if (!curve) {
            continue;
        }
        if (const std::optional<XYZ> point = AnalyticalUtil::intersectAnalyticalCurves(*braceLine, *curve, tol)) {
            addPoint(found, *point, P4);
            return Err::Ok;
        }
    }
    return Err::Ok;
}

// A standing column carries the beam by its top and a hanger by its bottom. Where the other end of
// the column is the one on the beam, nothing is recorded. When neither end touches the beam, the
// beam may still end on the column's side, which gives P2 at the first such end. For a level
// column line the second end counts as the top.
Err testBeamSupportWithColumn(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& column,
                              SupportInfos& found, double tol, bool hanger) {
    const auto* line = classCast<const GLine*>(curveAt(column, 0));
    if (!hasThreeSlots(own) || !line) {
        return Err::BadArguments;
    }
    const auto [c0, c1] = line->getEnds();
    const XYZ top = c0.z <= c1.z ? c1 : c0;
    const XYZ bottom = c0.z <= c1.z ? c0 : c1;
    const std::array<const GCurve*, 3> beam{curveAt(own, 0), curveAt(own, 1), curveAt(own, 2)};
    // For a standing column from height 0 to 3 and a beam at height 3, the top lies on the beam
    // and gives P1. With the beam at height 0 only the bottom lies on it, so no branch records
    // anything. With the beam ending at height 2 neither end is on it, and the last branch gives
    // P2 at that beam end.
    const bool bottomOn = liesOnAny(bottom, beam, tol);
    const bool topOn = liesOnAny(top, beam, tol);
    if (bottomOn && hanger) {
        addPoint(found, bottom, P3);
    } else if (topOn && !hanger) {
        addPoint(found, top, P1);
    } else if (!bottomOn && !topOn) {
        for (const XYZ& end : beamEnds(own)) {
            if (AnalyticalUtil::checkPointCoincidenceWithCurve(*line, end, tol)) {
                addPoint(found, end, P2);
                break;
            }
        }
    }
    return Err::Ok;
}

// Looks at the beam's main curve alone, without its rigid links, and records every footing curve
// that meets it, so one footing may give several records. The record holds the footing's curve,
// not the beam's, and names the footing's model as supporter itself.
Err testBeamSupportWithContinuousFooting(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& footing,
                                         SupportInfos& found, double tol) {
    const GCurve* beam = curveAt(own, 0);
    if (!beam || footing.getCurves().empty()) {
        return Err::BadArguments;
    }
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(footing.getElement());
    if (!model) {
        return Err::Ok;
    }
    for (const Owner<GCurve>& curve : footing.getCurves()) {
        if (curve && AnalyticalUtil::intersectAnalyticalCurves(*curve, *beam, tol)) {
            addCurve(found, *curve, P1, model->getId());
        }
    }
    return Err::Ok;
}

Err testBeamSupportWithIsolatedFooting(const AnalyticalSupportHelper& own, const XYZ& supportPoint, SupportInfos& found,
                                       double tol) {
    if (!hasThreeSlots(own)) {
        return Err::BadArguments;
    }
    if (liesOnAny(supportPoint, {curveAt(own, 0), curveAt(own, 1), curveAt(own, 2)}, tol)) {
        addPoint(found, supportPoint, P1);
    }
    return Err::Ok;
}

// Replaces the footing helper's loops and face with those of the foundation's upward faces and
// then treats it as a slab, with P1 for whatever is found. The changed helper is the one in the
// cache, so the change lasts for the rest of the run. Both kinds of trouble in the footing come
// out as Failed, and the beam converter ends its whole run on any error from here.
Err testBeamSupportWithInPlaceFooting(const AnalyticalSupportHelper& own, AnalyticalSupportHelper& footing,
                                      SupportInfos& found, double tol) {
    if (!hasThreeSlots(own)) {
        return Err::BadArguments;
    }
    if (failed(prepareInPlaceFooting(footing))) {
        return Err::Failed;
    }
    return failed(testFramerSupportWithSlab(own, footing, found, tol, P1, P1, P1)) ? Err::Failed : Err::Ok;
}

bool onAnyCurve(const OwnerArr<GCurve>& curves, const XYZ& point, double tol) {
    return std::ranges::any_of(curves, [&](const Owner<GCurve>& edge) {
        return edge && AnalyticalUtil::checkPointCoincidenceWithCurve(*edge, point, tol);
    });
}

// The tolerance is applied to the curve's parameter, not to a distance in space. For parameters
// from 0 to 10 and a tolerance of 0.1, a crossing at -0.05 is within and one at 10.2 is not.
// Callers that intersect with an unbounded extent need this to discard crossings beyond the
// member's ends.
bool withinCurve(const GCurve& curve, double param, double tol) {
    const Interval& params = curve.getEndParams();
    return param >= params.low - tol && param <= params.high + tol;
}

/// The first two crossings of the meeting that lie within `curve`, each once for every wall curve that it lies on.
void addCrossingsOnWallCurves(const SurfaceCurveIntersection& meeting, const GCurve& curve,
                              const OwnerArr<GCurve>& wallCurves, double tol, Arr<XYZ>& points) {
    for (std::size_t i = 0; i < std::min<std::size_t>(2, meeting.points.size()); ++i) {
        const SurfaceCrossing& crossing = meeting.points[i];
        if (!withinCurve(curve, crossing.param, tol)) {
            continue;
        }
        // There is no break here, so a crossing at a corner of the wall is added once for each
        // curve that passes through it.
        for (const Owner<GCurve>& edge : wallCurves) {
            if (edge && AnalyticalUtil::checkPointCoincidenceWithCurve(*edge, crossing.point, tol)) {
                points.push_back(crossing.point);
            }
        }
    }
}

/// One point record at the first of the points where a member meets a wall: P4 when every point lies off the wall's
/// surface or on its base, else P2.
Err addWallMeetingRecord(const Surface& surface, const OwnerArr<GCurve>& wallCurves, double tol, const Arr<XYZ>& points,
                         const Outline* outline, SupportInfos& found) {
    // The points must not be empty, since the record is placed at the first of them; both callers
    // check that. One point that lies on the surface and away from the base is enough to turn the
    // whole meeting into P2, even when the record itself stands at another point.
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements =
        AnalyticalUtil::determinePlacementOfPoints(surface, wallCurves, tol, points, outline);
    if (!placements) {
        return Err::Failed;
    }
    const bool offOrOnBase = std::ranges::all_of(
        *placements, [](const AnalyticalUtil::WallPlacement& p) { return p.offSurface || p.isOnBase(); });
    addPoint(found, points.front(), offOrOnBase ? P4 : P2);
    return Err::Ok;
}

/// Where the straight beam's lines meet a plane wall's curves: the first line that crosses the plane on one of them,
/// and the crossings of each line along the plane with the curves inside the wall. Nothing when the test ends here,
/// as when such a line meets the curves inside (which is recorded) or a line beside the plane stands too far off it.
std::optional<Arr<XYZ>> beamMeetingsWithWallPlane(const AnalyticalSupportHelper& own, const Plane& plane,
                                                  const AnalyticalSupportHelper& wallHelper, SupportInfos& found,
                                                  double tol) {
    // The outline is read without a check here, so the caller must have made sure that the wall
    // has one. An empty result differs from none: after an empty one the caller goes on to test
    // the beam's ends against the wall's face, after none it stops.
    const Outline& outline = *wallHelper.getOutline();
    const OwnerArr<GCurve>& wallCurves = wallHelper.getCurves();
    Arr<XYZ> points;
    for (const Owner<GCurve>& curve : own.getCurves()) {
        const auto* line = classCast<const GLine*>(curve.get());
        if (!line) {
            continue;
        }
        // The plane is met with the endless line, so a crossing may lie beyond the beam and is
        // checked against its parameters below. A line that crosses the plane off the wall's
        // curves is passed over, and the beam's next line is tried.
        const SurfaceCurveIntersection meeting = intersectPlaneWithLine(plane, *line, Extent::Unbounded);
        if (meeting.result == SetComparisonResult::Crossing && !meeting.points.empty()) {
            const SurfaceCrossing& crossing = meeting.points.front();
            if (withinCurve(*line, crossing.param, tol) && onAnyCurve(wallCurves, crossing.point, tol)) {
                points.push_back(crossing.point);
                break;
            }
            continue;
        }
        Owner<GLine> inPlane;
        if (meeting.result == SetComparisonResult::Disjoint) {
            const auto [start, end] = line->getEnds();
            if (std::abs(plane.signedDistance(start)) > tol) {
                return std::nullopt;
            }
            inPlane = std::make_unique<GLine>(plane.projectPntToPlane(start), plane.projectPntToPlane(end));
        } else if (meeting.result != SetComparisonResult::Contained) {
            continue;
        }
        const GCurve& along = inPlane ? static_cast<const GCurve&>(*inPlane) : *line;
        const std::optional<AnalyticalUtil::CurveCrossings> crossings =
            AnalyticalUtil::analyticalIntersectCurveAndCurveArray(along, outline, wallCurves, tol);
        if (!crossings) {
            continue;
        }
        // A run inside the wall is recorded as a curve, laid into the plane if the line stood
        // beside it. Returning nothing then keeps the caller from adding a point record for the
        // same wall.
        if (crossings->interior) {
            addCurve(found, along, P2);
            return std::nullopt;
        }
        points.insert(points.end(), crossings->points.begin(), crossings->points.end());
    }
    return points;
}

/// Where the first beam curve that meets the wall's surface on the wall's curves does so: its first two crossings,
/// each once for every curve that it lies on.
Arr<XYZ> beamMeetingsWithWallSurface(const AnalyticalSupportHelper& own, const Surface& surface,
                                     const OwnerArr<GCurve>& wallCurves, double tol) {
    Arr<XYZ> points;
    for (const Owner<GCurve>& curve : own.getCurves()) {
        if (!curve) {
            continue;
        }
        // Crossings beyond the beam's ends come back too and are dropped by
        // addCrossingsOnWallCurves. The search stops at the first curve that adds a point, so
        // later curves of the beam cannot add to the meeting.
        const SurfaceCurveIntersection meeting = intersectSurfWithCurve(surface, *curve, Extent::Unbounded);
        const std::size_t before = points.size();
        if (meeting.crosses()) {
            addCrossingsOnWallCurves(meeting, *curve, wallCurves, tol, points);
        }
        if (points.size() > before) {
            break;
        }
    }
    return points;
}

// Chooses the method by the wall's surface and the beam's main curve: both plane and straight take
// the path that can also find a run along the wall, every other pairing meets the surface curve by
// curve. Meetings with the wall's curves come first, and the ends of the beam are tried against
// the face only when there are none. The null checks on face, outline and first curves cover what
// the helpers read unchecked.
Err testBeamSupportWithWall(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& wallHelper,
                            SupportInfos& found, double tol) {
    const auto* wall = classCast<const VWall*>(physicalOf(wallHelper));
    const Face* face = wallHelper.getFace();
    const Outline* outline = wallHelper.getOutline();
    if (!wall || !face || !outline || !curveAt(own, 0) || !curveAt(wallHelper, 0)) {
        return Err::BadArguments;
    }
    const Surface& surface = face->getSurface();
    const OwnerArr<GCurve>& wallCurves = wallHelper.getCurves();

    Arr<XYZ> points;
    const auto* plane = classCast<const Plane*>(&surface);
    if (plane && classCast<const GLine*>(curveAt(own, 0))) {
        std::optional<Arr<XYZ>> meetings = beamMeetingsWithWallPlane(own, *plane, wallHelper, found, tol);
        // No result means that the matter is settled, possibly with a curve record already in
        // place, so this is a normal end and not a failure.
        if (!meetings) {
            return Err::Ok;
        }
        points = std::move(*meetings);
    } else {
        points = beamMeetingsWithWallSurface(own, surface, wallCurves, tol);
    }

    if (!points.empty()) {
        return addWallMeetingRecord(surface, wallCurves, tol, points, outline, found);
    }
    // Reached when the beam meets none of the wall's curves, as when it ends somewhere in the
    // middle of the wall's face. One end is enough, and the second is not tried after it.
    for (const XYZ& end : beamEnds(own)) {
        if (AnalyticalUtil::intersectAnalyticalPointAndFace(end, *face, wallHelper.getFoundEnvelopes(), tol)) {
            addPoint(found, end, P3);
            break;
        }
    }
    return Err::Ok;
}

// Columns

struct ColumnEnds {
    XYZ bottom;
    XYZ top;
};

/// With the slack that most of the column tests allow.
ColumnEnds columnEnds(const GCurve& line) {
    // The ends are swapped only when the second is lower by more than kEpsilon, so a level line,
    // or one level but for rounding, keeps its first end as the bottom. A line from height 3 to
    // height 0 gives its second end as the bottom.
    const auto [start, end] = line.getEnds();
    return end.z + kEpsilon < start.z ? ColumnEnds{end, start} : ColumnEnds{start, end};
}

// A standing column rests with its bottom on any of the beam's curves, rigid links included, which
// gives P2. A hanger is met with the beam's first curve alone, gives P3 at the crossing, and gives
// nothing when the beam passes through its bottom. For a level line the second end counts as the
// bottom, unlike in columnEnds.
Err testColumnSupportWithBeam(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& beam,
                              SupportInfos& found, double tol, bool hanger) {
    const GCurve* column = curveAt(own, 0);
    if (!column || !curveAt(beam, 0)) {
        return Err::BadArguments;
    }
    const auto [start, end] = column->getEnds();
    const XYZ bottom = end.z <= start.z ? end : start;
    if (hanger) {
        const GCurve& first = *curveAt(beam, 0);
        if (!AnalyticalUtil::checkPointCoincidenceWithCurve(first, bottom, tol)) {
            if (const std::optional<XYZ> point = AnalyticalUtil::intersectAnalyticalCurves(*column, first, tol)) {
                addPoint(found, *point, P3);
            }
        }
        return Err::Ok;
    }
    for (const Owner<GCurve>& curve : beam.getCurves()) {
        if (curve && AnalyticalUtil::checkPointCoincidenceWithCurve(*curve, bottom, tol)) {
            addPoint(found, bottom, P2);
            break;
        }
    }
    return Err::Ok;
}

Err testColumnSupportWithBrace(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& brace,
                               SupportInfos& found, double tol) {
    const GCurve* column = curveAt(own, 0);
    const GCurve* braceLine = curveAt(brace, 0);
    if (!column || !braceLine) {
        return Err::BadArguments;
    }
    // The foot is the brace's closest point to the column's bottom. It must be nearer than the
    // tolerance and lie within the brace, or else be close to the brace's nearer end, which
    // accepts a column standing just past that end. The record is placed at the column's bottom
    // and not at the foot.
    const XYZ bottom = columnEnds(*column).bottom;
    const CurveProjection foot = braceLine->closestPoint(bottom);
    const bool nearEnd = vecDist(foot.point, braceLine->getEnd(foot.nearerEnd)) < tol;
    if (foot.distance < tol && (foot.within || nearEnd)) {
        addPoint(found, bottom, P2);
    }
    return Err::Ok;
}

Err testColumnSupportWithColumn(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& other,
                                SupportInfos& found, double tol, bool hanger) {
    const GCurve* column = curveAt(own, 0);
    const GCurve* otherLine = curveAt(other, 0);
    if (!column || !otherLine) {
        return Err::BadArguments;
    }
    // A standing column rests with its bottom on the other's top and a hanger holds by its top to
    // the other's bottom. With columns from 0 to 3 and from 3 to 6 on one axis, the upper one, if
    // it stands, gets P1 at height 3. The lower one gets P3 there if it hangs, and nothing if it
    // stands.
    const ColumnEnds ownEnds = columnEnds(*column);
    const ColumnEnds otherEnds = columnEnds(*otherLine);
    if (!hanger && vecDist(ownEnds.bottom, otherEnds.top) <= tol) {
        addPoint(found, ownEnds.bottom, P1);
    } else if (hanger && vecDist(ownEnds.top, otherEnds.bottom) <= tol) {
        addPoint(found, ownEnds.top, P3);
    }
    return Err::Ok;
}

Err testColumnSupportWithContinuousFooting(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& footing,
                                           SupportInfos& found, double tol) {
    const GCurve* column = curveAt(own, 0);
    if (!column || !curveAt(footing, 0)) {
        return Err::BadArguments;
    }
    // Tests end 0 of the column line without comparing heights, so the result depends on the
    // direction in which the line runs. The first footing curve that the end lies on gives the one
    // record.
    const XYZ start = column->getEnd(0);
    for (const Owner<GCurve>& curve : footing.getCurves()) {
        if (curve && AnalyticalUtil::checkPointCoincidenceWithCurve(*curve, start, tol)) {
            addPoint(found, start, P1);
            break;
        }
    }
    return Err::Ok;
}

Err testColumnSupportWithFooting(const AnalyticalSupportHelper& own, const XYZ& supportPoint, SupportInfos& found,
                                 double tol, bool hanger) {
    const GCurve* column = curveAt(own, 0);
    if (!column) {
        return Err::BadArguments;
    }
    // A hanger is tested by its top and a standing column by its bottom. The distance must be less
    // than the tolerance; one equal to it does not count.
    const ColumnEnds ends = columnEnds(*column);
    const XYZ& end = hanger ? ends.top : ends.bottom;
    if (vecDist(supportPoint, end) < tol) {
        addPoint(found, end, P1);
    }
    return Err::Ok;
}

// Rests the column's bottom on the foundation's upward faces, after these have been made the
// helper's face. BadArguments is passed on and any other trouble becomes Failed, but the column
// converter sets no fatal kind, so either way this neighbour just gives nothing.
Err testColumnSupportWithInPlaceFooting(const AnalyticalSupportHelper& own, AnalyticalSupportHelper& footing,
                                        SupportInfos& found, double tol) {
    const GCurve* column = curveAt(own, 0);
    if (!column) {
        return Err::BadArguments;
    }
    if (const Err err = prepareInPlaceFooting(footing); failed(err)) {
        return err == Err::BadArguments ? err : Err::Failed;
    }
    const XYZ bottom = columnEnds(*column).bottom;
    if (const Face* face = footing.getFace();
        face && AnalyticalUtil::intersectAnalyticalPointAndFace(bottom, *face, footing.getFoundEnvelopes(), tol)) {
        addPoint(found, bottom, P1);
    }
    return Err::Ok;
}

// A standing column is tested by end 0 of its line against the slab's face and gives P1 there. A
// hanger is tested along its whole length and may give several P3 points, one for each place where
// it goes through the face. A slab that analyses as a mat carries no hanger.
Err testColumnSupportWithSlab(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& slab,
                              SupportInfos& found, double tol, bool hanger, bool mat) {
    const GCurve* column = curveAt(own, 0);
    const Face* face = slab.getFace();
    if (!column || !face) {
        return Err::BadArguments;
    }
    if (!hanger) {
        const XYZ start = column->getEnd(0);
        if (AnalyticalUtil::intersectAnalyticalPointAndFace(start, *face, slab.getFoundEnvelopes(), tol)) {
            addPoint(found, start, P1);
        }
        return Err::Ok;
    }
    if (mat) {
        return Err::Ok;
    }
    // The crossings of the face's surface count only within the face, which leaves out openings.
    for (const XYZ& point : AnalyticalUtil::analyticalIntersectCurveWithinFace(*column, *face, tol)) {
        if (AnalyticalUtil::intersectAnalyticalPointAndFace(point, *face, slab.getFoundEnvelopes(), tol)) {
            addPoint(found, point, P3);
        }
    }
    return Err::Ok;
}

// Works from where the column's two ends lie relative to the wall, and records one point at most.
// The ends must both lie on the wall's surface, so a column that merely pierces the wall at an
// angle gives nothing. Cheap refusals come first: a line that crosses the wall's plane beyond its
// own ends is turned away before any placement is worked out.
Err testColumnSupportWithWall(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& wallHelper,
                              SupportInfos& found, double tol, bool hanger) {
    const auto* wall = classCast<const VWall*>(physicalOf(wallHelper));
    const Face* face = wallHelper.getFace();
    const auto* line = classCast<const GLine*>(curveAt(own, 0));
    if (!wall || !face || !line) {
        return Err::BadArguments;
    }
    const Surface& surface = face->getSurface();
    if (crossesPlaneBeyondLine(surface, *line, tol)) {
        return Err::Ok;
    }
    const Outline* outline = wallHelper.getOutline();
    if (!outline) {
        return Err::Ok;
    }
    const auto [start, end] = line->getEnds();
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements =
        AnalyticalUtil::determinePlacementOfPoints(surface, wallHelper.getCurves(), tol, {start, end}, outline);
    if (!placements || placements->size() != 2 || (*placements)[0].offSurface || (*placements)[1].offSurface) {
        return Err::Ok;
    }
    // Placement 0 belongs to the line's start and placement 1 to its end. For a level line both
    // choices fall on the end, so top and bottom are the same placement and fewerAbove is false.
    const bool endIsTop = !(end.z < start.z);
    const AnalyticalUtil::WallPlacement& top = (*placements)[endIsTop ? 1 : 0];
    const AnalyticalUtil::WallPlacement& bottom = (*placements)[end.z <= start.z ? 1 : 0];
    // A standing column needs its top outside the wall and its bottom inside, a hanger the
    // reverse. Where both ends are outside, the column still counts if the top has fewer crossings
    // than the bottom, for example 0 against 2; with equal counts it does not reach the wall.
    const bool fewerAbove = top.isOutside() && bottom.isOutside() && top.crossings < bottom.crossings;
    const bool reaches = hanger ? (top.isInside() && bottom.isOutside()) || fewerAbove
                                : (top.isOutside() && bottom.isInside()) || fewerAbove;
    if (!reaches) {
        return Err::Ok;
    }
    // A column that stands on the wall meets it highest, one that hangs from it lowest.
    if (const std::optional<XYZ> best = outermostMeeting(*line, *outline, wallHelper.getCurves(), tol, !hanger)) {
        addPoint(found, *best, hanger ? P2 : P3);
    }
    return Err::Ok;
}

// Braces

const GLine* braceLine(const AnalyticalSupportHelper& brace) {
    // Gives the first curve as a line, or null when the slot is empty or the curve is not
    // straight. The brace tests turn null into BadArguments, so a brace that is not straight finds
    // no support through them. The test against columns reads the column's line with it as well.
    return classCast<const GLine*>(curveAt(brace, 0));
}

Err testBraceSupportWithBeam(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& beam,
                             SupportInfos& found, double tol) {
    const GLine* line = braceLine(own);
    if (!line || beam.getCurves().empty()) {
        return Err::BadArguments;
    }
    // Takes the first end that lies on any of the beam's curves and stops there, so a brace with
    // both ends on the beam is recorded at end 0. For a brace from height 0 to 3, a beam at height
    // 3 meets the upper end and gives P3, and a beam at height 0 meets the lower end and gives P4.
    // A level brace gives P4.
    const std::array<XYZ, 2> ends = line->getEnds();
    for (int end = 0; end < 2; ++end) {
        const bool onBeam = std::ranges::any_of(beam.getCurves(), [&](const Owner<GCurve>& curve) {
            return curve && AnalyticalUtil::checkPointCoincidenceWithCurve(*curve, ends[end], tol);
        });
        if (onBeam) {
            // The brace hangs from the beam when its other end lies lower.
            const bool hangs = ends[1 - end].z + kEpsilon < ends[end].z;
            addPoint(found, ends[end], hangs ? P3 : P4);
            break;
        }
    }
    return Err::Ok;
}

Err testBraceSupportWithBrace(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& other,
                              SupportInfos& found, double tol) {
    const GLine* line = braceLine(own);
    const GLine* otherLine = braceLine(other);
    if (!line || !otherLine) {
        return Err::BadArguments;
    }
    // This brace is supported where one of its ends lies along the other brace, farther than the
    // tolerance from both of the other's ends. Two braces that meet end to end give nothing. The
    // break stands outside the inner test, so once one end lies on the other brace the second end
    // is not tried, even if nothing was recorded.
    for (const XYZ& end : line->getEnds()) {
        if (!AnalyticalUtil::checkPointCoincidenceWithCurve(*otherLine, end, tol)) {
            continue;
        }
        const auto [start, finish] = otherLine->getEnds();
        if (vecDist(end, start) > tol && vecDist(end, finish) > tol) {
            addPoint(found, end, P1);
        }
        break;
    }
    return Err::Ok;
}

Err testBraceSupportWithColumn(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& column,
                               SupportInfos& found, double tol) {
    const GLine* line = braceLine(own);
    const GLine* columnLine = braceLine(column);
    if (!line || !columnLine) {
        return Err::BadArguments;
    }
    // The two lines may meet anywhere along their length, not just at an end, and the meeting
    // point itself is recorded. The column's lower end is worked out afterwards to rule out the
    // case where the column rests on the brace.
    const std::optional<XYZ> meeting = AnalyticalUtil::intersectAnalyticalLines(*line, *columnLine, tol);
    if (!meeting) {
        return Err::Ok;
    }
    const auto [start, end] = columnLine->getEnds();
    const XYZ& bottom = start.z < end.z ? start : end;
    // A column that stands on the brace is carried by it.
    if (!AnalyticalUtil::checkPointCoincidenceWithCurve(*line, bottom, tol)) {
        addPoint(found, *meeting, P1);
    }
    return Err::Ok;
}

Err testBraceSupportWithContinuousFooting(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& footing,
                                          SupportInfos& found, double tol) {
    const GCurve* brace = curveAt(own, 0);
    if (!brace || footing.getCurves().empty()) {
        return Err::BadArguments;
    }
    // The helper's element may be the footing's model or the footing itself, so the supporter is
    // its own id in the first case and the id of its model in the second. The element is read
    // unchecked, since collectSupports passes on no helper without one.
    const Element* element = footing.getElement();
    const ElementId supporter =
        classCast<const AnalyticalModel*>(element) ? element->getId() : element->getAnalyticalModelId();
    const double highest = std::max(brace->getEnd(0).z, brace->getEnd(1).z);
    for (const Owner<GCurve>& curve : footing.getCurves()) {
        const std::optional<XYZ> meeting =
            curve ? AnalyticalUtil::intersectAnalyticalCurves(*curve, *brace, tol) : std::nullopt;
        if (!meeting || !supporter.isElement()) {
            continue;
        }
        // The footing's curve is recorded, at the first meeting only, where the beam test records
        // every one. A brace from height 0 to 3 that meets the footing at 0 gives P2, since 0 is
        // below 3; a meeting at its highest point gives P3.
        addCurve(found, *curve, meeting->z < highest - kEpsilon ? P2 : P3, supporter);
        break;
    }
    return Err::Ok;
}

// Treats the foundation's upward faces as a slab, with P3 for points and P2 for a run along them.
// The brace converter sets no fatal kind, so a failure drops this neighbour and the run goes on,
// unlike for beams.
Err testBraceSupportWithInPlaceFooting(const AnalyticalSupportHelper& own, AnalyticalSupportHelper& footing,
                                       SupportInfos& found, double tol) {
    if (const Err err = prepareInPlaceFooting(footing); failed(err)) {
        return err == Err::BadArguments ? err : Err::Failed;
    }
    return failed(testFramerSupportWithSlab(own, footing, found, tol, P3, P3, P2)) ? Err::Failed : Err::Ok;
}

Err testBraceSupportWithIsolatedFooting(const AnalyticalSupportHelper& own, const XYZ& supportPoint,
                                        SupportInfos& found, double tol) {
    const GLine* line = braceLine(own);
    if (!line) {
        return Err::BadArguments;
    }
    if (!AnalyticalUtil::checkPointCoincidenceWithCurve(*line, supportPoint, tol)) {
        return Err::Ok;
    }
    const auto [start, end] = line->getEnds();
    const bool reachesUp = start.z >= supportPoint.z - tol || end.z >= supportPoint.z - tol;
    addPoint(found, supportPoint, reachesUp ? P2 : P3);
    return Err::Ok;
}

/// Where a brace crosses a curved wall on the wall's curves, each crossing once for every curve that it lies on. A
/// brace that passes through the curved wall crosses it twice and rests on neither crossing.
Arr<XYZ> braceMeetingsWithCurvedWall(const GLine& line, const Surface& surface, const OwnerArr<GCurve>& wallCurves,
                                     double tol) {
    Arr<XYZ> points;
    const SurfaceCurveIntersection meeting = intersectSurfWithCurve(surface, line, Extent::Unbounded);
    if (meeting.crosses() && meeting.points.size() != 2) {
        addCrossingsOnWallCurves(meeting, line, wallCurves, tol, points);
    }
    return points;
}

/// Where a brace meets a plane wall: its crossing of the plane on the wall's curves, or the crossings with those curves
/// of the brace laid along the plane. The test ends here, with the result given, when the brace stands beside the
/// plane too far off it, or when along the plane it meets the curves inside the wall (which may be recorded).
std::optional<Err> braceMeetingsWithWallPlane(const GLine& line, const Plane& plane,
                                              const AnalyticalSupportHelper& wallHelper, SupportInfos& found,
                                              double tol, Arr<XYZ>& points) {
    // The result reads the opposite way to that of the beam's counterpart: no value means go on
    // with the points gathered, which may be none, and a value means stop with it. The outline is
    // read unchecked further down, so the caller must have tested it.
    const Outline* outline = wallHelper.getOutline();
    const OwnerArr<GCurve>& wallCurves = wallHelper.getCurves();
    const SurfaceCurveIntersection meeting = intersectPlaneWithLine(plane, line, Extent::Unbounded);
    if (meeting.result == SetComparisonResult::Crossing && !meeting.points.empty()) {
        const SurfaceCrossing& crossing = meeting.points.front();
        // When the crossing lies past the brace or off the wall's curves, the points stay empty
        // and the caller goes on to try the brace's ends against the wall's face.
        if (withinCurve(line, crossing.param, tol) && onAnyCurve(wallCurves, crossing.point, tol)) {
            points.push_back(crossing.point);
        }
        return std::nullopt;
    }
    if (meeting.result != SetComparisonResult::Disjoint && meeting.result != SetComparisonResult::Contained) {
        return std::nullopt;
    }
    Owner<GLine> inPlane;
    if (meeting.result == SetComparisonResult::Disjoint) {
        const auto [start, end] = line.getEnds();
        if (std::abs(plane.signedDistance(start)) > tol) {
            return Err::Ok;
        }
        inPlane = std::make_unique<GLine>(plane.projectPntToPlane(start), plane.projectPntToPlane(end));
    }
    const GLine& along = inPlane ? *inPlane : line;
    const std::optional<AnalyticalUtil::CurveCrossings> crossings =
        AnalyticalUtil::analyticalIntersectCurveAndCurveArray(along, *outline, wallCurves, tol);
    if (crossings && crossings->interior) {
        // An even count, such as 2 where the line enters and leaves, is recorded at once. An odd
        // count, such as 1 or 3, needs the placement of both ends below. Either way the test ends
        // here, recorded or not, so no point record follows for this wall.
        if (crossings->points.size() % 2 == 0) {
            addCurve(found, along, P2);
            return Err::Ok;
        }
        // An odd count leaves an end inside the wall: the line rests on it where both ends lie on it.
        const auto [start, end] = along.getEnds();
        const std::optional<Arr<AnalyticalUtil::WallPlacement>> ends =
            AnalyticalUtil::determinePlacementOfPoints(plane, wallCurves, tol, {start, end}, outline);
        if (!ends) {
            return Err::Failed;
        }
        if (ends->size() == 2 && (*ends)[0].isOnWall() && (*ends)[1].isOnWall()) {
            addCurve(found, along, P2);
        }
        return Err::Ok;
    }
    if (crossings) {
        points = crossings->points;
    }
    return std::nullopt;
}

// Picks the method by the wall's surface: cylindrical, plane, or nothing for any other kind.
// Meetings with the wall's curves give one point record, and only without them are the brace's
// ends tried against the wall's face.
Err testBraceSupportWithWall(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& wallHelper,
                             SupportInfos& found, double tol) {
    const GLine* line = braceLine(own);
    const Face* face = wallHelper.getFace();
    const Outline* outline = wallHelper.getOutline();
    if (!classCast<const VWall*>(physicalOf(wallHelper)) || !line || !face || !outline) {
        return Err::BadArguments;
    }
    const Surface& surface = face->getSurface();
    const OwnerArr<GCurve>& wallCurves = wallHelper.getCurves();

    Arr<XYZ> points;
    if (classCast<const CylSurf*>(&surface)) {
        points = braceMeetingsWithCurvedWall(*line, surface, wallCurves, tol);
    } else if (const auto* plane = classCast<const Plane*>(&surface)) {
        if (const std::optional<Err> ended =
                braceMeetingsWithWallPlane(*line, *plane, wallHelper, found, tol, points)) {
            return *ended;
        }
    } else {
        return Err::Ok;
    }

    if (!points.empty()) {
        return addWallMeetingRecord(surface, wallCurves, tol, points, outline, found);
    }
    // For a brace from height 0 to 3, the end at 0 inside the face gives P2 and the end at 3 gives
    // P4. A level brace gives P2 at either end, as the slack of kEpsilon makes equal heights pass
    // the comparison. End 0 is tried first and one record is enough.
    const std::array<XYZ, 2> ends = line->getEnds();
    for (int end = 0; end < 2; ++end) {
        if (AnalyticalUtil::intersectAnalyticalPointAndFace(ends[end], *face, wallHelper.getFoundEnvelopes(), tol)) {
            addPoint(found, ends[end], ends[end].z - kEpsilon < ends[1 - end].z ? P2 : P4);
            break;
        }
    }
    return Err::Ok;
}

/// The point at which a foundation that is no in-place one carries what stands on it.
std::optional<XYZ> footingSupportPoint(const AnalyticalSupportHelper& footing) {
    // Such a foundation must consist of exactly one straight curve, whose start is the point.
    // Anything else gives no point, and the choosers then pick no test for that neighbour.
    if (footing.getCurves().size() != 1 || !classCast<const GLine*>(curveAt(footing, 0))) {
        return std::nullopt;
    }
    return curveAt(footing, 0)->getEnd(0);
}

/// True when the verdict changed.
bool setSupported(ADocument& doc, ElementId modelId, bool supported) {
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    return tracker && tracker->setSupported(modelId, supported);
}

}  // namespace

// Chooses the test by the category of the neighbour's element. The choice is made before the test
// runs, so a neighbour of an unlisted category, such as an ordinary floor, costs no geometry. The
// run returns BadArguments without an output list and Failed when an in-place foundation fails.
Err convertNeighborsToSupportInfoArrayBeam(const ADocument& doc, const AnalyticalSupportHelper& own,
                                           std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                           SupportInfos* found) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    // The error code alone cannot tell an in-place foundation from other neighbours, as several
    // tests return Failed. This flag does, and it can still be false when another test fails,
    // because a true value has ended the run by then.
    bool inPlaceFailed = false;
    const auto choose = [&](AnalyticalSupportHelper& other) -> NeighborTest {
        const ElementId category = other.getElement()->getCategoryId();
        if (category == CategoryId::analyticalColumns) {
            // A column whose setting cannot be read gives the beam nothing, since its top and its
            // bottom carry in opposite cases.
            const std::optional<bool> hanger = readHanger(*other.getElement());
            if (!hanger) {
                return {};
            }
            // The returned test runs after this chooser has returned, so values local to the
            // chooser, like the hanger flag here and the point of a footing below, must be
            // captured by copy. The member and the tolerance belong to the converter, which
            // outlives the loop, and may be held by reference.
            return [&, hanger = *hanger](AnalyticalSupportHelper& column, SupportInfos& out) {
                return testBeamSupportWithColumn(own, column, out, tol, hanger);
            };
        }
        if (category == CategoryId::analyticalBeams) {
            return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                return testBeamSupportWithBeam(own, beam, out, tol);
            };
        }
        if (category == CategoryId::analyticalBraces) {
            return [&](AnalyticalSupportHelper& brace, SupportInfos& out) {
                return testBeamSupportWithBrace(own, brace, out, tol);
            };
        }
        if (category == CategoryId::analyticalWalls) {
            return [&](AnalyticalSupportHelper& wall, SupportInfos& out) {
                return testBeamSupportWithWall(own, wall, out, tol);
            };
        }
        // Of floors only foundation slabs carry framing.
        if (category == CategoryId::analyticalFoundationSlabs) {
            return [&](AnalyticalSupportHelper& slab, SupportInfos& out) {
                return testFramerSupportWithSlab(own, slab, out, tol, P1, P1, P1);
            };
        }
        if (category == CategoryId::analyticalWallFoundations) {
            return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                return testBeamSupportWithContinuousFooting(own, footing, out, tol);
            };
        }
        if (category == CategoryId::analyticalIsolatedFoundations) {
            const auto* instance = classCast<const FamilyInstance*>(physicalOf(other));
            if (instance && instance->isInPlace()) {
                return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                    const Err err = testBeamSupportWithInPlaceFooting(own, footing, out, tol);
                    inPlaceFailed = failed(err);
                    return err;
                };
            }
            const std::optional<XYZ> point = footingSupportPoint(other);
            if (!point) {
                return {};
            }
            return [&, point = *point](AnalyticalSupportHelper&, SupportInfos& out) {
                return testBeamSupportWithIsolatedFooting(own, point, out, tol);
            };
        }
        return {};
    };
    // A failed in-place foundation ends the run, keeping what was found before it.
    return collectSupports(doc, neighbors, cache, found, choose, [&](Err) { return inPlaceFailed; });
}

Err convertNeighborsToSupportInfoArrayBrace(const ADocument& doc, const AnalyticalSupportHelper& own,
                                            std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                            SupportInfos* found) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    // Floors and foundation slabs share one test and differ in what becomes of P4 points
    // afterwards: for foundation slabs they turn into P3, while curve records stay at P2. The flag
    // is a parameter of this helper and is gone when the test runs, hence the copy. When the test
    // fails, the changed records are dropped with the rest.
    const auto onSlab = [&](bool raiseLowPoints) -> NeighborTest {
        return [&, raiseLowPoints](AnalyticalSupportHelper& slab, SupportInfos& out) {
            const Err err = testFramerSupportWithSlab(own, slab, out, tol, P4, P4, P2);
            for (Owner<AnalyticalSupportInfo>& info : out) {
                if (raiseLowPoints && info->getSupportPriority() == P4) {
                    info->setSupportPriority(P3);
                }
            }
            return err;
        };
    };
    const auto choose = [&](AnalyticalSupportHelper& other) -> NeighborTest {
        const ElementId category = other.getElement()->getCategoryId();
        const auto* instance = classCast<const FamilyInstance*>(physicalOf(other));
        if (category == CategoryId::analyticalColumns) {
            // Hangers carry no brace. A setting that cannot be read counts as a standing column
            // here, whereas the beam converter leaves such a column out.
            if (readHanger(*other.getElement()).value_or(false)) {
                return {};
            }
            return [&](AnalyticalSupportHelper& column, SupportInfos& out) {
                return testBraceSupportWithColumn(own, column, out, tol);
            };
        }
        if (category == CategoryId::analyticalBeams) {
            return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                return testBraceSupportWithBeam(own, beam, out, tol);
            };
        }
        if (category == CategoryId::analyticalBraces) {
            return [&](AnalyticalSupportHelper& brace, SupportInfos& out) {
                return testBraceSupportWithBrace(own, brace, out, tol);
            };
        }
        if (category == CategoryId::analyticalIsolatedFoundations) {
            if (instance && instance->isInPlace()) {
                return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                    return testBraceSupportWithInPlaceFooting(own, footing, out, tol);
                };
            }
            const std::optional<XYZ> point = footingSupportPoint(other);
            if (!point) {
                return {};
            }
            return [&, point = *point](AnalyticalSupportHelper&, SupportInfos& out) {
                return testBraceSupportWithIsolatedFooting(own, point, out, tol);
            };
        }
        if (category == CategoryId::analyticalWalls) {
            return [&](AnalyticalSupportHelper& wall, SupportInfos& out) {
                return testBraceSupportWithWall(own, wall, out, tol);
            };
        }
        // Foundation slabs raise the brace's low points, ordinary floors leave them.
        if (category == CategoryId::analyticalFoundationSlabs) {
            return onSlab(true);
        }
        if (category == CategoryId::analyticalFloors) {
            return onSlab(false);
        }
        if (category == CategoryId::analyticalWallFoundations) {
            return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                return testBraceSupportWithContinuousFooting(own, footing, out, tol);
            };
        }
        // Framing modelled in place is treated as a beam when its category matched none of those
        // above. It has to come last, or an in-place member filed under one of those categories
        // would miss the test meant for it.
        if (instance && instance->isInPlaceStructuralFraming()) {
            return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                return testBraceSupportWithBeam(own, beam, out, tol);
            };
        }
        return {};
    };
    return collectSupports(doc, neighbors, cache, found, choose);
}

// Chooses by the class and structural type of the physical element, not by the category of the
// model as the other two converters do. The caller says whether this column hangs; the tests
// against braces, wall foundations and in-place foundations take no notice of it.
Err convertNeighborsToSupportInfoArrayColumn(const ADocument& doc, const AnalyticalSupportHelper& own, bool hanger,
                                             std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                             SupportInfos* found) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    const auto choose = [&](AnalyticalSupportHelper& other) -> NeighborTest {
        const Element* physical = physicalOf(other);
        if (classCast<const VWall*>(physical)) {
            return [&](AnalyticalSupportHelper& wall, SupportInfos& out) {
                return testColumnSupportWithWall(own, wall, out, tol, hanger);
            };
        }
        if (const auto* floor = classCast<const Floor*>(physical)) {
            const bool mat = floor->getAnalyzesAs() == AnalyzesAsType::Mat;
            return [&, mat](AnalyticalSupportHelper& slab, SupportInfos& out) {
                return testColumnSupportWithSlab(own, slab, out, tol, hanger, mat);
            };
        }
        if (classCast<const WallFoundation*>(physical)) {
            return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                return testColumnSupportWithContinuousFooting(own, footing, out, tol);
            };
        }
        const auto* instance = classCast<const FamilyInstance*>(physical);
        if (!instance) {
            return {};
        }
        switch (instance->getStructType()) {
            case StructType::Column:
                return [&](AnalyticalSupportHelper& column, SupportInfos& out) {
                    return testColumnSupportWithColumn(own, column, out, tol, hanger);
                };
            case StructType::Brace:
                return [&](AnalyticalSupportHelper& brace, SupportInfos& out) {
                    return testColumnSupportWithBrace(own, brace, out, tol);
                };
            case StructType::Footing: {
                if (instance->isInPlace()) {
                    return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                        return testColumnSupportWithInPlaceFooting(own, footing, out, tol);
                    };
                }
                // Takes the start of the footing's first curve without asking that it be the only
                // one, as footingSupportPoint does. A footing whose first curve is not straight
                // gives no test.
                const auto* line = classCast<const GLine*>(curveAt(other, 0));
                if (!line) {
                    return {};
                }
                return [&, point = line->getEnd(0)](AnalyticalSupportHelper&, SupportInfos& out) {
                    return testColumnSupportWithFooting(own, point, out, tol, hanger);
                };
            }
            default: break;
        }
        // Comes after the switch so that framing modelled in place counts as a beam whatever its
        // remaining type. If its type is column, brace or footing, the switch has already returned
        // and that type decides.
        if (instance->getStructType() == StructType::Beam || instance->isInPlaceStructuralFraming()) {
            return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                return testColumnSupportWithBeam(own, beam, out, tol, hanger);
            };
        }
        return {};
    };
    return collectSupports(doc, neighbors, cache, found, choose);
}

namespace {

/// Releases that cannot be read count as pinned.
StructReleaseType readRelease(const Element& model, ElementId param) {
    const std::optional<int> value = model.getIntParam(param);
    return value ? static_cast<StructReleaseType>(*value) : StructReleaseType::Pinned;
}

/// A beam, or framing modelled in place, may stand as a cantilever.
bool canCantilever(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Beam || instance.isInPlaceStructuralFraming();
}

// Reads the releases at both ends of the member from its model and leaves the decision to
// checkForFixedSupport. The supports passed in should already be filtered by phase, as both
// callers do, or a supporter from another time could hold the member.
AnalyticalUtil::FixedSupport findFixedSupport(const Element& model, const SupportInfos& supports) {
    return AnalyticalUtil::checkForFixedSupport(model, supports, readRelease(model, ParamId::startReleaseType),
                                                readRelease(model, ParamId::endReleaseType));
}

}  // namespace

// Works the verdict out anew from the tracker's records and returns whether it changed; false also
// stands for a member without a tracker entry. A member is supported by a fixed support if it can
// cantilever, by any curve record, or by points at two distinct places. With no supports left it
// is set to unsupported, so a lost support is written back too.
bool updateFramingSupport(ADocument& doc, ElementId modelId) {
    const Element* model = doc.getElement(modelId);
    const auto* instance = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(model));
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    if (!instance || !tracker || !tracker->getAnalyticalSupportData(modelId)) {
        return false;
    }
    const SupportInfos supports = AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId);
    bool supported = false;
    if (!supports.empty() && canCantilever(*instance) && classCast<const AnalyticalModel*>(model)) {
        const AnalyticalUtil::FixedSupport fixed = findFixedSupport(*model, supports);
        supported = succeeded(fixed.err) && fixed.fixed;
    }
    if (!supported) {
        const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
        Arr<XYZ> points;
        for (const Owner<AnalyticalSupportInfo>& support : supports) {
            if (support->getSupportType() == AnalyticalSupportType_e::Curve) {
                supported = true;
                break;
            }
            const auto* point = classCast<const AnalyticalSupportPoint*>(support.get());
            // Points within the tolerance of one already kept count once. With a tolerance of 0.1
            // and points at 0, 0.05 and 6 along the beam, the second is a duplicate and the third
            // makes two, so the beam is supported. Points at 0 and 0.05 alone leave it
            // unsupported, even if two different members supply them.
            if (point && !AnalyticalUtil::analyticalDuplicatePoint(points, point->getSupportPoint(), tol)) {
                points.push_back(point->getSupportPoint());
                if (points.size() == 2) {
                    supported = true;
                    break;
                }
            }
        }
    }
    return setSupported(doc, modelId, supported);
}

// Names the supporters that are enough to hold the member, following the same steps as
// updateFramingSupport. A fixed support is returned alone. Members that cannot cantilever, such as
// ordinary braces, get an empty set, and so does a member without supports. The set may also fall
// short: a single point record without fixity still returns its supporter.
IdSet getFramingBestSupporters(const ADocument& doc, ElementId modelId) {
    const Element* model = modelId.isElement() ? doc.getElement(modelId) : nullptr;
    const auto* instance = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(model));
    IdSet ids;
    if (!instance || !canCantilever(*instance)) {
        return ids;
    }
    const SupportInfos supports = AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId);
    const AnalyticalUtil::FixedSupport fixed = findFixedSupport(*model, supports);
    if (succeeded(fixed.err) && fixed.fixed && fixed.supportingElement.isValid()) {
        ids.insert(fixed.supportingElement);
        return ids;
    }
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    Arr<XYZ> points;
    // Walks the records in their stored order and stops at the first curve or the second distinct
    // point, so the order decides who is named. A supporter whose point duplicates an earlier one
    // is still added: with points at 0 from one member, 0.05 from a second and 6 from a third, and
    // a tolerance of 0.1, all three are returned.
    for (const Owner<AnalyticalSupportInfo>& support : supports) {
        if (support->getSupportType() == AnalyticalSupportType_e::Curve) {
            ids.insert(support->getSupportingElement());
            break;
        }
        const auto* point = classCast<const AnalyticalSupportPoint*>(support.get());
        if (!point) {
            continue;
        }
        ids.insert(support->getSupportingElement());
        if (!AnalyticalUtil::analyticalDuplicatePoint(points, point->getSupportPoint(), tol)) {
            points.push_back(point->getSupportPoint());
            if (points.size() == 2) {
                break;
            }
        }
    }
    return ids;
}

// A column needs just one point record from a supporter of its own phase, where framing needs two
// places or a curve. Curve records do not count for it, and the column tests add none. As for
// framing, the result tells whether the stored verdict changed, not whether the column is
// supported.
bool updateColumnSupport(ADocument& doc, ElementId modelId) {
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    if (!modelId.isElement() || !tracker || !tracker->getAnalyticalSupportData(modelId)) {
        return false;
    }
    const SupportInfos supports = AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId);
    const bool supported = std::ranges::any_of(supports, [](const Owner<AnalyticalSupportInfo>& support) {
        return support->getSupportType() == AnalyticalSupportType_e::Point;
    });
    return setSupported(doc, modelId, supported);
}

}  // namespace trabeon::SupportRules
