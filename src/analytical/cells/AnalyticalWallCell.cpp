/*
 * Decides where a wall's analytical model is projected in plan, at its top and at its base, and
 * tells which elements and parameters that depends on. A table with one row per direction ties the
 * direction to its parameters, its default type and the wall's own getter, and the methods that
 * deal with projections loop over it or search it. Values pass from the wall into the cell's
 * projection map at initialization, and are read from there afterwards. The two leaders in height
 * are fields of the cell, while the one in plan comes from the chain reference. Deletion clears
 * what has gone and requests a new autofix.
 */
#include "analytical/cells/AnalyticalWallCell.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/WallGeometry.h"
#include "building/walls/VWall.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/Face.h"

namespace trabeon {

const PersistentClass<AnalyticalWallCell, AnalyticalCell> AnalyticalWallCell::kClass{
    "AnalyticalWallCell",
    Version{6},
    {
        field("m_topLeader", &AnalyticalWallCell::m_topLeader),
        field("m_bottomLeader", &AnalyticalWallCell::m_bottomLeader),
    }};

namespace {

/// One of the three directions in which a wall's model is placed.
struct WallDirection {
    AnalyticalDirection direction;
    ElementId methodParam;
    ElementId newProjectionParam;
    ElementId oldProjectionParam;
    /// Under the new scheme.
    AnalyticalProjectionType defaultType;
    /// What the wall keeps until its cell takes over, and what it keeps from then on.
    ElementId (VWall::*getValueOfWall)() const;
    // A wall that returns this value has already handed over its projection, so initialization
    // inserts nothing for that direction.
    ElementId migratedValue;

    bool isXY() const { return direction == AnalyticalDirection::Horizontal; }
    ElementId projectionParam() const {
        return AnalyticalModel::useNewProjectionParameters() ? newProjectionParam : oldProjectionParam;
    }

