// The rules of floors and walls: what carries a slab or a wall, along which stretch, and whether that is enough.

#include <algorithm>

#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/geometry/CurveComparison.h"
#include "analytical/geometry/CurveLimiting.h"
#include "analytical/geometry/WallGeometry.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/supports/SupportRuleTools.h"
#include "analytical/supports/SupportRules.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/CurveRelations.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/CylSurf.h"
#include "shared/ScalarCompare.h"

namespace trabeon::SupportRules {

namespace {

// Decides which neighbours carry a floor or a wall, and whether the supports found hold it up. The
// two convert functions choose a test by the neighbour's physical kind and hand the choice to
// collectSupports; a test compares the geometry of both members within the support tolerance and
// appends point, curve or surface records with a priority. The update functions later read the
// supports back and store the supported mark, and the best-supporter functions name supporters
// from the same supports. The meets functions run the wall and slab tests for a yes or no and drop
// the records.
const Plane* planeOf(const AnalyticalSupportHelper& helper) {
    const Face* face = helper.getFace();
    return face ? dynamic_cast<const Plane*>(&face->getSurface()) : nullptr;
}

// Walls can be curved, so their tests take whatever surface the face has, where planeOf answers
// null for a face that is not plane.
const Surface* surfaceOf(const AnalyticalSupportHelper& helper) {
    const Face* face = helper.getFace();
    return face ? &face->getSurface() : nullptr;
}

bool inFace(const AnalyticalSupportHelper& helper, const XYZ& point, double tol) {
    // A member without a face contains no point, so a test that asks here finds nothing instead of
    // failing.
    const Face* face = helper.getFace();
    return face && AnalyticalUtil::intersectAnalyticalPointAndFace(point, *face, helper.getFoundEnvelopes(), tol);
}

// The box round both members. It bounds a line of meeting, which could otherwise run on far past
// the two of them.
Outline unionOf(const Outline& a, const Outline& b, double margin) {
    Outline box = a;
    box.add(b);
    return box.withMargin(margin);
}

/// How the crossings of one member's curves with a line of meeting switch the inside of the other member.
enum class SharedCrossing { FlipsOwnOnly, FlipsBoth };

/// The stretch of the line that lies inside both members: the first crossing after which the line is within both, up
/// to the next crossing. Nothing when there is none such.
std::optional<Interval> overlapAlongLine(const GCurve& line, const OwnerArr<GCurve>& other, const OwnerArr<GCurve>& own,
                                         SharedCrossing shared) {
    // Two separate bits, so that one mark can say that curves of both members cross the line at
    // the same place.
    constexpr int kOther = 1;
    constexpr int kOwn = 16;
    Arr<std::pair<double, int>> marks;
    const auto mark = [&](const OwnerArr<GCurve>& curves, int flag) {
        for (const Owner<GCurve>& curve : curves) {
            if (!curve) {
                continue;
            }
            const CurveIntersection meeting = intersectCurves(line, *curve);
            if (!meeting.crosses()) {
                continue;
            }
            for (const CurveCrossing& crossing : meeting.points) {
                // Crossings within kEpsilon of a known mark join it. Two edges of one member that
                // meet in a corner on the line thus switch its inside once; as two marks they
                // would cancel each other out.
                const auto known = std::ranges::find_if(
                    marks, [&](const auto& entry) { return std::abs(entry.first - crossing.firstParam) <= kEpsilon; });
                if (known == marks.end()) {
                    marks.emplace_back(crossing.firstParam, flag);
                } else {
                    known->second |= flag;
                }
            }
        }
    };
    mark(other, kOther);
    mark(own, kOwn);
    std::ranges::sort(marks);

    // The walk starts outside both members and goes up the sorted marks. With the other member
    // crossed at 2 and 8 and the own one at 4 and 10, the line is inside the other from 2 and
    // inside both from 4, and the mark at 8 closes the stretch 4 to 8.
    bool insideOwn = false;
    bool insideOther = false;
    std::optional<double> start;
    for (const auto& [param, flag] : marks) {
        // The next mark ends the stretch, whichever member it belongs to. A start at the very last
        // mark has no end, and the function then answers nothing.
        if (start) {
            return param + kEpsilon < *start ? Interval{param, *start} : Interval{*start, param};
        }
        const bool isOwn = flag & kOwn;
        const bool isOther = flag & kOther;
        if (isOwn) {
            insideOwn = !insideOwn;
        }
        // Here the two modes part. If both members are crossed at 0 and again at 5, FlipsBoth
        // gives the stretch 0 to 5, while FlipsOwnOnly never enters the other member and gives
        // nothing.
        if (isOther && (!isOwn || shared == SharedCrossing::FlipsBoth)) {
            insideOther = !insideOther;
        }
        if (insideOwn && insideOther) {
            start = param;
        }
    }
    return std::nullopt;
}

/// The one line along which two surfaces meet, cut to the box. Nothing when they meet along none or several, or the
/// line misses the box.
Owner<GCurve> lineOfMeeting(const Surface& first, const Surface& second, const Outline& box, double tol, Err& err) {
    // Null and err are separate answers: null with err Ok means that there is no single usable
    // line, while err is set when the intersection itself or the cutting fails.
    err = Err::Ok;
    SurfaceIntersection meeting = intersectSurfaces(first, second);
    if (meeting.result == SetComparisonResult::Failure) {
        err = Err::Failed;
        return nullptr;
    }
    // Parallel or coincident planes end here, as they have no single line in common. The slab test
    // goes on without a line in that case.
    if (meeting.curves.size() != 1) {
        return nullptr;
    }
    Owner<GCurve> line = std::move(meeting.curves.front());
    const Err limited = AnalyticalUtil::analyticalLimitCurveWithBBox(*line, box, tol);
    // A line that cannot be clipped to the box is taken to miss it, which is no error.
    if (limited == Err::ClippingFailed) {
        return nullptr;
    }
    if (failed(limited)) {
        err = Err::Failed;
        return nullptr;
    }
    return line;
}

/// The line cut to the stretch, as a curve record.
void addStretch(SupportInfos& found, GCurve& line, const Interval& stretch, AnalyticalSupportPriority_e priority) {
    // The trim changes the caller's line itself, so the line must not be used as the full line of
    // meeting afterwards. A line that refuses the trim adds no record.
    if (line.trim(stretch)) {
        addCurve(found, line, priority);
    }
}

bool keepsAny(const std::optional<OwnerArr<GCurve>>& curves) {
    // A filter that gave no result and one that kept no curve both count as nothing kept.
    return curves && !curves->empty();
}

// Floors

Err testFloorSupportWithBeam(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& beam,
                             SupportInfos& found, double tol) {
    const Plane* plane = planeOf(own);
    const Outline* outline = own.getOutline();
    // The curve in slot 0 is read without a further check below, so a beam whose three slots are
    // not there has to be turned away first.
    if (!plane || !outline || !hasThreeSlots(beam)) {
        return Err::BadArguments;
    }
    const GCurve& curve = *curveAt(beam, 0);
    const auto [a0, a1] = beamEnds(beam);
    const std::optional<ProjectionTest> inPlane = AnalyticalHelper::testProjectionOutOfTolerance(curve, *plane, tol);
    if (!inPlane) {
        return Err::Failed;
    }
    // The beam lies in the floor's plane within the tolerance, so it can carry the floor along its
    // length. One end inside the face is enough to record the whole curve.
    if (!inPlane->outOfTolerance) {
        if (inFace(own, a0, tol) || inFace(own, a1, tol)) {
            addCurve(found, curve, P1);
            return Err::Ok;
        }
        // Both ends are outside, yet the beam may still pass under the floor. A run through the
        // interior gives the curve, while a mere touch of the boundary gives just the points
        // touched.
        const std::optional<AnalyticalUtil::CurveCrossings> crossings =
            AnalyticalUtil::analyticalIntersectCurveAndCurveArray(curve, *outline, own.getCurves(), tol);
        if (!crossings) {
            return Err::Ok;
        }
        if (crossings->interior) {
            addCurve(found, curve, P1);
        } else {
            for (const XYZ& point : crossings->points) {
                addPoint(found, point, P1);
            }
        }
        return Err::Ok;
    }
    // A beam out of the plane gives one point at most, and its higher end is preferred. With a0.z
    // = 3 and a1.z = 5, a1 is tried first for P2, then a0 for P4. Ends that are level within
    // kEpsilon take a1 as the higher one.
    const bool firstIsHigher = a0.z > a1.z + kEpsilon;
    const XYZ& higher = firstIsHigher ? a0 : a1;
    const XYZ& lower = firstIsHigher ? a1 : a0;
    if (inFace(own, higher, tol)) {
        addPoint(found, higher, P2);
    } else if (inFace(own, lower, tol)) {
        addPoint(found, lower, P4);
    }
    return Err::Ok;
}

Err testFloorSupportWithColumn(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& column,
                               SupportInfos& found, double tol, bool hanger) {
    const GCurve* line = curveAt(column, 0);
    const Face* face = own.getFace();
    if (!line || !face) {
        return Err::BadArguments;
    }
    const auto [start, end] = line->getEnds();
    // A level line, whose ends differ by less than kEpsilon, takes its start as the top.
    const bool endIsTop = start.z <= end.z - kEpsilon;
    const XYZ& top = endIsTop ? end : start;
    const XYZ& bottom = endIsTop ? start : end;
    const bool topIn = inFace(own, top, tol);
    const bool bottomIn = inFace(own, bottom, tol);
    // A standing column carries the floor with its top, a hanger with its bottom. A standing
    // column with just its bottom in the face starts on the floor and gives no record, nor does a
    // hanger with just its top there. With neither end in the face the column may pass through,
    // which the last branch looks at.
    if (!hanger && topIn) {
        addPoint(found, top, P1);
    } else if (hanger && bottomIn) {
        addPoint(found, bottom, P4);
    } else if (!topIn && !bottomIn) {
        // A column through an opening carries nothing: the crossings of the surface count only within the face.
        for (const XYZ& point : AnalyticalUtil::analyticalIntersectCurveWithinFace(*line, *face, tol)) {
            if (inFace(own, point, tol)) {
                addPoint(found, point, P2);
            }
        }
    }
    return Err::Ok;
}

Err testFloorSupportWithContinuousFooting(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& footing,
                                          SupportInfos& found, double tol) {
    const Outline* outline = own.getOutline();
    if (footing.getCurves().empty() || !outline) {
        return Err::BadArguments;
    }
    // A floor without curves has no boundary to cross, so there is nothing to find, and this is no
    // failure.
    if (own.getCurves().empty()) {
        return Err::Ok;
    }
    for (const Owner<GCurve>& curve : footing.getCurves()) {
        if (!curve) {
            continue;
        }
        const std::optional<AnalyticalUtil::CurveCrossings> crossings =
            AnalyticalUtil::analyticalIntersectCurveAndCurveArray(*curve, *outline, own.getCurves(), tol);
        // A footing curve counts whole, not cut to the part beneath the floor. One that merely
        // touches the boundary is left out, unlike a beam, which gets points for it.
        if (crossings && crossings->interior) {
            addCurve(found, *curve, P1);
        }
    }
    return Err::Ok;
}

/// Adds the stretch of the line along which a wall and a floor meet that lies inside both, at the priority, and answers
/// whether there is one. Crossings of the wall's curves switch the inside of the wall, those of the floor's the inside
/// of the floor.
bool addStretchInsideBoth(SupportInfos& found, GCurve& line, const AnalyticalSupportHelper& wall,
                          const AnalyticalSupportHelper& floor, AnalyticalSupportPriority_e priority, double tol) {
    // Curves away from the cut line cannot switch its inside, so both members are narrowed to
    // those near its box. If either keeps none, there is no way to tell a stretch inside both.
    const Outline filter = line.getOutline();
    const std::optional<OwnerArr<GCurve>> wallKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(filter, wall.getCurves(), tol);
    const std::optional<OwnerArr<GCurve>> floorKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(filter, floor.getCurves(), tol);
    if (!keepsAny(wallKept) || !keepsAny(floorKept)) {
        return false;
    }
    const std::optional<Interval> stretch = overlapAlongLine(line, *wallKept, *floorKept, SharedCrossing::FlipsBoth);
    if (!stretch) {
        return false;
    }
    addStretch(found, line, *stretch, priority);
    return true;
}

Err testFloorSupportWithSlab(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& slab,
                             SupportInfos& found, double tol) {
    const Plane* ownPlane = planeOf(own);
    const Plane* otherPlane = planeOf(slab);
    if (own.getLoops().empty() || slab.getLoops().empty() || !ownPlane || !otherPlane) {
        return Err::BadArguments;
    }
    const Outline* ownBox = own.getOutline();
    const Outline* otherBox = slab.getOutline();
    if (!ownBox || !otherBox || !ownBox->intersects(*otherBox, tol)) {
        return Err::Ok;
    }
    Err err = Err::Ok;
    // A null line with err Ok is expected for parallel slabs and is dealt with below; only a real
    // failure ends the test here.
    Owner<GCurve> line = lineOfMeeting(*ownPlane, *otherPlane, unionOf(*ownBox, *otherBox, 0), tol, err);
    if (failed(err)) {
        return err;
    }
    // Chooses where to look for boundary curves: near the line of meeting if there is one,
    // otherwise in the part common to both boxes, each widened by the tolerance. Boxes without a
    // common part end the test with nothing found.
    Outline filter;
    if (line) {
        filter = line->getOutline();
    } else {
        filter = ownBox->withMargin(tol);
        if (!filter.setToIntersection(otherBox->withMargin(tol))) {
            return Err::Ok;
        }
    }
    const std::optional<OwnerArr<GCurve>> ownKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(filter, own.getCurves(), tol);
    const std::optional<OwnerArr<GCurve>> otherKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(filter, slab.getCurves(), tol);
    if (!keepsAny(ownKept) || !keepsAny(otherKept)) {
        return Err::Ok;
    }
    // The slab counts as a whole surface when there is no line to measure along, or when more than
    // one of its curves lies near the line. A single kept curve leads on to the stretch below.
    if (!line || otherKept->size() > 1) {
        found.push_back(std::make_unique<AnalyticalSupportSurface>(otherPlane, P1));
        return Err::Ok;
    }
    if (const std::optional<Interval> stretch =
            overlapAlongLine(*line, *otherKept, *ownKept, SharedCrossing::FlipsOwnOnly)) {
        addStretch(found, *line, *stretch, P1);
    }
    return Err::Ok;
}

Err testFloorSupportWithWall(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& wall,
                             SupportInfos& found, double tol, bool* meets = nullptr) {
    // Cleared before the first return, so that a caller who asks gets a definite answer on each
    // way out.
    if (meets) {
        *meets = false;
    }
    const Plane* plane = planeOf(own);
    const Surface* wallSurface = surfaceOf(wall);
    const Outline* ownBox = own.getOutline();
    const Outline* wallBox = wall.getOutline();
    if (!curveAt(own, 0) || !curveAt(wall, 0) || !ownBox || !wallBox || !plane || !wallSurface) {
        return Err::Ok;
    }
    // The wall has to begin below the floor by more than the tolerance. With the floor's lowest
    // point at 10 and a tolerance of 0.1, a wall starting at 0 goes on, while one starting at 9.95
    // stands on the floor and is left out.
    if (!(wallBox->min.z < ownBox->min.z - tol) || !wallBox->intersects(*ownBox, tol)) {
        return Err::Ok;
    }
    // Tells a wall that ends at the floor from one that runs on past it. With the floor's lowest
    // point at 10 and a tolerance of 0.1, a wall top at 10 gives P1 and a wall top at 14 gives P4.
    const bool underFloor = wallBox->max.z < ownBox->min.z + tol;
    Err err = Err::Ok;
    Owner<GCurve> line = lineOfMeeting(*plane, *wallSurface, unionOf(*ownBox, *wallBox, 0), tol, err);
    if (!line) {
        return Err::Ok;
    }
    // The call has to stand first in the condition: it adds the record, which is wanted even when
    // meets is null.
    if (addStretchInsideBoth(found, *line, wall, own, underFloor ? P1 : P4, tol) && meets) {
        *meets = true;
    }
    return Err::Ok;
}

// Walls

const VWall* wallOf(const AnalyticalSupportHelper& helper) {
    return dynamic_cast<const VWall*>(physicalOf(helper));
}

// Places points against the wall's own curves on its surface. Callers read the placements by the
// index of the point they passed in, so the order of the points matters to them.
std::optional<Arr<AnalyticalUtil::WallPlacement>> placeOnWall(const AnalyticalSupportHelper& wall,
                                                              const Arr<XYZ>& points, double tol) {
    const Surface* surface = surfaceOf(wall);
    if (!surface) {
        return std::nullopt;
    }
    return AnalyticalUtil::determinePlacementOfPoints(*surface, wall.getCurves(), tol, points, wall.getOutline());
}

Err testWallSupportWithBeam(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& beam,
                            SupportInfos& found, double tol) {
    const Surface* surface = surfaceOf(own);
    if (!wallOf(own) || !surface || own.getCurves().empty() || !hasThreeSlots(beam)) {
        return Err::BadArguments;
    }
    // Points and interior are filled by one of two ways, a beam along the wall's surface or a beam
    // through it, and are judged together at the end.
    const GCurve& curve = *curveAt(beam, 0);
    Arr<XYZ> points;
    bool interior = false;
    const std::optional<ProjectionTest> inSurface =
        AnalyticalHelper::testProjectionOutOfTolerance(curve, *surface, tol);
    if (!inSurface) {
        return Err::Failed;
    }
    if (!inSurface->outOfTolerance) {
        // The beam can be off the surface by up to the tolerance, so it is laid onto it first;
        // otherwise its crossings with the wall's curves could be missed.
        const Owner<GCurve> projected = AnalyticalHelper::projectCurveToSurface(curve, *surface);
        if (!projected) {
            return Err::Failed;
        }
        const Outline box = projected->getOutline().withMargin(tol);
        if (!keepsAny(AnalyticalUtil::analyticalFilterAnalyticalCurves(box, own.getCurves(), tol))) {
            return Err::Ok;
        }
        const std::optional<AnalyticalUtil::CurveCrossings> crossings =
            AnalyticalUtil::analyticalIntersectCurveAndCurveArray(*projected, box, own.getCurves(), tol);
        if (!crossings) {
            return Err::Ok;
        }
        points = crossings->points;
        interior = crossings->interior;
    } else {
        // The beam is lengthened by the tolerance, so that one which stops just short of the wall
        // still meets its surface.
        const Owner<GCurve> lengthened = AnalyticalUtil::analyticalExtendCurveByTolerance(curve, tol);
        if (!lengthened) {
            return Err::Failed;
        }
        const SurfaceCurveIntersection meeting = intersectSurfWithCurve(*surface, *lengthened);
        if (!meeting.crosses()) {
            return Err::Ok;
        }
        const std::optional<OwnerArr<GCurve>> near = AnalyticalUtil::analyticalFilterAnalyticalCurves(
            lengthened->getOutline().withMargin(tol), own.getCurves(), tol);
        if (!near) {
            return Err::Failed;
        }
        for (const SurfaceCrossing& crossing : meeting.points) {
            // A meeting counts only on one of the wall's edges. A beam that runs into the middle
            // of the face leaves no point and so does not carry the wall.
            const bool onEdge = std::ranges::any_of(*near, [&](const Owner<GCurve>& edge) {
                return AnalyticalUtil::checkPointCoincidenceWithCurve(*edge, crossing.point, tol);
            });
            if (onEdge && !AnalyticalUtil::analyticalDuplicatePoint(points, crossing.point, 0)) {
                points.push_back(crossing.point);
            }
        }
    }
    if (points.empty()) {
        return Err::Ok;
    }
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements = placeOnWall(own, points, tol);
    if (!placements) {
        return Err::Failed;
    }
    // One point that is neither on the base nor off the surface, for instance on the top edge, is
    // enough to make this false.
    const bool belowOrOff = std::ranges::all_of(
        *placements, [](const AnalyticalUtil::WallPlacement& p) { return p.offSurface || p.isOnBase(); });
    // A run through the interior records the whole beam curve, whatever the placements say. Bare
    // points are recorded together or not at all, depending on belowOrOff.
    if (interior) {
        addCurve(found, curve, P3);
    } else if (belowOrOff) {
        for (const XYZ& point : points) {
            addPoint(found, point, P3);
        }
    }
    return Err::Ok;
}

Err testWallSupportWithColumn(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& column,
                              SupportInfos& found, double tol, bool hanger) {
    const Surface* surface = surfaceOf(own);
    const Outline* outline = own.getOutline();
    // The cast lets only straight columns through; a curved one ends as BadArguments.
    const auto* line = dynamic_cast<const GLine*>(curveAt(column, 0));
    if (!wallOf(own) || !surface || !outline || !line) {
        return Err::BadArguments;
    }
    if (crossesPlaneBeyondLine(*surface, *line, tol)) {
        return Err::Ok;
    }
    const auto [start, end] = line->getEnds();
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements = placeOnWall(own, {start, end}, tol);
    if (!placements || placements->size() != 2 || (*placements)[0].offSurface || (*placements)[1].offSurface) {
        return Err::Ok;
    }
    // Placement 0 belongs to the start and 1 to the end, as passed in above. With start.z = 10 and
    // end.z = 0 the end is lower, so the top is placement 0 and the bottom placement 1. Level ends
    // take the end as the top.
    const bool endIsLower = end.z < start.z;
    const AnalyticalUtil::WallPlacement& top = (*placements)[endIsLower ? 0 : 1];
    const AnalyticalUtil::WallPlacement& bottom = (*placements)[endIsLower ? 1 : 0];
    // With both ends outside the wall, the numbers of crossings decide: 0 at the top and 2 at the
    // bottom count as reaching the wall, equal numbers do not.
    const bool fewerAbove = top.isOutside() && bottom.isOutside() && top.crossings < bottom.crossings;
    // A standing column reaches up into the wall, so its top is inside and its bottom outside; for
    // a hanger it is the other way round.
    const bool reaches = hanger ? (top.isOutside() && bottom.isInside()) || fewerAbove
                                : (top.isInside() && bottom.isOutside()) || fewerAbove;
    if (!reaches) {
        return Err::Ok;
    }
    // A column that carries the wall meets it lowest, one that the wall carries highest.
    if (const std::optional<XYZ> best = outermostMeeting(*line, *outline, own.getCurves(), tol, hanger)) {
        addPoint(found, *best, hanger ? P4 : P1);
    }
    return Err::Ok;
}

Err testWallSupportWithIsolatedFooting(const AnalyticalSupportHelper& own, const XYZ& supportPoint, SupportInfos& found,
                                       double tol) {
    if (!wallOf(own)) {
        return Err::BadArguments;
    }
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements = placeOnWall(own, {supportPoint}, tol);
    if (!placements || placements->size() != 1) {
        return Err::Ok;
    }
    const AnalyticalUtil::WallPlacement& placement = placements->front();
    // The point has to be on the wall's surface and not outside its outline. On the base it
    // carries the wall from below and gets P1; elsewhere on the wall it still counts, with P4.
    if (!placement.isOutside() && !placement.offSurface) {
        addPoint(found, supportPoint, placement.isOnBase() ? P1 : P4);
    }
    return Err::Ok;
}

Err testWallSupportWithSlab(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& slab,
                            SupportInfos& found, double tol, bool* meets = nullptr) {
    if (meets) {
        *meets = false;
    }
    const Outline* ownBox = own.getOutline();
    const Outline* slabBox = slab.getOutline();
    const Surface* surface = surfaceOf(own);
    const Plane* plane = planeOf(slab);
    if (!curveAt(own, 0) || !curveAt(slab, 0) || !ownBox || !slabBox || !surface || !plane) {
        return Err::Ok;
    }
    // The wall has to rise above the slab by more than the tolerance. With the slab's top at 0 and
    // a tolerance of 0.1, a wall up to 3 goes on, while a wall that ends at 0.05 hangs below the
    // slab and is left out.
    if (!(ownBox->max.z > slabBox->max.z + tol) || !ownBox->intersects(*slabBox, tol)) {
        return Err::Ok;
    }
    Err err = Err::Ok;
    Owner<GCurve> line = lineOfMeeting(*surface, *plane, unionOf(*ownBox, *slabBox, 0), tol, err);
    if (!line) {
        return Err::Ok;
    }
    // In contrast to a floor on a wall, the priority is P1 wherever the slab meets the wall's
    // height. The call comes first so that the record is added without meets too.
    if (addStretchInsideBoth(found, *line, own, slab, P1, tol) && meets) {
        *meets = true;
    }
    return Err::Ok;
}

/// Whether two walls lie on one surface, so that the one can stand on the other's edge. Nothing to say when they cannot
/// stack at all.
std::optional<bool> areAligned(const AnalyticalSupportHelper& own, const Surface& ownSurface,
                               const Surface& otherSurface, double tol, Err& err) {
    const auto* ownPlane = dynamic_cast<const Plane*>(&ownSurface);
    const auto* otherPlane = dynamic_cast<const Plane*>(&otherSurface);
    if (ownPlane && otherPlane) {
        // There are three answers. Planes that are not parallel give false, since such walls can
        // still cross. Parallel planes within the tolerance give true, and parallel planes farther
        // apart give nothing: with a tolerance of 0.1, walls 0.05 apart are aligned, while walls 2
        // apart can never stack.
        if (vecsAreParallel(ownPlane->getNorm(), otherPlane->getNorm()) == 0) {
            return false;
        }
        const GCurve* first = curveAt(own, 0);
        if (!first) {
            err = Err::Failed;
            return std::nullopt;
        }
        // One point is enough to measure the distance, because the planes are already known to be
        // parallel.
        if (std::abs(otherPlane->signedDistance(first->getEnd(0))) > tol) {
            return std::nullopt;
        }
        return true;
    }
    const auto* ownCylinder = dynamic_cast<const CylSurf*>(&ownSurface);
    const auto* otherCylinder = dynamic_cast<const CylSurf*>(&otherSurface);
    // Cylinders are compared as planes are: the same centre in plan stands for parallel, and the
    // difference of the radii for the distance. Cylinders with different centres fall through to
    // false, as does a plane against a cylinder.
    if (ownCylinder && otherCylinder && scalarAlmostEqual(ownCylinder->getCenter().x, otherCylinder->getCenter().x) &&
        scalarAlmostEqual(ownCylinder->getCenter().y, otherCylinder->getCenter().y)) {
        if (std::abs(ownCylinder->getRadius() - otherCylinder->getRadius()) > tol) {
            return std::nullopt;
        }
        return true;
    }
    return false;
}

/// The curve of the wall beneath, among `otherKept`, that carries the curve `a` of an aligned wall: one that `a` starts
/// on, one that `a` meets where it is not on top, or two meetings near both of its ends. Null when none does.
Err findAlignedCarrier(const AnalyticalSupportHelper& own, const GCurve& a, const OwnerArr<GCurve>& otherKept,
                       double tol, const GCurve*& carrier) {
    // Crossings are only gathered in the first loop and judged after it, because a later curve on
    // which `a` starts settles the matter at once.
    Arr<std::pair<XYZ, const GCurve*>> meetings;
    for (const Owner<GCurve>& b : otherKept) {
        const CurveIntersection meeting = intersectCurves(a, *b);
        switch (meeting.result) {
            case SetComparisonResult::Failure: return Err::Failed;
            case SetComparisonResult::Overlap:
            case SetComparisonResult::Disjoint:
                // Curves that run along each other report no crossing, so the start of `a` is
                // measured against `b` instead. Within the tolerance, `b` carries it.
                if (b->closestPoint(a.getEnd(0)).distance <= tol) {
                    carrier = b.get();
                    return Err::Ok;
                }
                break;
            case SetComparisonResult::Crossing:
                for (const CurveCrossing& crossing : meeting.points) {
                    meetings.emplace_back(crossing.point, b.get());
                }
                break;
            default: break;
        }
    }
    if (meetings.empty()) {
        return Err::Ok;
    }
    Arr<XYZ> points;
    for (const auto& meeting : meetings) {
        points.push_back(meeting.first);
    }
    const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements = placeOnWall(own, points, tol);
    if (!placements || placements->size() != points.size()) {
        return Err::Ok;
    }
    bool nearStart = false;
    bool nearEnd = false;
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const auto& [point, b] = meetings[i];
        const auto* vertical = dynamic_cast<const GLine*>(b);
        // A meeting on top of this wall cannot be what it stands on, and neither can a vertical
        // edge of the wall beneath, which is its side.
        if ((*placements)[i].isOnTop() || (vertical && vecsAreParallel(vertical->getDirVec(), kZAxis) != 0)) {
            continue;
        }
        const CurveProjection foot = a.closestPoint(point);
        // A meeting within the tolerance of `a` settles it. One farther off marks just the end it
        // is nearer to, and once both ends are marked, the curve of the latest meeting becomes the
        // carrier. Marks at one end alone are not enough.
        if (foot.distance <= tol) {
            carrier = b;
            return Err::Ok;
        }
        (foot.nearerEnd == 0 ? nearStart : nearEnd) = true;
        if (nearStart && nearEnd) {
            carrier = b;
            return Err::Ok;
        }
    }
    return Err::Ok;
}

/// An aligned wall stands on the wall beneath where one of its kept curves is carried by one of the other's, each
/// laid onto this wall's face first.
Err testAlignedWallOnWall(const AnalyticalSupportHelper& own, const Surface& ownSurface,
                          const OwnerArr<GCurve>& ownKept, OwnerArr<GCurve>& otherKept, SupportInfos& found, double tol,
                          bool* meets) {
    // The kept curves are replaced in place, so the carrier recorded below is the curve laid onto
    // this wall's face. A curve that cannot be projected stays as it was.
    for (Owner<GCurve>& curve : otherKept) {
        if (Owner<GCurve> projected = AnalyticalHelper::projectCurveToSurface(*curve, ownSurface)) {
            curve = std::move(projected);
        }
    }
    for (const Owner<GCurve>& a : ownKept) {
        const GCurve* carrier = nullptr;
        if (const Err err = findAlignedCarrier(own, *a, otherKept, tol, carrier); failed(err)) {
            return err;
        }
        // The first carried curve is enough: one record is added for the carrier, and the
        // remaining curves are not looked at.
        if (carrier) {
            if (meets) {
                *meets = true;
            }
            addCurve(found, *carrier, P1);
            return Err::Ok;
        }
    }
    return Err::Ok;
}

/// A wall that is not aligned with the other stands on it at the first point where one of the other's curves passes
/// through this wall's face inside the wall.
Err testWallCrossingWall(const AnalyticalSupportHelper& own, const Surface& ownSurface,
                         const AnalyticalSupportHelper& other, SupportInfos& found, double tol, bool* meets) {
    for (const Owner<GCurve>& c : other.getCurves()) {
        if (!c) {
            continue;
        }
        const SurfaceCurveIntersection meeting = intersectSurfWithCurve(ownSurface, *c);
        if (!meeting.crosses()) {
            continue;
        }
        Arr<XYZ> points;
        for (const SurfaceCrossing& crossing : meeting.points) {
            points.push_back(crossing.point);
        }
        const std::optional<Arr<AnalyticalUtil::WallPlacement>> placements = placeOnWall(own, points, tol);
        if (!placements) {
            return Err::Failed;
        }
        for (std::size_t i = 0; i < points.size() && i < placements->size(); ++i) {
            const CurveProjection foot = c->closestPoint(points[i]);
            // The point found may lie off the curve's own length, so it must fall within the curve
            // or no farther than the tolerance from its nearer end.
            const bool onCurve = foot.within || vecDist(points[i], c->getEnd(foot.nearerEnd)) <= tol;
            if (onCurve && (*placements)[i].crossings > 0) {
                if (meets) {
                    *meets = true;
                }
                addPoint(found, points[i], P1);
                return Err::Ok;
            }
        }
    }
    return Err::Ok;
}

Err testWallSupportWithWall(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& other,
                            SupportInfos& found, double tol, bool* meets = nullptr) {
    const Surface* ownSurface = surfaceOf(own);
    const Surface* otherSurface = surfaceOf(other);
    const Outline* ownBox = own.getOutline();
    const Outline* otherBox = other.getOutline();
    if (!ownSurface || !otherSurface || !ownBox || !otherBox) {
        return Err::BadArguments;
    }
    if (meets) {
        *meets = false;
    }
    // Both boxes are widened by the tolerance before they are cut with each other, so walls that
    // just touch still share a common box.
    Outline common = ownBox->withMargin(tol);
    if (!common.setToIntersection(otherBox->withMargin(tol))) {
        return Err::Ok;
    }
    Err err = Err::Ok;
    const std::optional<bool> aligned = areAligned(own, *ownSurface, *otherSurface, tol, err);
    if (failed(err)) {
        return err;
    }
    // Nothing here means parallel or concentric walls too far apart to stack, which is an ordinary
    // outcome, as a failure has already returned above.
    if (!aligned) {
        return Err::Ok;
    }
    std::optional<OwnerArr<GCurve>> ownKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(common, own.getCurves(), tol);
    std::optional<OwnerArr<GCurve>> otherKept =
        AnalyticalUtil::analyticalFilterAnalyticalCurves(common, other.getCurves(), tol);
    if (!keepsAny(ownKept) || !keepsAny(otherKept)) {
        return Err::Ok;
    }
    // The other wall stands under this one and reaches into its base.
    const bool stacked = otherBox->min.z <= ownBox->min.z - tol && otherBox->max.z >= ownBox->min.z - tol &&
                         otherBox->max.z <= ownBox->max.z - tol;
    // Aligned walls have to be stacked. Walls that cross have to be stacked only when meets is
    // null; a caller who asks for meets also hears of crossings side by side. With this wall from
    // 10 to 20, the other from 0 to 10 and a tolerance of 0.1, the walls are stacked: 0 is at most
    // 9.9, 10 at least 9.9 and at most 19.9.
    if ((*aligned || !meets) && !stacked) {
        return Err::Ok;
    }
    if (*aligned) {
        return testAlignedWallOnWall(own, *ownSurface, *ownKept, *otherKept, found, tol, meets);
    }
    return testWallCrossingWall(own, *ownSurface, other, found, tol, meets);
}

/// A wall foundation that this wall hosts carries it along each of its curves.
Err addHostedFoundation(const AnalyticalSupportHelper& own, const AnalyticalSupportHelper& footing,
                        SupportInfos& found) {
    const auto* foundation = dynamic_cast<const WallFoundation*>(physicalOf(footing));
    const VWall* wall = wallOf(own);
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(footing.getElement());
    // The foundation must name this very wall as its main or its bottom host. One that merely runs
    // beneath the wall but belongs to another gives no record here.
    if (!foundation || !wall || !model ||
        (foundation->getMainHostingWall() != wall && foundation->getBottomHostingWall() != wall)) {
        return Err::Ok;
    }
    OwnerArr<GCurve> curves;
    if (failed(foundation->getAnalyticalModelCurves(curves))) {
        return Err::Ok;
    }
    for (const Owner<GCurve>& curve : curves) {
        if (curve) {
            // The curves are fetched from the foundation itself, so the id of its model is passed
            // along to say whose support the record is.
            addCurve(found, *curve, P1, model->getId());
        }
    }
    return Err::Ok;
}

/// A column's model says whether it hangs.
std::optional<bool> hangerOf(const FamilyInstance& instance, const AnalyticalSupportHelper& helper) {
    // An instance without a model falls back on the helper's own element. When neither way tells,
    // the callers leave the column untested.
    const Element* model = instance.getAnalyticalModel();
    return readHanger(model ? *model : *helper.getElement());
}

/// The support point of a foundation that is no in-place one.
std::optional<XYZ> footingPoint(const AnalyticalSupportHelper& footing) {
    // Exactly one curve is expected, and its start serves as the support point. Another count
    // gives nothing, and the footing is then not tested.
    if (footing.getCurves().size() != 1 || !curveAt(footing, 0)) {
        return std::nullopt;
    }
    return curveAt(footing, 0)->getEnd(0);
}

/// Whether the point lies farther than the tolerance from the unbounded curve.
bool apartFrom(const GCurve& curve, const XYZ& point, double tol) {
    return curve.closestPoint(point).distance > tol + kEpsilon;
}

/// Whether a second curve of support, which meets or runs beside the first, holds a floor up with it.
bool holdsWithLine(const GCurve& curve, const GCurve& line, double tol) {
    const CurveIntersection meeting = intersectCurves(curve, line);
    // Two supports that cross run in different directions, so the floor cannot tip about either of
    // them.
    if (meeting.crosses()) {
        return true;
    }
    // Curves that overlap run along one another and hold no more than one of them does. Disjoint
    // ones are looked at further.
    if (meeting.result != SetComparisonResult::Disjoint) {
        return false;
    }
    const auto* arcA = dynamic_cast<const GArc*>(&curve);
    const auto* arcB = dynamic_cast<const GArc*>(&line);
    if (arcA && arcB) {
        // Compared without their ends, because two pieces of one circle, one after the other, are
        // still a single curve of support.
        return !arcsAreCoincidentUnbounded(*arcA, *arcB, tol);
    }
    const auto* lineA = dynamic_cast<const GLine*>(&curve);
    const auto* lineB = dynamic_cast<const GLine*>(&line);
    if (lineA && lineB) {
        return !linesAreCoincidentUnbounded(*lineA, *lineB, tol);
    }
    return !curvesOverlap(curve, line, tol);
}

/// The supports, in order, up to the first that holds a slab off the one line of those before it. Nothing when the
/// supports never leave one line.
struct SlabHold {
    IdSet supporters;
    bool held = false;
};

// Keeps what the supports span so far, as a lone point or as lines, and stops at the first one
// that leaves it. Points at (0,0), (4,0) and (8,0) stay on one line and do not hold the slab. With
// (4,3) as the third, the line through the first two is 3 away, and the slab is held.
SlabHold findSlabHold(const SupportInfos& supports, double tol, double duplicateTol) {
    SlabHold hold;
    Arr<XYZ> points;
    OwnerArr<GCurve> lines;
    for (const Owner<AnalyticalSupportInfo>& support : supports) {
        const ElementId supporter = support->getSupportingElement();
        // A surface holds the slab by itself, whatever came before it.
        if (support->getSupportType() == AnalyticalSupportType_e::Surface) {
            hold.supporters.insert(supporter);
            hold.held = true;
            return hold;
        }
        if (const auto* onPoint = dynamic_cast<const AnalyticalSupportPoint*>(support.get())) {
            const XYZ& p = onPoint->getSupportPoint();
            // A point at the place of one still kept adds nothing, and its supporter is not named.
            // How near counts as the same place is up to the caller.
            if (AnalyticalUtil::analyticalDuplicatePoint(points, p, duplicateTol)) {
                continue;
            }
            hold.supporters.insert(supporter);
            if (!lines.empty()) {
                if (std::ranges::any_of(lines, [&](const Owner<GCurve>& line) { return apartFrom(*line, p, tol); })) {
                    hold.held = true;
                    return hold;
                }
                points.push_back(p);
            } else if (points.empty()) {
                points.push_back(p);
            } else {
                // Two different points amount to a line of support, which takes their place; the
                // points are cleared because the line now stands for them.
                lines.push_back(std::make_unique<GLine>(p, points.front()));
                points.clear();
            }
            continue;
        }
        const auto* onCurve = dynamic_cast<const AnalyticalSupportCurve*>(support.get());
        if (!onCurve || !onCurve->getCurve()) {
            continue;
        }
        const GCurve& curve = *onCurve->getCurve();
        if (!points.empty()) {
            // A curve that passes clear of the kept point spans a surface together with it, so the
            // two hold the slab.
            if (apartFrom(curve, points.front(), tol)) {
                hold.supporters.insert(supporter);
                hold.held = true;
                return hold;
            }
        } else if (lines.empty()) {
            // The first curve is noted, but one line alone leaves the slab free to tip about it.
            hold.supporters.insert(supporter);
            lines.push_back(curve.copy());
        } else if (std::ranges::any_of(lines,
                                       [&](const Owner<GCurve>& line) { return holdsWithLine(curve, *line, tol); })) {
            // Reached when the curve crosses or runs beside an earlier line. A curve along the
            // same line is passed over, and its supporter is not named.
            hold.supporters.insert(supporter);
            hold.held = true;
            return hold;
        }
    }
    return hold;
}

bool storeSupported(ADocument& doc, ElementId modelId, bool supported) {
    // The tracker is looked up again here because the callers hold it as const, while the mark has
    // to be written.
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    return tracker && tracker->setSupported(modelId, supported);
}

}  // namespace

