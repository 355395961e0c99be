/*
 * Works out and keeps, per end of a beam or brace, where the solid stops: a setback distance,
 * whether the end stops at a face, how it rests on a wall, and an optional picked face to cut back
 * from. The distances come from computeJoinSetback, and getSetbackParents lists the atoms they
 * depend on, so a new input to the one needs a matching atom in the other. A picked face of an
 * instance is reached through the type that draws it, so the stored paths are rewritten when that
 * type changes or is deleted. Whoever replaces a path must also see that the computed types it
 * leaves are released.
 */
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
#include "families/types/ComputedSymbols.h"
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

// The group takes this tag and its points the next two, so end 0 is 98002 and end 1 is 98003.
constexpr int kControlDataTag = 98'001;

std::optional<Plane> findFacePlane(const GRep* graphics, int tag, const Trf& trf) {
    if (!graphics) {
        return std::nullopt;
    }
    for (const PlacedNode<Geometry>& placed : parseForGeometry(*graphics)) {
        // A copy, so that the shared solid stays compact.
        const Geometry solid(*placed.node);
        // A curved face, or a solid without the tag, does not end the search: a later solid may
        // still hold a flat face with that tag.
        if (const Face* face = solid.findFace(tag); face && face->isPlanar()) {
            // The node's own placement applies first, then the transform that the caller gives for
            // the graphics as a whole.
            const Trf toModel = trf * placed.trf;
            return Plane(toModel.transformNormal(face->evaluateNormal()),
                         toModel.transformPoint(face->getPlane()->getOrigin()));
        }
    }
    return std::nullopt;
}

/// A face of a family instance is picked through the type that draws it: the instance, then that type.
const FamilyInstance* instancePickedThroughType(const ADocument& doc, const Pick& pick) {
    // A path of one entry has no type in it to swap, so such a pick is left alone by the code that
    // follows types.
    if (pick.size() < 2 || pick.first().getKind() != PickKind::Instance) {
        return nullptr;
    }
    return doc.get<FamilyInstance>(pick.getElementId());
}

/// The same pick, through another type.
Pick throughType(const Pick& pick, ElementId typeId) {
    Pick result;
    for (int index = 0; index < pick.size(); ++index) {
        const ElemPick& entry = pick[index];
        // Entry 0 is the instance and entry 1 the type that draws it; deeper entries and all tags
        // are carried over. The path A, T1, N becomes A, T2, N.
        result.pushElementId(index == 1 ? typeId : entry.getElementId());
        for (const int tag : entry.getTags()) {
            result.pushTag(tag);
        }
        // A linear entry also carries which end was picked, which setKind alone would lose.
        if (entry.getKind() == PickKind::Linear) {
            result.setLinear(entry.getEnd());
        } else {
            result.setKind(entry.getKind());
        }
    }
    if (pick.isSubelement()) {
        result.markSubelement();
    }
    return result;
}

/// Lets go of the computed types that the old path ran through and the new one does not; the last to name one
/// deletes it.
void releaseTypesLeft(const ADocument& doc, const std::optional<Pick>& old, const std::optional<Pick>& now) {
    if (!old) {
        return;
    }
    // Starts at 1 because entry 0 is the picked element itself, not a type that was computed to
    // draw it.
    for (int index = 1; index < old->size(); ++index) {
        const ElementId id = (*old)[index].getElementId();
        // Going from A, T1, N to A, T2, N releases T1 but not N. Without a new path, everything
        // after the first entry is released.
        const bool kept = now && std::ranges::any_of(now->getEntries(),
                                                     [&](const ElemPick& entry) { return entry.getElementId() == id; });
        if (!kept) {
            ComputedSymbols::release(doc, id);
        }
    }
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
    // Graphics from the symbol lie in the type's coordinates, so the instance's transform is
    // applied to them. A curved beam skips this and is read from its stored graphics instead.
    const std::optional<Plane> plane =
        isStraight ? findFacePlane(instance->getGRepFromSymbol(), tag, instance->getTrf()) : std::nullopt;
    // Stored graphics get no further transform. This also serves elements that are not instances,
    // and straight instances whose symbol graphics lack the face.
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
        // The tolerance keeps rounding differences between two runs from counting as a change to
        // the stored distance.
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
        // computeJoinSetback takes its neighbours from the same function, so the parents listed
        // here match the elements that it measures against.
        for (const ElementId id : findSetbackNeighbours(*this, end)) {
            addSetbackParentsOf(*getDocument().getElement(id), parents);
        }
    }
}

