// The base geometry of walls and floors.
#include <algorithm>

#include "analysis/AnalyticalModelSurface.h"
#include "analysis/Autodetection.h"
#include "analysis/FloorEdges.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analysis/steps/SheetMoves.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/GeomStepList.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

// Later steps take the front loop for the outline of the sheet. The length of the area vector
// disregards which way a loop runs, so areas of 2, 30 and 5 are put in the order 30, 5, 2. Loops
// of equal area keep their order.
void putOuterLoopFirst(OwnerArr<CurveLoop>& loops) {
    std::ranges::stable_sort(loops, std::greater{},
                             [](const Owner<CurveLoop>& loop) { return loop->getAreaVector().length(); });
}

/// Unless the wall is flipped, its first side is to the right of a straight path, and inside a curved one.
Owner<Surface> getWallSideSurface(const VWall& wall, AnalyticalProjectionType side) {
    // A flip swaps the sides: SideTwo of a flipped wall is its first side. For a width of 0.3 the
    // shift is 0.15 on the first side and -0.15 on the other.
    const bool isFirst = (side == AnalyticalProjectionType::SideOne) != wall.isFlipped();
    const double shift = wall.getWidth() / (isFirst ? 2 : -2);
    Owner<Surface> surface = wall.getCenterSurface();
    if (auto* cylinder = dynamic_cast<CylSurf*>(surface.get())) {
        // The first side lies inside the curve, so a radius of 5 with a shift of 0.15 becomes
        // 4.85.
        cylinder->setRadius(cylinder->getRadius() - shift);
    } else {
        // Tangent cross Z points to the right of the path: for a path along +X it is -Y.
        surface->move(wall.getPathCurve().getEndTangent(0).cross(kZAxis) * shift);
    }
    return surface;
}

// The plan position comes first, then the top and the bottom, each starting from the shape that
// the one before left. A direction without a target changes nothing.
void projectWall(const VWall& wall, const AnalyticalModelSurface& model, AnalyticalShape& shape) {
    using enum AnalyticalDirection;
    for (const AnalyticalDirection direction : {Horizontal, Top, Bottom}) {
        const auto [type, datumId] = model.getEffectiveProjection(direction);
        auto target = findDatumTarget(wall.getDocument(), datumId, direction == Horizontal, direction == Top);
        // A side of the wall takes precedence over a datum found for the same direction.
        if (type == AnalyticalProjectionType::SideOne || type == AnalyticalProjectionType::SideTwo) {
            target = AnalyticalAutodetectTarget::inPlan();
            target->setSurface(getWallSideSurface(wall, type));
        }
        if (target) {
            moveWallOnto(shape, *target);
        }
    }
}

}  // namespace

const PersistentClass<AnalyticalWallProjectionGStep, AnalyticalMainGStep> AnalyticalWallProjectionGStep::kClass{
    "AnalyticalWallProjectionGStep"};

const AnalyticalWallProjectionGStep* AnalyticalWallProjectionGStep::getOwnStep(const Element& wall) {
    return wall.getGeomSteps() ? wall.getGeomSteps()->find<AnalyticalWallProjectionGStep>() : nullptr;
}

AnalyticalShape AnalyticalWallProjectionGStep::computeShape(const Element& member, const AnalyticalModel* model) const {
    AnalyticalShape shape;
    const auto* wall = dynamic_cast<const VWall*>(&member);
    if (!wall || !wall->isStructural()) {
        return shape;
    }
    // The loops must be sorted before the edges are numbered, and numbered before they are
    // projected. A tag then follows from the order of the centre loops and not from where a
    // projection takes an edge.
    shape.loops = wall->getCenterLoops();
    shape.surface = wall->getCenterSurface();
    putOuterLoopFirst(shape.loops);
    int tag = 0;
    shape.forEachMainCurveForWrite([&](GCurve& edge) { edge.setTag(tag++); });
    if (const auto* sheet = dynamic_cast<const AnalyticalModelSurface*>(model)) {
        projectWall(*wall, *sheet, shape);
    }
    return shape;
}

// Takes the wall's path at the lowest height of the analytical outline and projects it onto the
// analytical surface, so it follows a wall that was moved in plan. Null when the parent is no wall
// or the shape lacks a surface or loops.
Owner<GCurve> AnalyticalWallProjectionGStep::getAnalyticalDriverCurve() const {
    const auto* wall = dynamic_cast<const VWall*>(AnalyticalModel::getAnalyticalModelParent(getElement()));
    const AnalyticalShape& shape = getShape();
    if (!wall || !shape.surface || shape.loops.empty()) {
        return nullptr;
    }
    return AnalyticalHelper::projectCurveToSurface(*wall->getPathCurveAt(shape.getOutline().min.z), *shape.surface);
}

// Holding the old shape keeps it alive through the base regeneration and lets a comparison of
// pointers tell whether a new one was set. A first shape counts as changed in all respects.
Err AnalyticalWallProjectionGStep::regen(Element& element) {
    const std::shared_ptr<const AnalyticalShape> before = m_shape;
    const Err result = AnalyticalMainGStep::regen(element);
    if (m_shape != before && dynamic_cast<const VWall*>(&element)) {
        const int changes = before ? m_shape->getChangesFrom(*before) : AnalyticalOutline::kAllChanges;
        m_outline = std::make_unique<AnalyticalOutline>(Outline{}, changes);
        // The old extent goes in with the new one, so the outline also covers the place that the
        // wall has left.
        m_outline->addSubOutline(before ? before->getOutline() : Outline{});
        m_outline->addSubOutline(m_shape->getOutline());
    }
    return result;
}

const PersistentClass<AnalyticalFloorGStep, AnalyticalMainGStep> AnalyticalFloorGStep::kClass{"AnalyticalFloorGStep"};

AnalyticalShape AnalyticalFloorGStep::computeShape(const Element& member, const AnalyticalModel* model) const {
    AnalyticalShape shape;
    const auto* floor = dynamic_cast<const Floor*>(&member);
    if (!floor || !floor->getSketch()) {
        return shape;
    }
    const auto* sheet = dynamic_cast<const AnalyticalModelSurface*>(model);
    // Without a surface model the default projection applies.
    const auto [type, datumId] =
        sheet ? sheet->getEffectiveProjection(AnalyticalDirection::Vertical) : AnalyticalProjection();
    Owner<Plane> plane = DLLAccess_LoadwiseDB::getInstance().getFloorProjectionPlane(*floor, type);
    if (!plane) {
        plane = std::make_unique<Plane>(floor->getPlane(FloorSide::Top));
    }
    if (floor->getAnalyticalBoundary(true, *plane, shape.loops) != Err::Ok) {
        // The loops may be partly filled by now, so a fresh empty shape is returned instead of
        // this one.
        return {};
    }
    shape.surface = std::move(plane);
    putOuterLoopFirst(shape.loops);
    // Edges are placed while the floor is still on its own projection plane. The datum comes last,
    // as moveFloorOnto shifts the finished loops straight up or down.
    projectFloorEdges(*floor, shape);
    if (const auto datum = findDatumTarget(floor->getDocument(), datumId, false)) {
        moveFloorOnto(shape, *datum);
    }
    return shape;
}

}  // namespace brelm
