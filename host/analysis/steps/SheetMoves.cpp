/*
 * Moves wall and floor shapes by computing the image of their loops through a point map or a
 * projection, and stores the result only once it is complete. Moves of a whole sheet go through
 * replaceLoops, so one loop without an image leaves the shape as it was; moveFloorEdges decides
 * loop by loop instead. The surface is replaced after the loops, since a wall's new surface may be
 * derived from the moved ones. Callers hand in a shape whose first loop is the outline.
 */
#include "analysis/steps/SheetMoves.h"

#include <algorithm>

#include "geometry/curves/GLine.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {
namespace {

using PointMap = FunctionRef<std::optional<XYZ>(const XYZ&)>;

/// Null when a point has no image, or nothing is left of a curve.
Owner<CurveLoop> mapLoop(const CurveLoop& loop, PointMap map) {
    // Start, middle and end are mapped so that an arc can be rebuilt through three points.
    // Neighbouring curves share their corners, and as the map depends on the point alone, the
    // images meet again.
    auto image = std::make_unique<CurveLoop>();
    for (const GCurve& curve : loop) {
        const auto start = map(curve.getEnd(0));
        const auto middle = map(curve.getMidpoint());
        const auto end = map(curve.getEnd(1));
        Owner<GCurve> mapped = start && middle && end ? curveThrough(curve, *start, *middle, *end) : nullptr;
        if (!mapped) {
            return nullptr;
        }
        image->append(std::move(mapped));
    }
    return image;
}

/// All of them or none.
bool replaceLoops(AnalyticalShape& shape, FunctionRef<Owner<CurveLoop>(const CurveLoop&)> imageOf) {
    // The images are gathered apart from the shape, so the early return leaves its loops
    // untouched.
    OwnerArr<CurveLoop> images;
    for (const Owner<CurveLoop>& loop : shape.loops) {
        images.push_back(imageOf(*loop));
        if (!images.back()) {
            return false;
        }
    }
    shape.loops = std::move(images);
    return true;
}

void moveWallInPlan(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target) {
    const Surface& surface = *target.getSurface();
    const auto reach = [&](const XYZ& point) { return target.reach(point); };
    // A flat wall can move only onto a plane and a curved one only onto a surface of its own type.
    if (surface.surfaceType() != shape.surface->surfaceType() ||
        !replaceLoops(shape, [&](const CurveLoop& loop) { return mapLoop(loop, reach); })) {
        return;
    }
    if (const Plane* plane = target.getPlane()) {
        // The wall keeps its own sides, whichever way its leader was drawn.
        const bool alike = plane->getNorm().dot(shape.surface->evaluateNormal({})) > 0;
        // The plane is set through a corner of the loops that have just been moved, so this must
        // follow replaceLoops.
        shape.surface =
            std::make_unique<Plane>(alike ? plane->getNorm() : -plane->getNorm(), shape.loops.front()->getEnd(0));
    } else {
        shape.surface = surface.copy();
        // The limits of the target's surface are not carried over to the wall.
        shape.surface->unsetEnvelope();
    }
}

void moveWallEdge(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target) {
    const Plane* plane = target.getPlane();
    const bool isFlat = shape.surface->surfaceType() == SurfaceType::Plane;
    // A curved wall accepts only a level plane; a flat one also takes a sloping plane.
    if (!plane || (!isFlat && vecsAreParallel(plane->getNorm(), kZAxis) == 0)) {
        return;
    }
    // A leader takes the corners within its reach; a datum, which reaches all, only the outermost.
    const Interval heights = shape.getOutline().span(2);
    // On a wall from 0 to 3 a leader moves corners less than 1.5 from the edge in question. The
    // epsilon leaves out a corner at exactly half height, so it belongs to neither top nor base.
    const double depth = target.getTolerance() < kHuge ? heights.length() / 2 - kEpsilon : kEpsilon;
    const auto reach = [&](const XYZ& point) -> std::optional<XYZ> {
        if ((target.isTop() ? heights.high - point.z : point.z - heights.low) > depth) {
            return point;
        }
        const XYZ moved = target.reach(point).value_or(point);
        // Measured from the opposite edge. Taking the top of a wall from 0 to 3 down to 0 leaves
        // no height, so the point has no image and the whole move is dropped.
        const double height = target.isTop() ? moved.z - heights.low : heights.high - moved.z;
        return height > kShortCurveTolerance ? std::optional(moved) : std::nullopt;
    };
    const XYZ normal = shape.loops.front()->getAreaVector();
    replaceLoops(shape, [&](const CurveLoop& loop) {
        // Openings run the opposite way round to the outline, which gives their area vector a
        // negative dot product with its normal. In a flat wall they stay where they are.
        const bool isOpening = isFlat && loop.getAreaVector().dot(normal) < 0;
        return isOpening ? loop.copy() : mapLoop(loop, reach);
    });
}

// Edges follow one another round the loop, so their start points include its corners. There must
// be at least one edge to take the minimum of; moveWallEnd returns early when there are no loops.
XYZ nearestCornerInPlan(const AnalyticalShape& shape, const XYZ& point) {
    const auto distance = [&point](const GCurve* edge) { return vecDist2d(edge->getEnd(0), point); };
    return std::ranges::min(shape.getMainCurves(), {}, distance)->getEnd(0).withZ(0);
}

/// Keeps clear of the tags that edges have.
class EdgeGapTags : public GapTagHelper {
public:
    int newTag() override { return --m_last; }

private:
    int m_last = kNoTag;
};

}  // namespace

void moveWallOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target) {
    if (shape.loops.empty() || !shape.surface || !target.getSurface()) {
        return;
    }
    target.isXY() ? moveWallInPlan(shape, target) : moveWallEdge(shape, target);
}

void moveWallEnd(AnalyticalShape& shape, const XYZ& pathEnd, const XYZ& otherPathEnd, const XYZ& point) {
    if (shape.loops.empty() || !shape.surface) {
        return;
    }
    const XYZ corner = nearestCornerInPlan(shape, pathEnd);
    const GLine path(nearestCornerInPlan(shape, otherPathEnd), point.withZ(0));
    const bool isFlat = shape.surface->surfaceType() == SurfaceType::Plane;
    const auto follow = [&](const XYZ& from) -> std::optional<XYZ> {
        if (vecAlmostEqual2d(from, corner, kVertexTolerance)) {
            return point.withZ(from.z);
        }
        // In a flat wall other points go onto the line from the far corner to the new point. If
        // the end of a wall from (0, 0) to (10, 0) goes to (10, 2), the point (5, 0) lands near
        // (4.81, 0.96). In a curved wall they stay, and the arcs are redrawn through their old
        // middles.
        return isFlat ? projectOnLine(from, path.getOrigin(), path.getDirVec()).withZ(from.z) : from;
    };
    if (path.isTooShort() || !replaceLoops(shape, [&](const CurveLoop& loop) { return mapLoop(loop, follow); })) {
        return;
    }
    // The old surface no longer fits a turned wall, so a new one is made from the moved outline.
    shape.surface = shape.loops.front()->makeSurface();
}

// All corners of the main curves must be within reach, or the floor stays put. The projection is
// vertical, so the plan does not change, and the stored normal is turned to point up.
void moveFloorOnto(AnalyticalShape& shape, const AnalyticalAutodetectTarget& target) {
    const Plane* plane = target.getPlane();
    const auto isWithinReach = [&](const GCurve* edge) { return target.reach(edge->getEnd(0)).has_value(); };
    if (!plane || !shape.surface || surfacesAreCoincident(*plane, *shape.surface) ||
        !std::ranges::all_of(shape.getMainCurves(), isWithinReach)) {
        return;
    }
    if (replaceLoops(shape, [&](const CurveLoop& loop) { return projectCurveLoopOntoSurface(*plane, loop, kZAxis); })) {
        shape.surface =
            std::make_unique<Plane>(plane->getNorm().z > 0 ? plane->getNorm() : -plane->getNorm(), plane->getOrigin());
    }
}

// Needs a surface on the shape, as the edges are worked on in a level plane and then projected
// back onto it. A loop that fails at any stage keeps its old curves while the others may still
// change.
void moveFloorEdges(AnalyticalShape& shape, FunctionRef<Owner<GCurve>(const GCurve& edge)> move) {
    // One helper serves all loops, so the tags of filled gaps do not repeat from loop to loop.
    EdgeGapTags gapTags;
    for (Owner<CurveLoop>& loop : shape.loops) {
        const Owner<CurveLoop> inPlan = projectCurveLoopOntoSurface(Plane(kZAxis, loop->getEnd(0)), *loop, kZAxis);
        if (!inPlan) {
            continue;
        }
        CurveLoop moved;
        bool anyMoved = false;
        for (const GCurve& edge : *inPlan) {
            Owner<GCurve> place = move(edge);
            // The comparison has to come before the next line, which gives the new curve away.
            anyMoved |= place && !curvesAreAlmostEqual(*place, edge);
            moved.append(place ? std::move(place) : edge.copy());
        }
        // A loop in which nothing moved is not trimmed or projected back, so its curves stay
        // exactly as they were.
        if (anyMoved && moved.trimCurvesToNbrs({.gapTagHelper = &gapTags})) {
            if (Owner<CurveLoop> onSurface = projectCurveLoopOntoSurface(*shape.surface, moved, kZAxis)) {
                loop = std::move(onSurface);
            }
        }
    }
}

}  // namespace brelm
