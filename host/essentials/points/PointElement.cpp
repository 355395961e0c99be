/*
 * Implements points that stand alone, sit on a host, or belong to another element. What an owner
 * decides reaches the point through its OwnedPointCell: nearly every method looks for that cell
 * first and falls back to the plain behaviour when there is none. A host is a second, separate
 * cell, a PointElementReference. Changes of place end in the transform `m_trf` and are marked with
 * the place atom, and moves then drag what is connected to the owner. Methods that take an
 * optional list of atoms only report when they get one and do the work when they get null.
 */
#include "essentials/points/PointElement.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/connectors/Connector.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "essentials/points/OwnedPointCell.h"
#include "essentials/points/PointOnCurve.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "geometry/Outline.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/Pick.h"

namespace brelm {

const PersistentClass<PointElementReference, Cell> PointElementReference::kClass{"PointElementReference"};
const PersistentClass<PointElement, Element> PointElement::kClass{
    "PointElement",
    {
        field("m_trf", &PointElement::m_trf),
        field("m_categoryId", &PointElement::m_categoryId),
        field("m_showPlanes", &PointElement::m_showPlanes),
    }};
const PersistentClass<ReferencePoint, PointElement> ReferencePoint::kClass{"ReferencePoint"};
// The owner's id is the only field stored for the base cell; its other answers are virtual
// functions.
const PersistentClass<OwnedPointCell, Cell> OwnedPointCell::kClass{"OwnedPointCell",
                                                                   {field("m_ownerId", &OwnedPointCell::m_ownerId)}};

namespace {

/// A point that belongs to another element goes by the name of the owner's family.
class PointNamingHelper final : public NamingHelper {
public:
    using NamingHelper::NamingHelper;

    AString getNaturalName() const override {
        const OwnedPointCell* owned = getElement().getCell<OwnedPointCell>();
        AString name = owned ? owned->getPointFamilyName_() : AString{};
        // An owner that gives no family name leaves the point its usual name, as does a point
        // without an owner.
        return name.empty() ? NamingHelper::getNaturalName() : name;
    }
};

class PointPasteHelper final : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    bool canGroupElement() const override {
        const OwnedPointCell* owned = getElement().getCell<OwnedPointCell>();
        // The owner can only refuse: its consent does not help a point that the base helper
        // already turns down.
        return PasteHelper::canGroupElement() && (!owned || owned->canGroupPoint_());
    }
};

/// A point that belongs to another element is dragged as its owner prefers.
class PointMoveHelper final : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    std::optional<XYZ> getSpecialAllowedDir(const DBView& /*view*/) const override {
        const OwnedPointCell* owned = getElement().getCell<OwnedPointCell>();
        XYZ direction;
        // A direction of zero length counts as no preference, since it could not guide a drag. The
        // drag is then free, as it is for a point without an owner.
        if (owned && owned->getPreferedVector_(true, direction) && !vecIsNull(direction)) {
            return direction;
        }
        return std::nullopt;
    }
    /// The owner of the point is asked first.
    bool allowsMotion(const Trf& trf) const override {
        const OwnedPointCell* owned = getElement().getCell<OwnedPointCell>();
        // The data lives only for this question, so an owner must not keep a pointer to it after
        // answering.
        Owner<CanMoveHubData> data = std::make_unique<CanMoveHubData>(trf);
        return !owned || owned->canMoveHub_(&data);
    }
    std::optional<XYZ> getSpecialAllowedPlaneNormal(const DBView& view) const override {
        const OwnedPointCell* owned = getElement().getCell<OwnedPointCell>();
        // The normal is the view's own direction, which keeps the drag parallel to the screen.
        // Nullopt sets no plane.
        return owned && owned->getPreferredMoveInWorkPlane_() ? std::optional(view.getViewDirection()) : std::nullopt;
    }
};

// The helper classes have no name outside this file; these factories are how the rest of the
// program gets them for a point.
const HelperFactory<NamingHelper, PointElement, PointNamingHelper> kPointNamingHelper;
const HelperFactory<MoveHelper, PointElement, PointMoveHelper> kPointMoveHelper;
const HelperFactory<PasteHelper, PointElement, PointPasteHelper> kPointPasteHelper;

}  // namespace

