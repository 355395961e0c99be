// Keeping the step of an end, what it depends on, and when it gives up. The cutting is in BeamMiterCut.cpp.

#include "framing/miters/BeamMiterGStep.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/SuspendAtomVerification.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/MiterCallbacks.h"
#include "framing/miters/MiterGeometry.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

// The plane is kept together with its flag, since adjustGRepCurves reads both and does nothing
// while the flag is false.
const PersistentClass<BeamMiterGStep, GeomStep> BeamMiterGStep::kClass{
    "BeamMiterGStep",
    Version{3},
    {
        field("m_end", &BeamMiterGStep::m_end),
        field("m_otherInfoAtMiter", &BeamMiterGStep::m_otherInfoAtMiter),
        field("m_bMiterPlaneIsSet", &BeamMiterGStep::m_bMiterPlaneIsSet),
        field("m_miterPlane", &BeamMiterGStep::m_miterPlane),
    }};

namespace {

/// The one other extended beam of this type, at a join of beam ends only, if it shares a plane with this one.
const FamilyInstance* findMiterPartner(const FamilyInstance* beam, int end) {
    if (!beam || !isBeamExtendedAtEnd(*beam, end)) {
        return nullptr;
    }
    Arr<const FamilyInstance*> partners;
    for (const EndInfo& entry : FamInstUtil::getLogicalEndJoins(*beam, end)) {
        if (entry.id == beam->getId()) {
            continue;
        }
        const auto* other = beam->getDocument().get<FamilyInstance>(entry.id);
        // One such entry ends the search instead of being passed over: a column in the join, or a
        // beam met at its side, means no partner at all.
        if (entry.isAtSide() || !JoinStatusUtil::canBeamSupportExtension(other)) {
            return nullptr;
        }
        // Retracted beams and beams of another type do not count, but do not spoil the search
        // either. With A and B extended and of one type and C retracted, A gets B; once C of that
        // type is extended too, there are two candidates and A gets none.
        if (isBeamExtendedAtEnd(*other, entry.end) && other->getTypeId() == beam->getTypeId()) {
            partners.push_back(other);
        }
    }
    // The count is tested first, so that partners[0] exists when the planes are compared.
    const bool isFound = partners.size() == 1 &&
                         (inCommonPlaneNoOffset(*beam, *partners[0]) || inCommonVerticalPlane(*beam, *partners[0]));
    return isFound ? partners[0] : nullptr;
}

// Needs exactly two extended ends, one of them this one. For end 0 of A, the set {A 0, B 1} loses
// A 0 and leaves B 1, while a third extended end gives nothing. Unlike findMiterPartner, it
// compares neither types nor planes.
std::optional<EndInfo> findOtherMiterEnd(const FamilyInstance& beam, int end) {
    Set<EndInfo> extended = JoinStatusUtil::getExtendedBeamsAtJoin(beam, end);
    return extended.size() == 2 && extended.erase({beam.getId(), end}) > 0 ? std::optional(*extended.begin())
                                                                           : std::nullopt;
}

Atom firstSolidStepAtom(const Element& element) {
    const GeomStepList* steps = element.getGeomSteps();
    return Atom::geomStep(element.getId(), steps ? steps->firstBRepGStep() : GeomStep::kNoId);
}

}  // namespace

void suspendGStepAtomVerification(const GeomStep& step) {
    SuspendAtomVerification::untilNextRegeneration(step.getDocument(), Set<Atom>{step.getAtom()});
}

// Returns the first step found for the end. addBeamMiterGStep removes an earlier step before it
// adds one, so that an end does not gather several.
const BeamMiterGStep* BeamMiterGStep::getBeamMiterGStep(const Element& element, int end) {
    if (const GeomStepList* steps = element.getGeomSteps()) {
        for (const BeamMiterGStep* step : steps->findAll<BeamMiterGStep>()) {
            if (step->m_end == end) {
                return step;
            }
        }
    }
    return nullptr;
}

BeamMiterGStep* BeamMiterGStep::getBeamMiterGStepForWrite(Element& element, int end) {
    // The search runs on the read-only list first, so the list is opened for writing only when
    // there is a step to change.
    const BeamMiterGStep* step = getBeamMiterGStep(element, end);
    return step ? static_cast<BeamMiterGStep*>(element.getGeomStepsForWrite().findGStepForWrite(step->getId()))
                : nullptr;
}

Err BeamMiterGStep::addBeamMiterGStep(FamilyInstance& beam, int end, const EndInfo& other, StepChange when) {
    const BeamMiterGStep* existing = getBeamMiterGStep(beam, end);
    // Leaving before the removal below keeps a step that already faces this same end, along with
    // the plane it holds. A beam whose steel cell has graphics gets no step.
    if (const SteelElementCell* steel = SteelElementCell::getSteelElementProperties(beam);
        (steel && steel->hasGraphics()) || (existing && existing->m_otherInfoAtMiter == other)) {
        return Err::Ok;
    }
    removeBeamMiterGStep(beam, end, when);
    // The callback is given ends by id and not by pointer, and it is posted after the removal of
    // the earlier step.
    if (when == StepChange::deferred) {
        beam.getDocument().postAfterExecutionCallback(
            std::make_unique<AddBeamMiterGStepCallback>(EndInfo{beam.getId(), end}, other));
        return Err::Ok;
    }
    // The miter cuts solids in the beam's own step list, so the step that copies the family's
    // geometry to the instance must come before it. If there is none, the call fails, and a step
    // removed above is not put back.
    addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(beam);
    const CopyGeomToInstGStep* copyStep = CopyGeomToInstGStep::getCopyStep(beam);
    if (!copyStep) {
        dbgWarn("Where is the Copy Step?");
        return Err::Failed;
    }
    suspendGStepAtomVerification(*copyStep);
    suspendGStepAtomVerification(beam.getGeomStepsForWrite().addGStep(std::make_unique<BeamMiterGStep>(end, other)));
    return Err::Ok;
}

