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
    // A registration is done only once it has filled in all of its definitions. One that runs out of memory takes its
    // part out again and stays pending, with those after it, for the next lookup to fill in.
    Arr<void (*)(ParamTable&)>& pending = pendingParamTables();
    while (!pending.empty()) {
        table.fillWhole(pending.front());
        pending.erase(pending.begin());
    }
    return table;
}

void ParamTable::fillWhole(void (*fill)(ParamTable&)) {
    const std::size_t before = m_defs.size();
    try {
        fill(*this);
    } catch (...) {
        while (m_defs.size() > before) {
            const auto found = m_byId.find(m_defs.back()->getId());
            if (found != m_byId.end() && found->second == m_defs.back().get())
                m_byId.erase(found);
            m_defs.pop_back();
        }
        throw;
    }
}

const ParamDef* ParamTable::findParamDef(ElementId paramId) const {
    const auto found = m_byId.find(paramId);
    return found == m_byId.end() ? nullptr : found->second;
}

ParamDef& ParamTable::addParam(Owner<ParamDef> def) {
    // Kept first, so that the index never points at a definition that failed to be kept.
    ParamDef& added = *m_defs.emplace_back(std::move(def));
    if (!m_byId.emplace(added.getId(), &added).second)
        dbgWarn("Parameter " + std::to_string(added.getId().value()) + " is defined twice");
    return added;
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
