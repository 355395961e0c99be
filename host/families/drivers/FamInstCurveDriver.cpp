#include "families/drivers/FamInstCurveDriver.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "families/FamilyFailures.h"
#include "families/drivers/JoinSetback.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace brelm {

const PersistentClass<FamInstCurveDriver, StructCurveDriverBase> FamInstCurveDriver::kClass{
    "FamInstCurveDriver",
    Version{1},
    {
        field("m_setback", &FamInstCurveDriver::m_setback),
        field("m_addCutback", &FamInstCurveDriver::m_addCutback),
        field("m_support", &FamInstCurveDriver::m_support),
        field("m_endRefs", &FamInstCurveDriver::m_endRefs),
    }};

namespace {

constexpr int kControlDataTag = 98'001;

std::optional<Plane> findFacePlane(const GRep* graphics, int tag, const Trf& trf) {
    if (!graphics) {
        return std::nullopt;
    }
    for (const PlacedNode<Geometry>& placed : parseForGeometry(*graphics)) {
        // A copy, so that the shared solid stays compact.
        const Geometry solid(*placed.node);
        if (const Face* face = solid.findFace(tag); face && face->isPlanar()) {
            const Trf toModel = trf * placed.trf;
            return Plane(toModel.transformNormal(face->evaluateNormal()),
                         toModel.transformPoint(face->getPlane()->getOrigin()));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Plane> findPickedPlane(const ADocument& doc, const Pick& pick) {
    const Element* element = doc.getElement(pick.getElementId());
    const auto* instance = dynamic_cast<const FamilyInstance*>(element);
    const int tag = pick.last().getTagFromEnd();
    if (!element || tag == kNoTag) {
        return std::nullopt;
    }
    // The transform of an instance is always current, and its stored graphics only once it is finished.
    const bool isStraight =
        instance && !(instance->isCurveDrivenFramer() && instance->getFamInstCurveDriver()->isCurvedBeam());
    const std::optional<Plane> plane =
        isStraight ? findFacePlane(instance->getGRepFromSymbol(), tag, instance->getTrf()) : std::nullopt;
    return plane ? plane : findFacePlane(element->getGRep(), tag, {});
}

void postEndReferenceError(const FamilyInstance& member, ElementId referencedId, bool asWarning) {
    FailureMessage message{
        asWarning ? FamilyFailures::EndReferenceRemovedWarning : FamilyFailures::EndReferenceRemovedError,
        member.getId()};
    if (referencedId.isElement()) {
        message.setRefToShow(referencedId);
    }
    member.getDocument().postFailure(std::move(message));
}

void FamInstCurveDriver::resetSetback(int end) {
    if (isEndIndex(end)) {
        setField(*this, m_setback[end], 0, AtomKind::computedSymbol);
        setField(*this, m_addCutback[end], false, AtomKind::computedSymbol);
    }
}

void FamInstCurveDriver::updateSetbacks() {
    for (const int end : {0, 1}) {
        const JoinSetback setback = computeJoinSetback(*this, end);
        if (!almostEqual(setback.distance, m_setback[end])) {
            setField(*this, m_setback[end], setback.distance);
        }
        setField(*this, m_addCutback[end], setback.stopsAtFace);
    }
}

void FamInstCurveDriver::getSetbackParents(Arr<Atom>& parents) const {
    for (const int end : {0, 1}) {
        // So the parents change, and the setbacks are worked out anew, when such a step comes or goes.
        if (hasEndFittingStep(getInstance(), end)) {
            continue;
        }
        for (const AtomKind kind : {AtomKind::endJoin, AtomKind::endExtended, AtomKind::endExtensionStep}) {
            parents.emplace_back(kind, getElementId(), end);
        }
        for (const ElementId id : findSetbackNeighbours(*this, end)) {
            addSetbackParentsOf(*getDocument().getElement(id), parents);
        }
    }
}

std::array<double, 2> FamInstCurveDriver::getSolidShortenings() const {
    std::array<double, 2> shortenings = m_setback;
    if (const auto* cell = getInstance().getCell<GeomPositioningCell>()) {
        for (const int end : {0, 1}) {
            shortenings[end] += hasEndFittingStep(getInstance(), end) ? 0 : cell->getShortening(end, m_addCutback[end]);
        }
    }
    return shortenings;
}

void FamInstCurveDriver::boundCurveByRealGeomEnd(int end, GCurve& curve) const {
    if (isEndIndex(end)) {
        const CurveProjection foot = curve.projectPoint(computeSolidCurve()->getEnd(end));
        curve.setEndParam(foot.nearerEnd, foot.param);
    }
}

void FamInstCurveDriver::setSupport(int end, EndSupport support) {
    if (isEndIndex(end) && setField(*this, m_support[end], support, AtomKind::computedSymbol)) {
        markParameterTouched(end == 0 ? ParamId::startExtendedAtWall : ParamId::endExtendedAtWall);
    }
}

bool FamInstCurveDriver::isPrimaryBeamInColumnJoin(int end) const {
    if (!isAttachedToColumn(end)) {
        return false;
    }
    ElementId firstId;
    for (const EndInfo& elem : getElemsAtControlJoin(end)) {
        const auto* beam = getDocument().get<FamilyInstance>(elem.id);
        if (!beam || beam->getStructType() != StructType::Beam || elem.isAtSide()) {
            continue;
        }
        if (isBeamEndExtended(*beam, elem.end)) {
            return elem.id == getElementId();
        }
        firstId = firstId.isValid() ? firstId : elem.id;
    }
    return !firstId.isValid() || firstId == getElementId();
}

void FamInstCurveDriver::setEndRef(int end, const Pick& pick) {
    if (isEndIndex(end)) {
        setField(*this, m_endRefs[end], pick.isEmpty() ? std::nullopt : std::optional(pick), AtomKind::computedSymbol);
    }
}

void FamInstCurveDriver::removeEndRef(int end) {
    setEndRef(end, Pick());
}

bool FamInstCurveDriver::canSetEndRef(const FamilyInstance& instance, int end) {
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    return driver && instance.structMaterial() != StructuralMaterialType::Concrete && driver->isStructJoinedAtEnd(end);
}

bool FamInstCurveDriver::isEndReferencePickValid(const FamilyInstance& instance, const Pick& pick, int end) {
    if (!canSetEndRef(instance, end) || pick.getElementId() == instance.getId()) {
        return false;
    }
    const FamInstCurveDriver& driver = *instance.getFamInstCurveDriver();
    const Arr<ElementId> joined = driver.getReferencedElements(end);
    const std::optional<Plane> plane = findPickedPlane(instance.getDocument(), pick);
    return plane && std::ranges::find(joined, pick.getElementId()) != joined.end() &&
           !vecsAreOrthogonal(plane->getNorm(), driver.getTangAtEnd(end), kAngleTolerance);
}

bool FamInstCurveDriver::isEndReferenceOf(const Element& element, const FamilyInstance& member) {
    const FamInstCurveDriver* driver = member.getFamInstCurveDriver();
    return driver && std::ranges::any_of(driver->m_endRefs, [&](const std::optional<Pick>& pick) {
               return pick && pick->getElementId() == element.getId();
           });
}

std::optional<Plane> FamInstCurveDriver::getEndRefPlane(int end) const {
    return getEndRef(end) ? findPickedPlane(getDocument(), *getEndRef(end)) : std::nullopt;
}

BeamVJustification FamInstCurveDriver::getBeamVJustification() const {
    const auto* cell = getInstance().getCell<GeomPositioningCell>();
    switch (cell ? cell->getZJustification(0) : ZJustification::Origin) {
        case ZJustification::Top: return BeamVJustification::Top;
        case ZJustification::Bottom: return BeamVJustification::Bottom;
        default: return BeamVJustification::Center;
    }
}

FamilyBoxAndOrigin FamInstCurveDriver::getFamDefinitionBBoxAndOrigin() const {
    const FamilySymbol& type = getInstance().getPrimaryFamilySymbol();
    return {type.getBBox(), type.getOrigin()};
}

Owner<GGroup> FamInstCurveDriver::generateGraphicsForControlData() const {
    auto group = std::make_unique<GGroup>(kControlDataTag);
    for (const int end : {0, 1}) {
        group->add<GPoint>(getControlPnt(end), kControlDataTag + 1 + end).setVisibleType(VisibleType::Hidden);
    }
    return group;
}

void FamInstCurveDriver::updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) {
    StructCurveDriverBase::updateSupportsAtEnd(end, nearby);
    const Pick* reference = getEndRef(end);
    if (!reference) {
        return;
    }
    const ElementId referencedId = reference->getElementId();
    const Arr<ElementId> joined = getReferencedElements(end);
    if (std::ranges::find(joined, referencedId) == joined.end()) {
        removeEndRef(end);
        postEndReferenceError(getInstance(), referencedId);
    }
}

void FamInstCurveDriver::addDeletionParents(DeletionParents& parents) const {
    StructCurveDriverBase::addDeletionParents(parents);
    for (const std::optional<Pick>& pick : m_endRefs) {
        parents.addWatched(pick ? pick->getElementId() : kInvalidId);
    }
}

void FamInstCurveDriver::updateForDeletion(UpdateForDeletionArgs& args) {
    StructCurveDriverBase::updateForDeletion(args);
    for (const int end : {0, 1}) {
        if (m_endRefs[end] && args.isDeleted(m_endRefs[end]->getElementId())) {
            removeEndRef(end);
        }
    }
}

}  // namespace brelm
