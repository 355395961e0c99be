// How a beam chooses what its ends meet in plan, among the walls and columns near them, and the floor that it lies
// on in height; and the targets that it hands the model's adjustment.
#include <algorithm>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/cells/FloorFootprint.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/failures/PostedWarning.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {
namespace {

// Lets a leader that stayed the same still count as a change when the leader itself is among the
// elements of the running update cycle. With no set tracker, or with an invalid id, the answer is
// no.
bool isInUpdateCycle(const ADocument& doc, ElementId id) {
    const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    return sets && id.isValid() && sets->getUpdateCycleElements().contains(id);
}

/// The crossing of the surface with the curve, taken beyond its ends, that lies nearest to the point.
std::optional<SurfaceCrossing> nearestCrossing(const Surface& surface, const GCurve& curve, const XYZ& point) {
    // The curve is taken as unbounded so that a member that stops short of a wall still gets a
    // crossing with it. The caller has to compare the crossing's parameter with the curve's ends
    // to learn whether it lies on the member.
    const SurfaceCurveIntersection hits = intersectSurfWithCurve(surface, curve, Extent::Unbounded);
    if (!hits.crosses()) {
        return std::nullopt;
    }
    const auto nearest = std::ranges::min_element(
        hits.points, {}, [&](const SurfaceCrossing& hit) { return vecDist(hit.point, point); });
    // An empty list of points makes min_element return the end, which must not be dereferenced.
    return nearest == hits.points.end() ? std::nullopt : std::optional(*nearest);
}

// Strictly between the ends, whichever way the interval runs: with ends 5 and 2, parameter 3 is
// inside, while 2 and 5 are not. A crossing right at an end therefore counts as the end resting
// there, not as a cut through the member.
bool isInside(const GCurve& curve, double param) {
    const Interval& ends = curve.getEndParams();
    return param > std::min(ends.low, ends.high) && param < std::max(ends.low, ends.high);
}

/// Whether the member lies over the floor: it crosses an edge, or one of its ends lies over the floor.
bool liesOver(const GCurve& curve, const CurveLoop& loop, const Plane& plane, double tolZ) {
    const FloorFootprint footprint(loop, plane);
    // Both tests are needed. A beam that spans the whole floor with both ends outside is found by
    // the edges that it crosses, and a beam wholly within the floor crosses no edge and is found
    // by its ends.
    return footprint.isCrossedBy(curve) ||
           std::ranges::any_of(curve.getEnds(), [&](const XYZ& end) { return footprint.covers(end, tolZ); });
}

/// Weighs one candidate for a member's end at the point: a line by the distance to it, a surface by where the member
/// crosses it or, failing that, by the distance to it. The leader and the best distance change when it is nearer.
Err weighLeaderXY(const AnalyticalCell& cell, ElementId id, const GCurve& curve, const XYZ& point, double tol,
                  double& best, ElementId& leader) {
    // NothingToDo from the surface query sends the candidate on to be weighed as a line. NotMine,
    // from either query, passes the candidate over without an error, so that the caller's loop
    // goes on to the next one; a real failure ends the whole search.
    Owner<Surface> surface;
    const Err surfaceErr = cell.getAnalyticalSurface(surface);
    if (surfaceErr == Err::NothingToDo) {
        std::optional<GLine> line;
        const Err lineErr = cell.getAnalyticalLine(line);
        if (lineErr == Err::NotMine) {
            return Err::Ok;
        }
        if (failed(lineErr)) {
            return lineErr;
        }
        if (!line) {
            return Err::Failed;
        }
        const double distance = line->projectPoint(point).distance;
        // The limit includes the tolerance itself, give or take kEpsilon. At equal distance the
        // earlier candidate stays the leader, because the comparison with the best is strict.
        if (distance < best && distance <= tol + kEpsilon) {
            best = distance;
            leader = id;
        }
        return Err::Ok;
    }
    if (surfaceErr == Err::NotMine) {
        return Err::Ok;
    }
    if (!surface) {
        return Err::Failed;
    }
    const double onSurface = surface->projectPntToSurf(point).distance;
    const std::optional<SurfaceCrossing> crossing = nearestCrossing(*surface, curve, point);
    if (!crossing) {
        return Err::Ok;
    }
    const double toCrossing = vecDist(crossing->point, point);
    // Two ways to win. With a tolerance of 1, a crossing 0.4 from the end wins at 0.4. If the
    // member meets the wall at a shallow angle, the crossing may be 3 away while the end is only
    // 0.5 from the surface; the wall then wins at 0.5, provided that the crossing lies beyond the
    // member's ends. On parameters 0 to 10, a crossing at 13 passes and one at 7 does not.
    if (toCrossing < best && toCrossing <= tol + kEpsilon) {
        best = toCrossing;
        leader = id;
    } else if (toCrossing > tol + kEpsilon && onSurface <= tol + kEpsilon && onSurface < best + kEpsilon &&
               curve.isBound()) {
        // A surface that cuts the member within its length is not where the end rests.
        if (!isInside(curve, crossing->param)) {
            best = onSurface;
            leader = id;
        }
    }
    return Err::Ok;
}

}  // namespace

