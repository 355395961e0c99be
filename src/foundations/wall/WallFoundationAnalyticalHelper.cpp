/*
 * Turns the driver curves of a footing's segments into analytical curves and names what they
 * depend on. `regen` empties the step, checks that the foundation is analysed, and stores what
 * `computeAnalyticalCurves` returns. That function projects each driver onto the wall's surface,
 * trims or extends it to the joined foundations, and then moves it to the base surface if there is
 * one. The parent queries have to follow the same inputs: whatever the computation reads from
 * walls, joins or floors needs an atom there, or a change to it would not bring the curves up to
 * date.
 */
#include "foundations/wall/WallFoundationAnalyticalHelper.h"

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "building/walls/WallGStep.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "foundation/Diagnostics.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "foundations/wall/WallBaseSurface.h"
#include "foundations/wall/WallFoundationAnalyticalRegenChecker.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"

namespace trabeon {

namespace {

// Pairs the `WallFoundation` class with a function that makes this helper. As an object at
// namespace scope it is constructed during static initialisation, so the function must not rely on
// other such objects before it is called.
const AnalyticalHelperFactory kWallFoundationHelperFactory{
    WallFoundation::kClass,
    [](const ADocument& doc, ElementId id) { return std::make_unique<WallFoundationAnalyticalHelper>(doc, id); }};

AnalyticalWallFoundationGStep* asWallFoundationStep(GeomStep* step) {
    auto* own = dynamic_cast<AnalyticalWallFoundationGStep*>(step);
    if (!own) {
        dbgWarn("Expected wall foundation gstep");
    }
    return own;
}

Owner<Surface> analyticalSurfaceOfWall(const WallFoundation& foundation) {
    // The surface is that of the bottom hosting wall, not the main one, and the caller owns it. A
    // cell of another kind or a failed query gives null.
    const auto* cell =
        dynamic_cast<const AnalyticalWallCell*>(AnalyticalCell::getCell(foundation.getBottomHostingWall()));
    Owner<Surface> surface;
    return cell && succeeded(cell->getAnalyticalSurface(surface)) ? std::move(surface) : nullptr;
}

/// The line of the foundation's first segment on the analytical surface of its wall; null when there is none.
Owner<GCurve> projectDriverCurveToAnalyticalPlan(const WallFoundation& foundation) {
    const GCurve* driver =
        foundation.getSegments().empty() ? nullptr : foundation.getSegments().front().getDriverCurve();
    const Owner<Surface> surface = driver ? analyticalSurfaceOfWall(foundation) : nullptr;
    // Taken straight from the driver, without the trimming and the move to the base surface that
    // `computeAnalyticalCurves` adds. Two joined foundations therefore don't wait on each other's
    // finished curves.
    return surface ? AnalyticalHelper::projectCurveToSurface(*driver, *surface) : nullptr;
}

/// The parameters at which the curve, taken beyond its ends, crosses the lines of the joined foundations.
Interval findCrossingParams(const ADocument& doc, const GCurve& curve, int end, const Arr<EndInfo>& joins) {
    Interval params = Interval::empty();
    for (const EndInfo& join : joins) {
        const auto* other = doc.get<WallFoundation>(join.id);
        const Owner<GCurve> otherCurve = other ? projectDriverCurveToAnalyticalPlan(*other) : nullptr;
        // The search is made near the end in question, since two curves such as arcs can cross
        // more than once. A join without a foundation, a line or a crossing adds nothing.
        if (const auto crossing =
                otherCurve ? intersectCurvesNearPnt(curve, *otherCurve, curve.getEnd(end)) : std::nullopt) {
            // On a circle one point answers to many parameters, a period apart. They are brought
            // into line with the curve's own range before they are compared as numbers.
            params.add(curve.adjustParamForPeriodicities(crossing->firstParam));
        }
    }
    return params;
}

void adjustWallFoundationAnalyticalCurve(const ADocument& doc, const ContFootingSegment& segment, GCurve& curve) {
    for (const int end : {0, 1}) {
        // An end with an extension of its own stays where the projection put it; only an end
        // without one is run to its joins.
        if (!almostZero(segment.getExtOfEnd(end))) {
            continue;
        }
        // The end reaches to the furthest crossing, unless that would turn the curve round.
        const Interval crossings = findCrossingParams(doc, curve, end, segment.getJoinInfo(end));
        Interval params = curve.getEndParams();
        // Index 0 of the interval is its lowest parameter and index 1 its highest, so each end
        // takes the crossing furthest outward. For a curve from 0 to 10 with crossings at 10.5 and
        // 11 near end 1, the curve becomes 0 to 11. A lone crossing at -2 for that end would give
        // a length of -12, and the curve is left as it is.
        params[end] = crossings[end];
        if (!crossings.isEmpty() && params.length() > 0) {
            curve.trim(params);
        }
    }
}

bool isLevelLineOrArc(const GCurve& curve) {
    if (const auto* arc = dynamic_cast<const GArc*>(&curve)) {
        // An arc lies level when the normal of its plane is vertical, whether it points up or
        // down.
        return vecsAreParallel(arc->getPlaneNormal(), kZAxis) != 0;
    }
    const auto* line = dynamic_cast<const GLine*>(&curve);
    // The cast is null for a curve that is neither arc nor line, which is thereby turned down.
    return line && vecsAreOrthogonal(line->getDirVec(), kZAxis);
}

OwnerArr<GCurve> computeAnalyticalCurves(const WallFoundation& foundation) {
    OwnerArr<GCurve> curves;
    const Owner<Surface> wallSurface = analyticalSurfaceOfWall(foundation);
    if (!wallSurface) {
        return curves;
    }
    // The dereference rests on the test above, as the surface was obtained through this same wall.
    const VWall& wall = *foundation.getBottomHostingWall();
    // A wall with an elevation sketch gets no single base height; its curves keep the height that
    // the first projection gave them.
    const Owner<Surface> baseSurface = wall.hasElevationSketch() ? nullptr : resolveBottomProjectionSurface(wall);
    for (const ContFootingSegment& segment : foundation.getSegments()) {
        const GCurve* driver = segment.getDriverCurve();
        Owner<GCurve> curve = driver ? AnalyticalHelper::projectCurveToSurface(*driver, *wallSurface) : nullptr;
        if (!curve) {
            continue;
        }
        // Must come before the move to the base surface. The lines it is crossed with have not
        // been moved to any base height, so a curve already moved could lie above or below them
        // and miss them.
        adjustWallFoundationAnalyticalCurve(foundation.getDocument(), segment, *curve);
        if (baseSurface) {
            curve = AnalyticalHelper::projectCurveToSurface(*curve, *baseSurface);
        }
        // Tested last because either projection can change the curve's shape or slope. The second
        // one may also have returned null.
        if (curve && isLevelLineOrArc(*curve)) {
            curves.push_back(std::move(curve));
        }
    }
    return curves;
}

/// Appends what the wall's analytical surface is made from, and answers its model if it has such a surface.
const AnalyticalModel* addParentsOfWallSurface(const VWall* wall, Arr<Atom>& parents) {
    if (!wall) {
        return nullptr;
    }
    // Added before the flag is read, so that a wall which is not structural now still brings the
    // curves up to date when it becomes so.
    parents.push_back(Atom::parameter(wall->getId(), ParamId::wallIsStructural));
    const AnalyticalModel* model = wall->isStructural() ? wall->getAnalyticalModel() : nullptr;
    const auto* step = model ? dynamic_cast<const AnalyticalWallProjectionGStep*>(model->getMainGeomStep()) : nullptr;
    if (!step) {
        return nullptr;
    }
    // The parents of the wall's step are taken over here, not the step itself, which
    // `getGStepOrderOnlyParents` names for order alone.
    step->getParents(parents);
    return model;
}

/// The lines also end on the analytical surfaces of the joined walls, and lie on that of the floor under the wall.
void addParentsOfNeighbours(const VWall& wall, Arr<Atom>& parents) {
    const auto addAdjustStep = [&parents](const Element* member) {
        const AnalyticalModel* model = member ? member->getAnalyticalModel() : nullptr;
        if (const GeomStep* step = model ? model->getAdjustGeomStep() : nullptr) {
            parents.push_back(step->getAtom());
        }
    };
    for (const int end : {0, 1}) {
        for (const VWall* other : getJoinedWalls(wall, end)) {
            // Both parameters are added even for a wall that has no model at present, since
            // switching either one can create or remove the surface on which the lines end.
            parents.push_back(Atom::parameter(other->getId(), ParamId::wallIsStructural));
            parents.push_back(Atom::parameter(other->getId(), ParamId::enableAnalyticalModel));
            addAdjustStep(other);
        }
    }
    if (const Element* floor = wall.getDocument().getElement(wall.getAttachedElemId(WallEdge::Base))) {
        parents.push_back(Atom::element(floor->getId()));
        // The alignment method decides in `resolveBottomProjectionSurface` whether the floor's
        // plane is used at all, so it is followed apart from the floor itself.
        if (const ElementId modelId = floor->getAnalyticalModelId(); modelId.isValid()) {
            parents.push_back(Atom::parameter(modelId, ParamId::floorAlignmentMethod));
        }
        addAdjustStep(floor);
    }
}

}  // namespace

const WallFoundation* WallFoundationAnalyticalHelper::getFoundation() const {
    const auto* foundation = dynamic_cast<const WallFoundation*>(getElement());
    if (!foundation) {
        dbgWarn("Expected WallFootingAnalyticalHelper to have a wall footing");
    }
    return foundation;
}

bool WallFoundationAnalyticalHelper::isAnalytical() const {
    // The element is tested first because the flag query dereferences it, and because
    // `getFoundation` warns when there is none.
    if (!getElement() || !DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(*getElement())) {
        return false;
    }
    const WallFoundation* foundation = getFoundation();
    return foundation && foundation->isStructural();
}

Owner<GeomStep> WallFoundationAnalyticalHelper::createAnalyticalGStep(AnalyticalModel& model) const {
    return std::make_unique<AnalyticalWallFoundationGStep>(model);
}

void WallFoundationAnalyticalHelper::getAnalyticalModelGStepAndCells(AnalyticalModel& model, Owner<GeomStep>& step,
                                                                     OwnerArr<Cell>&) const {
    const WallFoundation* foundation = getFoundation();
    // When the foundation holds no step of its own, `step` is left as the caller passed it. No
    // cells are added in either case.
    if (const auto* own = foundation ? AnalyticalWallFoundationGStep::getAnalyticalGStep(*foundation) : nullptr) {
        step = own->getAnalyticalModelGStep(model);
    }
}

Owner<AnalyticalRegenHelper> WallFoundationAnalyticalHelper::getAnalyticalRegenHelper(GeomStep* step) {
    auto* own = dynamic_cast<AnalyticalWallFoundationGStep*>(step);
    if (!own) {
        dbgWarn("Expected a wall foundation GStep");
        return nullptr;
    }
    return std::make_unique<WallFoundationAnalyticalRegenChecker>(*own);
}

Err WallFoundationAnalyticalHelper::regen(AnalyticalRegenHelper* checker, GeomStep* step) {
    if (!checker || !step) {
        dbgWarn("Bad input into WallFoundationAnalyticalHelper");
        return Err::BadArguments;
    }
    AnalyticalWallFoundationGStep* own = asWallFoundationStep(step);
    if (!own) {
        return Err::Ok;
    }
    // Cleared before any test, so that each later return leaves an empty step and not the curves
    // of a foundation that is no longer analysed. The checker already has its copies of the old
    // ones.
    own->clearAnalyticalCurves();
    // Not being analysed is an ordinary state, so it is reported as success.
    if (!isAnalytical()) {
        return Err::Ok;
    }
    const WallFoundation* foundation = getFoundation();
    if (!foundation) {
        dbgWarn("Wall Foundation Analytical Helper should have a footing");
        return Err::Failed;
    }
    if (const OwnerArr<GCurve> curves = computeAnalyticalCurves(*foundation); !curves.empty()) {
        own->setAnalyticalCurves(curves);
    }
    return Err::Ok;
}

void WallFoundationAnalyticalHelper::getGStepParents(Arr<Atom>& parents) const {
    const WallFoundation* foundation = getFoundation();
    if (!foundation) {
        return;
    }
    if (const ElementId modelId = foundation->getAnalyticalModelId(); modelId.isValid()) {
        parents.push_back(Atom::parameter(modelId, ParamId::analyzeAs));
    }
    parents.push_back(Atom::parameter(foundation->getId(), ParamId::enableAnalyticalModel));
    // The segments and their drivers come from the footing, and the joins decide how far the lines
    // run, so both steps are followed if present.
    if (const GeomStep* step = foundation->getContFootingGStep()) {
        parents.push_back(step->getAtom());
    }
    if (const GeomStep* step = foundation->getContFootingJoinGStep()) {
        parents.push_back(step->getAtom());
    }
    addParentsOfWallSurface(foundation->getMainHostingWall(), parents);
    const AnalyticalModel* bottomModel = addParentsOfWallSurface(foundation->getBottomHostingWall(), parents);
    // A model comes back only for an existing structural wall with a projection step, which makes
    // it right to dereference the wall below. Neighbours are added only if that model has an
    // adjust step.
    if (const GeomStep* step = bottomModel ? bottomModel->getAdjustGeomStep() : nullptr) {
        parents.push_back(step->getAtom());
        addParentsOfNeighbours(*foundation->getBottomHostingWall(), parents);
    }
}

void WallFoundationAnalyticalHelper::getGStepOrderOnlyParents(Arr<Atom>& parents) const {
    const WallFoundation* foundation = getFoundation();
    if (!foundation) {
        return;
    }
    for (const VWall* wall : {foundation->getMainHostingWall(), foundation->getBottomHostingWall()}) {
        if (!wall || !wall->isStructural()) {
            continue;
        }
        const AnalyticalModel* model = wall->getAnalyticalModel();
        // A wall without a model may hold its analytical step itself, and that one is then used.
        // Order-only parents make this step run after the wall's, whose surface it reads.
        if (const GeomStep* step = model ? model->getMainGeomStep() : wall->getAnalyticalGStep()) {
            parents.push_back(step->getAtom());
        }
    }
}

}  // namespace trabeon
