/*
 * Models walls and floors analytically as surfaces whose placement is set separately for each
 * direction. The shared base works from a table, getDirectionParams, that each kind of surface
 * supplies: parameter reading and writing, autofix tests and projection dependencies all loop over
 * its rows. Placement runs in two stages: the step from createMainGStep gives the projected shape,
 * then adjust moves that shape onto autodetected targets and applies manual changes. The
 * parent-listing methods name the atoms that each stage depends on, so an input added to a stage
 * needs a matching entry there. A connector manager, which may be absent, ties the surface to
 * other analytical elements.
 */
#include "analysis/AnalyticalModelSurface.h"

#include <algorithm>

#include "analysis/Autodetection.h"
#include "analysis/FloorEdges.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analysis/steps/SheetMoves.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"

namespace brelm {

const PersistentClass<AnalyticalModelSurface, AnalyticalModel> AnalyticalModelSurface::kClass{
    "AnalyticalModelSurface", {field("m_oConnectorManager", &AnalyticalModelSurface::m_oConnectorManager)}};

// The manager is built in place with a single connector that does not connect by itself. The other
// methods still test for the manager, because the optional can be empty on a model that did not
// come through this constructor.
AnalyticalModelSurface::AnalyticalModelSurface(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs)
    : AnalyticalModel(member, categoryId, analyzeAs), m_oConnectorManager(std::in_place) {
    m_oConnectorManager->addConnector(
        Connector(ConnectorType::analyticalSurface, ConnectorDomain::analytical, AutoConnectBehavior::never));
}

void AnalyticalModelSurface::bindParts() {
    AnalyticalModel::bindParts();
    if (m_oConnectorManager) {
        m_oConnectorManager->bindTo(getId());
    }
}

void AnalyticalModelSurface::addDeletionParents(DeletionParents& parents) const {
    AnalyticalModel::addDeletionParents(parents);
    if (m_oConnectorManager) {
        m_oConnectorManager->addConnectedOwners(parents);
    }
}

// The connections are tested first so that a model with none to the deleted elements is not
// touched on their account. The touch has to come before the connections are dropped, since it
// announces the change.
void AnalyticalModelSurface::updateForDeletion(UpdateForDeletionArgs& args) {
    if (m_oConnectorManager && m_oConnectorManager->hasConnectionsTo(args.getDeletedIds())) {
        preTouchElement();
        m_oConnectorManager->forgetConnectionsTo(args.getDeletedIds());
    }
    AnalyticalModel::updateForDeletion(args);
}

AnalyticalProjection AnalyticalModelSurface::getEffectiveProjection(AnalyticalDirection direction) const {
    return autodetectsByCell(direction) ? AnalyticalProjection{AnalyticalProjectionType::Default}
                                        : getAnalyticalProjection(AnalyticalElementSelector::Whole, direction);
}

// The horizontal direction counts as plan and the others as height. For a wall, xy = false
// therefore answers true if either the top or the bottom autodetects; a floor has only a vertical
// row, so xy = true answers false.
bool AnalyticalModelSurface::isAutofixEnabled(bool xy) const {
    return std::ranges::any_of(getDirectionParams(), [&](const DirectionParams& params) {
        return (params.direction == AnalyticalDirection::Horizontal) == xy && autodetectsByCell(params.direction);
    });
}

void AnalyticalModelSurface::getProjectionParents(Arr<Atom>& parents) const {
    AnalyticalModel::getProjectionParents(parents);
    for (const DirectionParams& params : getDirectionParams()) {
        parents.push_back(Atom::parameter(getId(), params.alignmentMethod));
        // Only the projection parameter of the scheme in use is a parent, the same choice that
        // listParams makes.
        parents.push_back(
            Atom::parameter(getId(), useNewProjectionParameters() ? params.projection : params.oldProjection));
    }
}

void AnalyticalModelSurface::listParams(Arr<ElementId>& ids) const {
    for (const DirectionParams& params : getDirectionParams()) {
        if (useNewProjectionParameters()) {
            ids.insert(ids.end(), {params.alignmentMethod, params.projection});
        } else {
            // The old scheme lists no alignment method, just one parameter for each direction.
            ids.push_back(params.oldProjection);
        }
    }
    AnalyticalModel::listParams(ids);
}

// The base class answers first. If it handled the parameter, the loop gets an empty span and the
// base's value is returned; otherwise the table is searched, and an unknown id falls through to
// the base's unhandled value.
ParameterValue AnalyticalModelSurface::getParameterValueImpl(ElementId paramId) const {
    const ParameterValue ofCell = AnalyticalModel::getParameterValueImpl(paramId);
    for (const DirectionParams& params :
         ofCell.isHandled() ? std::span<const DirectionParams>() : getDirectionParams()) {
        if (paramId == params.alignmentMethod) {
            return getAlignmentMethod(params.direction);
        }
        // Either projection id is accepted whichever scheme is in use, and both lead to the same
        // value.
        if (paramId == params.projection || paramId == params.oldProjection) {
            return getProjectionParameterValue(params.direction);
        }
    }
    return ofCell;
}

Err AnalyticalModelSurface::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    // Only NotMine lets the search go on. Success or a real error from the base class ends it, so
    // a parameter handled there is not set twice.
    if (const Err ofCell = AnalyticalModel::setParameterValueImpl(paramId, value); ofCell != Err::NotMine) {
        return ofCell;
    }
    for (const DirectionParams& params : getDirectionParams()) {
        if (paramId == params.alignmentMethod) {
            return setAlignmentMethod(params.direction, value.asEnum<AnalyticalAlignmentMethod>()) ? Err::Ok
                                                                                                   : Err::Failed;
        }
        if (paramId == params.projection || paramId == params.oldProjection) {
            const AnalyticalProjection projection =
                translateAnalyticalProjection(params.direction, value.asElementId());
            // An id that translates to no projection for this direction is a bad argument, as
            // distinct from Failed, which means that the setter refused a valid projection.
            if (projection.type == AnalyticalProjectionType::None) {
                return Err::BadArguments;
            }
            return setAnalyticalProjection(AnalyticalElementSelector::Whole, params.direction, projection)
                       ? Err::Ok
                       : Err::Failed;
        }
    }
    return Err::NotMine;
}

