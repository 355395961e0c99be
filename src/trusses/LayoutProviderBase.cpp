// The strategy by which an element system lays out its members, and the family instance that it reads.

#include "trusses/LayoutProviderBase.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon {

// Gives layout strategies their base behaviour, and keeps the ids of the family instance and type
// that a strategy reads. The provider owns the keeper and hands on to it the binding to the
// element, the deletion parents and the deletion updates, provided there is a keeper. The layout
// and parameter calls are defaults for derived providers to override. The curves that a layout
// yields are copied deeply, with their tags.
const PersistentClass<FamilyInstanceKeeper, ElementPart> FamilyInstanceKeeper::kClass{
    "FamilyInstanceKeeper",
    Version{2},
    {
        field("m_famInstId", &FamilyInstanceKeeper::m_famInstId),
        field("m_symbolId", &FamilyInstanceKeeper::m_symbolId),
    }};

void FamilyInstanceKeeper::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(m_famInstId);
    parents.addEssential(m_symbolId);
}

Err FamilyInstanceKeeper::changeSymbolId(ElementId symbolId) {
    // The check spares an unchanged system the pre-touch. The new id is only noted here; the
    // family instance itself is not altered.
    if (symbolId != m_symbolId) {
        preTouchElement();
        m_symbolId = symbolId;
    }
    return Err::Ok;
}

bool FamilyInstanceKeeper::isValidType(ElementId typeId, const ADocument& doc) const {
    const auto* instance = doc.get<FamilyInstance>(m_famInstId);
    return instance && instance->isValidType(typeId);
}

const PersistentClass<LayoutProviderBase, ElementPart> LayoutProviderBase::kClass{
    "LayoutProviderBase", Version{2}, {field("m_famInstKeeper", &LayoutProviderBase::m_famInstKeeper)}};

void LayoutProviderBase::bindTo(Element& element) {
    ElementPart::bindTo(element);
    // The keeper is a part of its own and pre-touches through the element it is bound to, so it
    // has to be bound along with the provider.
    if (m_famInstKeeper) {
        m_famInstKeeper->bindTo(element);
    }
}

void LayoutProviderBase::setFamInstKeeper(Owner<FamilyInstanceKeeper> keeper) {
    preTouchElement();
    m_famInstKeeper = std::move(keeper);
    // A provider not yet bound skips this, and `bindTo` binds the keeper later. The former keeper
    // is destroyed by the assignment, so pointers from `getFamInstKeeper` end here.
    if (m_famInstKeeper && getElement()) {
        m_famInstKeeper->bindTo(*getElement());
    }
}

void LayoutProviderBase::addDeletionParents(DeletionParents& parents) const {
    if (m_famInstKeeper) {
        m_famInstKeeper->addDeletionParents(parents);
    }
}

void LayoutProviderBase::updateForDeletion(const UpdateForDeletionArgs& args) {
    if (m_famInstKeeper) {
        m_famInstKeeper->updateForDeletion(args);
    }
}

Err LayoutProviderBase::updateTypeInfos(const ElementSystemBase& /*system*/, OwnerArr<ElemTypeInfo>& /*infos*/) const {
    return Err::Ok;
}

Err LayoutProviderBase::getLayout(ElementSystemBase& /*system*/, Arr<Arr<ElemSystemCurve>>& /*rows*/,
                                  bool /*forGraphics*/) const {
    // Success with nothing added: the caller's rows stay as they were passed.
    return Err::Ok;
}

Err LayoutProviderBase::getLayoutReadyAtoms(const ElementSystemBase& /*system*/, Arr<Atom>& /*atoms*/) const {
    return Err::Ok;
}

Err LayoutProviderBase::getUpdateTypeInfoAtoms(const ElementSystemBase& /*system*/, Arr<Atom>& /*atoms*/) const {
    return Err::Ok;
}

Err LayoutProviderBase::getFamilyParamsAtoms(const ElementSystemBase& /*system*/, Arr<Atom>& /*atoms*/) const {
    return Err::Ok;
}

Err LayoutProviderBase::listParams(const ElementSystemBase& /*system*/, Arr<ElementId>& /*ids*/) const {
    return Err::Ok;
}

bool LayoutProviderBase::isParameterModifiable(const ElementSystemBase& /*system*/, ElementId /*paramId*/) const {
    return true;
}

bool LayoutProviderBase::paramNeedsRegenToUpdateOtherParams(const ElementSystemBase& /*system*/,
                                                            ElementId /*paramId*/) const {
    return false;
}

ParameterValue LayoutProviderBase::getParameterValue(const ElementSystemBase& /*system*/, ElementId /*paramId*/) const {
    // An error rather than an empty value, so that a caller can tell an unanswered parameter from
    // one whose value is empty.
    return Err::NotMine;
}

Err LayoutProviderBase::setParameterValue(const ElementSystemBase& /*system*/, ElementId /*paramId*/,
                                          const ParameterValue& /*value*/) {
    return Err::NotMine;
}

// The curve's tag is no part of the curve's copy, but it is what the next layout knows the member by.
ElemSystemCurve::ElemSystemCurve(const ElemSystemCurve& other)
    : m_curve(other.m_curve ? other.m_curve->copy() : nullptr), m_kind(other.m_kind), m_extra(other.m_extra) {
    // The null test covers the source as well, since a copy exists only if `other.m_curve` did.
    if (m_curve) {
        m_curve->setTag(other.m_curve->getTag());
    }
}

ElemSystemCurve& ElemSystemCurve::operator=(const ElemSystemCurve& other) {
    if (this != &other) {
        ElemSystemCurve copy(other);
        *this = std::move(copy);
    }
    return *this;
}

}  // namespace trabeon