void BeamMiterGStep::removeBeamMiterGStep(Element& beam, int end, StepChange when) {
    const BeamMiterGStep* step = getBeamMiterGStep(beam, end);
    if (!step) {
        return;
    }
    // The way for a caller inside a regeneration: regen runs on the very step that it asks to have
    // removed, so the step must outlive the call.
    if (when == StepChange::deferred) {
        beam.getDocument().postAfterExecutionCallback(
            std::make_unique<RemoveMiterGStepCallback>(EndInfo{beam.getId(), end}));
        beam.getGeomSteps()->removeGeomStepDeferred(step->getId());
    } else {
        // Done before the removal, because the atom is read from the step itself.
        suspendGStepAtomVerification(*step);
        beam.getGeomStepsForWrite().removeGStep(step->getId());
    }
}

void BeamMiterGStep::setEnd(int end) {
    setField(*this, m_end, end, AtomKind::geomStep, getId());
}

void BeamMiterGStep::setOtherInfoAtMiter(const EndInfo& other) {
    setField(*this, m_otherInfoAtMiter, other, AtomKind::geomStep, getId());
}

void BeamMiterGStep::getParents(Arr<Atom>& parents) const {
    const auto* beam = dynamic_cast<const FamilyInstance*>(getElement());
    // The partner is looked up in the join as it is now, not taken from the stored other end. A
    // partner is found only for a beam that is not null, so `beam` can be used inside. Each of the
    // two members gives four atoms, eight in all; without a partner there are none, not even for
    // the beam itself.
    if (const FamilyInstance* partner = findMiterPartner(beam, m_end)) {
        for (const FamilyInstance* member : {partner, beam}) {
            const ElementId id = member->getId();
            parents.insert(parents.end(), {{AtomKind::placement, id},
                                           Atom::parameter(id, ParamId::phaseCreated),
                                           Atom::parameter(id, ParamId::phaseDemolished),
                                           firstSolidStepAtom(*member)});
        }
    }
}

void BeamMiterGStep::getOrderOnlyParents(Arr<Atom>& parents) const {
    const auto* beam = dynamic_cast<const FamilyInstance*>(getElement());
    if (const FamilyInstance* partner = findMiterPartner(beam, m_end)) {
        parents.insert(parents.end(), {firstSolidStepAtom(*beam), firstSolidStepAtom(*partner)});
    }
}

const FamilyInstance* BeamMiterGStep::findOtherBeam(const FamilyInstance& beam) {
    // A valid stored id is used as it is, without another look at the join. If the search finds no
    // other end, the stored value stays unchanged.
    if (!m_otherInfoAtMiter.id.isValid()) {
        m_otherInfoAtMiter = findOtherMiterEnd(beam, m_end).value_or(m_otherInfoAtMiter);
    }
    return getDocument().get<FamilyInstance>(m_otherInfoAtMiter.id);
}

// Once the element is known to be a family instance, the result is Ok even when no miter can be
// made. An end that can no longer have a miter gives up its step; a cut that fails keeps the step
// and is reported through a callback.
Err BeamMiterGStep::regen(Element& element) {
    auto* beam = dynamic_cast<FamilyInstance*>(&element);
    if (!beam) {
        dbgWarn("Bad arguments");
        return Err::Failed;
    }
    // Concrete members are merged at joins instead of mitered, and a retracted end has nothing to
    // cut.
    if (beam->structMaterial() == StructuralMaterialType::Concrete || !isBeamExtendedAtEnd(*beam, m_end)) {
        removeBeamMiterGStep(*beam, m_end, StepChange::deferred);
        return Err::Ok;
    }
    // The step stays in the list but cuts nothing, so it can work again once the setting is
    // changed.
    if (DLLAccess_Trabeon::getInstance().getBoundarySetbackDisabledForSteelElements(getDocument()) &&
        FamInstUtil::isStructuralSteelElement(*beam)) {
        return Err::Ok;
    }
    const FamilyInstance* other = findOtherBeam(*beam);
    if (!other) {
        removeBeamMiterGStep(*beam, m_end, StepChange::deferred);
    } else if (!canMiterEnds(*beam, m_end, *other, m_otherInfoAtMiter.end) || failed(cutEndAtMiter(*beam, *other))) {
        getDocument().postAfterExecutionCallback(
            std::make_unique<MiterErrorCallback>(EndInfo{beam->getId(), m_end}, m_otherInfoAtMiter));
    }
    return Err::Ok;
}

void BeamMiterGStep::addDeletionParentsGStep(DeletionParents& parents) const {
    // regen removes the step when the partner can no longer be found.
    parents.addWatched(m_otherInfoAtMiter.id);
}

void BeamMiterGStep::dump(ADumpContext& dc) const {
    GeomStep::dump(dc);
    dc.printf("(end=%d)", m_end);
    // The format takes a 64-bit integer, so value() must keep that width.
    dc.printf("(other Miter Beam's ID=%I64d)", m_otherInfoAtMiter.id.value());
    dc.printf("(other Miter Beam's end=%d)", m_otherInfoAtMiter.end);
}

}  // namespace trabeon