std::array<double, 2> FamInstCurveDriver::getSolidShortenings() const {
    // The result adds up two parts: the setback from the join and the shortening from the
    // positioning cell. A setback of 0.5 with a cell shortening of 0.1 gives 0.6; without a cell
    // the setback stands alone.
    std::array<double, 2> shortenings = m_setback;
    if (const auto* cell = getInstance().getCell<GeomPositioningCell>()) {
        for (const int end : {0, 1}) {
            // The flag tells the cell whether the end's cutback or its extension applies. An end
            // with a fitting step gets neither, and computeJoinSetback gives it no setback either.
            shortenings[end] += hasEndFittingStep(getInstance(), end) ? 0 : cell->getShortening(end, m_addCutback[end]);
        }
    }
    return shortenings;
}

void FamInstCurveDriver::boundCurveByRealGeomEnd(int end, GCurve& curve) const {
    if (isEndIndex(end)) {
        // The given curve may run the opposite way to the member, so the end to move is the one
        // nearer to the foot, not the one with the same index.
        const CurveProjection foot = curve.projectPoint(computeSolidCurve()->getEnd(end));
        curve.setEndParam(foot.nearerEnd, foot.param);
    }
}

void FamInstCurveDriver::setSupport(int end, EndSupport support) {
    // The parameter is marked only when setField reports a change, so setting the same support
    // again touches nothing.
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
        // Only beams that end at the join compete; one that passes with its side there does not.
        if (!beam || beam->getStructType() != StructType::Beam || elem.isAtSide()) {
            continue;
        }
        // An extended beam wins even when it is listed after others. Among A, B and C with only C
        // extended, C is primary; with none extended, A is.
        if (isBeamEndExtended(*beam, elem.end)) {
            return elem.id == getElementId();
        }
        firstId = firstId.isValid() ? firstId : elem.id;
    }
    // When no beam ends there, the member asking counts as primary.
    return !firstId.isValid() || firstId == getElementId();
}

void FamInstCurveDriver::setEndRef(int end, const Pick& pick) {
    if (!isEndIndex(end)) {
        return;
    }
    // Copied before setField overwrites the member, since the old path is needed to find the types
    // it leaves.
    std::optional<Pick> old = m_endRefs[end];
    if (setField(*this, m_endRefs[end], pick.isEmpty() ? std::nullopt : std::optional(pick),
                 AtomKind::computedSymbol)) {
        // Runs once the new path is stored, so that this end no longer names the types being
        // released.
        releaseTypesLeft(getDocument(), old, m_endRefs[end]);
    }
}

void FamInstCurveDriver::followReferencedTypes() {
    for (std::optional<Pick>& reference : m_endRefs) {
        const FamilyInstance* picked = reference ? instancePickedThroughType(getDocument(), *reference) : nullptr;
        const ElementId typeId = picked ? picked->getComputedSymbol().getId() : kInvalidId;
        // A path that already runs through the current type is left untouched, so repeated calls
        // change nothing.
        if (picked && (*reference)[1].getElementId() != typeId) {
            // Where the face lies is read from the instance as it is now: only the path changes.
            std::optional<Pick> old = reference;
            setField(*this, reference, std::optional(throughType(*reference, typeId)));
            releaseTypesLeft(getDocument(), old, reference);
        }
    }
}

