// An element that lays out, creates, keeps and deletes member elements of its own.

#include "trusses/ElementSystemBase.h"

#include "database/regeneration/Atom.h"
#include "trusses/ElementSystemRegenSteps.h"

namespace trabeon {

const PersistentClass<ElementSystemBase, Element> ElementSystemBase::kClass{
    "ElementSystemBase",
    Version{2},
    {
        field("m_heldElems", &ElementSystemBase::m_heldElems),
        field("m_layoutProvider", &ElementSystemBase::m_layoutProvider),
        field("m_typeInfos", &ElementSystemBase::m_typeInfos),
    }};

ElementSystemBase::~ElementSystemBase() = default;

void ElementSystemBase::bindParts() {
    Element::bindParts();
    for (HeldElement& record : m_heldElems) {
        record.bindTo(this);
    }
    if (m_layoutProvider) {
        m_layoutProvider->bindTo(*this);
    }
    for (const Owner<ElemTypeInfo>& info : m_typeInfos) {
        info->bindTo(*this);
    }
}

HeldElement* ElementSystemBase::getHeldElemByElemId(ElementId memberId) {
    for (HeldElement& record : m_heldElems) {
        if (record.getElemId() == memberId) {
            return &record;
        }
    }
    return nullptr;
}

const HeldElement* ElementSystemBase::getHeldElemByElemId(ElementId memberId) const {
    return const_cast<ElementSystemBase*>(this)->getHeldElemByElemId(memberId);
}

HeldElement* ElementSystemBase::getHeldElemByIdx(const Arr<int>& idx) {
    for (HeldElement& record : m_heldElems) {
        if (record.getIdx() == idx) {
            return &record;
        }
    }
    return nullptr;
}

void ElementSystemBase::getHeldElemsOfTypeFW(Arr<HeldElement*>& records, ElementTypeKey kind) {
    for (HeldElement& record : m_heldElems) {
        if (record.getElemType() == kind) {
            records.push_back(&record);
        }
    }
}

bool ElementSystemBase::elemBelongsToSystem(ElementId memberId) const {
    return getHeldElemByElemId(memberId) != nullptr;
}

void ElementSystemBase::purgeUnusedHeldElems() {
    for (int i = numHeldElems() - 1; i >= 0; --i) {
        const HeldElement& record = m_heldElems[i];
        if (!record.isActive() && !record.getElemId().isValid()) {
            preTouchElement();
            m_heldElems.erase(m_heldElems.begin() + i);
        }
    }
}

const ElemTypeInfo* ElementSystemBase::getTypeInfo(ElementTypeKey kind) const {
    for (const Owner<ElemTypeInfo>& info : m_typeInfos) {
        if (info->getElemType() == kind) {
            return info.get();
        }
    }
    return nullptr;
}

ElemTypeInfo* ElementSystemBase::getTypeInfoFW(ElementTypeKey kind) {
    return const_cast<ElemTypeInfo*>(std::as_const(*this).getTypeInfo(kind));
}

HeldElement* ElementSystemBase::addHeldElem(const HeldElement& record) {
    preTouchElement();
    HeldElement& stored = m_heldElems.emplace_back(record);
    stored.bindTo(this);
    return &stored;
}

void ElementSystemBase::addElemTypeInfo(Owner<ElemTypeInfo> info) {
    if (!info) {
        return;
    }
    preTouchElement();
    info->bindTo(*this);
    m_typeInfos.push_back(std::move(info));
}

void ElementSystemBase::setLayoutProvider(Owner<LayoutProviderBase> provider) {
    preTouchElement();
    m_layoutProvider = std::move(provider);
    if (m_layoutProvider) {
        m_layoutProvider->bindTo(*this);
    }
}

void ElementSystemBase::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    if (!isMemberRegenSuppressed()) {
        steps.push_back(std::make_unique<ElementSystemAddDeleteMembersRegenStep>(getId()));
    }
    Element::getDetermRegenSteps(steps);
}

void ElementSystemBase::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::systemMembers, getId());
    Element::getAllAtoms(atoms);
}

}  // namespace trabeon