// Picks the leader of each end in three steps: a wall along the whole member is proposed for both
// ends, each end may replace it with something nearer, and the results are stored together at the
// close. Ok means that a leader changed or that a leader is in the update cycle; NothingToDo means
// neither.
Err AnalyticalFramingCell::processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    // Under the new projection parameters the switch is read from the model; without a model, or
    // under the old parameters, the cell's own switch decides.
    const bool on =
        AnalyticalModel::useNewProjectionParameters() && model ? model->isAutofixEnabled(true) : isAutofixEnabled(true);
    if (!on) {
        return dropLeaderXY();
    }
    const double tol = getToleranceXY();
    // Leader data is filed under the model's id when the geometry step runs on the model, and
    // under the element's id otherwise, so the lookup has to make the same choice.
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : element.getId();
    const AnalyticalLeaderData* data = tracker.getAnalyticalLeaderData(key);
    if (!data) {
        return Err::Failed;
    }
    // The order of the buckets matters: nearestLeaderXY stops at the first one after which the end
    // has a leader other than the wall along the member.
    const Arr<IdSet> buckets = sortLeaders(true, data->getLeaders(true));
    const auto* instance = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(&element));
    const Owner<GCurve> curve =
        instance ? DLLAccess_LoadwiseDB::getInstance().getInstanceAnalyticalCurve(*instance) : nullptr;
    if (!curve) {
        return Err::Failed;
    }

    // A wall that the whole member lies along leads both ends, unless an end finds something nearer.
    double wallDistance = kHuge;
    const ElementId wall = wallAlongMember(buckets, *curve, tol, wallDistance);
    ElementId candidate[2] = {wall, wall};
    const std::array<XYZ, 2> ends = curve->getEnds();
    for (const int end : {0, 1}) {
        // The search starts from the stored leader, so an end for which nothing nearer turns up
        // keeps the leader it had, even when a wall along the member was proposed.
        ElementId leader = getLeaderXY(end);
        if (const Err err = nearestLeaderXY(buckets, *curve, ends[end], tol, wallDistance, candidate[end], leader);
            err != Err::Ok) {
            return err;
        }
        if (leader.isValid() && leader != candidate[end]) {
            candidate[end] = leader;
        }
    }
    bool changed = false;
    for (const int end : {0, 1}) {
        // The compound assignment runs the setter for both ends; a short-circuiting "or" would
        // leave the second end unset once the first had changed.
        changed |= setLeaderXY(end, candidate[end]);
    }
    if (changed) {
        return Err::Ok;
    }
    const ADocument& doc = getDocument();
    return isInUpdateCycle(doc, getLeaderXY(0)) || isInUpdateCycle(doc, getLeaderXY(1)) ? Err::Ok : Err::NothingToDo;
}

Err AnalyticalFramingCell::dropLeaderXY() {
    for (const int end : {0, 1}) {
        if (getLeaderXY(end).isValid()) {
            setLeaderXY(end, kInvalidId);
            return Err::Ok;
        }
    }
    return Err::NothingToDo;
}

// Finds the nearest wall whose surface the whole curve stays close to. Candidates that are not
// walls, or that give no surface, are passed over rather than reported. The distance is written
// only when a wall is found, so the caller's kHuge stands otherwise and puts no limit on the
// search at the ends.
ElementId AnalyticalFramingCell::wallAlongMember(const Arr<IdSet>& buckets, const GCurve& curve, double tol,
                                                 double& distance) const {
    ElementId found = kInvalidId;
    for (const IdSet& bucket : buckets) {
        double best = kHuge;
        ElementId wall;
        for (const ElementId id : bucket) {
            Owner<Surface> surface;
            const auto* cell = classCast<const AnalyticalWallCell*>(getOtherCell(id));
            if (!cell || cell->getAnalyticalSurface(surface) != Err::Ok || !surface) {
                continue;
            }
            const std::optional<ProjectionTest> test =
                AnalyticalHelper::testProjectionOutOfTolerance(curve, *surface, tol);
            if (test && !test->outOfTolerance && test->distance < best) {
                best = test->distance;
                wall = id;
            }
        }
        // A wall from a later bucket takes the place of one from an earlier bucket, and its
        // distance goes with it; distances are compared only within one bucket.
        if (wall.isValid()) {
            found = wall;
            distance = best;
        }
    }
    return found;
}

