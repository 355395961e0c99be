// The steps of an instance. In order: it follows its type, then its levels; the steps of its structural data settle its
// ends; it takes its shape; its geometry steps cut that; and it is finished.

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/joins/AutoJoinDependencyFilter.h"
#include "families/FamilyFailures.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

namespace {

class InstanceStep : public RegenStep {
public:
    InstanceStep(AtomKind kind, const FamilyInstance& instance) : RegenStep(kind, instance.getId()) {}

protected:
    FamilyInstance& instanceIn(const ADocument& doc) const {
        return *static_cast<FamilyInstance*>(const_cast<Element*>(doc.getElement(getElementId())));
    }
};

/// Passes on that the type has been resized.
class FollowTypeStep final : public InstanceStep {
public:
    explicit FollowTypeStep(const FamilyInstance& instance) : InstanceStep(AtomKind::instanceType, instance) {
        setStepAlwaysNonConstant();
    }

    std::size_t getPlainSize() const override { return sizeof(FollowTypeStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->push_back(instanceIn(doc).getComputedSymbol().getLastGStepAtom());
            return Err::Ok;
        }
        FamilyInstance& instance = instanceIn(doc);
        // Taking another computed symbol changes the step's parent, and is no change of type.
        if (!hasChanged(doc, instance.getPrimaryFamilySymbol().getLastGStepAtom())) {
            setStepDidNothing();
            return Err::Ok;
        }
        instance.updateForType();
        instance.updatePlacement();
        return Err::Ok;
    }
};

AtomKind referenceStepKind(const FamilyInstance& instance) {
    return instance.isCurveDrivenFramer() ? AtomKind::workPlane : AtomKind::verticalPosition;
}

class FollowReferencesStep final : public InstanceStep {
public:
    explicit FollowReferencesStep(const FamilyInstance& instance)
        : InstanceStep(referenceStepKind(instance), instance) {}

    std::size_t getPlainSize() const override { return sizeof(FollowReferencesStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const FamilyInstance& instance = instanceIn(doc);
            for (const int end : {0, 1}) {
                if (instance.getRefId(end).isElement() && (end == 0 || instance.getRefId(1) != instance.getRefId(0))) {
                    parents->emplace_back(AtomKind::datumPlane, instance.getRefId(end));
                }
                if (const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(instance, end)) {
                    attachment->getTargetParents(*parents);
                    parents->insert(parents->end(),
                                    {{AtomKind::origin, getElementId()}, {AtomKind::instanceType, getElementId()}});
                }
            }
            if (const auto* plane = doc.get<SketchPlane>(instance.getAssocSketchPlaneId())) {
                parents->push_back(plane->atom());
            }
            return Err::Ok;
        }
        FamilyInstance& instance = instanceIn(doc);
        dropMissedColumnAttachments(instance);
        const Err err = instance.followReferences();
        if (failed(err)) {
            const bool isColumn = instance.getStructType() == StructType::Column;
            const FailureDefinition& failure =
                isColumn ? FamilyFailures::ColumnTooShort : FamilyFailures::CannotMakeMember;
            doc.postFailure(FailureMessage{failure, instance.getId()}.addDeleteResolution());
        }
        return err;
    }
};

/// Ties the definition of a driven instance to its type, its insertion curve and its references, and computes nothing.
/// A pass makes one for each member that it reaches and lets go of nearly all of them unrun: as the parents are atoms
/// of the instance itself, the step keeps the kind of the last rather than a list of them in a block of its own.
class FollowDefinitionStep final : public RegenStep {
public:
    explicit FollowDefinitionStep(const FamilyInstance& instance)
        : RegenStep(AtomKind::definition, instance.getId()), m_referenceKind(referenceStepKind(instance)) {}

    std::size_t getPlainSize() const override { return sizeof(FollowDefinitionStep); }
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) override {
        if (parents) {
            const ElementId id = getElementId();
            parents->insert(parents->end(),
                            {{AtomKind::instanceType, id}, {AtomKind::insertionCurve, id}, {m_referenceKind, id}});
        }
        return Err::Ok;
    }

private:
    AtomKind m_referenceKind;
};

