// Making and storing an isolated foundation's data, and its part in regeneration and deletion.

#include "foundations/StructFootingUserData.h"

#include "analytical/geometry/MemberCurves.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/SupportLookup.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/GeomStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "foundations/AnalyticalJoinRegenStep.h"
#include "graphics/GGroup.h"
#include "shared/AnalyticalModelLink.h"
#include "shared/CategoryCheck.h"

namespace trabeon {

const PersistentClass<StructFootingUserData, FamInstUserData> StructFootingUserData::kClass{
    "StructFootingUserData",
    Version{5},
    {
        field("m_analyticalModelId", &StructFootingUserData::m_analyticalModelId),
        field("m_analyzesAs", &StructFootingUserData::m_analyzesAs),
    }};

StructFootingUserData::StructFootingUserData() = default;

StructFootingUserData::StructFootingUserData(FamilyInstance& instance) : FamInstUserData(instance) {}

StructFootingUserData::~StructFootingUserData() = default;

void StructFootingUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

void StructFootingUserData::setAnalyzesAs(AnalyzesAsType value) {
    setField(*this, m_analyzesAs, value);
}

void StructFootingUserData::preMoveUpdateIfNeeded(const IdSet& /*movedIds*/) {
    // Not yet available: the attachment data
}

void StructFootingUserData::checkAndDropAttachement(ElementId /*otherId*/) {
    // Not yet available: the attachment data
}

void StructFootingUserData::postRegenUpdateIfNeeded(const IdSet& /*changedIds*/) {
    // Not yet available: the attachment data
}

void StructFootingUserData::getDetermRegenSteps(OwnerArr<RegenStep>& /*steps*/) const {
    // Not yet available: the attachment data
}

void StructFootingUserData::getAllAtoms(Arr<Atom>& atoms) const {
    // Not yet available: the attachment data
    atoms.emplace_back(AtomKind::analyticalGeometry, getElementId());
}

void StructFootingUserData::getComputeTrfParents(Arr<Atom>& /*parents*/) const {
    // Not yet available: the attachment data
}

void StructFootingUserData::addComputedDataParents(Arr<Atom>& parents) const {
    for (const BaseElevationType type : {BaseElevationType::Project, BaseElevationType::Shared}) {
        Level::getRegenParents4RefHeight(getDocument(), type, parents);
    }
}

bool StructFootingUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const FamilyInstance& footing = getInstance();
    bool hasJoinStep = false;
    if (atom.getKind() == AtomKind::geomStep && atom.getElementId() == footing.getId()) {
        const GeomStep* adjustment = AnalyticalUtil::getAnalyticalAdjustmentGStep(footing);
        const int stepId =
            adjustment ? adjustment->getId() : AnalyticalUtil::getAnalyticalGStepId(getDocument(), footing.getId());
        hasJoinStep = stepId != GeomStep::kNoId && stepId == atom.getOtherData() &&
                      repository.addStep(std::make_unique<AnalyticalJoinRegenStep>(footing.getId(), stepId));
    }
    return AnalyticalUtil::propagateStepsForSupport(footing, atom, repository) || hasJoinStep ||
           SignificantStructuralParamsRegenStep::propagateThisStep(footing, repository);
}

void StructFootingUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getDocument(), children);
}

OwnerArr<GGroup> StructFootingUserData::onFinish() {
    postIfCategoryChanged(getInstance(), CategoryId::structuralFoundations);
    return {};
}

void StructFootingUserData::addDeletionParents(DeletionParents& parents) const {
    // Not yet available: the attachment data
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructFootingUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    // Not yet available: the attachment data
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

}  // namespace trabeon
