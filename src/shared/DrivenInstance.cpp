// Hidden instances that follow their owners: their making, and the steps that keep their type and parameters in step.
#include "shared/DrivenInstance.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "module/TrabeonFailures.h"
#include "trusses/TrussElement.h"
#include "trusses/layout/TrussLayoutProvider.h"

namespace trabeon {

// The older name stands beside the current one for data stored under it. The parameter ids are the
// only field listed.
const PersistentClass<SymbolHandlerFamInstUserData, FamInstUserData> SymbolHandlerFamInstUserData::kClass{
    "SymbolHandlerFamInstUserData",
    OlderName{"SlaveFamInstUserData"},
    Version{1},
    {
        field("m_paramIds", &SymbolHandlerFamInstUserData::m_paramIds),
    }};

// Adds no field of its own; the ids of the truss parameters are kept by the base.
const PersistentClass<TrussSymbolHandlerFamInstUserData, SymbolHandlerFamInstUserData>
    TrussSymbolHandlerFamInstUserData::kClass{"TrussSymbolHandlerFamInstUserData",
                                              OlderName{"TrussSlaveFamInstUserData"}, Version{1}};

namespace {

/// The type's value where the instance holds none.
ParameterValue readInstanceOrTypeValue(const FamilyInstance& instance, ElementId paramId, bool& fromType) {
    // If the instance has no height and its type has 3, this gives 3 and sets fromType. The flag
    // is also set when the type has no value either.
    ParameterValue value = instance.getParameterValue(paramId);
    fromType = !value.hasValue();
    if (fromType) {
        value = instance.getPrimaryFamilySymbol().getParameterValue(paramId);
    }
    return value;
}

// Null for a null instance, and likewise for one without such data, so callers need just one test.
const SymbolHandlerFamInstUserData* symbolHandlerOf(const FamilyInstance* instance) {
    return instance ? instance->getUserData<SymbolHandlerFamInstUserData>() : nullptr;
}

/// Changes the type once the pass is over, since the instance's steps and its computed symbol depend on it.
class ChangeFamilyInHostStepCB : public AfterExecutionCallback {
public:
    ChangeFamilyInHostStepCB(ElementId instanceId, ElementId typeId) : m_instanceId(instanceId), m_typeId(typeId) {}

    Err operator()(ADocument& doc) override {
        // The callback holds ids and not pointers because it runs later, when the instance may
        // already be gone. That counts as success, since nothing is left to change.
        auto* instance = doc.get<FamilyInstance>(m_instanceId);
        if (!instance) {
            return Err::Ok;
        }
        instance->changeTypeIdInternal(m_typeId);
        instance->makeConsistent();
        // Touched after the type has changed: the parameter steps name this atom as a parent, so
        // they run again against the new type.
        instance->markAtomTouched(AtomKind::familyDefinition);
        return Err::Ok;
    }

private:
    ElementId m_instanceId;
    ElementId m_typeId;
};

}  // namespace

// Making one

FamilyInstance* DummyInstance::createDummyInstance(ADocument& doc, const Element& owner, ElementId typeId,
                                                   const std::optional<XYZ>& origin, Owner<FamInstUserData> data) {
    // Both early returns come before anything is added to the document, so a null result leaves no
    // half-made instance behind.
    if (!typeId.isValid()) {
        return nullptr;
    }
    Owner<FamilyInstance> made = FamilyInstance::create(doc, origin.value_or(kOrigin), typeId);
    if (!made) {
        return nullptr;
    }
    // The view and the reference direction are set while the instance is still outside the
    // document. An owner without a view skips the adjustment.
    made->setOwnerDBView(owner.getOwnerDBViewId());
    if (const DBView* view = getOwnerDBView(owner)) {
        made->adjustRefDirForView(*view);
    }
    // The document takes ownership here; the pointer returned at the end is only a view of its
    // element.
    FamilyInstance& instance = doc.addElement(std::move(made));
    instance.setOwnerElemId(owner.getId());
    instance.setInvisible(true);
    // Attached after the owner id is set, because the data finds its owner through the instance.
    instance.setFamInstUserData(std::move(data));
    return &instance;
}

// The data

SymbolHandlerFamInstUserData::SymbolHandlerFamInstUserData() = default;
SymbolHandlerFamInstUserData::SymbolHandlerFamInstUserData(ElementId paramId) : m_paramIds{paramId} {}
SymbolHandlerFamInstUserData::SymbolHandlerFamInstUserData(const Arr<ElementId>& paramIds) : m_paramIds(paramIds) {}
SymbolHandlerFamInstUserData::~SymbolHandlerFamInstUserData() = default;

// Inserts at the front, so the id added last comes first.
void SymbolHandlerFamInstUserData::addParamId(ElementId paramId) {
    preTouchElement();
    m_paramIds.insert(m_paramIds.begin(), paramId);
}

// Yields nothing until the data belongs to an element with a valid id. After that there is one
// step for the type and one for each valid parameter id, and a null step is left out.
void SymbolHandlerFamInstUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const ElementId instanceId = getElementId();
    if (!instanceId.isValid()) {
        return;
    }
    if (Owner<RegenStep> step = newFamInstChangeSymbolRegenStep(instanceId)) {
        steps.push_back(std::move(step));
    }
    for (const ElementId paramId : m_paramIds) {
        if (paramId.isValid()) {
            if (Owner<RegenStep> step = newFamInstParamRegenStep(instanceId, paramId)) {
                steps.push_back(std::move(step));
            }
        }
    }
}

