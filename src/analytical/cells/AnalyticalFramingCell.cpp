/*
 * Holds what a beam follows in plan at each end and in height, and answers which atoms and
 * parameters its placement depends on. Two parameter schemes run side by side:
 * `AnalyticalModel::useNewProjectionParameters()` selects either an alignment method for each end
 * or one projection for each direction. Parameter edits do not write this cell's fields directly;
 * projections go through `setAnalyticalProjection` and tessellation values through the analytical
 * model. For deletion, `addDeletionParents` registers the elements referred to, and
 * `updateForDeletion` then drops the deleted ones and requests a new search for leaders.
 */
#include "analytical/cells/AnalyticalFramingCell.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Options.h"

namespace trabeon {
namespace {

/// Below this a curved beam would fall into countless segments.
constexpr double kSmallestTessellationTolerance = 0.0005233832795;

/// The parameters that place a beam in one direction, under the scheme in use.
Arr<ElementId> beamPlacementParams(bool xy) {
    // The new scheme has one alignment method for each end and none for each direction, so `xy`
    // makes no difference here: plan and height both report the same two parameters.
    if (AnalyticalModel::useNewProjectionParameters()) {
        return {ParamId::beamStartAlignmentMethod, ParamId::beamEndAlignmentMethod};
    }
    return {xy ? ParamId::beamHorizontalProjection : ParamId::beamVerticalProjection};
}

void addBeamPlacementAtoms(ElementId modelId, bool xy, Arr<Atom>& atoms) {
    for (const ElementId paramId : beamPlacementParams(xy)) {
        atoms.push_back(Atom::parameter(modelId, paramId));
    }
}

// Gives nullopt for everything but the two projection parameters of the old scheme. The getter and
// setter below rely on that to answer `NotMine` for the end alignment methods.
std::optional<AnalyticalDirection> directionOfBeamProjection(ElementId paramId) {
    if (paramId == ParamId::beamVerticalProjection) {
        return AnalyticalDirection::Vertical;
    }
    return paramId == ParamId::beamHorizontalProjection ? std::optional(AnalyticalDirection::Horizontal) : std::nullopt;
}

bool isTessellationParam(ElementId paramId) {
    return paramId == ParamId::tessellateCurve || paramId == ParamId::tessellationTolerance ||
           paramId == ParamId::useHardPoints;
}

bool isTrussChordBeam(const Element* element) {
    const auto* instance = classCast<const FamilyInstance*>(element);
    return instance && instance->getStructType() == StructType::Beam &&
           instance->getStructUsage() == StructuralInstanceUsage::TrussChord;
}

/// Removes the first of the ids that is being deleted.
bool dropFirstDeleted(AnalyticalCell& cell, IdSet& ids, const UpdateForDeletionArgs& args) {
    const auto found = std::ranges::find_if(ids, args.getDeletionTest());
    if (found == ids.end()) {
        return false;
    }
    // Reached only when an id is about to go, so a deletion that does not concern the set leaves
    // the element untouched.
    cell.preTouchElement();
    ids.erase(found);
    return true;
}

}  // namespace

// All but the last entry bind a name to a member. `m_autodetectXY` has no member behind it: its
// value is handed to `readOldAutodetectXY`, so the entry has to stay for data that still carries
// the flag.
const PersistentClass<AnalyticalFramingCell, AnalyticalCell> AnalyticalFramingCell::kClass{
    "AnalyticalFramingCell",
    Version{10},
    {
        field("m_rigidLinkMidLeaders", &AnalyticalFramingCell::m_rigidLinkMidLeaders),
        field("m_hardPointsParams", &AnalyticalFramingCell::m_hardPointsParams),
        field("m_hardPointConnections", &AnalyticalFramingCell::m_hardPointConnections),
        field("m_maxDeviation", &AnalyticalFramingCell::m_maxDeviation),
        field("m_ep0Leader", &AnalyticalFramingCell::m_ep0Leader),
        field("m_ep1Leader", &AnalyticalFramingCell::m_ep1Leader),
        field("m_zLeader", &AnalyticalFramingCell::m_zLeader),
        field("m_bHardPoints", &AnalyticalFramingCell::m_bHardPoints),
        field("m_bTesselate", &AnalyticalFramingCell::m_bTesselate),
        detachedField<bool>("m_autodetectXY",
                            [](AnalyticalFramingCell& cell, bool on) { cell.readOldAutodetectXY(on); }),
    }};

const AnalyticalFramingCell* AnalyticalFramingCell::getFramingCell(const Element* element) {
    return classCast<const AnalyticalFramingCell*>(getCell(element));
}

const FamilyInstance* AnalyticalFramingCell::getInstance() const {
    return classCast<const FamilyInstance*>(getHostElement());
}

bool AnalyticalFramingCell::isValidDirectionForProjection(AnalyticalDirection direction) const {
    return (direction == AnalyticalDirection::Vertical || direction == AnalyticalDirection::Horizontal) &&
           getElement() && getElement()->getCategoryId() == CategoryId::analyticalBeams;
}

// Alignment is set at an end, so the whole beam is refused as a selector, and so are Vertical and
// Horizontal, which belong to projections.
bool AnalyticalFramingCell::isValidSelectorAndDirection(AnalyticalElementSelector selector,
                                                        AnalyticalDirection direction) const {
    return selector != AnalyticalElementSelector::Whole &&
           (direction == AnalyticalDirection::EndXY || direction == AnalyticalDirection::EndZ);
}

bool AnalyticalFramingCell::areBothTrussChords(const Element* other) const {
    return isTrussChordBeam(other) && isTrussChordBeam(getHostElement());
}

// Leaders

bool AnalyticalFramingCell::setLeaderXY(int end, ElementId leaderId) {
    // The result tells whether the stored leader changed; setting the same leader again gives
    // false.
    return setField(*this, end == 0 ? m_ep0Leader : m_ep1Leader, leaderId);
}

void AnalyticalFramingCell::setLeaderZ(ElementId leaderId) {
    setField(*this, m_zLeader, leaderId);
}

// Keeps no flag of its own. The choice is written as the horizontal projection, with false giving
// the default horizontal plane and not the plane that was in use before autodetection.
void AnalyticalFramingCell::setAutodetectXY(bool autodetect) {
    const ElementId value = autodetect ? AnalyticalPlaneId::autodetect : AnalyticalPlaneId::defaultHorizontal;
    setAnalyticalProjection(AnalyticalDirection::Horizontal,
                            translateAnalyticalProjection(AnalyticalDirection::Horizontal, value));
}

AutodetectLeaders AnalyticalFramingCell::getElementsAutodetectingTo(AnalyticalDirection direction) const {
    switch (direction) {
        case AnalyticalDirection::Vertical: return {m_zLeader};
        case AnalyticalDirection::Start: return {m_ep0Leader};
        case AnalyticalDirection::End: return {m_ep1Leader};
        // Horizontal, EndXY and EndZ have no leader of their own. A caller that wants the leaders
        // in plan has to ask for Start and End separately.
        default: return {};
    }
}

void AnalyticalFramingCell::addRigidLinkMidLeader(ElementId leaderId) {
    // Tested first so that adding a leader already present does not touch the element.
    if (!m_rigidLinkMidLeaders.contains(leaderId)) {
        preTouchElement();
        m_rigidLinkMidLeaders.insert(leaderId);
    }
}

bool AnalyticalFramingCell::removeRigidLinkMidLeaders(const IdSet& leaderIds) {
    // Works on a copy so that `setField` can compare it with the stored set: when none of the ids
    // was present, nothing is written and the result is false.
    IdSet kept = m_rigidLinkMidLeaders;
    std::erase_if(kept, [&](ElementId id) { return leaderIds.contains(id); });
    return setField(*this, m_rigidLinkMidLeaders, std::move(kept));
}

void AnalyticalFramingCell::clearRigidLinkMidLeaders() {
    preTouchElement();
    m_rigidLinkMidLeaders.clear();
}

// The autofix switches

bool AnalyticalFramingCell::hasAutodetectingEnd(AnalyticalDirection direction) const {
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    const auto autodetects = [&](int end) {
        return model->getAlignmentMethod(selectorOfEnd(end), direction) == AnalyticalAlignmentMethod::Autodetect;
    };
    // The null test must come first, because the lambda dereferences `model` unchecked. One
    // autodetecting end is enough: with end 0 on Autodetect and end 1 on another method, the
    // answer is true.
    return model && (autodetects(0) || autodetects(1));
}

bool AnalyticalFramingCell::isAutofixEnabled(bool xy) const {
    if (AnalyticalModel::useNewProjectionParameters()) {
        return hasAutodetectingEnd(xy ? AnalyticalDirection::EndXY : AnalyticalDirection::EndZ);
    }
    // From here on the old scheme applies. Height is decided by the cell's own vertical
    // projection, whereas plan asks the model first.
    if (!xy) {
        return getAnalyticalProjectionType(AnalyticalDirection::Vertical) == AnalyticalProjectionType::Autodetect;
    }
    if (const AnalyticalModel* model = getInstance() ? getInstance()->getAnalyticalModel() : nullptr) {
        return model->getProjectionType(AnalyticalDirection::Horizontal) == AnalyticalProjectionType::Autodetect;
    }
    // Without an analytical model, plan autofix depends on the cell's own horizontal projection
    // being Center or LocationLine, not Autodetect.
    return isAutofixEnabledForRigidLinks();
}

bool AnalyticalFramingCell::isAutofixEnabledForRigidLinks() const {
    const AnalyticalProjectionType type = getAnalyticalProjectionType(AnalyticalDirection::Horizontal);
    return type == AnalyticalProjectionType::Center || type == AnalyticalProjectionType::LocationLine;
}

// Atoms

Atom AnalyticalFramingCell::getTopPlaneAtom(const FamilyInstance& instance) const {
    ElementId planeId = instance.getTopAnalyticalPlane();
    // `keptInCell` is a marker and not a plane: it says that the real id is the vertical datum
    // plane stored with this cell, so it is replaced before the test below.
    if (planeId == AnalyticalPlaneId::keptInCell) {
        planeId = getAnalyticalProjectionDatumPlane(AnalyticalDirection::Vertical);
    }
    // A value that is no element, such as a special plane id, has no datum plane to depend on; the
    // member's own work plane stands in for it.
    return planeId.isElement() ? Atom{AtomKind::datumPlane, planeId} : Atom{AtomKind::workPlane, instance.getId()};
}

void AnalyticalFramingCell::addAutofixPropertyAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getInstance();
    if (instance && instance->getAnalyticalModel()) {
        addLeaderPropertyAtoms(atoms);
    } else if (instance) {
        // With no analytical model there are no placement parameters to watch, which leaves the
        // top plane alone.
        atoms.push_back(getTopPlaneAtom(*instance));
    }
}