const ARuntimeClass* PointElementReference::getUniqueCellClassVirtual() const {
    return &ARuntimeClass::of<PointElementReference>();
}

void OwnedPointCell::setOwnerId(ElementId ownerId) {
    setField(*this, m_ownerId, ownerId);
}

void OwnedPointCell::addDeletionParents(DeletionParents& parents) const {
    // Essential means that the point cannot stay without this one element, unlike a group, which
    // lists its members as alternatives.
    parents.addEssential(m_ownerId);
}

Atom PointElement::getPointAtom(ElementId pointId) {
    // This is the same kind of atom that `setPosition` and `transform` mark on a change, so
    // whatever depends on it follows the point. The three places that report or list it go through
    // here and stay in agreement.
    return {AtomKind::referencePointPlace, pointId};
}

bool PointElement::isHostDriven() const {
    const PointElementReference* reference = getCell<PointElementReference>();
    return reference && reference->isHostDriven();
}

void PointElement::setPointElementReference(Owner<PointElementReference> reference) {
    // Taking away a host that is not there returns early, so the point is not touched and nothing
    // that depends on its host is updated.
    if (!reference && !getCell<PointElementReference>()) {
        return;
    }
    preTouchElement();
    // The old reference goes before the new one comes, so that the point has one host at a time
    // and `getCell` has no choice to make.
    if (const PointElementReference* old = getCell<PointElementReference>()) {
        removeCell(*old);
    }
    if (reference) {
        addCell(std::move(reference));
    }
    // Cells are exchanged without `setField`, so the change of host has to be marked by hand.
    markAtomTouched(AtomKind::pointHost);
}

void PointElement::setShowPlanes(CoordinatePlaneVisibility visibility) {
    setField(*this, m_showPlanes, visibility, AtomKind::parameter, ParamId::pointShowPlanes);
}

bool PointElement::rehostPoint(const XYZ& place, const Pick& pick) {
    // The owner has the first word and may host the point in its own way, in which case neither
    // reference nor position is set here. The cell is looked up for reading first, so write access
    // is asked for only when there is a cell.
    if (getCell<OwnedPointCell>() && getCellForWrite<OwnedPointCell>()->isReferenceOKForSnap_(GeomRef(pick))) {
        return true;
    }
    // A curve is tried before a face, so a pick that answers to both hosts the point on the curve.
    // When neither fits, the point keeps its host and place.
    if (const std::optional<CurveSnap> snap = snapToPickedCurve(getDocument(), place, pick)) {
        setPointElementReference(std::make_unique<PointOnCurveReference>(*snap));
        // The point goes to the snapped place and not to the one that was asked for, so that it
        // lies on its new host from the start.
        setPosition(snap->point);
        return true;
    }
    if (const std::optional<FaceSnap> snap = snapToPickedFace(getDocument(), place, pick)) {
        setPointElementReference(std::make_unique<PointOnFaceReference>(*snap));
        setPosition(snap->point);
        return true;
    }
    return false;
}

ElementId PointElement::getCategoryId() const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    const ElementId ownersCategory = owned ? owned->getPointCategoryId_() : kInvalidId;
    // The owner's category wins while it gives a valid one; the stored category stays untouched
    // and shows again when it does not.
    return ownersCategory.isValid() ? ownersCategory : m_categoryId;
}

Owner<GRep> PointElement::generateGRep(const DBView& view, bool& useModelGRep) const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    if (owned && !owned->isPointVisible_(view.getId())) {
        // Null alone would not hide the point: the flag is cleared too, so that the model graphics
        // are not taken in its place.
        useModelGRep = false;
        return nullptr;
    }
    return Element::generateGRep(view, useModelGRep);
}

RejectedViewRules PointElement::getRejectedViewRules() const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    // The owner may be gone from the document while its id is still stored; the point then follows
    // its own rules.
    const Element* owner = owned ? getDocument().getElement(owned->getOwnerId()) : nullptr;
    return owner && owned->shouldHandleRejectedViewRules_() ? owner->getRejectedViewRules()
                                                            : Element::getRejectedViewRules();
}

