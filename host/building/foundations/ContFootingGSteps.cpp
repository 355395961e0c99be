/*
 * Builds the solids under a wall in two passes. ContFootingGStep finds the wall's underside edges,
 * extends them at the wall's ends and keeps them as segments, also chained into paths.
 * ContFootingJoinGStep then looks up the foundations under the joined walls, writes the joins into
 * those same segments, and extrudes one solid for each. The second step reads the segments of its
 * own foundation and of its neighbours, so it names all of their first steps as parents and must
 * run after them.
 */
#include "building/foundations/ContFootingGSteps.h"

#include <algorithm>

#include "building/Band.h"
#include "building/BuildingFailures.h"
#include "building/HostObjSolids.h"
#include "building/foundations/WallFoundation.h"
#include "building/types/HostObjTypes.h"
#include "building/walls/VWall.h"
#include "building/walls/WallGStep.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStepList.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {

const PersistentClass<ContFootingSegment> ContFootingSegment::kClass{
    "ContFootingSegment",
    Version{1},
    {
        field("m_driver", &ContFootingSegment::m_driver),
        field("m_wallEnds", &ContFootingSegment::m_wallEnds),
        field("m_extensions", &ContFootingSegment::m_extensions),
        field("m_joins", &ContFootingSegment::m_joins),
    }};

const PersistentClass<ContFootingGStep, GeomStep> ContFootingGStep::kClass{
    "ContFootingGStep",
    Version{1},
    {
        field("m_segments", &ContFootingGStep::m_segments),
        field("m_paths", &ContFootingGStep::m_paths),
    }};

const PersistentClass<ContFootingJoinGStep, GeomStep> ContFootingJoinGStep::kClass{"ContFootingJoinGStep"};