void AnalyticalFramingCell::addLeaderPropertyAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getInstance();
    if (!instance) {
        return;
    }
    addBeamPlacementAtoms(instance->getAnalyticalModelId(), false, atoms);
    atoms.push_back(getTopPlaneAtom(*instance));
    if (instance->getAnalyticalModel()) {
        addBeamPlacementAtoms(instance->getAnalyticalModelId(), true, atoms);
    }
}

Err AnalyticalFramingCell::getAutofixXYProperties(IdSet& paramIds) const {
    std::ranges::copy(beamPlacementParams(true), std::inserter(paramIds, paramIds.end()));
    // Plan autofix also depends on whether and how finely the curve is approximated;
    // `getAutofixZProperties` leaves these two out.
    paramIds.insert({ParamId::tessellateCurve, ParamId::tessellationTolerance});
    return Err::Ok;
}

Err AnalyticalFramingCell::getAutofixZProperties(IdSet& paramIds) const {
    std::ranges::copy(beamPlacementParams(false), std::inserter(paramIds, paramIds.end()));
    return Err::Ok;
}

Err AnalyticalFramingCell::getAutofixZAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getInstance();
    if (!instance) {
        // Unlike the atom collectors above, which return quietly without a physical member, this
        // one reports the failure to its caller.
        return Err::BadArguments;
    }
    atoms.push_back(getTopPlaneAtom(*instance));
    return Err::Ok;
}

