/*
 * Builds solids for one instance from its family's geometry and keeps the step that does so only
 * while the instance needs it. Regeneration gathers the instance's values, has the family build
 * the solids in its own coordinates, then moves them to the instance and stores them. After that,
 * updateCopyStep checks whether the step still belongs there. Steps are not added or removed by it
 * during regeneration; that is put off to a callback.
 */
#include "families/solids/CopyGeomToInstGStep.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/GeomStepList.h"
#include "families/FamilyFailures.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/SketchedFormGStep.h"
#include "families/types/FamilySymbol.h"
#include "geometry/curves/GArc.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

const PersistentClass<CopyGeomToInstGStep, GeomStep> CopyGeomToInstGStep::kClass{
    "CopyGeomToInstGStep",
    Version{1},
    {
        field("m_allDetailLevels", &CopyGeomToInstGStep::m_allDetailLevels),
    }};

namespace {

// An instance without a curve driver is answered first, before the structural driver is asked for.
bool isCurvedMember(const FamilyInstance& instance) {
    return instance.getCurveDriver() && instance.getStructCurveDriverBase()->isCurvedBeam();
}

/// In the family's coordinates. The computed symbol may not be there yet, so they come from the family itself.
std::optional<Arr<DetailedSolid>> buildSolidsOf(const FamilyInstance& instance) {
    // Later values replace earlier ones of the same name: first the type's, then the solid length,
    // then the instance's own parameters. A parameter that yields no number leaves the earlier
    // value in place.
    FormulaValues values = instance.getPrimaryFamilySymbol().getFormulaValues();
    values[kMemberLengthName] = instance.getSolidLength();
    for (const FamilyParam& param : instance.getPrimaryFamilySymbol().getParams().listFamParams()) {
        if (const std::optional<double> value = param.isInstance ? instance.getDoubleParam(param.id) : std::nullopt) {
            values[param.name] = *value;
        }
    }
    Owner<GCurve> bend;
    if (isCurvedMember(instance)) {
        // The curve is taken back through the instance's transform because the solids are built in
        // the family's coordinates. For a straight member it stays null. The cast below relies on
        // the solid curve of a curved member being an arc.
        bend = instance.getStructCurveDriverBase()->computeSolidCurve();
        bend->transform(instance.getTrf().inverse());
    }
    return instance.getFamily().getGeometry().buildSolids(values, static_cast<const GArc*>(bend.get()));
}

}  // namespace

const CopyGeomToInstGStep* CopyGeomToInstGStep::getCopyStep(const Element& element) {
    return element.getGeomSteps() ? element.getGeomSteps()->find<CopyGeomToInstGStep>() : nullptr;
}

void CopyGeomToInstGStep::setCopiesAllDetailLevels(bool all) {
    setField(*this, m_allDetailLevels, all, AtomKind::geomStep, getId());
}

void CopyGeomToInstGStep::getParents(Arr<Atom>& parents) const {
    for (const AtomKind kind : {AtomKind::computedSymbol, AtomKind::placement, AtomKind::instanceType}) {
        parents.emplace_back(kind, getElementId());
    }
    parents.push_back(Atom::parameter(getElementId(), ParamId::structuralMaterial));
    // The module must be loaded before its instance is asked for the settings.
    if (DLLAccess_Trabeon::isLoaded() && FamInstUtil::isStructuralSteelElement(*getElement())) {
        // That setting switches the miters of steel members off.
        parents.emplace_back(AtomKind::boundarySetback,
                             DLLAccess_Trabeon::getInstance().getStructuralSettingsId(getDocument()));
    }
}

// On failure it posts a message that offers deletion and returns before adding a solid or checking
// the step.
Err CopyGeomToInstGStep::regen(Element& element) {
    auto& instance = static_cast<FamilyInstance&>(element);
    std::optional<Arr<DetailedSolid>> solids = buildSolidsOf(instance);
    if (!solids) {
        getDocument().postFailure(
            FailureMessage{FamilyFailures::CannotMakeMember, instance.getId()}.addDeleteResolution());
        return Err::Failed;
    }
    for (DetailedSolid& built : *solids) {
        // Unless the step copies all detail levels, solids that do not show at Fine are dropped. A
        // kept one with levels 4 is stored below with the mask 8.
        if (m_allDetailLevels || showsAt(built.levels, DetailLevel::Fine)) {
            built.solid->transform(instance.getTrf());
            finishSolid(*built.solid, FamInstUtil::getMaterialId(instance));
            // The mask of a step's solid counts the levels from bit 1.
            instance.getGeomStepsForWrite().getSolidsForWrite().emplace_back(std::move(built.solid),
                                                                             static_cast<int>(built.levels) << 1);
        }
    }
    updateCopyStep(instance);
    return Err::Ok;
}

bool instanceHasOwnGeometry(const Element& element) {
    return CopyGeomToInstGStep::getCopyStep(element) || SketchedFormGStep::getFormStep(element);
}

// Leaves an instance with a sketched form alone. An existing copy step is opened for writing only
// if it does not yet copy all levels.
void addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(FamilyInstance& instance) {
    if (SketchedFormGStep::getFormStep(instance)) {
        return;
    }
    if (!CopyGeomToInstGStep::getCopyStep(instance)) {
        instance.getGeomStepsForWrite().addGStep(std::make_unique<CopyGeomToInstGStep>());
    } else if (!CopyGeomToInstGStep::getCopyStep(instance)->copiesAllDetailLevels()) {
        instance.getGeomStepsForWrite().findForWrite<CopyGeomToInstGStep>()->setCopiesAllDetailLevels(true);
    }
}

// A step is wanted for a curved member or where a later step works on its solid, and the answer is
// true when wanted and present differ. A straight member with an uncut step gives false != true,
// so the step should go; a curved one without a step gives true != false, so one should come.
bool isCopyStepOutOfDate(const FamilyInstance& instance) {
    const CopyGeomToInstGStep* step = CopyGeomToInstGStep::getCopyStep(instance);
    // The copy is cut when it is no longer the last step that makes or changes a solid.
    const bool isCut = step && instance.getGeomSteps()->lastBRepGStep() != step->getId();
    return (isCut || isCurvedMember(instance)) != (step != nullptr);
}

void updateCopyStep(FamilyInstance& instance) {
    if (!isCopyStepOutOfDate(instance)) {
        return;
    }
    if (instance.getDocument().isInRegen()) {
        // Captures the id and not the reference, since the instance may be gone when the callback
        // runs. The whole check is then repeated, so a second callback for the same instance finds
        // nothing left to do.
        instance.getDocument().postAfterExecutionCallback(
            std::make_unique<FunctionCallback>([id = instance.getId()](ADocument& doc) {
                if (auto* later = doc.get<FamilyInstance>(id)) {
                    updateCopyStep(*later);
                }
                return Err::Ok;
            }));
    } else if (const CopyGeomToInstGStep* step = CopyGeomToInstGStep::getCopyStep(instance)) {
        // An outdated step that is present can only be an unwanted one, so it is removed; the
        // branch below handles the missing one.
        instance.getGeomStepsForWrite().removeGStep(step->getId());
        instance.markAtomTouched(AtomKind::element);
    } else {
        addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(instance);
    }
}

}  // namespace brelm
