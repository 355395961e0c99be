// What an element system gives to the members of one kind.

#include "trusses/ElemTypeInfo.h"

#include "database/Element.h"
#include "database/deletion/DeletionArgs.h"

namespace trabeon {

const PersistentClass<ElemTypeInfo, ElementPart> ElemTypeInfo::kClass{
    "ElemTypeInfo",
    Version{5},
    {
        field("m_type", &ElemTypeInfo::m_type),
        field("m_symbolId", &ElemTypeInfo::m_symbolId),
        field("m_oldSymbolId", &ElemTypeInfo::m_oldSymbolId),
        field("m_paramSet", &ElemTypeInfo::m_paramSet),
        field("m_oldParamSet", &ElemTypeInfo::m_oldParamSet),
    }};

ElemTypeInfo::ElemTypeInfo() : m_paramSet(std::make_unique<ParamSet>()) {}

ElemTypeInfo::ElemTypeInfo(ElementTypeKey kind, ElementId symbolId)
    : m_type(kind), m_symbolId(symbolId), m_paramSet(std::make_unique<ParamSet>()) {}

void ElemTypeInfo::setDefaultSymbolId(ElementId symbolId) {
    if (symbolId == m_symbolId) {
        return;
    }
    preTouchElement();
    if (!m_oldSymbolId.isValid()) {
        m_oldSymbolId = m_symbolId;
    }
    m_symbolId = symbolId;
}

Err ElemTypeInfo::setParamValue(ElementId paramId, const ParameterValue& value) {
    if (!m_paramSet) {
        m_paramSet = std::make_unique<ParamSet>();
    }
    const ParameterValue current = m_paramSet->getParameterValue(paramId);
    if (current.hasValue() && current == value) {
        return Err::Ok;
    }
    if (!m_oldParamSet) {
        m_oldParamSet = std::make_unique<ParamSet>(*m_paramSet);
    }
    m_paramSet->setParameterValue(paramId, value);
    return Err::Ok;
}

void ElemTypeInfo::removeParamInt(ElementId paramId) {
    if (m_paramSet) {
        m_paramSet->remove(paramId);
    }
}

bool ElemTypeInfo::hasChanged() const {
    if (m_oldSymbolId.isValid() && m_oldSymbolId != m_symbolId) {
        return true;
    }
    if (m_oldParamSet) {
        return !m_paramSet || !(*m_oldParamSet == *m_paramSet);
    }
    return false;
}

void ElemTypeInfo::clearOldValues() {
    if (!m_oldParamSet && !m_oldSymbolId.isValid()) {
        return;
    }
    // The old values are stored with the truss, so undo must keep them, also when the update after the clearing
    // changes nothing and the step reports that it did nothing.
    preTouchElement();
    m_oldParamSet.reset();
    m_oldSymbolId = kInvalidId;
}

void ElemTypeInfo::updateParam(Element& member, const ParameterValue& value, ElementId paramId, bool force,
                               const ParamSet* oldSet) {
    const ParameterValue current = member.getParameterValue(paramId);
    if (current.hasValue() && current == value) {
        return;
    }
    bool write = force;
    if (oldSet && !write) {
        const ParameterValue old = oldSet->getParameterValue(paramId);
        write = old.hasValue() && current == old;
    }
    if (write) {
        member.setParameterValue(paramId, value);
    }
}

void ElemTypeInfo::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(m_symbolId);
    parents.addWatched(m_oldSymbolId);
}

// The deletion does not pre-touch the elements that it tells, and the old member type may be all that is deleted.
void ElemTypeInfo::updateForDeletion(const UpdateForDeletionArgs& args) {
    const bool symbolGoes = m_symbolId.isValid() && args.isDeleted(m_symbolId);
    const bool oldSymbolGoes = m_oldSymbolId.isValid() && args.isDeleted(m_oldSymbolId);
    if (!symbolGoes && !oldSymbolGoes) {
        return;
    }
    preTouchElement();
    if (symbolGoes) {
        m_symbolId = kInvalidId;
    }
    if (oldSymbolGoes) {
        m_oldSymbolId = kInvalidId;
    }
}

ElementId ElemTypeInfo::createElement(ADocument& /*doc*/, HeldElement& /*record*/,
                                      const ElementSystemBase& /*system*/) const {
    return kInvalidId;
}

Err ElemTypeInfo::updateElementPosition(ADocument& /*doc*/, const HeldElement& /*record*/) {
    return Err::NotMine;
}

Err ElemTypeInfo::updateElementProperties(ADocument& /*doc*/, const HeldElement& /*record*/) {
    return Err::NotMine;
}

}  // namespace trabeon