Err AnalyticalFramingCell::nearestLeaderXY(const Arr<IdSet>& buckets, const GCurve& curve, const XYZ& point, double tol,
                                           double wallDistance, ElementId candidate, ElementId& leader) const {
    // The first kind that has candidates is looked at even while the end keeps a leader.
    for (const IdSet& bucket : buckets) {
        if (bucket.empty()) {
            continue;
        }
        // Each bucket starts again from the wall's distance, so a candidate has to come nearer
        // than the wall along the member, not nearer than the candidates of an earlier bucket.
        // With a wall at 0.3, a column whose line is 0.5 from the end is refused and one at 0.1 is
        // taken.
        double best = wallDistance;
        for (const ElementId id : bucket) {
            const AnalyticalCell* cell = getOtherCell(id);
            if (!cell) {
                continue;
            }
            if (const Err err = weighLeaderXY(*cell, id, curve, point, tol, best, leader); err != Err::Ok) {
                return err;
            }
        }
        // The leader may still be the one that the end came with. An end that holds a column, with
        // no wall proposed, therefore has its first filled bucket weighed and then stops, whether
        // or not that bucket gave a new leader.
        if (leader.isValid() && leader != candidate) {
            break;
        }
    }
    return Err::Ok;
}

// Takes the nearest floor that the member lies over and within tolerance of, swaps it for the
// leader of its chain if it has one, and compares the result with the leader stored before.
// Missing leader data is NothingToDo here, whereas the search in plan treats it as a failure.
Err AnalyticalFramingCell::processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    const auto* instance = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(&element));
    if (!instance) {
        return Err::Failed;
    }
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : element.getId();
    const AnalyticalLeaderData* data = tracker.getAnalyticalLeaderData(key);
    if (!data) {
        return Err::NothingToDo;
    }
    const ElementId before = getLeaderZ();
    const Owner<GCurve> curve = DLLAccess_LoadwiseDB::getInstance().getInstanceAnalyticalCurve(*instance);
    if (!curve) {
        return Err::Failed;
    }
    const double tolZ = getToleranceZ();
    double best = kHuge;
    ElementId floorId;
    for (const ElementId id : data->getLeaders(false)) {
        const auto* floor = classCast<const AnalyticalFloorCell*>(getOtherCell(id));
        if (!floor) {
            continue;
        }
        Owner<Surface> surface;
        if (failed(floor->getAnalyticalSurface(surface))) {
            continue;
        }
        const auto* plane = classCast<const Plane*>(surface.get());
        if (!plane) {
            dbgWarn("Need we support the floor which is not inside in a plane?");
            continue;
        }
        const AnalyticalModel* floorModel = AnalyticalModel::getAnalyticalModelFromElement(floor->getElement());
        // The list of loops is tested for being empty before its front is read. Only the first
        // loop bounds the floor here, so a member over an opening described by a later loop still
        // counts as lying over the floor.
        if (!floorModel || floorModel->getLoops().empty() ||
            !liesOver(*curve, *floorModel->getLoops().front(), *plane, tolZ)) {
            continue;
        }
        const std::optional<ProjectionTest> test = AnalyticalHelper::testProjectionOutOfTolerance(*curve, *plane, tolZ);
        // The added kEpsilon lets the later of two equally near floors win: with both at 0.3, the
        // second one replaces the first.
        if (test && !test->outOfTolerance && test->distance < best + kEpsilon) {
            best = test->distance;
            floorId = id;
        }
    }
    const ADocument& doc = getDocument();
    // With no floor before and none now, nothing can have been lost, so the warning is updated
    // with false.
    if (!floorId.isValid() && !before.isValid()) {
        if (isAutofixEnabled(false)) {
            BasicWarning{getElementId(), WarningType::endNotAdjusted}.updateWarning(getElement()->getDocument(), false);
        }
        return Err::NothingToDo;
    }
    // A floor in a chain is replaced by the chain's leader, however far away that is.
    if (const AnalyticalChain* chain = tracker.getChain(tracker.getChainId(floorId))) {
        floorId = chain->getLeaderId();
    }
    if (isAutofixEnabled(false)) {
        // The warning is about a member that had a floor and has none now; a change from one floor
        // to another does not count as a loss.
        const bool lost = before.isValid() && !floorId.isValid();
        setLeaderZ(floorId);
        if (!AnalyticalModel::useNewProjectionParameters()) {
            BasicWarning{getElementId(), WarningType::endNotAdjusted}.updateWarning(getElement()->getDocument(), lost);
        }
    }
    if (floorId != before) {
        return Err::Ok;
    }
    return isInUpdateCycle(doc, floorId) ? Err::Ok : Err::NothingToDo;
}

