/*
 * Decides whether a group shows in a view by testing its conditions against the view's type and
 * level of detail. The conditions are joined by "and", so a filter without any passes everywhere.
 */
#include "graphics/GFilter.h"

#include <algorithm>

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GConditionInt, AObject> GConditionInt::kClass{
    "GConditionInt",
    Version{1},
    {
        field("m_subject", &GConditionInt::m_subject),
        field("m_comparison", &GConditionInt::m_comparison),
        field("m_value", &GConditionInt::m_value),
    }};

const PersistentClass<GFilter, GGroup> GFilter::kClass{
    "GFilter", Version{1}, {field("m_conditions", &GFilter::m_conditions)}};

bool GConditionInt::passes(const GFilterTestData& data) const {
    const bool onViewType = m_subject == Subject::ViewType;
    // Only the value that this condition is about matters. If it is undefined, even NotEqual
    // passes.
    if (onViewType ? data.viewType == ViewType::Undefined : data.detailLevel == DetailLevel::Undefined) {
        return true;
    }
    const int actual = onViewType ? static_cast<int>(data.viewType) : static_cast<int>(data.detailLevel);
    switch (m_comparison) {
        // The order is that of the enumerators' numbers, so renumbering them would change what
        // passes.
        case Comparison::AtMost: return actual <= m_value;
        case Comparison::AtLeast: return actual >= m_value;
        case Comparison::Equal: return actual == m_value;
        case Comparison::NotEqual: return actual != m_value;
    }
    // Reached only if the comparison holds a number outside its enum.
    return false;
}

bool GFilter::passes(const GFilterTestData& data) const {
    return std::ranges::all_of(m_conditions, [&](const GConditionInt& condition) { return condition.passes(data); });
}

Owner<GGroup> GFilter::copyWithoutSubNodes() const {
    auto empty = std::make_unique<GFilter>();
    // The conditions go along, so that the emptied copy still shows in the same views.
    empty->m_conditions = m_conditions;
    return withMyAttributes(std::move(empty));
}

}  // namespace brelm