bool PointElement::canDeletePick(const PickPredicate& picked, const PickPredicate& goesAlong, AString& message) const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    bool flag = false;
    // The base check runs first. If it refuses, the owner is not asked and the base's message
    // stands. The flag is there only because the owner's function takes one; its value is not
    // used.
    return Element::canDeletePick(picked, goesAlong, message) &&
           (!owned || owned->canDeletePointPick_(Pick(getId()), picked, goesAlong, &getDocument(), &message, &flag));
}

bool PointElement::isValidInDocument() const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    if (!owned) {
        return true;
    }
    // An owner that judges validity itself is not looked up at all. Otherwise the point is as
    // valid as the element that the owner id names.
    if (owned->definesPointElemIsValidInDocument()) {
        return owned->existingPointElemIsValidInDocument();
    }
    return getDocument().isElementValid(owned->getOwnerId());
}

Outline PointElement::getBoundingBox() const {
    // Both corners are the position, so the box has no size. A search has to widen its own box to
    // find points that are merely close.
    return {getPosition(), getPosition()};
}

void PointElement::getAllAtoms(Arr<Atom>& atoms) const {
    Element::getAllAtoms(atoms);
    // Place and host are separate atoms: `setPosition` changes the first and
    // `setPointElementReference` the second, so something can depend on one without the other.
    atoms.insert(atoms.end(), {getPointAtom(getId()), {AtomKind::pointHost, getId()}});
}

Err PointElement::finishOrGetParents(Arr<Atom>* parents) {
    // With a list this only reports parents; the graphics are built in the call without one.
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    Owner<GRep> graphics = createBaseGRep();
    graphics->add<GPoint>(getPosition());
    // A mark of the same size at any zoom, so that the point can be seen and picked.
    if (const OwnedPointCell* owned = getCell<OwnedPointCell>();
        !owned || !owned->disallowSpecialGraphicsPlacerNode_()) {
        auto placer = std::make_unique<GScreenPlacer>(getPosition());
        // The inner point sits at zero because the placer already carries the position; giving it
        // here as well would count it twice.
        placer->acquireGNode(std::make_unique<GPoint>(XYZ{}));
        graphics->attachSubNode(std::move(placer));
    }
    // The box is taken once all nodes are in.
    graphics->setBBox();
    addGRep(std::move(graphics));
    return Err::Ok;
}

void PointElement::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    Element::preMoveUpdateIfNeeded(movedIds);
    // The condition matches the one in `move` and `transform`: when the point will stay where it
    // is, the owner must not prepare for a move or let go of attachments. The owner prepares first
    // and drops attachments second.
    if (getCell<OwnedPointCell>() && !isMoveSuppressed()) {
        OwnedPointCell& owned = *getCellForWrite<OwnedPointCell>();
        owned.preMoveUpdateForPoint_(getDocument());
        owned.dropAttachmentData_();
    }
}

bool PointElement::isMoveSuppressed() const {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    return owned && owned->shouldSuppressMove_();
}

Err PointElement::move(const XYZ& delta, Arr<Atom>* atoms) {
    // Suppression stops only the real move. When atoms are asked for, the place is reported even
    // for a suppressed point.
    if (!atoms && isMoveSuppressed()) {
        return Err::Ok;
    }
    moveWithOwner(delta, atoms);
    return Err::Ok;
}

// Moves the point without asking whether moves are suppressed, so an owner that holds its point
// still against other moves can carry it along by calling this directly.
void PointElement::moveWithOwner(const XYZ& delta, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->push_back(getPointAtom(getId()));
        return;
    }
    setPosition(getPosition() + delta);
    // The partners get the same displacement as the point, after the point has its new place.
    dragOwnersPartners(delta);
}