// Turns the stored leader into the geometry that the adjustment works with: a surface where the
// leader has one, otherwise its line. An end without a leader has no target, which is not an
// error, but a leader id that leads to no cell is.
Err AnalyticalFramingCell::getAutodetectTarget(const AnalyticalHelper& /*helper*/,
                                               AnalyticalAutodetectTarget& target) const {
    ElementId leaderId;
    if (target.isXY()) {
        const auto* model = classCast<const AnalyticalModel*>(getElement());
        // Under the new parameters an element that is not an analytical model counts as switched
        // off, with no fallback to the cell's own switch.
        const bool on = AnalyticalModel::useNewProjectionParameters() ? model && model->isAutofixEnabled(true)
                                                                      : isAutofixEnabled(true);
        if (!on) {
            return Err::NothingToDo;
        }
        leaderId = getLeaderXY(target.getEnd());
        target.setTolerance(getToleranceXY());
    } else {
        leaderId = getLeaderZ();
        target.setTolerance(getToleranceZ());
    }
    if (!leaderId.isValid()) {
        return Err::NothingToDo;
    }
    const AnalyticalCell* leader = getOtherCell(leaderId);
    if (!leader) {
        return Err::Failed;
    }
    Owner<Surface> surface;
    if (leader->getAnalyticalSurface(surface) == Err::NothingToDo) {
        std::optional<GLine> line;
        if (failed(leader->getAnalyticalLine(line)) || !line) {
            return Err::NothingToDo;
        }
        target.setLine(*line);
    } else {
        target.setSurface(std::move(surface));
    }
    // The outline is required later on: validateAutodetectTarget fails for a target without one.
    target.setOutline(AnalyticalOctreeOps::getOutline(getDocument(), leaderId));
    target.setTargetElementId(leaderId);
    return Err::Ok;
}

// Decides whether the target may still be used. Lines, and surfaces that the curves already lie
// on, go straight to the base check; in plan, an end gets a second chance through the point where
// the member, extended, meets the surface.
Err AnalyticalFramingCell::validateAutodetectTarget(const AnalyticalHelper& helper,
                                                    AnalyticalAutodetectTarget& target) const {
    const double tol = target.isXY() ? getToleranceXY() : getToleranceZ();
    if (!target.getOutline()) {
        return Err::Failed;
    }
    const Surface* surface = target.getSurface();
    if (!surface) {
        return AnalyticalCell::validateAutodetectTarget(helper, target);
    }
    // Curves that cannot be measured count as lying on the surface.
    if (const std::optional<ProjectionTest> test = helper.testProjectionOutOfTolerance(*surface, tol);
        !test || !test->outOfTolerance) {
        return AnalyticalCell::validateAutodetectTarget(helper, target);
    }
    const GCurve* first = helper.getCurves().empty() ? nullptr : helper.getCurves().front().get();
    // The second chance is for plan only: in height, curves out of tolerance end the matter.
    if (!target.isXY() || !first) {
        return Err::NothingToDo;
    }
    const GCurve& curve = *first;
    const XYZ end = curve.getEnd(target.getEnd());
    const double onSurface = surface->projectPntToSurf(end).distance;
    const std::optional<SurfaceCrossing> crossing = nearestCrossing(*surface, curve, end);
    if (!crossing) {
        return Err::NothingToDo;
    }
    const double toCrossing = vecDist(crossing->point, end);
    std::optional<XYZ> accepted;
    // The same two cases as in weighLeaderXY. With a tolerance of 1, a crossing 0.4 away is
    // accepted at once, and one 3 away is accepted if the end is within 1 of the surface and the
    // crossing lies beyond the member's ends.
    if (toCrossing < tol) {
        accepted = crossing->point;
    } else if (toCrossing > tol && onSurface < tol && curve.isBound()) {
        if (isInside(curve, crossing->param)) {
            return Err::NothingToDo;
        }
        accepted = crossing->point;
    }
    // A plane runs on past the wall that it belongs to, so the crossing must also fall within the
    // leader's outline, widened by the tolerance.
    return accepted && target.getOutline()->contains(*accepted, tol)
               ? AnalyticalCell::validateAutodetectTarget(helper, target)
               : Err::NothingToDo;
}

}  // namespace trabeon
