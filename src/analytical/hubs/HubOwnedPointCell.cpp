/*
 * Answers what is asked of a hub's point by passing the question on to the hub or to the hub's
 * identity cell, with a neutral answer or the base cell's when either is absent. The hub is looked
 * up again from the owner id for each question, so no pointer to it is kept; the mark is the one
 * value the cell stores itself. Some methods also change the model: preMoveUpdateForPoint_ readies
 * connected elements before a move, and isReferenceOKForSnap_ attaches the hosting point once its
 * test succeeds. The connector modifiers at the end hold no state and work on whichever hub they
 * are handed.
 */
#include "analytical/hubs/HubOwnedPointCell.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubByPointCell.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "essentials/points/PointOnIntersection.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/Face.h"
#include "grids/cells/ReferencePointGridNetTrackerCell.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

// Only the mark is listed as a field here. The hub's id is kept by the base, to which the
// constructor and setHubId hand it.
const PersistentClass<HubOwnedPointCell, OwnedPointCell> HubOwnedPointCell::kClass{
    "HubOwnedPointCell", {field("m_analyticalMark", &HubOwnedPointCell::m_analyticalMark)}};
// Stands above the class record that receives it, because the statics of one source file are
// initialised in the order of their definitions. The same holds for the constraint below.
const HubConnectorPosition HubConnectorPosition::kOnly{};
const PersistentClass<HubConnectorPosition, ConnectorPositionModifier> HubConnectorPosition::kClass{
    "HubConnectorPosition", HubConnectorPosition::kOnly};
const HubConnectorConstraint HubConnectorConstraint::kOnly{};
const PersistentClass<HubConnectorConstraint, ConnectorConstraintModifier> HubConnectorConstraint::kClass{
    "HubConnectorConstraint", HubConnectorConstraint::kOnly};

namespace {

DebugModes::DebugMode kDoNotRemovePlacer{"PointElement_DoNotRemovePlacer", DebugModeCategory::Graphics,
                                         "Do Not Use Placer"};

// The warning does not stop anything: the null is still returned, and each caller must choose its
// own answer for it. Methods for which a missing hub is no surprise call getHub directly instead.
const Hub* hubOrWarn(const HubOwnedPointCell& cell) {
    const Hub* hub = cell.getHub();
    if (!hub) {
        dbgWarn("No Hub");
    }
    return hub;
}

// A document without structural settings counts as one that hides its analytical nodes.
bool analyticalNodesShown(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    return settings && settings->getShowAnalyticalNodes();
}

/// The identity's parameters come first.
const HubIdentityCell* identityOf(const HubOwnedPointCell& cell) {
    // Warns only when there is a hub without an identity. A cell without a hub gets null silently,
    // so callers see one null for both cases.
    const Hub* hub = cell.getHub();
    const HubIdentityCell* identity = hub ? hub->getIdentityCell() : nullptr;
    if (hub && !identity) {
        dbgWarn("NULL pHubIdentityCell pointer");
    }
    return identity;
}

}  // namespace

// The element is tested first because the document is reached through it; a cell that is not on an
// element yet has no hub.
const Hub* HubOwnedPointCell::getHub() const {
    return getElement() ? getDocument().get<Hub>(getOwnerId()) : nullptr;
}

// The write names the parameter atom of the mark, with the same id under which getParameterValue
// reads it, so a change must go through here and not straight to the member.
void HubOwnedPointCell::setAnalyticalMark(int mark) {
    setField(*this, m_analyticalMark, mark, AtomKind::parameter, ParamId::analyticalMark);
}

ElementId HubOwnedPointCell::getPointCategoryId_() const {
    const Hub* hub = hubOrWarn(*this);
    return hub ? hub->getCategoryId() : kInvalidId;
}

bool HubOwnedPointCell::hostHasSlabConnected() const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->hostHasSlabConnected();
}

bool HubOwnedPointCell::hostHasSurfaceCell() const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->hostHasSurfaceCell();
}

// The caller owns the result. Without a hub it still gets a transform to work with, not null.
Owner<Trf> HubOwnedPointCell::getTrf() const {
    const Hub* hub = hubOrWarn(*this);
    return hub ? hub->getAMTrf() : std::make_unique<Trf>();
}

