#include "database/parameters/ParamSet.h"

#include <algorithm>
#include <ranges>

namespace brelm {

const PersistentClass<ParamSet, AObject> ParamSet::kClass{"ParamSet",
                                                          Version{1},
                                                          {
                                                              field("m_integers", &ParamSet::m_integers),
                                                              field("m_doubles", &ParamSet::m_doubles),
                                                              field("m_strings", &ParamSet::m_strings),
                                                              field("m_elementIds", &ParamSet::m_elementIds),
                                                              field("m_withoutValue", &ParamSet::m_withoutValue),
                                                          }};

ParameterValue ParamSet::getParameterValue(ElementId paramId) const {
    if (const auto found = m_doubles.find(paramId); found != m_doubles.end())
        return found->second;
    if (const auto found = m_integers.find(paramId); found != m_integers.end())
        return found->second;
    if (const auto found = m_elementIds.find(paramId); found != m_elementIds.end())
        return found->second;
    if (const auto found = m_strings.find(paramId); found != m_strings.end())
        return found->second;
    return m_withoutValue.contains(paramId) ? Err::NoValue : Err::NotMine;
}

void ParamSet::setParameterValue(ElementId paramId, const ParameterValue& value) {
    remove(paramId);
    switch (value.getStorageType()) {
        case StorageType::None: m_withoutValue.insert(paramId); break;
        case StorageType::Integer: m_integers[paramId] = value.asInteger(); break;
        case StorageType::Double: m_doubles[paramId] = value.asDouble(); break;
        case StorageType::String: m_strings[paramId] = value.asString(); break;
        case StorageType::ElementId: m_elementIds[paramId] = value.asElementId(); break;
    }
}

void ParamSet::remove(ElementId paramId) {
    m_integers.erase(paramId);
    m_doubles.erase(paramId);
    m_strings.erase(paramId);
    m_elementIds.erase(paramId);
    m_withoutValue.erase(paramId);
}

Arr<ElementId> ParamSet::getParamIds() const {
    Arr<ElementId> ids(m_withoutValue.begin(), m_withoutValue.end());
    const auto addKeys = [&](const auto& values) {
        std::ranges::copy(values | std::views::keys, std::back_inserter(ids));
    };
    addKeys(m_integers);
    addKeys(m_doubles);
    addKeys(m_strings);
    addKeys(m_elementIds);
    std::ranges::sort(ids);
    return ids;
}

bool ParamSet::empty() const {
    return *this == ParamSet();
}

bool ParamSet::operator==(const ParamSet& other) const {
    return m_integers == other.m_integers && m_doubles == other.m_doubles && m_strings == other.m_strings &&
           m_elementIds == other.m_elementIds && m_withoutValue == other.m_withoutValue;
}

}  // namespace brelm