Err convertNeighborsToSupportInfoArrayFloor(const ADocument& doc, const AnalyticalSupportHelper& own,
                                            std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                            SupportInfos* found) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    // Picks the test for one neighbour by its physical kind; an empty answer means that this kind
    // cannot carry a floor. The tests hold `own` and `tol` by reference and must not outlive this
    // call.
    const auto choose = [&](AnalyticalSupportHelper& other) -> NeighborTest {
        const Element* physical = physicalOf(other);
        if (const auto* instance = dynamic_cast<const FamilyInstance*>(physical)) {
            const StructType type = instance->getStructType();
            if (type == StructType::Column && curveAt(other, 0)) {
                const std::optional<bool> hanger = hangerOf(*instance, other);
                if (!hanger) {
                    return {};
                }
                // The hanger flag is copied into the test, because the optional is gone once the
                // choice returns, whereas `own` and `tol` live on in the outer function.
                return [&, hanger = *hanger](AnalyticalSupportHelper& column, SupportInfos& out) {
                    return testFloorSupportWithColumn(own, column, out, tol, hanger);
                };
            }
            // The beam test refuses a beam without its three slots, so others are filtered out
            // here and count as no support instead of as a failure.
            if ((type == StructType::Beam || instance->isInPlaceStructuralFraming()) && other.getCurves().size() == 3) {
                return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                    return testFloorSupportWithBeam(own, beam, out, tol);
                };
            }
            if (type == StructType::Footing && instance->isInPlace()) {
                return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                    // An in-place footing can have an area of its own, so once prepared it is
                    // tested like a slab. The preparation changes the helper, which is why the
                    // tests take it as non-const.
                    return failed(prepareInPlaceFooting(footing)) ? Err::Failed
                                                                  : testFloorSupportWithSlab(own, footing, out, tol);
                };
            }
            if (type == StructType::Footing && curveAt(other, 0)) {
                return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                    if (!own.getFace()) {
                        return Err::BadArguments;
                    }
                    // Another footing carries at a single point, the start of its first curve, and
                    // that point has to lie in the floor's face.
                    const XYZ point = curveAt(footing, 0)->getEnd(0);
                    if (inFace(own, point, tol)) {
                        addPoint(out, point, P1);
                    }
                    return Err::Ok;
                };
            }
            return {};
        }
        if (dynamic_cast<const VWall*>(physical)) {
            return [&](AnalyticalSupportHelper& wall, SupportInfos& out) {
                return testFloorSupportWithWall(own, wall, out, tol);
            };
        }
        if (dynamic_cast<const Floor*>(physical)) {
            // A floor rests only on a mat.
            const auto* cell = dynamic_cast<const AnalyticalFloorCell*>(AnalyticalCell::getCell(physical));
            // Only a cell that says something other than mat rules the neighbour out; a floor
            // without such a cell is still tested.
            if (cell && cell->getAnalyzesAs() != AnalyzesAsType::Mat) {
                return {};
            }
            return [&](AnalyticalSupportHelper& slab, SupportInfos& out) {
                return testFloorSupportWithSlab(own, slab, out, tol);
            };
        }
        if (dynamic_cast<const WallFoundation*>(physical)) {
            return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                return testFloorSupportWithContinuousFooting(own, footing, out, tol);
            };
        }
        return {};
    };
    return collectSupports(doc, neighbors, cache, found, choose);
}