    /// Those of the scheme in use.
    Arr<ElementId> params() const {
        // The alignment method has a parameter of its own only under the new scheme, hence two ids
        // there and one under the old.
        return AnalyticalModel::useNewProjectionParameters() ? Arr<ElementId>{methodParam, newProjectionParam}
                                                             : Arr<ElementId>{oldProjectionParam};
    }
};

// Each getter must be paired with the marker that it returns after migration. The plan row uses
// the surface marker and the other two the plane marker; with a wrong pairing the marker would be
// translated as if it were a real projection.
constexpr WallDirection kWallDirections[]{
    {AnalyticalDirection::Horizontal, ParamId::wallHorizontalAlignmentMethod,
     ParamId::wallHorizontalAlignmentProjection, ParamId::wallHorizontalProjection, AnalyticalProjectionType::Center,
     &VWall::getAnalyticalProjectionSurfaceId, VWall::kSurfaceKeptInCell},
    {AnalyticalDirection::Top, ParamId::wallTopAlignmentMethod, ParamId::wallTopAlignmentProjection,
     ParamId::wallTopProjection, AnalyticalProjectionType::Top, &VWall::getAnalyticalTopPlane,
     AnalyticalPlaneId::keptInCell},
    {AnalyticalDirection::Bottom, ParamId::wallBottomAlignmentMethod, ParamId::wallBottomAlignmentProjection,
     ParamId::wallBottomProjection, AnalyticalProjectionType::Bottom, &VWall::getAnalyticalBottomPlane,
     AnalyticalPlaneId::keptInCell},
};

// Null for a direction that has no row, such as `Vertical`.
const WallDirection* findWallDirection(AnalyticalDirection direction) {
    const auto found = std::ranges::find(kWallDirections, direction, &WallDirection::direction);
    return found == std::end(kWallDirections) ? nullptr : found;
}

bool isAnalysedWall(const VWall& wall) {
    return wall.isStructural() && wall.getAnalyticalModelEnabled();
}

// Adds to the set without clearing it. Under the new scheme plan gives the two ids of one row and
// height the four ids of two rows; the two ids that switch the analysis on or off for the wall are
// added in both cases.
Err addWallAutofixProperties(bool xy, IdSet& paramIds) {
    for (const WallDirection& row : kWallDirections) {
        if (row.isXY() == xy) {
            std::ranges::copy(row.params(), std::inserter(paramIds, paramIds.end()));
        }
    }
    paramIds.insert({ParamId::enableAnalyticalModel, ParamId::wallStructuralUsage});
    return Err::Ok;
}

}  // namespace

const VWall* AnalyticalWallCell::getWall() const {
    return dynamic_cast<const VWall*>(getHostElement());
}

bool AnalyticalWallCell::setTopLeader(ElementId leaderId) {
    return setField(*this, m_topLeader, leaderId);
}

bool AnalyticalWallCell::setBottomLeader(ElementId leaderId) {
    return setField(*this, m_bottomLeader, leaderId);
}

bool AnalyticalWallCell::shouldUpgradeChainTagToChainRef() const {
    return getWall() && getWall()->isStructural();
}

// The schemes record autodetection in different places. The new one keeps it in the alignment
// method, because the type then holds a concrete default such as `Top`; the old one has it as a
// projection type.
bool AnalyticalWallCell::autodetects(AnalyticalDirection direction) const {
    return AnalyticalModel::useNewProjectionParameters()
               ? getAlignmentMethod(direction) == AnalyticalAlignmentMethod::Autodetect
               : getAnalyticalProjectionType(direction) == AnalyticalProjectionType::Autodetect;
}

// Height counts as enabled when either end autodetects, so a wall with a fixed top and an
// automatic base still takes part.
bool AnalyticalWallCell::isAutofixEnabled(bool xy) const {
    return xy ? autodetects(AnalyticalDirection::Horizontal)
              : autodetects(AnalyticalDirection::Top) || autodetects(AnalyticalDirection::Bottom);
}

// In plan a wall without a chain reference has no leader to name. The leaders in height are handed
// out as stored, set or not.
AutodetectLeaders AnalyticalWallCell::getElementsAutodetectingTo(AnalyticalDirection direction) const {
    switch (direction) {
        case AnalyticalDirection::Horizontal:
            return getChainRef() ? AutodetectLeaders{getChainRef()->getChainLeaderId()} : AutodetectLeaders();
        case AnalyticalDirection::Top: return {m_topLeader};
        case AnalyticalDirection::Bottom: return {m_bottomLeader};
        default: return {};
    }
}

Err AnalyticalWallCell::getAnalyticalSurface(Owner<Surface>& surface) const {
    const auto* model = dynamic_cast<const AnalyticalModel*>(getElement());
    // The face of an existing model wins under the new scheme, before the wall is asked whether it
    // is analysed. It is copied because the caller owns the result. In every other case the
    // surface is computed from the wall.
    if (const Face* face = model && AnalyticalModel::useNewProjectionParameters() ? model->getFace() : nullptr) {
        surface = face->getSurface().copy();
        return Err::Ok;
    }
    const VWall* wall = getWall();
    if (!wall) {
        return Err::Failed;
    }
    if (!isAnalysedWall(*wall)) {
        return Err::NotMine;
    }
    surface = AnalyticalUtil::getWallAnalyticalSurface(*wall);
    return surface ? Err::Ok : Err::Failed;
}

Err AnalyticalWallCell::getAnalyticalProjectionPlaneFromAnalyticalCurves(Owner<Plane>& plane) const {
    const VWall* wall = getWall();
    const AnalyticalModel* model = wall && isAnalysedWall(*wall) ? wall->getAnalyticalModel() : nullptr;
    if (!model) {
        return Err::BadArguments;
    }
    const Arr<const GCurve*> curves = model->getCurves();
    if (curves.size() < 2) {
        return Err::NothingToDo;
    }
    const CurveDerivatives first = curves.front()->evaluateDerivatives(0);
    for (const GCurve* curve : curves) {
        // The first curve is parallel to itself and so is passed over. For a first edge along (1,
        // 0, 0) and a later one along (0, 0, 1), the cross product gives the normal (0, -1, 0).
        // When all curves run parallel they fix no plane, and the call fails.
        if (const XYZ direction = curve->evaluateDerivatives(0).first; !vecsAreParallel(first.first, direction)) {
            plane = std::make_unique<Plane>(first.first.cross(direction), first.point);
            return Err::Ok;
        }
    }
    return Err::Failed;
}

// Three cases per direction: an autodetecting value, which also stands in for a missing wall or a
// reset, stores the default; a marker of an earlier migration stores nothing; anything else is
// translated and stored as a fixed projection.
void AnalyticalWallCell::initializeProjectionMapImpl(Element* element, bool reset) {
    auto* wall = dynamic_cast<VWall*>(AnalyticalModel::getAnalyticalModelParent(element));
    for (const WallDirection& row : kWallDirections) {
        const ElementId value = wall && !reset ? (wall->*row.getValueOfWall)() : AnalyticalPlaneId::autodetect;
        if (value == AnalyticalPlaneId::autodetect) {
            const auto type =
                AnalyticalModel::useNewProjectionParameters() ? row.defaultType : AnalyticalProjectionType::Autodetect;
            // For the top this stores `Top` under the new scheme and `Autodetect` under the old
            // one, with the method set to `Autodetect` either way.
            insertToProjectionMap(row.direction, {type}, AnalyticalAlignmentMethod::Autodetect);
        } else if (value != row.migratedValue) {
            insertToProjectionMap(row.direction, translateAnalyticalProjection(row.direction, value),
                                  AnalyticalAlignmentMethod::Projection);
        }
    }
    // Has to follow the loop, which still reads the wall's own values.
    if (wall) {
        wall->setAnalyticalProjectionsMigrated();
    }
}

// Splits the single value of the old scheme into type and method. A stored `Autodetect` at the
// base becomes type `Bottom` with method `Autodetect`; another type is kept and gets method
// `Projection`. Directions with no entry stay without one.
void AnalyticalWallCell::upgradeProjectionMapForProjectionParams() {
    for (const WallDirection& row : kWallDirections) {
        const AnalyticalProjection* stored = getAnalyticalProjection(row.direction);
        if (stored && stored->type == AnalyticalProjectionType::Autodetect) {
            insertToProjectionMap(row.direction, {row.defaultType}, AnalyticalAlignmentMethod::Autodetect);
        } else if (stored) {
            insertToProjectionMap(row.direction, AnalyticalProjection(*stored), AnalyticalAlignmentMethod::Projection);
        }
    }
}

void AnalyticalWallCell::addDatumAtom(AnalyticalDirection direction, Arr<Atom>& atoms) const {
    // Only a projection to a real element gives an atom; a choice such as `Center` has no datum to
    // depend on.
    if (const ElementId datumId = getAnalyticalProjectionDatumPlane(direction); datumId.isElement()) {
        atoms.emplace_back(AtomKind::datumPlane, datumId);
    }
}

void AnalyticalWallCell::addAutofixPropertyAtoms(Arr<Atom>& atoms) const {
    if (!getElement()) {
        return;
    }
    for (const WallDirection& row : kWallDirections) {
        for (const ElementId paramId : row.params()) {
            atoms.push_back(Atom::parameter(getElementId(), paramId));
        }
    }
    for (const WallDirection& row : kWallDirections) {
        addDatumAtom(row.direction, atoms);
    }
}

// Stricter than the method it calls, which quietly adds nothing when there is no element.
void AnalyticalWallCell::addLeaderPropertyAtoms(Arr<Atom>& atoms) const {
    requireInvariant(getElement() != nullptr);
    addAutofixPropertyAtoms(atoms);
}

Err AnalyticalWallCell::getAutofixXYProperties(IdSet& paramIds) const {
    return addWallAutofixProperties(true, paramIds);
}

Err AnalyticalWallCell::getAutofixZProperties(IdSet& paramIds) const {
    return addWallAutofixProperties(false, paramIds);
}

Err AnalyticalWallCell::getAutofixXYAtoms(Arr<Atom>& atoms) const {
    if (!getWall()) {
        return Err::BadArguments;
    }
    addDatumAtom(AnalyticalDirection::Horizontal, atoms);
    return Err::Ok;
}

Err AnalyticalWallCell::getAutofixZAtoms(Arr<Atom>& atoms) const {
    if (!getWall()) {
        return Err::BadArguments;
    }
    addDatumAtom(AnalyticalDirection::Top, atoms);
    addDatumAtom(AnalyticalDirection::Bottom, atoms);
    return Err::Ok;
}

// A fixed end adds no parents even if its leader id is still set, so the wall does not depend on
// an element that it no longer follows. The leader in plan is left to the base class.
void AnalyticalWallCell::getAutodetectParents(Arr<Atom>& parents) const {
    const auto isAutomatic = [this](AnalyticalDirection direction) {
        return getAlignmentMethod(direction) == AnalyticalAlignmentMethod::Autodetect;
    };
    if (isAutomatic(AnalyticalDirection::Top) && m_topLeader.isValid()) {
        getAllAnalyticalGeomStepAtoms(m_topLeader, parents);
    }
    if (isAutomatic(AnalyticalDirection::Bottom) && m_bottomLeader.isValid()) {
        getAllAnalyticalGeomStepAtoms(m_bottomLeader, parents);
    }
    if (isAutomatic(AnalyticalDirection::Horizontal)) {
        AnalyticalCell::getAutodetectParents(parents);
    }
}

void AnalyticalWallCell::dumpAutofix(ADumpContext& dc) const {
    dc.print("Analytical Wall Cell:\n");
    dc.indent(2);
    AnalyticalCell::dumpAutofix(dc);
    dc.printf("Top Leader ID:  %I64d\n", m_topLeader);
    dc.printf("Bottom Leader ID:  %I64d\n", m_bottomLeader);
    dc.indent(-2);
}

// Both projection parameters are answered whichever scheme is in use, but only when the cell's
// element is the analytical model itself.
ParameterValue AnalyticalWallCell::getParameterValue(ElementId paramId) const {
    const auto* model = dynamic_cast<const AnalyticalModel*>(getElement());
    for (const WallDirection& row : kWallDirections) {
        if (model && paramId == row.methodParam) {
            return getAlignmentMethod(row.direction);
        }
        if (model && (paramId == row.newProjectionParam || paramId == row.oldProjectionParam)) {
            return model->getProjectionParameterValue(row.direction);
        }
    }
    return Err::NotMine;
}

bool AnalyticalWallCell::isParameterModifiable(ElementId paramId) const {
    // Only the new projection parameters are searched for. The method and old projection
    // parameters go to the base class.
    const auto row = std::ranges::find(kWallDirections, paramId, &WallDirection::newProjectionParam);
    return row == std::end(kWallDirections)
               ? AnalyticalCell::isParameterModifiable(paramId)
               : getAlignmentMethod(row->direction) == AnalyticalAlignmentMethod::Projection;
}

// Registers the leaders and datums that `updateForDeletion` looks for, so the two methods must
// cover the same ids.
void AnalyticalWallCell::addDeletionParents(DeletionParents& parents) const {
    AnalyticalCell::addDeletionParents(parents);
    parents.addWatched(m_topLeader);
    parents.addWatched(m_bottomLeader);
    for (const WallDirection& row : kWallDirections) {
        parents.addWatched(getAnalyticalProjectionDatumPlane(row.direction));
    }
}

void AnalyticalWallCell::updateForDeletion(UpdateForDeletionArgs& args) {
    for (ElementId* leader : {&m_topLeader, &m_bottomLeader}) {
        if (args.isDeleted(*leader)) {
            setField(*this, *leader, kInvalidId);
            requestAutofix(false);
        }
    }
    // Unlike the leaders above, the chain index is reset and an autofix requested whatever was
    // deleted.
    setChainIndex(-1);
    requestAutofix(true);
    releaseDeletedDatum(args, AnalyticalDirection::Top);
    releaseDeletedDatum(args, AnalyticalDirection::Bottom);
    // Passes `Center`, which is also the default type of the plan row.
    releaseDeletedDatum(args, AnalyticalDirection::Horizontal, AnalyticalProjectionType::Center);
    markBaseAnalyticalGStep();
    AnalyticalCell::updateForDeletion(args);
}

// Touches the parameter of the scheme in use; a direction without a row touches nothing.
void AnalyticalWallCell::markAnalyticalProjectionAtom(AnalyticalDirection direction) {
    if (const WallDirection* row = findWallDirection(direction)) {
        markParameterTouched(row->projectionParam());
    }
}

void AnalyticalWallCell::markAlignmentMethodAtom(AnalyticalDirection direction) {
    if (const WallDirection* row = findWallDirection(direction)) {
        markParameterTouched(row->methodParam);
    }
}

}  // namespace trabeon
