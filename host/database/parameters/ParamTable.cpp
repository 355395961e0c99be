#include "database/parameters/ParamTable.h"

#include "database/ADocument.h"
#include "database/parameters/ParamElem.h"
#include "foundation/Diagnostics.h"

namespace brelm {

namespace {

// Held back until the first lookup, since a table may depend on a debug switch that is set after loading.
Arr<void (*)(ParamTable&)>& pendingParamTables() {
    static Arr<void (*)(ParamTable&)> pending;
    return pending;
}

}  // namespace

ParamTableInit::ParamTableInit(void (*fill)(ParamTable&)) {
    pendingParamTables().push_back(fill);
}

const ParamTable& ParamTable::get() {
    static ParamTable table;
    for (const auto fill : std::exchange(pendingParamTables(), {}))
        fill(table);
    return table;
}

const ParamDef* ParamTable::findParamDef(ElementId paramId) const {
    const auto found = m_byId.find(paramId);
    return found == m_byId.end() ? nullptr : found->second;
}

ParamDef& ParamTable::addParam(Owner<ParamDef> def) {
    if (!m_byId.emplace(def->getId(), def.get()).second)
        dbgWarn("Parameter " + std::to_string(def->getId().value()) + " is defined twice");
    return *m_defs.emplace_back(std::move(def));
}

ParamDef& ParamTable::addCombo(ElementId paramId, Arr<ParamDefComboStatic::Choice> choices) {
    return add<ParamDefComboStatic>(paramId, std::move(choices));
}

const ParamDef* getParamDef(const ADocument& doc, ElementId paramId) {
    if (paramId.isBuiltIn())
        return ParamTable::get().findParamDef(paramId);
    const auto* paramElem = doc.get<ParamElem>(paramId);
    return paramElem ? &paramElem->getParamDef() : nullptr;
}

}  // namespace brelm
