// Parameter values stored by id: the own store of an element, or a set of values to give to elements.
#pragma once

#include <utility>

#include "database/parameters/ParameterValue.h"
#include "foundation/PersistentClass.h"

namespace brelm {

/// Knows no owner, so whoever holds it pre-touches before a change.
class ParamSet : public AObject {
public:
    static const PersistentClass<ParamSet, AObject> kClass;

    /// Values of one kind, ascending by parameter id, each id once. An element stores a few parameters and reads them
    /// often, so they lie side by side and a binary search finds one in the line or two that it reads.
    template <class Value>
    using ById = Arr<std::pair<ElementId, Value>>;

    bool has(ElementId paramId) const { return getParameterValue(paramId).isHandled(); }
    /// `Err::NotMine` for a parameter that is not in the set.
    ParameterValue getParameterValue(ElementId paramId) const;
    /// Adds or replaces. Anything that is no value leaves the parameter in the set, empty.
    void setParameterValue(ElementId paramId, const ParameterValue& value);
    void remove(ElementId paramId);

    /// Ascending.
    Arr<ElementId> getParamIds() const;
    /// Each parameter, kind by kind: for a caller to whom the order is nothing, without making a list.
    template <class Visit>
    void forEachParamId(Visit visit) const {
        for (const ElementId paramId : m_withoutValue)
            visit(paramId);
        const auto visitKeys = [&](const auto& values) {
            for (const auto& [paramId, value] : values)
                visit(paramId);
        };
        visitKeys(m_integers);
        visitKeys(m_doubles);
        visitKeys(m_strings);
        visitKeys(m_elementIds);
    }
    bool empty() const;
    /// The parameters whose value is an element id, with those values, ascending.
    const ById<ElementId>& getElementIdValues() const { return m_elementIds; }

    /// The same parameters with exactly the same values.
    bool operator==(const ParamSet& other) const;

    void rebind(Rebind cause) override;

private:
    // In the order in which a look-up tries them. A set that this one made holds an id in one of them only; one read
    // from elsewhere may hold it in several, and then answers, lists and saves it as it was read.
    ById<double> m_doubles;
    ById<int> m_integers;
    ById<ElementId> m_elementIds;
    ById<AString> m_strings;
    Arr<ElementId> m_withoutValue;
};

}  // namespace brelm