// Walls

const PersistentClass<AnalyticalModelWall, AnalyticalModelSurface> AnalyticalModelWall::kClass{
    "AnalyticalModelWall", {field("m_endAdjustments", &AnalyticalModelWall::m_endAdjustments)}};

AnalyticalModelWall::AnalyticalModelWall(const VWall& member)
    : AnalyticalModelSurface(member, CategoryId::analyticalWalls, AnalyzeAs::GravityLateral) {}

std::span<const AnalyticalModelSurface::DirectionParams> AnalyticalModelWall::getDirectionParams() const {
    using namespace ParamId;
    // Static because the returned span only points at the rows. Their order is also the order in
    // which parameters are listed and adjust moves the wall: in plan first, then top, then bottom.
    static constexpr DirectionParams params[] = {
        {AnalyticalDirection::Horizontal, wallHorizontalAlignmentMethod, wallHorizontalAlignmentProjection,
         wallHorizontalProjection},
        {AnalyticalDirection::Top, wallTopAlignmentMethod, wallTopAlignmentProjection, wallTopProjection},
        {AnalyticalDirection::Bottom, wallBottomAlignmentMethod, wallBottomAlignmentProjection, wallBottomProjection},
    };
    return params;
}

Owner<GeomStep> AnalyticalModelWall::createMainGStep() const {
    return std::make_unique<AnalyticalWallProjectionGStep>();
}

// The order matters: each autodetected direction moves the shape that the next one receives, then
// the manual end adjustments apply, and the base class comes last. A direction without a target
// stays where the projection put it.
void AnalyticalModelWall::adjust(AnalyticalShape& shape) const {
    Autodetection autodetection(*this);
    for (const DirectionParams& params : getDirectionParams()) {
        if (!autodetectsByCell(params.direction)) {
            continue;
        }
        const bool xy = params.direction == AnalyticalDirection::Horizontal;
        // The second argument tells top from bottom: the top row asks with (false, true), the
        // bottom row with (false, false).
        if (const auto target = autodetection.findTarget(xy, params.direction == AnalyticalDirection::Top)) {
            moveWallOnto(shape, *target);
        }
    }
    adjustEnds(shape);
    AnalyticalModel::adjust(shape);
}

// Ends move in plan only, so the height is dropped: (1, 2, 3) is kept as (1, 2, 0). The end must
// be 0 or 1.
void AnalyticalModelWall::setEndAdjustment(int end, const XYZ& adjustment) {
    if (setField(*this, m_endAdjustments.at(end), adjustment.withZ(0))) {
        touchAdjustment();
    }
}

// Adjustments are measured from the step's driver curve and not from the shape being moved, so
// they do not add up from one regeneration to the next. Without a wall projection step, a driver
// curve or a non-null adjustment, the end is left alone.
void AnalyticalModelWall::adjustEnds(AnalyticalShape& shape) const {
    const auto* step = dynamic_cast<const AnalyticalWallProjectionGStep*>(getMainGeomStep());
    for (const int end : {0, 1}) {
        if (const auto driver =
                step && !vecIsNull(m_endAdjustments[end]) ? step->getAnalyticalDriverCurve() : nullptr) {
            // With a driver from (0, 0, 0) to (10, 0, 0) and an adjustment of (2, 0, 0) at end 1,
            // the call receives the end (10, 0, 0), the opposite end (0, 0, 0) and the new place
            // (12, 0, 0).
            moveWallEnd(shape, driver->getEnd(end), driver->getEnd(1 - end),
                        driver->getEnd(end) + m_endAdjustments[end]);
        }
    }
}

// Floors

const PersistentClass<AnalyticalModelFloor, AnalyticalModelSurface> AnalyticalModelFloor::kClass{
    "AnalyticalModelFloor"};