Err convertNeighborsToSupportInfoArrayWall(const ADocument& doc, const AnalyticalSupportHelper& own,
                                           std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                           SupportInfos* found) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    // Follows the same pattern as the choice for floors, with other conditions for beams, footings
    // and slabs.
    const auto choose = [&](AnalyticalSupportHelper& other) -> NeighborTest {
        const Element* physical = physicalOf(other);
        if (const auto* instance = dynamic_cast<const FamilyInstance*>(physical)) {
            const StructType type = instance->getStructType();
            if (type == StructType::Column) {
                const std::optional<bool> hanger = hangerOf(*instance, other);
                if (!hanger) {
                    return {};
                }
                return [&, hanger = *hanger](AnalyticalSupportHelper& column, SupportInfos& out) {
                    return testWallSupportWithColumn(own, column, out, tol, hanger);
                };
            }
            // The slots are not counted here as they are for floors; the beam test itself checks
            // them and answers BadArguments.
            if (type == StructType::Beam || instance->isInPlaceStructuralFraming()) {
                return [&](AnalyticalSupportHelper& beam, SupportInfos& out) {
                    return testWallSupportWithBeam(own, beam, out, tol);
                };
            }
            if (type == StructType::Footing && instance->isInPlace()) {
                return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                    return failed(prepareInPlaceFooting(footing)) ? Err::Failed
                                                                  : testWallSupportWithSlab(own, footing, out, tol);
                };
            }
            if (type == StructType::Footing) {
                // The point is worked out while choosing, so a footing without a usable one gets
                // no test. It is copied into the test, which then has no need of the helper.
                const std::optional<XYZ> point = footingPoint(other);
                if (!point) {
                    return {};
                }
                return [&, point = *point](AnalyticalSupportHelper&, SupportInfos& out) {
                    return testWallSupportWithIsolatedFooting(own, point, out, tol);
                };
            }
            return {};
        }
        if (dynamic_cast<const VWall*>(physical)) {
            return [&](AnalyticalSupportHelper& wall, SupportInfos& out) {
                return testWallSupportWithWall(own, wall, out, tol);
            };
        }
        if (const auto* floor = dynamic_cast<const Floor*>(physical)) {
            const AnalyzesAsType analyzesAs = floor->getAnalyzesAs();
            // A wall can stand on one-way and two-way slabs as well as on mats, whereas a floor
            // accepts only a mat.
            if (analyzesAs != AnalyzesAsType::OneWaySlab && analyzesAs != AnalyzesAsType::Mat &&
                analyzesAs != AnalyzesAsType::TwoWaySlab) {
                return {};
            }
            return [&](AnalyticalSupportHelper& slab, SupportInfos& out) {
                return testWallSupportWithSlab(own, slab, out, tol);
            };
        }
        if (dynamic_cast<const WallFoundation*>(physical)) {
            return [&](AnalyticalSupportHelper& footing, SupportInfos& out) {
                return addHostedFoundation(own, footing, out);
            };
        }
        return {};
    };
    return collectSupports(doc, neighbors, cache, found, choose);
}