void AnalyticalFramingCell::getAutodetectParents(Arr<Atom>& parents) const {
    if (!hasAutodetectingEnd(AnalyticalDirection::EndXY)) {
        return;
    }
    for (const ElementId leaderId : {m_zLeader, m_ep0Leader, m_ep1Leader}) {
        // An end or the height may have no leader, and its id then names no element whose geometry
        // could be a parent.
        if (leaderId.isElement()) {
            getAllAnalyticalGeomStepAtoms(leaderId, parents);
        }
    }
}

void AnalyticalFramingCell::getAllAtoms(Arr<Atom>& atoms) const {
    for (const AtomKind kind : {AtomKind::findHardPoints, AtomKind::hardPointsParameter, AtomKind::analyticalRigidLink,
                                AtomKind::analyticalTessellation}) {
        atoms.emplace_back(kind, getElementId());
    }
    // Parameter atoms are keyed by the model's id when there is a model and otherwise by the
    // cell's own element, while the four kinds above always use the latter.
    const ElementId modelId = getAnalyticalModel() ? getAnalyticalModel()->getId() : getElementId();
    atoms.push_back(Atom::parameter(modelId, ParamId::tessellationTolerance));
    atoms.push_back(Atom::parameter(modelId, ParamId::useHardPoints));
    addCellAtoms(modelId, atoms);
}