namespace {

/// The outline of a segment has fewer curves than this, so the faces of several segments have distinct histories.
constexpr int kTagsOfSegment = 8;

/// An edge that the outline climbs to and comes down from is the head of a doorway, and has no ground under it.
bool isHeadOfDoorway(const CurveLoop& loop, int index) {
    // Neighbours wrap around the loop: of 8 curves, index 0 has 7 before it and index 7 has 0
    // after it. Adding count first keeps the left side from going negative.
    const int count = loop.numCurves();
    return vecsAreParallel(loop[(index + count - 1) % count].getEndTangent(1), kZAxis) == 1 &&
           vecsAreParallel(loop[(index + 1) % count].getEndTangent(0), kZAxis) == -1;
}

/// From the wall's start to its end.
OwnerArr<GCurve> findUndersideEdges(const VWall& wall) {
    OwnerArr<GCurve> edges;
    // Without an elevation sketch the underside is a single edge, the wall's path at its base.
    if (!wall.hasElevationSketch()) {
        edges.push_back(wall.getPathCurveAtBaseHeight());
        return edges;
    }
    const XYZ along = wall.getPathCurve().getEndTangent(0);
    for (const Owner<CurveLoop>& loop : wall.getCenterLoops()) {
        // Seen with the wall's direction to the right and up as up, an outer loop runs
        // counterclockwise, so its bottom edges run along the wall and its top edges run back.
        // Loops of the other sense, such as openings, are skipped, because there the top edges
        // would run along the wall.
        const bool isOuter = loop->isCCW(along.cross(kZAxis));
        for (int i = 0; isOuter && i < loop->numCurves(); ++i) {
            const GCurve& edge = (*loop)[i];
            // Besides the top edges, this drops vertical edges and those too short along the wall
            // to build on.
            const bool facesDown = along.dot(edge.getEnd(1) - edge.getEnd(0)) >= kShortCurveTolerance;
            if (facesDown && edge.curveType() == CurveType::Line && !isHeadOfDoorway(*loop, i)) {
                edges.push_back(edge.copy());
            }
        }
    }
    // Edges come in the order of the loops. ContFootingGStep::regen compares each edge with the
    // one before it to chain paths, so they must be sorted along the wall first.
    std::ranges::stable_sort(edges, {}, [&](const Owner<GCurve>& edge) { return along.dot(edge->getEnd(0)); });
    return edges;
}

/// Nothing when a negative extension leaves too little of the edge.
std::optional<ContFootingSegment> makeSegment(const WallFoundation& foundation, const VWall& wall, Owner<GCurve> edge) {
    std::array wallEnds{-1, -1};
    std::array extensions{0.0, 0.0};
    Interval params = edge->getEndParams();
    for (const int end : {0, 1}) {
        // Compared in plan, since a sketched underside may lie at another height than the path
        // curve. An end inside the wall, at a step or a doorway, keeps -1 and gets no extension.
        if (vecAlmostEqual2d(edge->getEnd(end), wall.getPathCurve().getEnd(end), kVertexTolerance)) {
            wallEnds[end] = end;
            extensions[end] = foundation.getExtension(end);
            // The start moves against the curve and the end moves along it: a straight edge of
            // length 10 with extensions 2 and 3 becomes 15 long. A negative extension shortens the
            // edge, which is why the trim below can fail.
            params[end] = edge->findNextParamGivenDist(params[end], end == 0 ? -extensions[end] : extensions[end]);
        }
    }
    if (!edge->trim(params) || edge->isTooShort()) {
        return std::nullopt;
    }
    edge->setTag(kNoTag);
    return ContFootingSegment(std::move(edge), wallEnds, extensions);
}

Band bandOf(const WallFoundation& foundation, const ContFootingSegment& segment) {
    const GCurve& top = *segment.getDriverCurve();
    Interval heights = top.spanAlong(kZAxis, top.getEndParams());
    // The band reaches from the lowest point of the top less the thickness up to its highest
    // point: a top that climbs from 0 to 1 with a thickness of 0.5 gives heights from -0.5 to 1.
    heights.low -= foundation.getType()->getThickness();
    return {top, foundation.getType()->getWidth(), heights};
}

/// The band of the foundation's segment that passes the point in plan and shares some of the heights.
std::optional<Band> findBandAt(const WallFoundation& foundation, const XYZ& point, const Interval& heights) {
    for (const ContFootingSegment& segment : foundation.getSegments()) {
        Band band = bandOf(foundation, segment);
        // The distance is taken in plan at height zero, so a foundation of width 2 is met within 1
        // of its centre line. The heights must overlap too, since a stepped foundation can pass
        // the point at another level. The first segment that fits is the answer.
        if (band.center->distanceTo(point.withZ(0)) <= band.width / 2 + kVertexTolerance &&
            intersectTwoIntervals(band.heights, heights, kVertexTolerance)) {
            return band;
        }
    }
    return std::nullopt;
}

/// Records the foundations that the end of the segment meets, and answers their bands.
Arr<Band> joinSegmentEnd(const WallFoundation& foundation, ContFootingSegment& segment, int end) {
    const VWall& wall = *foundation.getMainHostingWall();
    const CurveDriver& driver = *wall.getCurveDriver();
    const int wallEnd = segment.getWallEnd(end);
    const Interval heights = bandOf(foundation, segment).heights;
    Arr<EndInfo> records;
    Arr<Band> bands;
    for (const VWall* otherWall : getJoinedWalls(wall, wallEnd)) {
        // A joined wall without a foundation, or with one that does not reach this end, leaves
        // neither a record nor a band.
        const WallFoundation* other = WallFoundation::findUnder(wall.getDocument(), otherWall->getId());
        if (auto band = other ? findBandAt(*other, driver.getControlPnt(wallEnd), heights) : std::nullopt) {
            records.push_back({other->getId(), *driver.getJoinEndOf(wallEnd, otherWall->getId())});
            bands.push_back(std::move(*band));
        }
    }
    // Replaces the records of an earlier run, with an empty list if need be. They are kept for an
    // extended end as well, although its bands are withheld from the outline.
    segment.setJoinInfo(end, std::move(records));
    // An end that the user has extended stays where he put it.
    return almostZero(segment.getExtOfEnd(end)) ? std::move(bands) : Arr<Band>();
}

Owner<Geometry> buildSegment(const WallFoundation& foundation, ContFootingSegment& segment, int index) {
    const std::array neighbours{joinSegmentEnd(foundation, segment, 0), joinSegmentEnd(foundation, segment, 1)};
    std::optional<CurveLoop> outline = outlineOfBand(bandOf(foundation, segment), neighbours);
    if (!outline) {
        return nullptr;
    }
    for (GCurve& curve : *outline) {
        // Gives each segment its own block of 8 tags: tag 3 stays 3 in segment 0 and becomes 19 in
        // segment 2. A tag of 8 or more would run into the next block.
        curve.setTag(curve.getTag() + index * kTagsOfSegment);
    }
    const GCurve& top = *segment.getDriverCurve();
    const XYZ depth = kZAxis * foundation.getType()->getThickness();
    const XYZ along = top.getEndTangent(0);
    // The plane follows the slope of the segment's top, with its normal pointing up. It lies one
    // thickness vertically below the top, so extruding by the same vertical depth brings the
    // solid's upper face back to the driver curve.
    const Plane underside = Plane::fromAxes(top.getEnd(0) - depth, along, kZAxis.cross(along));
    const Owner<CurveLoop> loop = projectCurveLoopOntoSurface(underside, *outline, kZAxis);
    // An outline that cannot be projected gives null, as a failed outline does above, and the
    // caller passes it on to addHostObjSolid.
    return loop ? createExtrusion(*loop, depth) : nullptr;
}

}  // namespace

