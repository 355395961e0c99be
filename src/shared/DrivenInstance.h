// A hidden family instance that another element owns and drives: its type and some of its parameters follow what the
// owner asks for. A span direction symbol and a truss each keep one, whose computed symbol is what they show.
#pragma once

#include <optional>

#include "database/parameters/ParameterValue.h"
#include "database/regeneration/RegenStep.h"
#include "families/instances/FamInstUserData.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
class FamilyInstance;
}  // namespace brelm

namespace trabeon {

namespace DummyInstance {

/// Adds an invisible instance of the type, owned by `owner`, in the owner's view, carrying the data. Null, with the
/// data released, for an invalid type or when no instance can be made. Not inside a regeneration pass.
FamilyInstance* createDummyInstance(ADocument& doc, const Element& owner, ElementId typeId,
                                    const std::optional<XYZ>& origin, Owner<FamInstUserData> data);

}  // namespace DummyInstance

/// Makes an instance follow its owner. The base names no type and gives no values; a class for a kind of owner says
/// which type the owner asks for and what each listed parameter is to be.
class SymbolHandlerFamInstUserData : public FamInstUserData {
public:
    static const PersistentClass<SymbolHandlerFamInstUserData, FamInstUserData> kClass;

    SymbolHandlerFamInstUserData();
    explicit SymbolHandlerFamInstUserData(ElementId paramId);
    explicit SymbolHandlerFamInstUserData(const Arr<ElementId>& paramIds);
    ~SymbolHandlerFamInstUserData() override;

    const Arr<ElementId>& getParamIds() const { return m_paramIds; }
    /// Puts it first.
    void addParamId(ElementId paramId);

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// The instance goes with its owner.
    void addDeletionParents(DeletionParents& parents) const override;

    /// What the step that changes the type waits for.
    virtual void getFamInstChangeSymbolRegenStepParents(const FamilyInstance& instance, Arr<Atom>& parents) const;
    /// What the step that sets one parameter waits for. The base: the instance's change of type.
    virtual void getFamInstParamRegenStepParents(const FamilyInstance& instance, ElementId paramId,
                                                 Arr<Atom>& parents) const;
    /// Fills `value` with what the owner asks for; `value` comes holding the instance's present value. A failure leaves
    /// the instance as it is; `Err::NothingToDo` counts as success.
    virtual Err getNewParamValue(const Element& owner, ElementId paramId, ParameterValue& value) const;
    /// The type that the owner asks for; the invalid id leaves the type as it is.
    virtual ElementId getTargetSymbolId(const Element& owner) const;
    virtual Owner<RegenStep> newFamInstChangeSymbolRegenStep(ElementId instanceId) const;
    virtual Owner<RegenStep> newFamInstParamRegenStep(ElementId instanceId, ElementId paramId) const;

private:
    Arr<ElementId> m_paramIds;
};

/// That of the hidden instance of a truss: it takes the truss's type, its profile length and its height.
class TrussSymbolHandlerFamInstUserData : public SymbolHandlerFamInstUserData {
public:
    static const PersistentClass<TrussSymbolHandlerFamInstUserData, SymbolHandlerFamInstUserData> kClass;

    TrussSymbolHandlerFamInstUserData();
    ~TrussSymbolHandlerFamInstUserData() override;

    static Owner<TrussSymbolHandlerFamInstUserData> create();

    void addDeletionParents(DeletionParents& parents) const override;
    void getDependencyParents(DeletionParents& parents) const override;
    void getFamInstParamRegenStepParents(const FamilyInstance& instance, ElementId paramId,
                                         Arr<Atom>& parents) const override;
    Err getNewParamValue(const Element& owner, ElementId paramId, ParameterValue& value) const override;
    ElementId getTargetSymbolId(const Element& owner) const override;
};

/// Compares the instance's type with the one its owner asks for, and has a callback change it after the pass.
class FamInstChangeSymbolRegenStep : public RegenStep {
public:
    explicit FamInstChangeSymbolRegenStep(ElementId instanceId);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Gives one parameter of the instance the value that its owner asks for.
class FamInstParamValueChangeRegenStep : public RegenStep {
public:
    FamInstParamValueChangeRegenStep(ElementId instanceId, ElementId paramId);

    ElementId getParamId() const { return m_paramId; }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    ElementId m_paramId;
};

}  // namespace trabeon
