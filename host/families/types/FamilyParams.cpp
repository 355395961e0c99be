/*
 * Keeps a list of parameter descriptions beside a set of values, joined by parameter id. Names are
 * resolved in the list and values are read from the set, so adding and deleting have to change
 * both, while setting a value changes the set alone. The list keeps the order in which parameters
 * were added.
 */
#include "families/types/FamilyParams.h"

#include <algorithm>

namespace brelm {

const PersistentClass<FamilyParam> FamilyParam::kClass{"FamilyParam",
                                                       Version{1},
                                                       {
                                                           field("m_id", &FamilyParam::id),
                                                           field("m_name", &FamilyParam::name),
                                                           field("m_isInstance", &FamilyParam::isInstance),
                                                       }};

const PersistentClass<FamilyParams> FamilyParams::kClass{"FamilyParams",
                                                         Version{1},
                                                         {
                                                             field("m_params", &FamilyParams::m_params),
                                                             field("m_values", &FamilyParams::m_values),
                                                         }};

// Compares names exactly and returns the first match, as nothing here keeps two parameters from
// having one name.
ElementId FamilyParams::lookup(const AString& name) const {
    const auto found = std::ranges::find(m_params, name, &FamilyParam::name);
    return found == m_params.end() ? kInvalidId : found->id;
}

bool FamilyParams::isInstanceParam(ElementId paramId) const {
    const auto found = std::ranges::find(m_params, paramId, &FamilyParam::id);
    return found != m_params.end() && found->isInstance;
}

// Integers are widened, so a count of 4 enters as 4.0. Texts and element ids are skipped, and a
// value already in the map under such a name stays.
void FamilyParams::addFormulaValues(FormulaValues& values) const {
    for (const FamilyParam& param : m_params) {
        const ParameterValue value = getParam(param.id);
        if (value.isDouble() || value.isInteger()) {
            values[param.name] = value.isDouble() ? value.asDouble() : value.asInteger();
        }
    }
}

void FamilyParams::addParam(FamilyParam param, const ParameterValue& value) {
    // Keeps one entry per id: adding a parameter again replaces its name, flag and value and moves
    // it to the end of the list.
    deleteParam(param.id);
    m_values.setParameterValue(param.id, value);
    m_params.push_back(std::move(param));
}

void FamilyParams::setParam(ElementId paramId, const ParameterValue& value) {
    if (has(paramId)) {
        m_values.setParameterValue(paramId, value);
    }
}

// Also called by addParam for ids that are not there yet.
void FamilyParams::deleteParam(ElementId paramId) {
    std::erase_if(m_params, [&](const FamilyParam& param) { return param.id == paramId; });
    m_values.remove(paramId);
}

}  // namespace brelm