void ContFootingGStep::getParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::definition, getElementId());
    parents.emplace_back(AtomKind::content, getElement()->getTypeId());
    parents.emplace_back(AtomKind::curve, getElement()->getHostId());
    // The foundation gains and loses its analytical model with the wall's structural flag.
    parents.push_back(Atom::parameter(getElement()->getHostId(), ParamId::wallIsStructural));
}

Err ContFootingGStep::regen(Element& element) {
    const auto& foundation = dynamic_cast<const WallFoundation&>(element);
    const auto& wall = getDocument().require<VWall>(foundation.getHostId());
    // Results are appended below, so those of the last run have to go first.
    m_segments.clear();
    m_paths.clear();
    for (Owner<GCurve>& edge : findUndersideEdges(wall)) {
        std::optional<ContFootingSegment> segment = makeSegment(foundation, wall, std::move(edge));
        if (!segment) {
            continue;
        }
        const GCurve& driver = *segment->getDriverCurve();
        // Compared in all three dimensions: edges that meet in plan but differ in height begin a
        // new path, as do edges with a gap between them. A path can therefore hold several
        // segments, and path and segment indices do not match.
        if (m_paths.empty() || !vecAlmostEqual(m_paths.back().getEnd(1), driver.getEnd(0), kVertexTolerance)) {
            m_paths.emplace_back();
        }
        m_paths.back().append(driver);
        m_segments.push_back(std::move(*segment));
    }
    // Edges that are too short are passed over one by one; it is a failure just when no segment is
    // left.
    return m_segments.empty() ? failToBuild(*this, BuildingFailures::CannotMakeSolid) : Err::Ok;
}

void ContFootingJoinGStep::getParents(Arr<Atom>& parents) const {
    const ADocument& doc = getDocument();
    const auto addFootingStep = [&parents](const WallFoundation* foundation) {
        // Accepts null, both for a foundation that does not exist and for one without this step.
        if (const ContFootingGStep* step = foundation ? foundation->getContFootingGStep() : nullptr) {
            parents.push_back(step->getAtom());
        }
    };
    addFootingStep(doc.get<WallFoundation>(getElementId()));
    const auto& wall = doc.require<VWall>(getElement()->getHostId());
    for (const int end : {0, 1}) {
        parents.emplace_back(AtomKind::endJoin, wall.getId(), end);
        for (const VWall* other : getJoinedWalls(wall, end)) {
            // Named even when the other wall has no foundation yet, so that this step runs again
            // once it gets one. The other foundation's own step is added as well, because
            // findBandAt reads its segments.
            parents.push_back(VWall::getFoundationAtom(other->getId()));
            addFootingStep(WallFoundation::findUnder(doc, other->getId()));
        }
    }
}

Err ContFootingJoinGStep::regen(Element& element) {
    const auto& foundation = dynamic_cast<const WallFoundation&>(element);
    // Taken for writing because buildSegment stores the joins in the segments of the other step.
    auto* footing = element.getGeomStepsForWrite().findForWrite<ContFootingGStep>();
    if (!footing || !foundation.getType()) {
        return Err::Failed;
    }
    int index = 0;
    for (ContFootingSegment& segment : footing->getSegmentsForWrite()) {
        // The index goes up with each segment to keep their tags apart. The first failure ends the
        // run, and later segments are then neither joined nor built.
        if (const Err result = addHostObjSolid(*this, buildSegment(foundation, segment, index++)); failed(result)) {
            return result;
        }
    }
    return Err::Ok;
}

}  // namespace brelm
