// The strategy by which an element system lays out its members, and the family instance that it reads them from.
// The defaults lay out nothing and answer no parameter.
#pragma once

#include "database/ElementPart.h"
#include "database/parameters/ParameterValue.h"
#include "shared/Trabeon.h"
#include "trusses/ElemSystemCurve.h"

namespace brelm {
class Atom;
class UpdateForDeletionArgs;
struct DeletionParents;
}  // namespace brelm

namespace trabeon {

class ElemTypeInfo;
class ElementSystemBase;

/// The hidden family instance whose family defines a layout, and its type.
class FamilyInstanceKeeper : public ElementPart {
public:
    static const PersistentClass<FamilyInstanceKeeper, ElementPart> kClass;

    FamilyInstanceKeeper() = default;
    FamilyInstanceKeeper(ElementId symbolId, ElementId famInstId) : m_famInstId(famInstId), m_symbolId(symbolId) {}

    ElementId getFamInstId() const { return m_famInstId; }
    ElementId getSymbolId() const { return m_symbolId; }

    /// Neither can go without the system.
    virtual void addDeletionParents(DeletionParents& parents) const;
    virtual void updateForDeletion(const UpdateForDeletionArgs& /*args*/) {}
    /// Pre-touches on a change.
    virtual Err changeSymbolId(ElementId symbolId);
    /// Whether the kept instance exists and can take the type.
    bool isValidType(ElementId typeId, const ADocument& doc) const;

private:
    ElementId m_famInstId;
    ElementId m_symbolId;
};

class LayoutProviderBase : public ElementPart {
public:
    static const PersistentClass<LayoutProviderBase, ElementPart> kClass;

    LayoutProviderBase() = default;

    const FamilyInstanceKeeper* getFamInstKeeper() const { return m_famInstKeeper.get(); }
    FamilyInstanceKeeper* getFamInstKeeperFW() { return m_famInstKeeper.get(); }
    void bindTo(Element& element) override;

    virtual void addDeletionParents(DeletionParents& parents) const;
    virtual void updateForDeletion(const UpdateForDeletionArgs& args);
    virtual Err updateTypeInfos(const ElementSystemBase& system, OwnerArr<ElemTypeInfo>& infos) const;
    /// One row of curves for each group of the layout. `forGraphics` asks for the curves as drawn.
    virtual Err getLayout(ElementSystemBase& system, Arr<Arr<ElemSystemCurve>>& rows, bool forGraphics) const;
    virtual Err getLayoutReadyAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const;
    virtual Err getUpdateTypeInfoAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const;
    virtual Err getFamilyParamsAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const;

    // The parameters that the family gives the system.

    virtual Err listParams(const ElementSystemBase& system, Arr<ElementId>& ids) const;
    virtual bool isParameterModifiable(const ElementSystemBase& system, ElementId paramId) const;
    virtual bool paramNeedsRegenToUpdateOtherParams(const ElementSystemBase& system, ElementId paramId) const;
    /// `Err::NotMine` for a parameter that the provider does not answer.
    virtual ParameterValue getParameterValue(const ElementSystemBase& system, ElementId paramId) const;
    virtual Err setParameterValue(const ElementSystemBase& system, ElementId paramId, const ParameterValue& value);

protected:
    /// Pre-touches.
    void setFamInstKeeper(Owner<FamilyInstanceKeeper> keeper);

private:
    Owner<FamilyInstanceKeeper> m_famInstKeeper;
};

}  // namespace trabeon
