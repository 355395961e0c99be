// Parameter values stored by id: the own store of an element, or a set of values to give to elements.
#pragma once

#include "database/parameters/ParameterValue.h"
#include "foundation/PersistentClass.h"

namespace brelm {

/// Knows no owner, so whoever holds it pre-touches before a change.
class ParamSet : public AObject {
public:
    static const PersistentClass<ParamSet, AObject> kClass;

    bool has(ElementId paramId) const { return getParameterValue(paramId).isHandled(); }
    /// `Err::NotMine` for a parameter that is not in the set.
    ParameterValue getParameterValue(ElementId paramId) const;
    /// Adds or replaces. Anything that is no value leaves the parameter in the set, empty.
    void setParameterValue(ElementId paramId, const ParameterValue& value);
    void remove(ElementId paramId);

    /// Ascending.
    Arr<ElementId> getParamIds() const;
    bool empty() const;
    /// The parameters whose value is an element id, with those values.
    const Map<ElementId, ElementId>& getElementIdValues() const { return m_elementIds; }

    /// The same parameters with exactly the same values.
    bool operator==(const ParamSet& other) const;

private:
    Map<ElementId, int> m_integers;
    Map<ElementId, double> m_doubles;
    Map<ElementId, AString> m_strings;
    Map<ElementId, ElementId> m_elementIds;
    Set<ElementId> m_withoutValue;
};

}  // namespace brelm
