// What an element system gives to the members of one kind: the member type, and parameter values to push onto them.
// It remembers the values from before the first change since they were last cleared, so that a change reaches only
// the members that still hold the old value.
#pragma once

#include "database/ElementPart.h"
#include "database/parameters/ParamSet.h"
#include "shared/Trabeon.h"
#include "trusses/ElementTypeKey.h"

namespace brelm {
class UpdateForDeletionArgs;
struct DeletionParents;
}  // namespace brelm

namespace trabeon {

class ElementSystemBase;
class HeldElement;

class ElemTypeInfo : public ElementPart {
public:
    static const PersistentClass<ElemTypeInfo, ElementPart> kClass;

    ElemTypeInfo(ElementTypeKey kind, ElementId symbolId);

    ElementTypeKey getElemType() const { return m_type; }
    ElementId getDefaultSymbolId() const { return m_symbolId; }
    ElementId getOldSymbolId() const { return m_oldSymbolId; }
    const ParamSet* getParamSet() const { return m_paramSet.get(); }
    const ParamSet* getOldParamSet() const { return m_oldParamSet.get(); }

    /// Pre-touches on a change.
    void setDefaultSymbolId(ElementId symbolId);
    /// Does not pre-touch: the caller does so before a real change.
    Err setParamValue(ElementId paramId, const ParameterValue& value);
    void removeParamInt(ElementId paramId);
    /// Whether the type or a value really differs from what it was before the first change since `clearOldValues`.
    bool hasChanged() const;
    /// Pre-touches when there are old values to clear.
    void clearOldValues();

    /// Gives one member the value, unless it no longer holds the old one (then the user chose its own) or `force`.
    /// Without an old set, only `force` writes.
    static void updateParam(Element& member, const ParameterValue& value, ElementId paramId, bool force,
                            const ParamSet* oldSet);

    // What a kind of member does differently. The defaults make nothing and move nothing.

    virtual void addDeletionParents(DeletionParents& parents) const;
    virtual void updateForDeletion(const UpdateForDeletionArgs& args);
    /// The new member's id, or the invalid id when none could be made.
    virtual ElementId createElement(ADocument& doc, HeldElement& record, const ElementSystemBase& system) const;
    /// `Err::NotMine` unless a kind moves its members.
    virtual Err updateElementPosition(ADocument& doc, const HeldElement& record);
    virtual Err updateElementProperties(ADocument& doc, const HeldElement& record);

protected:
    ElemTypeInfo();

private:
    friend class PersistentClass<ElemTypeInfo, ElementPart>;

    ElementTypeKey m_type = ElementTypeKey::None;
    ElementId m_symbolId;
    ElementId m_oldSymbolId;
    Owner<ParamSet> m_paramSet;
    Owner<ParamSet> m_oldParamSet;
};

}  // namespace trabeon