void SymbolHandlerFamInstUserData::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId instanceId = getElementId();
    atoms.emplace_back(AtomKind::drivenInstance, instanceId);
    // The type change touches this atom and the parameter steps depend on it. The
    // instanceParameter atoms below are the ones those steps are built on.
    atoms.emplace_back(AtomKind::familyDefinition, instanceId);
    for (const ElementId paramId : m_paramIds) {
        atoms.emplace_back(AtomKind::instanceParameter, instanceId, paramId);
    }
}

void SymbolHandlerFamInstUserData::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(getInstance().getOwnerElemId());
}

// Ties the type step to the owner's trussType atom, so a new type on the owner leads to a new
// check of the instance's type.
void SymbolHandlerFamInstUserData::getFamInstChangeSymbolRegenStepParents(const FamilyInstance& instance,
                                                                          Arr<Atom>& parents) const {
    if (const ElementId ownerId = instance.getOwnerElemId(); ownerId.isValid()) {
        parents.emplace_back(AtomKind::trussType, ownerId);
    }
}

// Makes each parameter follow the instance's own type: ChangeFamilyInHostStepCB touches this atom
// once it has switched the type.
void SymbolHandlerFamInstUserData::getFamInstParamRegenStepParents(const FamilyInstance& instance,
                                                                   ElementId /*paramId*/, Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::familyDefinition, instance.getId());
}

// Leaves the value as it was passed in, which is the current one. The step then writes only if
// that value came from the type.
Err SymbolHandlerFamInstUserData::getNewParamValue(const Element& /*owner*/, ElementId /*paramId*/,
                                                   ParameterValue& /*value*/) const {
    return Err::Ok;
}

ElementId SymbolHandlerFamInstUserData::getTargetSymbolId(const Element& /*owner*/) const {
    return kInvalidId;
}

Owner<RegenStep> SymbolHandlerFamInstUserData::newFamInstChangeSymbolRegenStep(ElementId instanceId) const {
    return std::make_unique<FamInstChangeSymbolRegenStep>(instanceId);
}

Owner<RegenStep> SymbolHandlerFamInstUserData::newFamInstParamRegenStep(ElementId instanceId, ElementId paramId) const {
    return std::make_unique<FamInstParamValueChangeRegenStep>(instanceId, paramId);
}

// A truss's instance

TrussSymbolHandlerFamInstUserData::TrussSymbolHandlerFamInstUserData() = default;
TrussSymbolHandlerFamInstUserData::~TrussSymbolHandlerFamInstUserData() = default;

// Length is added first and height second, so the stored order is height, then length.
Owner<TrussSymbolHandlerFamInstUserData> TrussSymbolHandlerFamInstUserData::create() {
    auto data = std::make_unique<TrussSymbolHandlerFamInstUserData>();
    data->addParamId(ParamId::trussLength);
    data->addParamId(ParamId::trussHeight);
    return data;
}

void TrussSymbolHandlerFamInstUserData::addDeletionParents(DeletionParents& parents) const {
    // If the owner is missing or is not a truss, the cast gives null and no sketch is watched. The
    // base still adds the owner in each case.
    const auto* truss = dynamic_cast<const TrussElement*>(getDocument().getElement(getInstance().getOwnerElemId()));
    if (const Sketch* sketch = truss ? truss->getProfileSketch() : nullptr) {
        parents.addWatched(sketch->getId());
    }
    SymbolHandlerFamInstUserData::addDeletionParents(parents);
}

void TrussSymbolHandlerFamInstUserData::getDependencyParents(DeletionParents& parents) const {
    const ElementId ownerId = getInstance().getOwnerElemId();
    if (dynamic_cast<const ElementSystemBase*>(getDocument().getElement(ownerId))) {
        parents.watched.insert(ownerId);
    }
}

// Height follows the system's own height parameter, and each parameter follows the layout atoms.
// The base adds the instance's family definition last, so a type change also reaches them.
void TrussSymbolHandlerFamInstUserData::getFamInstParamRegenStepParents(const FamilyInstance& instance,
                                                                        ElementId paramId, Arr<Atom>& parents) const {
    if (const auto* system =
            dynamic_cast<const ElementSystemBase*>(instance.getDocument().getElement(instance.getOwnerElemId()))) {
        if (paramId == ParamId::trussHeight) {
            parents.push_back(Atom::parameter(system->getId(), ParamId::trussHeight));
        }
        system->getLayoutParentAtoms(parents);
    }
    SymbolHandlerFamInstUserData::getFamInstParamRegenStepParents(instance, paramId, parents);
}

