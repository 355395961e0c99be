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
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/Detaching.h"
#include "shared/AnalyticalModelLink.h"
#include "shared/CategoryCheck.h"

namespace trabeon {

// Ties a foundation's attachments and its analytical model into regeneration and deletion.
// Attachment work is handed to m_oAttData, which is tested for null before each use. When a
// geometry step of the foundation changes, propagateStep checks whether it is the one behind the
// analytical geometry and, if so, adds an AnalyticalJoinRegenStep, which carries the change to the
// analyticalGeometry atom that getAllAtoms lists.
const PersistentClass<StructFootingUserData, FamInstUserData> StructFootingUserData::kClass{
    "StructFootingUserData",
    Version{5},
    {
        field("m_oAttData", &StructFootingUserData::m_oAttData),
        field("m_analyticalModelId", &StructFootingUserData::m_analyticalModelId),
        field("m_analyzesAs", &StructFootingUserData::m_analyzesAs),
    }};

// Attachment data exists from the start even without an instance; bindTo later hands it the
// element.
StructFootingUserData::StructFootingUserData() : m_oAttData(std::make_unique<StructAttData>()) {}

StructFootingUserData::StructFootingUserData(FamilyInstance& instance)
    : FamInstUserData(instance), m_oAttData(std::make_unique<StructAttData>()) {}

// Defined here because the header only forward declares AttachmentDataInterface, and the owner
// needs the complete type to delete it.
StructFootingUserData::~StructFootingUserData() = default;

void StructFootingUserData::bindTo(Element& element) {
    // The base class is bound first, then the attachment data gets the same element, so both refer
    // to one owner.
    FamInstUserData::bindTo(element);
    if (m_oAttData) {
        m_oAttData->bindTo(element);
    }
}

void StructFootingUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

void StructFootingUserData::setAnalyzesAs(AnalyzesAsType value) {
    setField(*this, m_analyzesAs, value);
}

void StructFootingUserData::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    if (m_oAttData) {
        m_oAttData->preMoveUpdateIfNeeded(movedIds);
    }
}

void StructFootingUserData::checkAndDropAttachement(ElementId otherId) {
    if (m_oAttData) {
        m_oAttData->removeRefsToElement(otherId);
    }
}

void StructFootingUserData::postRegenUpdateIfNeeded(const IdSet& changedIds) {
    detachMovedAttachments(getDocument(), getInstance(), changedIds);
}

void StructFootingUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // A nested foundation goes where the instance that holds it puts it.
    if (m_oAttData && !getInstance().getSuperComponentId().isValid()) {
        m_oAttData->getDetermRegenSteps(steps);
    }
}

void StructFootingUserData::getAllAtoms(Arr<Atom>& atoms) const {
    if (m_oAttData) {
        m_oAttData->getAllAtoms(atoms);
    }
    // Listed even without attachment data, since it is the atom that the join step computes.
    atoms.emplace_back(AtomKind::analyticalGeometry, getElementId());
}

void StructFootingUserData::getComputeTrfParents(Arr<Atom>& parents) const {
    if (m_oAttData) {
        m_oAttData->getComputeTrfParents(parents);
    }
}

void StructFootingUserData::addComputedDataParents(Arr<Atom>& parents) const {
    // Elevations can be asked for against either base, so both reference heights are parents. With
    // the project base alone, a change of the shared one would leave shared elevations stale.
    for (const BaseElevationType type : {BaseElevationType::Project, BaseElevationType::Shared}) {
        Level::getRegenParents4RefHeight(getDocument(), type, parents);
    }
}

bool StructFootingUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const FamilyInstance& footing = getInstance();
    bool hasJoinStep = false;
    if (atom.getKind() == AtomKind::geomStep && atom.getElementId() == footing.getId()) {
        // An adjustment step takes precedence; the general analytical step is looked up only when
        // there is none.
        const GeomStep* adjustment = AnalyticalUtil::getAnalyticalAdjustmentGStep(footing);
        const int stepId =
            adjustment ? adjustment->getId() : AnalyticalUtil::getAnalyticalGStepId(getDocument(), footing.getId());
        // The atom's other data is the id of the changed step. If the analytical step is 7, an
        // atom for step 5 adds nothing and one for step 7 adds the join step. The test for kNoId
        // comes first so that a missing step can't match an atom.
        hasJoinStep = stepId != GeomStep::kNoId && stepId == atom.getOtherData() &&
                      repository.addStep(std::make_unique<AnalyticalJoinRegenStep>(footing.getId(), stepId));
    }
    // Support steps are tried whether or not a join step was added, because that flag is read
    // second. The step for significant parameters is tried only if both are false.
    return AnalyticalUtil::propagateStepsForSupport(footing, atom, repository) || hasJoinStep ||
           SignificantStructuralParamsRegenStep::propagateThisStep(footing, repository);
}

void StructFootingUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getDocument(), children);
}

OwnerArr<GGroup> StructFootingUserData::onFinish() {
    // The category is checked for its side effect alone; no graphics are returned.
    postIfCategoryChanged(getInstance(), CategoryId::structuralFoundations);
    return {};
}

void StructFootingUserData::addDeletionParents(DeletionParents& parents) const {
    if (m_oAttData) {
        m_oAttData->addDeletionParents(parents);
    }
    // Stands outside the test above because the link to the model does not depend on attachments.
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructFootingUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    if (m_oAttData) {
        m_oAttData->updateForDeletion(args);
    }
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

}  // namespace trabeon
