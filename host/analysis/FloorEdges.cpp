/*
 * Chooses what an edge of an analytical floor follows in plan, and moves edges there. The two are
 * separate: choosing only answers ids, while moving reads the leader already stored in the edge
 * data of the sketch curve. An edge with autodetection disabled goes onto its datum in one pass
 * and other edges onto their leaders in a second, which also applies the offset to both sorts. In
 * these passes a null curve means that the edge gets no new place.
 */
#include "analysis/FloorEdges.h"

#include <algorithm>

#include "analysis/AnalyticalModelSurface.h"
#include "analysis/AnalyticalShape.h"
#include "analysis/Autodetection.h"
#include "analysis/steps/SheetMoves.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"

namespace brelm {
namespace {

/// A member that meets an edge more steeply than this crosses it.
constexpr double kSteepestEdgeLeader = kPi / 12;

// Null both for a null curve and for user data of another class, so callers need a single test.
const SlopeOffsetCurveData* findEdgeData(const CurveElem* curve) {
    return curve ? dynamic_cast<const SlopeOffsetCurveData*>(curve->getUserData()) : nullptr;
}

// One plan tolerance serves both the choice and the move; with two, a leader chosen near the limit
// could be out of reach afterwards.
double edgeTolerance(const AnalyticalModel& model) {
    return DLLAccess_Trabeon::getInstance().getAutofixTolerances(&model).xy;
}

/// Whether the leader runs beside a stretch of the edge, and not merely up to one of its ends.
bool runsBesideEdge(const GCurve& edge, const AnalyticalModel& leader) {
    // Starts inverted, so a leader without curves gives a negative overlap and does not count.
    Interval beside{kHuge, -kHuge};
    for (const GCurve* curve : leader.getCurves()) {
        for (const XYZ& point : {curve->getEnd(0), curve->getMidpoint(), curve->getEnd(1)}) {
            const double param = edge.projectPoint(point).param;
            beside = {std::min(beside.low, param), std::max(beside.high, param)};
        }
    }
    // The overlap of the two parameter ranges. On an edge from 0 to 10, a leader from 8 to 15
    // overlaps by 2 and counts; one from 10 to 15 only touches the end, overlaps by 0 and does
    // not.
    return std::min(beside.high, edge.getEndParam(1)) - std::max(beside.low, edge.getEndParam(0)) > kEpsilon;
}

/// How far the edge would move onto a wall or a beam; nothing when that does not lie along it.
std::optional<double> distanceAlongEdge(const GCurve& edge, const AnalyticalModel& leader, double tolerance) {
    Owner<Surface> surface;
    if (DLLAccess_Trabeon::getInstance().getAnalyticalSurface(&leader, surface) != Err::Ok || !surface) {
        return std::nullopt;
    }
    const double middle = edge.rawParam(0.5);
    const XYZ normal = surface->evaluateNormal(surface->projectPntToSurf(edge.evaluate(middle)).uv);
    // The normal of a surface along the edge is square to the tangent, so the product is near 0
    // and grows with the angle between them. The limit is 15 degrees, a sine of about 0.26: an
    // edge 10 degrees off gives 0.17 and stays, one at 20 degrees gives 0.34 and crosses.
    const bool crosses = std::abs(normal.dot(edge.getTangent(middle))) > std::sin(kSteepestEdgeLeader);
    const std::optional<ProjectionTest> test =
        AnalyticalHelper::testProjectionOutOfTolerance(edge, *surface, tolerance);
    // A normal without a plan component belongs to a level surface, which gives the edge no line
    // to follow. The order matters: `test` is read only after it is known to hold a value.
    if (vecIsNull2d(normal, kAngleTolerance) || crosses || !test || test->outOfTolerance ||
        !runsBesideEdge(edge, leader)) {
        return std::nullopt;
    }
    return test->distance;
}

/// The two outermost columns beside a straight edge.
EdgeLeaders chooseEdgeColumns(const GCurve& edge, const Arr<const AnalyticalModel*>& columns, double tolerance) {
    Arr<std::pair<double, ElementId>> beside;
    for (const AnalyticalModel* column : columns) {
        if (const GCurve* line = column->getCurve()) {
            // A column may lean, so it is measured where it comes nearest to the middle of the
            // edge, and then in plan only.
            const XYZ point = line->closestPointWithinBounds(edge.getMidpoint()).point;
            if (const CurveProjection foot = edge.projectPoint(point); vecDist2d(foot.point, point) <= tolerance) {
                beside.emplace_back(foot.param, column->getId());
            }
        }
    }
    // Orders by the place along the edge, then by id. Feet at 0, 6 and 12 answer the columns at 0
    // and 12; the one at 6 has no say.
    std::ranges::sort(beside);
    // Columns at one place, such as those above and below the floor, give the edge no direction.
    if (edge.curveType() != CurveType::Line || beside.empty() ||
        beside.back().first - beside.front().first <= tolerance) {
        return {};
    }
    return {beside.front().second, beside.back().second};
}

// Walls and beams compete by distance, and columns are only gathered on the way: they get their
// turn when no wall or beam lies along the edge, however near they stand.
EdgeLeaders chooseInGroup(const ADocument& doc, const GCurve& edge, const IdSet& group, double tolerance) {
    Arr<const AnalyticalModel*> columns;
    EdgeLeaders nearest;
    double least = kHuge;
    for (const ElementId id : group) {
        const auto* leader = doc.get<AnalyticalModel>(id);
        if (leader && leader->getCategoryId() == CategoryId::analyticalColumns) {
            columns.push_back(leader);
        } else if (const auto distance = leader ? distanceAlongEdge(edge, *leader, tolerance) : std::nullopt;
                   distance && *distance < least - kEpsilon) {
            // A candidate must be nearer by more than kEpsilon, so of equal ones the first in the
            // set wins. Distances of 0.5, 0.2 and 0.2 leave the second as leader.
            least = *distance;
            nearest.primary = id;
        }
    }
    return nearest.primary.isValid() ? nearest : chooseEdgeColumns(edge, columns, tolerance);
}

// Start, middle and end must all reach the target, otherwise the result is null and the edge is
// not moved in part. The middle point lets a curved edge keep a bend.
Owner<GCurve> moveEdgeOnto(const GCurve& edge, const AnalyticalAutodetectTarget& target) {
    const auto start = target.reach(edge.getEnd(0));
    const auto middle = target.reach(edge.getMidpoint());
    const auto end = target.reach(edge.getEnd(1));
    return start && middle && end ? curveThrough(edge, *start, *middle, *end) : nullptr;
}

// The curve must have edge data, which adjustFloorEdges tests first. Null when the edge does not
// autodetect, has no primary leader or fails the check against its leaders.
Owner<GCurve> moveEdgeOntoLeaders(const AnalyticalModelFloor& model, const CurveElem& curve, const GCurve& edge) {
    const SlopeOffsetCurveData& data = getEdgeData(curve);
    if (data.isAutodetectDisabled() || !data.getPrimaryLeader().isElement()) {
        return nullptr;
    }
    auto target = AnalyticalAutodetectTarget::inPlan(0, edgeTolerance(model));
    // Null when the base surface of the floor is not a plane.
    const auto* plane = dynamic_cast<const Plane*>(model.getBaseShape().surface.get());
    const Err result = DLLAccess_Trabeon::getInstance().checkSketchCurveAgainstLeaders(curve, target, plane, &edge);
    return result == Err::Ok ? moveEdgeOnto(edge, target) : nullptr;
}

/// A loop may run against the curves as they were drawn, to whose right the offset lies.
Owner<GCurve> offsetEdge(const CurveElem& curve, const GCurve& edge) {
    const GCurve& drawn = curve.getGeomCurve();
    // Taken beside the middle of the edge, since the direction of a curved line changes along it.
    const XYZ drawnTangent = drawn.getTangent(drawn.projectPoint(edge.getMidpoint()).param);
    const double offset = getEdgeData(curve).getAnalyticalOffset();
    // With an offset of 2, an edge that runs against its drawn curve is offset by -2, which puts
    // it on the same side of the drawn curve as one that runs with it.
    return edge.offset(drawnTangent.dot(edge.getTangent(edge.rawParam(0.5))) > 0 ? offset : -offset);
}

}  // namespace

Arr<const CurveElem*> getEdgeElements(const Floor* floor) {
    const Sketch* sketch = floor ? floor->getSketch() : nullptr;
    Arr<const CurveElem*> curves = sketch ? sketch->getCurveElems() : Arr<const CurveElem*>();
    // Leaves only curves on which getEdgeData may be called.
    std::erase_if(curves, [](const CurveElem* curve) { return !findEdgeData(curve); });
    return curves;
}

// Dereferences without a test: the curve must come from getEdgeElements or have passed
// findEdgeData.
const SlopeOffsetCurveData& getEdgeData(const CurveElem& curve) {
    return *findEdgeData(&curve);
}

std::optional<EdgeLeaders> chooseEdgeLeaders(const CurveElem& curve, const Arr<IdSet>& groups) {
    const Sketch* sketch = curve.getSketch();
    const Element* floor = sketch ? sketch->getUser() : nullptr;
    const auto* model = dynamic_cast<const AnalyticalModelFloor*>(floor ? floor->getAnalyticalModel() : nullptr);
    const GCurve* edge = model && findEdgeData(&curve) ? model->findBaseEdge(curve.getId()) : nullptr;
    if (!edge) {
        return std::nullopt;
    }
    EdgeLeaders leaders;
    // Empty leaders, not nullopt: the curve is an edge, but one that follows nothing.
    if (getEdgeData(curve).isAutodetectDisabled()) {
        return leaders;
    }
    const double tolerance = edgeTolerance(*model);
    // Later groups are not looked at once a primary is found, even if they hold a nearer leader.
    for (auto group = groups.begin(); group != groups.end() && !leaders.primary.isValid(); ++group) {
        leaders = chooseInGroup(curve.getDocument(), *edge, *group, tolerance);
    }
    return leaders;
}

void projectFloorEdges(const Floor& floor, AnalyticalShape& shape) {
    const ADocument& doc = floor.getDocument();
    const Sketch* sketch = floor.getSketch();
    moveFloorEdges(shape, [&](const GCurve& edge) -> Owner<GCurve> {
        const SlopeOffsetCurveData* data =
            findEdgeData(doc.get<CurveElem>(sketch->getCurveElementIdFromTag(edge.getTag())));
        // Edges that autodetect are left for adjustFloorEdges, where the disabled ones in turn get
        // no leader. So an edge has one source for its place.
        if (!data || !data->isAutodetectDisabled()) {
            return nullptr;
        }
        const auto datum = findDatumTarget(doc, data->getAnalyticalProjection(), true);
        return datum ? moveEdgeOnto(edge, *datum) : nullptr;
    });
}

void adjustFloorEdges(const AnalyticalModelFloor& model, AnalyticalShape& shape) {
    moveFloorEdges(shape, [&](const GCurve& edge) -> Owner<GCurve> {
        // The main step has replaced the sketch tags by its own, so the model has to find the
        // curve, not the sketch as in projectFloorEdges.
        const auto* curve = model.getDocument().get<CurveElem>(model.getCurveElementId(edge));
        const SlopeOffsetCurveData* data = findEdgeData(curve);
        if (!data) {
            return nullptr;
        }
        Owner<GCurve> moved = moveEdgeOntoLeaders(model, *curve, edge);
        if (data->getAnalyticalOffset() == 0) {
            return moved;
        }
        // The offset counts from the leader if the edge was moved, otherwise from where the edge
        // already lies, such as on its datum.
        return offsetEdge(*curve, moved ? *moved : edge);
    });
}

}  // namespace brelm