/// Works out the length of the solid and finds the computed symbol for it.
class TakeShapeStep final : public InstanceStep {
public:
    explicit TakeShapeStep(const FamilyInstance& instance) : InstanceStep(AtomKind::computedSymbol, instance) {}

    std::size_t getPlainSize() const override { return sizeof(TakeShapeStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const FamilyInstance& instance = instanceIn(doc);
            for (const AtomKind kind :
                 {AtomKind::instanceType, AtomKind::origin, AtomKind::definition, referenceStepKind(instance)}) {
                parents->emplace_back(kind, getElementId());
            }
            for (const FamilyParam& param : instance.getPrimaryFamilySymbol().getParams().listFamParams()) {
                if (param.isInstance) {
                    parents->push_back(Atom::parameter(getElementId(), param.id));
                    parents->emplace_back(AtomKind::instanceParameter, getElementId(), param.id);
                }
            }
            if (const FamInstCurveDriver* driver = instance.getFamInstCurveDriver()) {
                driver->getSetbackParents(*parents);
            } else {
                parents->emplace_back(AtomKind::orientation, getElementId());
            }
            if (const FamInstUserData* data = instance.getFamInstUserData()) {
                data->getComputeTrfParents(*parents);
            }
            return Err::Ok;
        }
        FamilyInstance& instance = instanceIn(doc);
        if (hasChanged(doc, {AtomKind::instanceType, getElementId()})) {
            setStepAlwaysNonConstant();
        }
        if (const FamInstCurveDriver* driver = instance.getFamInstCurveDriver()) {
            // It pre-touches only if a setback changes; most that a neighbour wakes do not.
            const_cast<FamInstCurveDriver*>(driver)->updateSetbacks();
        }
        instance.updatePlacement();
        updateCopyStep(instance);
        const bool hasSymbol = instance.updateComputedSymbol();
        if (!hasSymbol || !instance.getFamily().getGeometry().nested.empty() ||
            !instance.getSubComponentIds().empty()) {
            doc.postAfterExecutionCallback(
                std::make_unique<CompleteShapeCallback>(getElementId(), instance.getSolidLength()));
        }
        return Err::Ok;
    }

private:
    /// Makes what a pass cannot: a new computed symbol, and nested instances.
    class CompleteShapeCallback : public AfterExecutionCallback {
    public:
        CompleteShapeCallback(ElementId id, double length) : m_id(id), m_length(length) {}

        Err operator()(ADocument& doc) override {
            // An instance whose length has changed again is about to run its step again.
            if (auto* instance = doc.get<FamilyInstance>(m_id); instance && instance->getSolidLength() == m_length) {
                instance->updateComputedSymbol();
                instance->updateSubComponents();
            }
            return Err::Ok;
        }

    private:
        ElementId m_id;
        double m_length;
    };
};

/// Points a member's end references to faces of other instances through the types that draw them now. Where such a
/// face lies is read from the instance itself, so the member's shape does not wait for this; two members at a corner
/// may each be cut back from the other.
class FollowReferencedTypesStep final : public InstanceStep {
public:
    explicit FollowReferencedTypesStep(const FamilyInstance& instance)
        : InstanceStep(AtomKind::referencedTypes, instance) {}

    std::size_t getPlainSize() const override { return sizeof(FollowReferencedTypesStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        const FamInstCurveDriver* driver = instanceIn(doc).getFamInstCurveDriver();
        if (parents && driver) {
            driver->getReferencedTypeParents(*parents);
        } else if (driver) {
            // It pre-touches only if a path changes.
            const_cast<FamInstCurveDriver*>(driver)->followReferencedTypes();
        }
        return Err::Ok;
    }
};

/// A new or moved member, and a column that changes its size, may meet others.
class InstanceJoinDependencies : public AutoJoinDependencyFilter {
public:
    InstanceJoinDependencies() {
        addAutoJoinDependency(AutoJoinId::structural, AtomKind::origin);
        addAutoJoinDependency(AutoJoinId::structural, AtomKind::instanceType);
    }

