// Two parameters of a beam system whose choices the generic definitions cannot give: the beam type shown by its name
// alone, and the view in which the system's new beams are tagged.
#pragma once

#include "database/parameters/ParamDefCombo.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// A framing type, shown without its family's name.
class ParamDefJoistSysTypeNoFamName : public ParamDefFamSym {
public:
    static const PersistentClass<ParamDefJoistSysTypeNoFamName, ParamDefFamSym> kClass;

    ParamDefJoistSysTypeNoFamName(ElementId paramId, ElementId categoryId, const char* defaultEntry);

    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override;
};

/// "None", or a plan of the level that all the edited systems lie on, or the view that they all tag in now.
class ParamDefJoistSystemTagNewMemViewCombo : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefJoistSystemTagNewMemViewCombo, ParamDefCombo> kClass;

    explicit ParamDefJoistSystemTagNewMemViewCombo(ElementId paramId) : ParamDefCombo(paramId) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override;
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override;
};

}  // namespace trabeon
