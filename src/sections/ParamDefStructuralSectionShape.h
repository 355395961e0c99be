// The section shape parameter of framing and column types. It stores a `StructuralSectionShape` as an integer and
// reads and writes it as the shape's text.
#pragma once

#include "database/parameters/ParamDef.h"
#include "families/sections/StructuralSection.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ParamDefStructuralSectionShape : public ParamDefBrowseEdit {
public:
    static const PersistentClass<ParamDefStructuralSectionShape, ParamDefBrowseEdit> kClass;

    explicit ParamDefStructuralSectionShape(ElementId paramId) : ParamDefBrowseEdit(paramId) {}

    StorageType getStorageType() const override { return StorageType::Integer; }

protected:
    AString formatStringImpl(const ADocument& doc, const ParameterValue& value) const override;
    /// The shape whose text it is, in the same letter case.
    std::optional<ParameterValue> scanStringImpl(const Element& element, const AString& text,
                                                 AString& errorText) const override;
};

}  // namespace trabeon