void AnalyticalFramingCell::markAnalyticalProjectionAtom(AnalyticalDirection direction) {
    for (const ElementId paramId : {ParamId::beamVerticalProjection, ParamId::beamHorizontalProjection}) {
        // Vertical and Horizontal each mark their one parameter; a direction such as Start matches
        // neither and marks nothing.
        if (directionOfBeamProjection(paramId) == direction) {
            markParameterTouched(paramId);
        }
    }
}

// Parameters

void AnalyticalFramingCell::listParams(Arr<ElementId>& ids) const {
    if (!AnalyticalModel::useNewProjectionParameters()) {
        ids.push_back(ParamId::beamHorizontalProjection);
    }
    const FamilyInstance* instance = getInstance();
    const FamInstCurveDriver* driver =
        instance && instance->getStructType() == StructType::Beam ? instance->getFamInstCurveDriver() : nullptr;
    // The tessellation parameters are listed only for a curved beam whose analysis flag is on; a
    // straight beam does not show them.
    if (driver && driver->isCurvedBeam() && DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(*instance)) {
        ids.insert(ids.end(), {ParamId::tessellateCurve, ParamId::tessellationTolerance, ParamId::useHardPoints});
    }
}

bool AnalyticalFramingCell::isParameterModifiable(ElementId paramId) const {
    if (paramId == ParamId::beamHorizontalProjection || paramId == ParamId::tessellateCurve) {
        return ManageProductDisciplines::structuralEnabled();
    }
    // Tolerance and hard points can be edited only while tessellation is on. `tessellateCurve` is
    // handled above without that condition, since otherwise it could not be switched on.
    return !isTessellationParam(paramId) || (m_bTesselate && ManageProductDisciplines::structuralEnabled());
}

ParameterValue AnalyticalFramingCell::getParameterValue(ElementId paramId) const {
    const std::optional<AnalyticalDirection> direction = directionOfBeamProjection(paramId);
    // The model is looked up only for a parameter handled here, so a foreign parameter and a
    // missing model both end in `NotMine`.
    const AnalyticalModel* model =
        (direction || isTessellationParam(paramId)) && getInstance() ? getAnalyticalModel() : nullptr;
    if (!model) {
        return Err::NotMine;
    }
    if (direction) {
        return model->getProjectionParameterValue(*direction);
    }
    if (paramId == ParamId::tessellationTolerance) {
        return model->getApproximationDeviation();
    }
    return paramId == ParamId::tessellateCurve ? model->isApproximated() : model->usesHardPoints();
}

Err AnalyticalFramingCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (isTessellationParam(paramId)) {
        return setTessellationParameter(paramId, value);
    }
    const std::optional<AnalyticalDirection> direction = directionOfBeamProjection(paramId);
    if (!direction || !getInstance() || !getAnalyticalModel()) {
        return Err::NotMine;
    }
    if (!value.isElementId()) {
        return Err::BadArguments;
    }
    // The id may be a special value such as autodetect instead of a plane, so it is translated for
    // its direction before it is stored.
    setAnalyticalProjection(*direction, translateAnalyticalProjection(*direction, value.asElementId()));
    return Err::Ok;
}