AString HubOwnedPointCell::getPointFamilyName_() const {
    const Hub* hub = hubOrWarn(*this);
    return hub ? hub->getHubFamilyName() : AString{};
}

bool HubOwnedPointCell::isPointVisible_(ElementId viewId) const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->isVisible(viewId);
}

void HubOwnedPointCell::getAppearanceParentsForPoint_(Arr<Atom>* atoms) const {
    if (const Hub* hub = hubOrWarn(*this)) {
        hub->getAppearanceParents(atoms);
    }
}

void HubOwnedPointCell::filterListedPointParams_(Arr<ElementId>* paramIds) const {
    if (const Hub* hub = getHub()) {
        hub->filterListedParams(paramIds);
    }
}

// Without a hub the pick is refused, and message and flag stay as the caller passed them.
bool HubOwnedPointCell::canDeletePointPick_(const Pick& pick, const PickPredicate& picked,
                                            const PickPredicate& goesAlong, const ADocument* doc, AString* message,
                                            bool* flag) const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->canHubDeletePick(pick, picked, goesAlong, doc, message, flag);
}

// A missing hub is left to the base cell here, without a warning, where most neighbouring methods
// answer false.
bool HubOwnedPointCell::canGroupPoint_() const {
    const Hub* hub = getHub();
    return hub ? hub->canHubPointBeGrouped() : OwnedPointCell::canGroupPoint_();
}

// The warning covers a missing hub as well as a missing identity, and in both cases the base cell
// decides.
bool HubOwnedPointCell::allowEditForNonGroupMember_(ElementId groupId) const {
    const Hub* hub = getHub();
    const HubIdentityCell* identity = hub ? hub->getIdentityCell() : nullptr;
    if (!identity) {
        dbgWarn("NULL pHubIdentityCell pointer");
        return OwnedPointCell::allowEditForNonGroupMember_(groupId);
    }
    return identity->allowEditForNonGroupMember(groupId);
}

/// What the identity computes from comes first.
void HubOwnedPointCell::addComputedDataParents(Arr<Atom>& parents) const {
    const Hub* hub = getHub();
    // A missing hub or identity adds nothing and gives no warning; the base's parents are added in
    // either case.
    if (const HubIdentityCell* identity = hub ? hub->getIdentityCell() : nullptr) {
        identity->addComputedDataParents(parents);
    }
    OwnedPointCell::addComputedDataParents(parents);
}

bool HubOwnedPointCell::getPreferedVector_(bool inView, XYZ& direction) const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->getPreferedVector(inView, direction);
}

bool HubOwnedPointCell::getPreferredMoveInWorkPlane_() const {
    const Hub* hub = getHub();
    return hub && hub->getPreferredMoveInWorkPlane();
}

// The flag is optional and ends up equal to the return value, so a caller may read either one.
bool HubOwnedPointCell::canShowHostingRelatedDBars_(bool* flag) const {
    if (flag) {
        *flag = false;
    }
    const bool shown = analyticalNodesShown(getDocument());
    if (flag) {
        *flag = shown;
    }
    return shown;
}

// The switch is phrased as a negative: while it is off the result is true and the special node is
// disallowed; turning it on gives false and lets the node appear.
bool HubOwnedPointCell::disallowSpecialGraphicsPlacerNode_() const {
    return !kDoNotRemovePlacer;
}

bool HubOwnedPointCell::shouldSuppressMove_() const {
    // Hidden nodes hold the point still only under the old analytical model. Otherwise the
    // identity alone decides, whatever the settings show.
    if (DebugModes::EnableOldAnalyticalModel && !analyticalNodesShown(getDocument())) {
        return true;
    }
    const Hub* hub = getHub();
    const HubIdentityCell* identity = hub ? hub->getIdentityCell() : nullptr;
    // Without an identity there is nothing to forbid the move, so it is not suppressed.
    if (!identity) {
        dbgWarn("NULL pHubIdentityCell pointer");
        return false;
    }
    // The identity says whether the hub can move and this method whether the move is to be held
    // back, hence the negation. Null means that no details are wanted along with the answer.
    return !identity->canMoveHub_(nullptr);
}