Err PointElement::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->push_back(getPointAtom(getId()));
        return Err::Ok;
    }
    if (isMoveSuppressed()) {
        return Err::Ok;
    }
    // The old place is kept because the partners are dragged by a displacement and not by the
    // transform. A quarter turn about the z axis takes a point at (2, 0, 0) to (0, 2, 0), which
    // drags them by (-2, 2, 0). A turn about the point itself gives zero and leaves them alone.
    const XYZ before = getPosition();
    setField(*this, m_trf, trf * m_trf, AtomKind::referencePointPlace);
    dragOwnersPartners(getPosition() - before);
    return Err::Ok;
}

void PointElement::setPosition(const XYZ& position) {
    // NaN and infinity are refused before they reach the stored transform, from where they would
    // spread into the box, the graphics and the partners.
    if (!position.isFinite()) {
        throw ArgumentException("position", "A point must lie at a finite place.");
    }
    // Only the origin is replaced, so the point keeps the directions of its axes.
    setField(*this, m_trf.origin, position, AtomKind::referencePointPlace);
}

/// The elements connected to the point's owner move their ends with it.
void PointElement::dragOwnersPartners(const XYZ& delta) {
    const OwnedPointCell* owned = getCell<OwnedPointCell>();
    // Each link may be absent: no cell, an owner no longer in the document, or an owner without
    // connectors. In all three cases nothing is dragged.
    const Element* owner = owned ? getDocument().getElement(owned->getOwnerId()) : nullptr;
    const ConnectorManager* connectors = owner ? owner->getConnectorManager() : nullptr;
    if (connectors && !vecIsNull(delta)) {
        connectors->dragPartners(getDocument(), delta, kConnectedDistance);
    }
}

Owner<ReferencePoint> ReferencePoint::createAnalyticalNode(ADocument& doc, const XYZ& position) {
    // The position goes straight to the constructor here and not through `setPosition`, so the
    // check is made again.
    if (!position.isFinite()) {
        throw ArgumentException("position", "A point must lie at a finite place.");
    }
    auto node = std::make_unique<ReferencePoint>(doc, position, CategoryId::analyticalNodes);
    node->m_showPlanes = CoordinatePlaneVisibility::never;
    // The module decides which cell tracks a point on the grids.
    if (const Owner<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::of(node.get())) {
        // Both the helper and the cell may be missing. The node is then complete but has no
        // tracker, and `ReferencePoint::listParams` leaves out the two grid parameters.
        if (Owner<GridNetTrackerCell> cell = helper->createTrackerCell()) {
            node->addCell(std::move(cell));
        }
    }
    // The node is not in the document yet: the caller owns it and has to add it.
    return node;
}

void PointElement::listParams(Arr<ElementId>& ids) const {
    Element::listParams(ids);
    ids.push_back(ParamId::pointShowPlanes);
}

ParameterValue PointElement::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::pointShowPlanes) {
        return static_cast<int>(m_showPlanes);
    }
    return Element::getParameterValueImpl(paramId);
}

Err PointElement::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::pointShowPlanes) {
        return Element::setParameterValueImpl(paramId, value);
    }
    const std::optional<int> visibility = value.get<int>();
    // The range is checked on the number before the cast, so no value outside the enumeration is
    // stored. A value that holds no int is refused in the same way.
    if (!visibility || *visibility < static_cast<int>(CoordinatePlaneVisibility::never) ||
        *visibility > static_cast<int>(CoordinatePlaneVisibility::always)) {
        return Err::BadArguments;
    }
    setShowPlanes(static_cast<CoordinatePlaneVisibility>(*visibility));
    return Err::Ok;
}

bool PointElement::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::pointShowPlanes) {
        const OwnedPointCell* owned = getCell<OwnedPointCell>();
        // The owner's lock can only forbid the change; without it the base class still decides.
        if (owned && owned->lockShowPlanes_()) {
            return false;
        }
    }
    return Element::isParameterModifiableImpl(paramId);
}

void ReferencePoint::listParams(Arr<ElementId>& ids) const {
    PointElement::listParams(ids);
    // The two parameters concern the grids, so they are listed only for a point that has a cell
    // tracking them.
    if (getCell<GridNetTrackerCell>()) {
        ids.insert(ids.end(), {ParamId::pointLocationMark, ParamId::pointMovesWithGrids});
    }
}

}  // namespace brelm