void FamInstCurveDriver::getReferencedTypeParents(Arr<Atom>& parents) const {
    for (const std::optional<Pick>& reference : m_endRefs) {
        if (reference && instancePickedThroughType(getDocument(), *reference)) {
            // This is the atom of the picked instance, whose computed symbol followReferencedTypes
            // reads.
            parents.emplace_back(AtomKind::computedSymbol, reference->getElementId());
        }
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
    // canSetEndRef comes first because it also proves that the instance has this driver, which is
    // dereferenced below.
    if (!canSetEndRef(instance, end) || pick.getElementId() == instance.getId()) {
        return false;
    }
    const FamInstCurveDriver& driver = *instance.getFamInstCurveDriver();
    const Arr<ElementId> joined = driver.getReferencedElements(end);
    const std::optional<Plane> plane = findPickedPlane(instance.getDocument(), pick);
    // A face whose normal is square to the member lies parallel to it, so the end would never
    // reach its plane. For a beam along X, a face with normal X passes and one with normal Y or Z
    // is refused.
    return plane && std::ranges::find(joined, pick.getElementId()) != joined.end() &&
           !vecsAreOrthogonal(plane->getNorm(), driver.getTangAtEnd(end), kAngleTolerance);
}

bool FamInstCurveDriver::isEndReferenceOf(const Element& element, const FamilyInstance& member) {
    const FamInstCurveDriver* driver = member.getFamInstCurveDriver();
    return driver && std::ranges::any_of(driver->m_endRefs, [&](const std::optional<Pick>& pick) {
               // Only the first entry, the picked element, is compared; a type further along the
               // path does not count as referenced.
               return pick && pick->getElementId() == element.getId();
           });
}

std::optional<Plane> FamInstCurveDriver::getEndRefPlane(int end) const {
    // Also empty when the face can no longer be found or is not flat. computeJoinSetback then goes
    // on to the neighbours, which for a valid reference means the referenced element alone.
    return getEndRef(end) ? findPickedPlane(getDocument(), *getEndRef(end)) : std::nullopt;
}

BeamVJustification FamInstCurveDriver::getBeamVJustification() const {
    const auto* cell = getInstance().getCell<GeomPositioningCell>();
    // The justification at the start stands for the whole member. Without a cell, or with a value
    // other than Top or Bottom, the answer is Center.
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
    // The base class goes first, so the check below sees the joins as it leaves them.
    StructCurveDriverBase::updateSupportsAtEnd(end, nearby);
    const Pick* reference = getEndRef(end);
    if (!reference) {
        return;
    }
    // Copied out because the pointer leads into m_endRefs, which removeEndRef empties before the
    // id is used for the message.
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
        // The types on a path too, so that a face picked through one is told when it goes.
        for (const ElemPick& entry : pick ? pick->getEntries() : Arr<ElemPick>()) {
            parents.addWatched(entry.getElementId());
        }
    }
}

void FamInstCurveDriver::updateForDeletion(UpdateForDeletionArgs& args) {
    StructCurveDriverBase::updateForDeletion(args);
    for (const int end : {0, 1}) {
        const std::optional<Pick>& reference = m_endRefs[end];
        // Any deleted entry matters, whether the picked element or a type on its path; other
        // references stay as they are.
        if (!reference || std::ranges::none_of(reference->getEntries(), [&](const ElemPick& entry) {
                return args.isDeleted(entry.getElementId());
            })) {
            continue;
        }
        // A face of an instance stays where it is when the type that drew it goes: the path follows the instance
        // onto the type that draws it now. Without the picked element, or without a type to follow, the end lets go.
        const FamilyInstance* picked =
            args.isDeleted(reference->getElementId()) ? nullptr : instancePickedThroughType(getDocument(), *reference);
        const ElementId typeId = picked ? picked->getComputedSymbol().getId() : kInvalidId;
        const ElementId primaryId = picked ? picked->getPrimaryFamilySymbol().getId() : kInvalidId;
        // The type that draws the instance now is preferred, and its primary type is the fallback.
        // If T1 goes and A is now drawn by T2, the path A, T1 becomes A, T2; if T2 goes too, it
        // runs through the primary type, and if that is deleted as well, the reference is cleared.
        const ElementId followed = !args.isDeleted(typeId) ? typeId : primaryId;
        // What else the path ran through is released by the deletion itself.
        const bool follows = picked && followed.isValid() && !args.isDeleted(followed);
        // Written directly and not through setEndRef, which would release the old types a second
        // time while the deletion is already doing so.
        setField(*this, m_endRefs[end], follows ? std::optional(throughType(*reference, followed)) : std::nullopt,
                 AtomKind::computedSymbol);
    }
}

}  // namespace brelm