bool HubOwnedPointCell::canMoveHub_(Owner<CanMoveHubData>* data) const {
    const Hub* hub = hubOrWarn(*this);
    return hub && hub->canMoveHub(data);
}

void HubOwnedPointCell::preMoveUpdateForPoint_(ADocument& doc) {
    // The base does its part first, so it is done even when one of the checks below ends the
    // method early.
    OwnedPointCell::preMoveUpdateForPoint_(doc);
    const Hub* hub = getHub();
    if (!hub) {
        return;
    }
    const ConnectorManager* connectors = hub->getConnectorManager();
    if (!connectors) {
        dbgWarn("Invalid context");
        return;
    }
    // Connectors of all types count, so whatever is joined to the hub is considered. If the query
    // fails, no owner is touched at all.
    Arr<ElementId> owners;
    if (failed(connectors->getConnectedObjects(kAllConnectorTypes, owners))) {
        dbgWarn("Unexpected error");
        return;
    }
    for (const ElementId id : owners) {
        // What its group keeps as it is, or the user has pinned, is not to change.
        if (const Element* owner = doc.getElement(id);
            owner && !owner->isLockedForRegenByGroupMembership() && !owner->isLocked()) {
            doc.preTouchElement(id);
        }
    }
}

void HubOwnedPointCell::dropAttachmentData_() {
    Element* point = getElement();
    if (!point) {
        dbgWarn("No Element");
        return;
    }
    // Only this kind of grid tracker has attachment data to drop; a point with another kind, or
    // with none, is left as it is.
    if (auto* grids = classCast<ReferencePointGridNetTrackerCell*>(point->getCellForWrite<GridNetTrackerCell>())) {
        grids->dropAttachmentData();
    }
}

// Despite its form as a question, success changes the point. All the tests come before the first
// change, so a false result leaves the point as it was. The hub must be hosted by a point, since
// that is the point to be attached.
bool HubOwnedPointCell::isReferenceOKForSnap_(const GeomRef& reference) {
    const Hub* hub = getHub();
    const auto* byPoint = hub ? classCast<const HubByPointCell*>(hub->getHostingCell()) : nullptr;
    ADocument& doc = getDocument();
    auto* point = byPoint ? doc.get<PointElement>(byPoint->getPointId()) : nullptr;
    const ConnectorManager* connectors = hub ? hub->getConnectorManager() : nullptr;
    if (!point || !connectors) {
        return false;
    }
    Arr<ElementId> owners;
    if (failed(connectors->getConnectedObjects(kAllConnectorTypes, owners))) {
        return false;
    }
    const AnalyticalModel* surface = nullptr;
    for (const ElementId id : owners) {
        // An owner that is not an analytical model, is transient or a dummy, or has no main face
        // cannot supply the face and is passed over without failing the test.
        const auto* model = doc.get<AnalyticalModel>(id);
        if (!model || model->isTransient() || model->isDummy() || !model->getMainFace()) {
            continue;
        }
        // A second usable surface makes the choice ambiguous, so the snap is refused. With owners
        // of one beam and one panel that has a main face, the panel is taken; with two such panels
        // the result is false.
        if (surface) {
            return false;
        }
        surface = model;
    }
    if (!surface) {
        return false;
    }
    // The face is named by the surface's id and the tag of its main face. The point's present
    // position goes into the search along with the two references.
    const GeomRef face(surface->getId(), surface->getMainFace()->getTag());
    CurveFaceIntersection at;
    if (failed(PointOnIntersectionBaseUtils::getCurveFaceIntersectionFromGeomRefs(doc, reference, face,
                                                                                  point->getPosition(), at))) {
        return false;
    }
    // The point takes ownership of the new reference data, which holds the intersection together
    // with both references it came from.
    point->setPointElementReference(std::make_unique<PointOnEdgeFaceIntersectionData>(at, reference, face));
    point->setShowPlanes(CoordinatePlaneVisibility::whenSelected);
    return true;
}

void HubOwnedPointCell::listParams(Arr<ElementId>& ids) const {
    if (const HubIdentityCell* identity = identityOf(*this)) {
        identity->listParams(ids);
    }
    // The mark is listed last, and also when there is no hub or identity; getParameterValue
    // answers for it without either.
    ids.push_back(ParamId::analyticalMark);
}

