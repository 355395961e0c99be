// A group that shows only in some views: at a level of detail, or in a kind of view.
#pragma once

#include "graphics/GGroup.h"
#include "graphics/ViewType.h"

namespace brelm {

/// What filters are tested against. A value that is undefined passes every condition on it.
struct GFilterTestData {
    ViewType viewType = ViewType::Undefined;
    DetailLevel detailLevel = DetailLevel::Undefined;

    /// The model as a 3D view shows it.
    static constexpr GFilterTestData model(DetailLevel level) { return {ViewType::ThreeD, level}; }
};

class GConditionInt final : public AObject {
public:
    static const PersistentClass<GConditionInt, AObject> kClass;

    enum class Subject { ViewType = 1, DetailLevel = 3 };
    enum class Comparison { AtMost = 1, AtLeast = 2, Equal = 3, NotEqual = 4 };

    GConditionInt() = default;
    GConditionInt(DetailLevel level, Comparison comparison = Comparison::Equal)
        : m_comparison(comparison), m_value(static_cast<int>(level)) {}
    GConditionInt(ViewType type, Comparison comparison = Comparison::Equal)
        : m_subject(Subject::ViewType), m_comparison(comparison), m_value(static_cast<int>(type)) {}

    bool passes(const GFilterTestData& data) const;

private:
    Subject m_subject = Subject::DetailLevel;
    Comparison m_comparison = Comparison::Equal;
    int m_value = 0;
};

class GFilter final : public GGroup {
public:
    static const PersistentClass<GFilter, GGroup> kClass;

    GFilter() = default;
    /// `GFilter(DetailLevel::Fine)` shows at that level alone.
    explicit GFilter(const GConditionInt& condition, int tag = kNoTag) : GGroup(tag), m_conditions{condition} {}

    void addCondition(const GConditionInt& condition) { m_conditions.push_back(condition); }
    /// Whether all conditions hold.
    bool passes(const GFilterTestData& data) const;

    Owner<GGroup> copyWithoutSubNodes() const override;
    Owner<GNode> copyNode() const override { return std::make_unique<GFilter>(*this); }

private:
    Arr<GConditionInt> m_conditions;
};

}  // namespace brelm
