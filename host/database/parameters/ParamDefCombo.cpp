/*
 * Implements parameters whose value comes from a list. A derived class says what is on offer
 * (getChoiceList) and how a value reads (getChoiceText); the base class builds validation,
 * formatting and text entry on those two. Lists are put together anew on each call, so choices
 * drawn from the document follow its present contents.
 */
#include "database/parameters/ParamDefCombo.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/ids/CategoryId.h"
#include "foundation/Resources.h"

namespace brelm {

namespace {

constexpr const char* kNotAChoice = "The value is not one of the parameter's choices.";

}  // namespace

const PersistentClass<ParamDefCombo, ParamDef> ParamDefCombo::kClass{"ParamDefCombo"};
const PersistentClass<ParamDefComboStatic, ParamDefCombo> ParamDefComboStatic::kClass{"ParamDefComboStatic"};
const PersistentClass<ParamDefComboElementIdStatic, ParamDefComboStatic> ParamDefComboElementIdStatic::kClass{
    "ParamDefComboElementIdStatic"};
const PersistentClass<ParamDefComboString, ParamDefCombo> ParamDefComboString::kClass{"ParamDefComboString"};
const PersistentClass<ParamDefElement, ParamDefCombo> ParamDefElement::kClass{"ParamDefElement"};
const PersistentClass<ParamDefLevel, ParamDefElement> ParamDefLevel::kClass{"ParamDefLevel"};
const PersistentClass<ParamDefFamSym, ParamDefElement> ParamDefFamSym::kClass{"ParamDefFamSym"};

// The present value passes even if it is no longer on offer, so confirming an unchanged field does
// not fail. It is compared first, which also spares building the list.
std::optional<AString> ParamDefCombo::whyRefused(const Element& element, const ParameterValue& value) const {
    if (value == element.getParameterValue(getId()) ||
        std::ranges::count(getChoiceList(element.getDocument(), {element.getId()}), value) > 0)
        return std::nullopt;
    return kNotAChoice;
}

// Several parts may belong to one element, so each element id is taken once, in order of first
// appearance, and empty picks are dropped: parts of elements 7, 7 and 9 give {7, 9}.
ComboChoiceList ParamDefCombo::getChoiceListForParts(const ADocument& doc, const Arr<Pick>& parts) const {
    Arr<ElementId> elementIds;
    for (const Pick& part : parts) {
        if (!part.isEmpty() && std::ranges::find(elementIds, part.getElementId()) == elementIds.end())
            elementIds.push_back(part.getElementId());
    }
    return getChoiceList(doc, elementIds);
}

// Unlike whyRefused, this makes no exception for a present value.
std::optional<AString> ParamDefCombo::whyRefusedForParts(const ADocument& doc, const Arr<Pick>& parts,
                                                         const ParameterValue& value) const {
    if (std::ranges::count(getChoiceListForParts(doc, parts), value) > 0)
        return std::nullopt;
    return kNotAChoice;
}

AString ParamDefCombo::formatStringImpl(const ADocument& doc, const ParameterValue& value) const {
    return getChoiceText(doc, value).value_or(AString());
}

// The first choice with a matching text wins, so of two elements with the same name the earlier in
// the list is taken. A choice without text matches nothing, not even empty input.
std::optional<ParameterValue> ParamDefCombo::scanStringImpl(const Element& element, const AString& text,
                                                            AString& errorText) const {
    const ADocument& doc = element.getDocument();
    for (const ParameterValue& choice : getChoiceList(doc, {element.getId()})) {
        if (getChoiceText(doc, choice) == text)
            return choice;
    }
    errorText = kNotAChoice;
    return std::nullopt;
}

// The choices are the same for every document and selection.
ComboChoiceList ParamDefComboStatic::getChoiceList(const ADocument&, const Arr<ElementId>&) const {
    ComboChoiceList values;
    for (const Choice& choice : m_choices)
        values.push_back(choice.value);
    return values;
}

// A number outside the list has no text, so it formats as empty.
std::optional<AString> ParamDefComboStatic::getChoiceText(const ADocument&, const ParameterValue& value) const {
    const auto found = std::ranges::find(m_choices, value, &Choice::value);
    return found == m_choices.end() ? std::nullopt : std::optional(loadString(found->resourceName));
}

// Each text serves as both the value and its label.
ComboChoiceList ParamDefComboString::getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const {
    const Arr<AString> texts = getChoiceStrings(doc, elementIds);
    return {texts.begin(), texts.end()};
}

std::optional<AString> ParamDefComboString::getChoiceText(const ADocument&, const ParameterValue& value) const {
    return value.get<AString>();
}

// The elements keep the order in which the document returns them; nothing is sorted here.
ComboChoiceList ParamDefElement::getChoiceList(const ADocument& doc, const Arr<ElementId>&) const {
    ComboChoiceList choices;
    if (m_noneResource)
        choices.push_back(kInvalidId);
    for (const ElementId id : doc.getIdsOfCategory(m_categoryId)) {
        if (isOffered(*doc.getElement(id)))
            choices.push_back(id);
    }
    return choices;
}

// An id whose element is gone gives no text, which keeps it distinct from the invalid id with its
// "none" label.
std::optional<AString> ParamDefElement::getChoiceText(const ADocument& doc, const ParameterValue& value) const {
    if (const Element* element = doc.getElement(value.asElementId()))
        return element->getName();
    if (value == kInvalidId && m_noneResource)
        return loadString(m_noneResource);
    return std::nullopt;
}

// A category can hold types as well as the elements made from them; this keeps the types out.
bool ParamDefElement::isOffered(const Element& element) const {
    return !dynamic_cast<const ElementType*>(&element);
}

// Fixes the category, so that callers give only the parameter id.
ParamDefLevel::ParamDefLevel(ElementId id, const char* noneResource)
    : ParamDefElement(id, CategoryId::levels, noneResource) {}

// Falls back to the base class for the "none" choice and for ids that are not types.
std::optional<AString> ParamDefFamSym::getChoiceText(const ADocument& doc, const ParameterValue& value) const {
    if (const auto* type = doc.get<ElementType>(value.asElementId()))
        return type->getFullName();
    return ParamDefElement::getChoiceText(doc, value);
}

// The reverse of the base test: only types, and no secondary ones. A secondary type still gets its
// text from getChoiceText, so an element that already uses one displays properly.
bool ParamDefFamSym::isOffered(const Element& element) const {
    const auto* type = dynamic_cast<const ElementType*>(&element);
    return type && !type->isSecondary();
}

}  // namespace brelm