ParameterValue HubOwnedPointCell::getParameterValue(ElementId paramId) const {
    // Answered before the identity is asked, so the mark comes from this cell even if the identity
    // knows the same id.
    if (paramId == ParamId::analyticalMark) {
        return m_analyticalMark;
    }
    // What the identity cannot give, the cell's own may.
    if (const HubIdentityCell* identity = identityOf(*this)) {
        if (ParameterValue value = identity->getParameterValue(paramId); value.getErr() == Err::Ok) {
            return value;
        }
    }
    return OwnedPointCell::getParameterValue(paramId);
}

Err HubOwnedPointCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    // NotMine tells the caller that this cell does not handle the id, as opposed to BadArguments,
    // which means the right parameter with a value of the wrong type. The mark is unchanged in
    // both cases.
    if (paramId != ParamId::analyticalMark) {
        return Err::NotMine;
    }
    if (!value.isInteger()) {
        return Err::BadArguments;
    }
    setAnalyticalMark(value.asInteger());
    return Err::Ok;
}

bool HubOwnedPointCell::isParameterModifiable(ElementId paramId) const {
    // Refused before the identity is asked, in keeping with lockShowPlanes_, which locks the
    // planes for each hub point.
    if (paramId == ParamId::pointShowPlanes) {
        return false;
    }
    const HubIdentityCell* identity = identityOf(*this);
    // Without an identity nothing else is restricted.
    return !identity || identity->isParameterModifiable(paramId);
}

// A null point, a point without this cell and a cell without a hub all give kInvalidId, so callers
// need no checks of their own beforehand.
ElementId DLLAccess_TrabeonImpl::getOwningHubId(const Element* point) {
    const auto* cell = point ? classCast<const HubOwnedPointCell*>(point->getCell<OwnedPointCell>()) : nullptr;
    const Hub* hub = cell ? cell->getHub() : nullptr;
    return hub ? hub->getId() : kInvalidId;
}

// Connector modifiers

bool HubConnectorPosition::specifiesOrigin_(const Element& element) const {
    const auto* hub = classCast<const Hub*>(&element);
    return hub && hub->hasOrigin();
}

// For an element that is not a hub the zero point comes back, which looks like a real origin;
// specifiesOrigin_ is what tells the two apart.
XYZ HubConnectorPosition::getOrigin_(const Element& element) const {
    const auto* hub = classCast<const Hub*>(&element);
    return hub ? hub->getOrigin() : XYZ{};
}

void HubConnectorPosition::setOrigin_(Element& element, const XYZ& origin) const {
    // The hub is moved by the difference, so it must have an origin to measure from. With the hub
    // at (1, 2, 0) and a new origin of (4, 2, 0), the move is (3, 0, 0).
    if (auto* hub = classCast<Hub*>(&element); hub && hub->hasOrigin()) {
        hub->move(origin - hub->getOrigin());
    }
}

void HubConnectorPosition::getPositionAtoms_(const Element& element, Arr<Atom>& atoms) const {
    if (classCast<const Hub*>(&element)) {
        atoms.push_back({AtomKind::position, element.getId()});
    }
}

/// What the hub's transform would change, then the hub's host-move step, which the move takes the place of.
void HubConnectorConstraint::getTargetAtoms_(Element& element, const XYZ* target, Arr<Atom>* atoms) const {
    auto* hub = classCast<Hub*>(&element);
    if (!hub || !atoms) {
        return;
    }
    // Without a target the transform stays the identity, and the hub is still asked for the atoms.
    Trf trf;
    if (target) {
        trf.origin = *target;
    }
    hub->transform(trf, atoms);
    atoms->push_back(Hub::getHostMoveAtom(hub->getId()));
}

void HubConnectorConstraint::move_(Element& element, const XYZ& delta) const {
    if (auto* hub = classCast<Hub*>(&element)) {
        // No atom list is passed here, unlike in getTargetAtoms_, so the hub is really moved and
        // not just asked what would change.
        hub->transform(Trf::translation(delta));
    }
}

bool HubConnectorConstraint::suppressDisconnect_(const Element& element) const {
    const auto* hub = classCast<const Hub*>(&element);
    return hub && hub->getSuppressDisconnect();
}

}  // namespace trabeon
