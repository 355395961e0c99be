// The parameters of steel parts whose values come out of the steel fabrication model's catalogue: bolt grades,
// diameters, finishes and the like. The catalogue gives the choices and how each is shown; without a model there are
// none.
#pragma once

#include "database/parameters/ParamDefCombo.h"
#include "essentials/steel/ISteelModelLibrary.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ParamDefSteelElement : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefSteelElement, ParamDefCombo> kClass;

    ParamDefSteelElement(ElementId id, SteelElementParamType type) : ParamDefCombo(id), m_type(type) {}

    SteelElementParamType getSteelParamType() const { return m_type; }

    /// Integer keys for some catalogues, text keys for the others.
    StorageType getStorageType() const override;
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override;
    /// The choices for the parts that the picks name, or for their whole elements.
    ComboChoiceList getChoiceListForParts(const ADocument& doc, const Arr<Pick>& picks) const override;
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override;
    bool choiceListDependsOnOtherParameters() const override;

private:
    ComboChoiceList choicesFor(const ADocument& doc, const Arr<GUIDvalue>& objects) const;

    SteelElementParamType m_type;
};

}  // namespace trabeon
