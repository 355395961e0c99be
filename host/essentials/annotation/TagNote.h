// A label of a tag family: a line of text that a tag fills in from the parameters of what it tags.
#pragma once

#include "database/Element.h"
#include "geometry/XYZ.h"

namespace brelm {

/// One parameter of a label, with the text around its value.
class ParamFormatting final : public AObject {
public:
    static const PersistentClass<ParamFormatting, AObject> kClass;

    ParamFormatting(ElementId id = {}, AString before = {}, AString after = {})
        : paramId(id), prefix(std::move(before)), suffix(std::move(after)) {}

    bool operator==(const ParamFormatting& other) const {
        return paramId == other.paramId && prefix == other.prefix && suffix == other.suffix;
    }

    ElementId paramId;
    AString prefix;
    AString suffix;
};

class TagNote : public Element {
public:
    static const PersistentClass<TagNote, Element> kClass;

    /// In the place of a parameter: the name of the tagged element's type.
    static constexpr ElementId kTypeNameParam{-1900100};

    /// The labels of a family, by ascending id.
    static Arr<const TagNote*> findLabels(const ADocument& doc, ElementId familyId);

    TagNote() = default;
    /// `position` is on paper, in feet, from the tag's head.
    TagNote(ADocument& doc, ElementId familyId, Arr<ParamFormatting> params, const UV& position = {});

    const Arr<ParamFormatting>& getParamFormattingArr() const { return m_formatting; }
    void setParamFormattingArr(Arr<ParamFormatting> params);
    const UV& getPosition() const { return m_position; }
    /// The values of the element or else of its type, apart by spaces. A parameter without a value is left out.
    AString getTextFor(const Element& element) const;

    RejectedViewRules getRejectedViewRules() const override;

private:
    Arr<ParamFormatting> m_formatting;
    UV m_position;
};

}  // namespace brelm
