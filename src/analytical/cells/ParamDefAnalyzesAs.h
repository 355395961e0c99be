// The definition of the analyze-as parameters, whose choices depend on the kinds of member that are being edited.
#pragma once

#include "database/parameters/ParamDefCombo.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ParamDefAnalyzesAs : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefAnalyzesAs, ParamDefCombo> kClass;

    explicit ParamDefAnalyzesAs(ElementId id) : ParamDefCombo(id) {}

    StorageType getStorageType() const override { return StorageType::Integer; }
    /// Empty for members that have no choice in common, and when anything else is among them.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override;
    ComboChoiceList getChoiceListForFilter(const ADocument& doc) const override;
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override;
};

}  // namespace trabeon