// Fails when the owner is not a truss or its layout provider is of another kind; the step then
// warns and leaves the parameter as it is. An id other than length and height succeeds with the
// value unchanged.
Err TrussSymbolHandlerFamInstUserData::getNewParamValue(const Element& owner, ElementId paramId,
                                                        ParameterValue& value) const {
    const auto* truss = dynamic_cast<const TrussElement*>(&owner);
    const auto* provider = truss ? dynamic_cast<const TrussLayoutProvider*>(truss->getLayoutProvider()) : nullptr;
    if (!provider) {
        return Err::Failed;
    }
    if (paramId == ParamId::trussLength) {
        double length = 0;
        const Err err = provider->getProfLength(truss, &length);
        // The length is handed over only on success, so a failed computation leaves the caller's
        // value untouched.
        if (succeeded(err)) {
            value = length;
        }
        return err;
    }
    if (paramId == ParamId::trussHeight) {
        value = truss->getParameterValue(ParamId::trussHeight);
        return value.hasValue() ? Err::Ok : value.getErr();
    }
    return Err::Ok;
}

// The instance takes the truss's own type id, so the two share one type.
ElementId TrussSymbolHandlerFamInstUserData::getTargetSymbolId(const Element& owner) const {
    return dynamic_cast<const TrussElement*>(&owner) ? owner.getTypeId() : kInvalidId;
}

// The steps

FamInstChangeSymbolRegenStep::FamInstChangeSymbolRegenStep(ElementId instanceId)
    : RegenStep(AtomKind::drivenInstanceType, instanceId) {}

// Has two modes: with a list it only names the atoms that the step depends on, and with null it
// does the work. Both modes tolerate an instance that is gone.
Err FamInstChangeSymbolRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const auto* instance = doc.get<FamilyInstance>(getElementId());
        if (const SymbolHandlerFamInstUserData* data = symbolHandlerOf(instance)) {
            data->getFamInstChangeSymbolRegenStepParents(*instance, *parents);
        }
        return Err::Ok;
    }
    const auto* instance = doc.get<FamilyInstance>(getElementId());
    const SymbolHandlerFamInstUserData* data = symbolHandlerOf(instance);
    // A missing instance, data or owner makes the target invalid. When the instance itself is
    // missing, current is invalid too, so the two are equal and nothing is posted.
    const ElementId current = instance ? instance->getPrimaryFamilySymbol().getId() : kInvalidId;
    const Element* owner = instance ? doc.getElement(instance->getOwnerElemId()) : nullptr;
    const ElementId target = data && owner ? data->getTargetSymbolId(*owner) : kInvalidId;
    // The base names no type; the callback then asks for the invalid one, which the instance refuses.
    if (target != current) {
        doc.postAfterExecutionCallback(std::make_unique<ChangeFamilyInHostStepCB>(getElementId(), target));
    }
    // Said even when a callback was posted, because nothing has changed yet during this pass; the
    // callback touches its own atom when it runs.
    setStepDidNothing();
    return Err::Ok;
}

// The parameter id is part of the atom, so each parameter of an instance has a step of its own.
FamInstParamValueChangeRegenStep::FamInstParamValueChangeRegenStep(ElementId instanceId, ElementId paramId)
    : RegenStep(Atom(AtomKind::instanceParameter, instanceId, paramId)), m_paramId(paramId) {}

Err FamInstParamValueChangeRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const auto& instance = doc.require<FamilyInstance>(getElementId());
        if (const SymbolHandlerFamInstUserData* data = symbolHandlerOf(&instance)) {
            data->getFamInstParamRegenStepParents(instance, m_paramId, *parents);
        }
        return Err::Ok;
    }
    auto& instance = doc.require<FamilyInstance>(getElementId());
    const SymbolHandlerFamInstUserData* data = symbolHandlerOf(&instance);
    const Element* owner = doc.getElement(instance.getOwnerElemId());
    bool mustWrite = false;
    const ParameterValue current = readInstanceOrTypeValue(instance, m_paramId, mustWrite);
    // Starts as the current value, so a getNewParamValue that leaves it alone asks for no change.
    ParameterValue wanted = current;
    const Err err = data && owner ? data->getNewParamValue(*owner, m_paramId, wanted) : Err::Failed;
    // A failure to work out the value ends in a warning and Ok, so it does not fail the step.
    // NothingToDo is no failure and goes on to the comparison below.
    if (err != Err::Ok && err != Err::NothingToDo) {
        dbgWarn("Cant get new parameter's value in FamInstParamValueChangeRegenStep");
        setStepDidNothing();
        return Err::Ok;
    }
    // If the instance already holds 3 and 3 is wanted, nothing is written. If the 3 came from the
    // type, it is written all the same, so that the instance gets a value of its own.
    if (!mustWrite && wanted == current) {
        setStepDidNothing();
        return Err::Ok;
    }
    // A refused write is reported to the user as a failure on the instance, while the step itself
    // still returns Ok.
    if (failed(instance.setParameterValue(m_paramId, wanted))) {
        doc.postFailure(FailureMessage(GeneralFailures::CannotSetParameter, instance.getId()));
    }
    return Err::Ok;
}

}  // namespace trabeon