    bool accepts(const Element& element) const override {
        return element.getCurveDriver() ||
               static_cast<const FamilyInstance&>(element).getStructType() == StructType::Column;
    }
    const ARuntimeClass& getElementClass() const override { return FamilyInstance::kClass; }
};

class SectionTurnDependencies : public AutoJoinDependencyFilter {
public:
    SectionTurnDependencies() { addAutoJoinDependency(AutoJoinId::structural, AtomKind::orientation); }

    bool accepts(const Element& element) const override {
        const auto& instance = static_cast<const FamilyInstance&>(element);
        const FamInstUserData* data = instance.getFamInstUserData();
        return instance.getStructType() == StructType::Column &&
               (!data || data->shouldUseRegenDependenciesForAutoJoin());
    }
    const ARuntimeClass& getElementClass() const override { return FamilyInstance::kClass; }
};

const InstanceJoinDependencies kInstanceJoinDependencies;
const SectionTurnDependencies kSectionTurnDependencies;

}  // namespace

void FamilyInstance::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<FollowTypeStep>(*this));
    steps.push_back(std::make_unique<FollowReferencesStep>(*this));
    if (m_curveDriver) {
        steps.push_back(std::make_unique<FollowDefinitionStep>(*this));
    }
    steps.push_back(std::make_unique<TakeShapeStep>(*this));
    if (getFamInstCurveDriver()) {
        steps.push_back(std::make_unique<FollowReferencedTypesStep>(*this));
    }
    if (m_userData) {
        m_userData->getDetermRegenSteps(steps);
    }
    Element::getDetermRegenSteps(steps);
}

void FamilyInstance::getAllAtoms(Arr<Atom>& atoms) const {
    Element::getAllAtoms(atoms);
    for (const AtomKind kind :
         {AtomKind::origin, AtomKind::position, AtomKind::orientation, AtomKind::definition, AtomKind::instanceType,
          AtomKind::placement, AtomKind::computedSymbol, AtomKind::referencePointHeight, AtomKind::referencePointPlace,
          referenceStepKind(*this)}) {
        atoms.emplace_back(kind, getId());
    }
    if (m_curveDriver) {
        m_curveDriver->getAllAtoms(atoms);
    }
    if (getFamInstCurveDriver()) {
        atoms.emplace_back(AtomKind::referencedTypes, getId());
    }
    if (m_userData) {
        m_userData->getAllAtoms(atoms);
    }
}

bool FamilyInstance::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const bool added = m_userData && m_userData->propagateStep(atom, repository);
    return Element::propagateStep(atom, repository) || added;
}

void FamilyInstance::getNonDetermPropChildren(IdSet& children) const {
    Element::getNonDetermPropChildren(children);
    if (m_userData) {
        m_userData->getNonDetermPropChildren(children);
    }
}

void FamilyInstance::postRegenUpdateIfNeeded(const IdSet& changedIds) {
    Element::postRegenUpdateIfNeeded(changedIds);
    if (m_userData) {
        m_userData->postRegenUpdateIfNeeded(changedIds);
    }
}

bool FamilyInstance::regenerateEvenIfIsDummy() const {
    return m_userData && m_userData->regenerateEvenIfIsDummy();
}

void FamilyInstance::addAppearanceParents(Arr<Atom>& parents) const {
    Element::addAppearanceParents(parents);
    if (m_userData) {
        m_userData->addAppearanceParents(parents);
    }
}

void FamilyInstance::addComputedDataParents(Arr<Atom>& parents) const {
    Element::addComputedDataParents(parents);
    if (m_userData) {
        m_userData->addComputedDataParents(parents);
    }
}

}  // namespace brelm
