// An element that lays out, creates, keeps and deletes member elements of its own: beams and braces that follow a
// layout. It holds one record for each slot of the layout, one type info for each kind of member, and the strategy
// that computes the layout.
//
// Members are never made or deleted in a regeneration step. The system's step decides which records need work and
// posts a callback that does it once the pass is over ("trusses/ElementSystemRegenSteps.h").
#pragma once

#include "database/Element.h"
#include "shared/Trabeon.h"
#include "trusses/ElemTypeInfo.h"
#include "trusses/HeldElement.h"
#include "trusses/LayoutProviderBase.h"

namespace trabeon {

class ElementSystemBase : public Element {
public:
    static const PersistentClass<ElementSystemBase, Element> kClass;

    explicit ElementSystemBase(ADocument& doc) : Element(doc) {}
    ~ElementSystemBase() override;

    // Records. An index is a position, not an identity: look a record up by its member or its layout index.

    int numHeldElems() const { return static_cast<int>(m_heldElems.size()); }
    const HeldElement* getHeldElem(int i) const { return &m_heldElems[i]; }
    HeldElement* getHeldElemFW(int i) { return &m_heldElems[i]; }
    const Arr<HeldElement>& getHeldElems() const { return m_heldElems; }
    /// The first record of the member; null for none.
    HeldElement* getHeldElemByElemId(ElementId memberId);
    const HeldElement* getHeldElemByElemId(ElementId memberId) const;
    /// The first record with exactly this layout index; two empty indexes match.
    HeldElement* getHeldElemByIdx(const Arr<int>& idx);
    /// Appends every record of the kind, in record order.
    void getHeldElemsOfTypeFW(Arr<HeldElement*>& records, ElementTypeKey kind);
    bool elemBelongsToSystem(ElementId memberId) const;
    /// Drops the records that are neither in the layout nor hold a member.
    void purgeUnusedHeldElems();

    // Member kinds

    const OwnerArr<ElemTypeInfo>& getTypeInfos() const { return m_typeInfos; }
    /// The first info of the kind; null for none.
    const ElemTypeInfo* getTypeInfo(ElementTypeKey kind) const;
    ElemTypeInfo* getTypeInfoFW(ElementTypeKey kind);

    const LayoutProviderBase* getLayoutProvider() const { return m_layoutProvider.get(); }
    LayoutProviderBase* getLayoutProviderFW() { return m_layoutProvider.get(); }

    // What a system says of itself

    virtual bool isAssociatedWithElem(ElementId /*id*/) const { return false; }
    virtual bool enforcesPhases() const { return false; }
    /// Whether members are joined to what they meet once they are made.
    virtual bool heldElemsRequireAutoJoin() const { return false; }
    virtual bool doNotCreateElemsOfThisType(ElementTypeKey /*kind*/) const { return false; }
    virtual void getLayoutParentAtoms(Arr<Atom>& /*parents*/) const {}
    virtual void getAddDeleteMembersParentAtoms(Arr<Atom>& /*parents*/) const {}
    /// A system held as a pattern outside the model (in a group type) keeps its records and makes no members.
    bool isMemberRegenSuppressed() const { return isUnplaced(); }

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void bindParts() override;

protected:
    ElementSystemBase() = default;

    /// Pre-touches and appends a copy, which it answers. The answer is good until the next append.
    HeldElement* addHeldElem(const HeldElement& record);
    /// Pre-touches and takes the info; null is ignored.
    void addElemTypeInfo(Owner<ElemTypeInfo> info);
    OwnerArr<ElemTypeInfo>& getTypeInfosFW() { return m_typeInfos; }
    /// Pre-touches and replaces the provider.
    void setLayoutProvider(Owner<LayoutProviderBase> provider);

private:
    friend class PersistentClass<ElementSystemBase, Element>;

    Arr<HeldElement> m_heldElems;
    Owner<LayoutProviderBase> m_layoutProvider;
    OwnerArr<ElemTypeInfo> m_typeInfos;
};

}  // namespace trabeon