bool floorMeetsWall(const AnalyticalSupportHelper& floor, const AnalyticalSupportHelper& wall, double tol) {
    SupportInfos ignored;
    bool meets = false;
    // The result needs no look: meets is cleared first and set only when a stretch inside both
    // members is found.
    testFloorSupportWithWall(floor, wall, ignored, tol, &meets);
    return meets;
}

bool wallMeetsSlab(const AnalyticalSupportHelper& wall, const AnalyticalSupportHelper& slab, double tol) {
    SupportInfos ignored;
    bool meets = false;
    testWallSupportWithSlab(wall, slab, ignored, tol, &meets);
    return meets;
}

bool wallMeetsWall(const AnalyticalSupportHelper& wall, const AnalyticalSupportHelper& other, double tol) {
    SupportInfos ignored;
    bool meets = false;
    // Passing meets widens the test: walls that cross without being stacked count here, although
    // they give no support in the normal run.
    return succeeded(testWallSupportWithWall(wall, other, ignored, tol, &meets)) && meets;
}

bool updateFloorSupport(ADocument& doc, ElementId modelId) {
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    const AnalyticalSupportData* data = tracker ? tracker->getAnalyticalSupportData(modelId) : nullptr;
    const Element* model = doc.getElement(modelId);
    if (!data || !model) {
        return false;
    }
    // Without the parameter the kind of the floor is unknown, so the stored mark is left
    // untouched.
    const std::optional<int> analyzesAs = model->getIntParam(ParamId::floorAnalyzeAs);
    if (!analyzesAs) {
        return false;
    }
    switch (static_cast<AnalyzesAsType>(*analyzesAs)) {
        // A mat rests on the ground, so it is marked as supported without a look at its supports.
        case AnalyzesAsType::Mat: return storeSupported(doc, modelId, true);
        case AnalyzesAsType::OneWaySlab:
        case AnalyzesAsType::TwoWaySlab: {
            const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
            const SupportInfos supports = AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId);
            // Stored in both directions: a slab whose supports no longer leave one line loses its
            // mark. The answer is that of the tracker's setSupported, not whether the slab is
            // held.
            return storeSupported(doc, modelId, findSlabHold(supports, tol, tol).held);
        }
        default: return false;
    }
}