AnalyticalModelFloor::AnalyticalModelFloor(const Floor& member)
    : AnalyticalModelSurface(
          member, member.getIsFooting() ? CategoryId::analyticalFoundationSlabs : CategoryId::analyticalFloors,
          convertAnalyzeAs(member.getAnalyzesAs())) {}

const Floor* AnalyticalModelFloor::getFloor() const {
    return dynamic_cast<const Floor*>(getMember());
}

std::span<const AnalyticalModelSurface::DirectionParams> AnalyticalModelFloor::getDirectionParams() const {
    static constexpr DirectionParams params[] = {{AnalyticalDirection::Vertical, ParamId::floorAlignmentMethod,
                                                  ParamId::floorAlignmentProjection, ParamId::floorProjection}};
    return params;
}

ElementId AnalyticalModelFloor::getAnalyzeAsParamId() const {
    return ParamId::floorAnalyzeAs;
}

// The floor keeps this setting too, and the constructor reads it from there, so a change is
// written back to keep the two in step. If the floor is not found, only the model changes.
void AnalyticalModelFloor::setAnalyzeAs(AnalyzeAs value) {
    AnalyticalModel::setAnalyzeAs(value);
    if (auto* floor = getDocument().get<Floor>(getElementId())) {
        floor->setAnalyzesAs(convertAnalyzeAs(value));
    }
}

// Follows the edge back to its sketch line: the edge's tag gives its history in the main step, and
// the first part of that history is the tag that the sketch knows. The answer is kInvalidId if the
// floor, sketch, step or history is missing.
ElementId AnalyticalModelFloor::getCurveElementId(const GCurve& baseEdge) const {
    const Floor* floor = getFloor();
    const Sketch* sketch = floor ? floor->getSketch() : nullptr;
    const GeomStep* step = getMainGeomStep();
    const auto history = sketch && step ? step->getCurveHistForId(baseEdge.getTag()) : std::nullopt;
    return history ? sketch->getCurveElementIdFromTag(history->first) : kInvalidId;
}

// Searches the base shape, so the curve found is the one before adjustment, and it belongs to that
// shape. Null if no edge comes from the element.
const GCurve* AnalyticalModelFloor::findBaseEdge(ElementId curveElementId) const {
    const Arr<const GCurve*> edges = getBaseShape().getMainCurves();
    const auto found =
        std::ranges::find_if(edges, [&](const GCurve* edge) { return getCurveElementId(*edge) == curveElementId; });
    return found == edges.end() ? nullptr : *found;
}

IdSet AnalyticalModelFloor::retrieveIntersectingCurveElements(double tolerance,
                                                              const AnalyticalOutline* outline) const {
    IdSet ids;
    for (const GCurve* edge : getBaseShape().getMainCurves()) {
        // Without an outline every edge counts.
        if (!outline || outline->outlinesIntersect(edge->getOutline(), tolerance)) {
            ids.insert(getCurveElementId(*edge));
        }
    }
    // Edges that trace back to no curve element all left the same invalid id in the set, so one
    // erase removes them.
    ids.erase(kInvalidId);
    return ids;
}

Owner<GeomStep> AnalyticalModelFloor::createMainGStep() const {
    return std::make_unique<AnalyticalFloorGStep>();
}

void AnalyticalModelFloor::getProjectionParents(Arr<Atom>& parents) const {
    AnalyticalModelSurface::getProjectionParents(parents);
    for (const CurveElem* curve : getEdgeElements(getFloor())) {
        for (const ElementId paramId : {ParamId::floorEdgeAlignmentMethod, ParamId::floorEdgeProjection}) {
            parents.push_back(Atom::parameter(curve->getId(), paramId));
        }
        // An edge projected onto a datum must follow that datum when it moves; a projection value
        // that is not an element adds no such parent.
        if (const ElementId datumId = getEdgeData(*curve).getAnalyticalProjection(); datumId.isElement()) {
            parents.emplace_back(AtomKind::datumPlane, datumId);
        }
    }
}

void AnalyticalModelFloor::getAdjustmentParents(Arr<Atom>& parents) const {
    for (const CurveElem* curve : getEdgeElements(getFloor())) {
        parents.insert(parents.end(), {{AtomKind::autofix, curve->getId(), 0},
                                       {AtomKind::autofix, curve->getId(), 1},
                                       Atom::parameter(curve->getId(), ParamId::floorEdgeOffset)});
    }
}

// Edges are adjusted one by one before the whole floor is moved onto its autodetected level, so
// that move acts on the shape with its edges already changed. The base class's adjustment again
// comes last.
void AnalyticalModelFloor::adjust(AnalyticalShape& shape) const {
    adjustFloorEdges(*this, shape);
    if (autodetectsByCell(AnalyticalDirection::Vertical)) {
        if (const auto target = Autodetection(*this).findTarget(false)) {
            moveFloorOnto(shape, *target);
        }
    }
    AnalyticalModel::adjust(shape);
}

}  // namespace brelm
