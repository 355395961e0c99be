// The definition of a parameter that places analytical geometry in plan: on a line of its own member, on a grid, or on
// a reference plane that has a name.
#pragma once

#include "database/parameters/ParamDefCombo.h"

namespace brelm {

class AnalyticalParamDefGridsAndNamedRefPlanes : public ParamDefCombo {
public:
    static const PersistentClass<AnalyticalParamDefGridsAndNamedRefPlanes, ParamDefCombo> kClass;

    enum class AnalyticalParameterType { Member = 0, FloorEdge = 3 };

    AnalyticalParamDefGridsAndNamedRefPlanes(ElementId id, AnalyticalParameterType type)
        : ParamDefCombo(id), m_type(type) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override;
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override;

private:
    AnalyticalParameterType m_type;
};

}  // namespace brelm