bool updateWallSupport(ADocument& doc, ElementId modelId) {
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    if (!tracker || !tracker->getAnalyticalSupportData(modelId)) {
        return false;
    }
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    bool supported = false;
    Arr<XYZ> points;
    for (const Owner<AnalyticalSupportInfo>& support :
         AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId)) {
        // One curve or surface is enough for a wall, as it stands along a length there. This check
        // also makes sure that what reaches the cast below is a point.
        if (support->getSupportType() != AnalyticalSupportType_e::Point) {
            supported = true;
            break;
        }
        const XYZ& p = static_cast<const AnalyticalSupportPoint&>(*support).getSupportPoint();
        if (points.empty()) {
            points.push_back(p);
        } else if (!AnalyticalUtil::analyticalDuplicatePoint(points, p, tol)) {
            supported = true;
            break;
        }
    }
    // Also reached when there are no supports at all, so a mark from earlier is taken back.
    return storeSupported(doc, modelId, supported);
}

IdSet getFloorBestSupporters(const ADocument& doc, ElementId modelId) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    // The tolerance for duplicates is 0 here, where updateFloorSupport passes the support
    // tolerance, so points close together but not in the same place are told apart. The supporters
    // are answered even when they do not hold the slab.
    return findSlabHold(AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId), tol, 0).supporters;
}

IdSet getWallBestSupporters(const ADocument& doc, ElementId modelId) {
    const double tol = AnalyticalUtil::getAnalyticalSupportTolerance(doc);
    IdSet ids;
    Arr<XYZ> points;
    for (const Owner<AnalyticalSupportInfo>& support :
         AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId)) {
        const AnalyticalSupportType_e type = support->getSupportType();
        // A curve or surface is enough by itself, so the search ends with its supporter. The
        // supporter of a point met before it stays in the set.
        if (type == AnalyticalSupportType_e::Curve || type == AnalyticalSupportType_e::Surface) {
            ids.insert(support->getSupportingElement());
            break;
        }
        const auto* onPoint = dynamic_cast<const AnalyticalSupportPoint*>(support.get());
        if (!onPoint) {
            continue;
        }
        if (points.empty()) {
            ids.insert(support->getSupportingElement());
            points.push_back(onPoint->getSupportPoint());
        } else if (!AnalyticalUtil::analyticalDuplicatePoint(points, onPoint->getSupportPoint(), tol)) {
            break;
        }
    }
    return ids;
}

}  // namespace trabeon::SupportRules