Err AnalyticalFramingCell::setTessellationParameter(ElementId paramId, const ParameterValue& value) {
    const bool isTolerance = paramId == ParamId::tessellationTolerance;
    // The tolerance must be a double and the two switches integers, read as booleans below. The
    // type is checked before the value is read.
    if (isTolerance ? !value.isDouble() : !value.isInteger()) {
        return Err::BadArguments;
    }
    // The limit itself is accepted. A tolerance of 0.0005 is below 0.00052338 and fails, as do
    // zero and negative values, while 0.001 passes.
    if (isTolerance && value.asDouble() < kSmallestTessellationTolerance) {
        return Err::Failed;
    }
    AnalyticalModel* model = getInstance() ? AnalyticalModel::getAnalyticalModelFromElement(getElement()) : nullptr;
    if (!model) {
        // With no model to write to, the value is dropped and the call still succeeds; a bad type
        // or too small a tolerance has already been rejected.
        return Err::Ok;
    }
    // Hard points have a condition of their own; the switch and the tolerance share the one for
    // approximation.
    if (paramId == ParamId::useHardPoints ? !model->canUseHardPoints() : !model->canApproximate()) {
        return Err::Failed;
    }
    if (isTolerance) {
        model->setApproximationDeviation(value.asDouble());
    } else if (paramId == ParamId::tessellateCurve) {
        model->approximate(value.asBool());
    } else {
        model->setUsesHardPoints(value.asBool());
    }
    return Err::Ok;
}

// Deletion

void AnalyticalFramingCell::addDeletionParents(DeletionParents& parents) const {
    AnalyticalCell::addDeletionParents(parents);
    for (const ElementId id :
         {m_ep0Leader, m_ep1Leader, m_zLeader, getAnalyticalProjectionDatumPlane(AnalyticalDirection::Vertical),
          getAnalyticalProjectionDatumPlane(AnalyticalDirection::Horizontal)}) {
        parents.addWatched(id);
    }
    // Both sets are watched as well, because `updateForDeletion` has to hear of their members to
    // remove them.
    parents.watched.insert(m_rigidLinkMidLeaders.begin(), m_rigidLinkMidLeaders.end());
    parents.watched.insert(m_hardPointConnections.begin(), m_hardPointConnections.end());
}

void AnalyticalFramingCell::updateForDeletion(UpdateForDeletionArgs& args) {
    bool lostLeader = false;
    for (ElementId* leaderId : {&m_ep0Leader, &m_ep1Leader, &m_zLeader}) {
        if (args.isDeleted(*leaderId) && setField(*this, *leaderId, kInvalidId)) {
            // The address tells which leader went: either end asks for autofix in plan (true), the
            // height leader for autofix in height (false).
            requestAutofix(leaderId != &m_zLeader);
            markAtomTouched(AtomKind::analyticalGeometry, AnalyticalModel::kAdjustedGeometryIndex);
            lostLeader = true;
        }
    }
    // `|=` does not short-circuit, so the mid leaders are handled even when an end has already
    // lost its leader.
    lostLeader |= dropFirstDeleted(*this, m_rigidLinkMidLeaders, args);
    releaseDeletedDatum(args, AnalyticalDirection::Vertical);
    releaseDeletedDatum(args, AnalyticalDirection::Horizontal);
    // A lost connection marks the hard points parameter but does not count as a lost leader, so by
    // itself it does not mark the base geometry step.
    if (dropFirstDeleted(*this, m_hardPointConnections, args)) {
        markParameterTouched(ParamId::useHardPoints);
    }
    // Marked once after all leaders are handled, however many of them went.
    if (lostLeader) {
        markBaseAnalyticalGStep();
    }
    AnalyticalCell::updateForDeletion(args);
}

Err AnalyticalFramingCell::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    for (ElementId* leaderId : {&m_ep0Leader, &m_ep1Leader, &m_zLeader}) {
        // Only the three leaders are cleared here; rigid link mid leaders and hard point
        // connections are left as they are.
        setField(*this, *leaderId, kInvalidId);
    }
    return AnalyticalCell::updateAfterPasteInto(args);
}

void AnalyticalFramingCell::dumpAutofix(ADumpContext& dc) const {
    dc.print("Analytical Framing Cell Autofix\n");
    dc.indent(2);
    dc.print(isAutofixEnabled(true) ? "XY Autofix enabled\n" : "XY Autofix disabled\n");
    dc.printf("End 0 Leader = %I64d\n", m_ep0Leader.value());
    dc.printf("End 1 Leader = %I64d\n", m_ep1Leader.value());
    dc.print(isAutofixEnabled(false) ? "Z Autofix enabled\n" : "Z Autofix disabled\n");
    dc.printf("Z Leader = %I64d\n", m_zLeader.value());
    // Undoes the indent above, so that whatever is dumped next starts at the caller's level.
    dc.indent(-2);
}

}  // namespace trabeon
