/*
 * Keeps a separate set of parameter values for each part of an element, under the part's integer
 * key. Reads of an unknown key answer as if the part had no parameters. Writes compare first,
 * pre-touch the element only when something will change, and then alter the map; a part's set
 * appears with its first value and goes with its last.
 */
#include "database/parameters/SubelementParametersCell.h"

namespace brelm {

const PersistentClass<SubelementParametersCell, Cell> SubelementParametersCell::kClass{
    "SubelementParametersCell", Version{1}, {field("m_values", &SubelementParametersCell::m_values)}};

const SubelementParametersCell* SubelementParametersCell::getCell(const Element& element) {
    return element.getCell<SubelementParametersCell>();
}

SubelementParametersCell& SubelementParametersCell::getOrCreateCell(Element& element) {
    if (SubelementParametersCell* cell = element.getCellForWrite<SubelementParametersCell>()) {
        return *cell;
    }
    return element.addCell(std::make_unique<SubelementParametersCell>());
}

Arr<int> SubelementParametersCell::getAllSubelementKeys() const {
    Arr<int> keys;
    for (const auto& [key, values] : m_values) {
        keys.push_back(key);
    }
    return keys;
}

Arr<ElementId> SubelementParametersCell::getSubelementParamIds(int key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? Arr<ElementId>{} : found->second.getParamIds();
}

ParameterValue SubelementParametersCell::getSubelementParameterValue(int key, ElementId paramId) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? ParameterValue(Err::NotMine) : found->second.getParameterValue(paramId);
}

Err SubelementParametersCell::setSubelementParameterValue(int key, ElementId paramId, const ParameterValue& value) {
    const ParameterValue stored = getSubelementParameterValue(key, paramId);
    // An absent parameter answers NotMine, and a caller may pass NotMine as the value. Without the
    // first test the two would compare equal and the parameter would not be added as empty.
    if (stored.isHandled() && stored == value) {
        return Err::Ok;
    }
    preTouchElement();
    // The index operator adds an empty set for a new key, so it must come after the pre-touch.
    m_values[key].setParameterValue(paramId, value);
    markParameterTouched(paramId);
    return Err::Ok;
}

void SubelementParametersCell::removeParameterValue_(int key, ElementId paramId) {
    const auto found = m_values.find(key);
    // A parameter that is present but empty passes this test and can be removed too.
    if (found == m_values.end() || !found->second.has(paramId)) {
        return;
    }
    preTouchElement();
    found->second.remove(paramId);
    // Dropping the emptied set keeps getAllSubelementKeys from listing a part that holds nothing.
    if (found->second.empty()) {
        m_values.erase(found);
    }
}

void SubelementParametersCell::removeAllParametersValues_(int key) {
    if (!m_values.contains(key)) {
        return;
    }
    preTouchElement();
    m_values.erase(key);
}

}  // namespace brelm
