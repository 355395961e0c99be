/*
 * Converts parameter values to and from text and decides which values a user may enter. The public
 * formatString and scanString deal with what is common to all kinds, then hand over to virtual
 * functions that each kind overrides where the default does not fit. Scanning checks only that the
 * text can be read; whether the value is allowed is a separate question for whyRefused. Typed
 * input therefore needs both steps, in that order.
 */
#include "database/parameters/ParamDef.h"

#include <charconv>

#include "database/ADocument.h"
#include "database/Element.h"
#include "database/units/Formatting.h"

namespace brelm {

// The template arguments repeat each class and its direct C++ base, so a change of base class has
// to be made here too.
const PersistentClass<ParamDef, AObject> ParamDef::kClass{"ParamDef"};
const PersistentClass<ParamDefValue, ParamDef> ParamDefValue::kClass{"ParamDefValue"};
const PersistentClass<ParamDefInt, ParamDef> ParamDefInt::kClass{"ParamDefInt"};
const PersistentClass<ParamDefYesNo, ParamDef> ParamDefYesNo::kClass{"ParamDefYesNo"};
const PersistentClass<ParamDefString, ParamDef> ParamDefString::kClass{"ParamDefString"};
const PersistentClass<ParamDefBrowseEdit, ParamDefString> ParamDefBrowseEdit::kClass{"ParamDefBrowseEdit"};
const PersistentClass<ParamDefReference, ParamDef> ParamDefReference::kClass{"ParamDefReference"};
const PersistentClass<ParamDefButton, ParamDef> ParamDefButton::kClass{"ParamDefButton"};
const PersistentClass<ParamDefFormatOptions, ParamDefButton> ParamDefFormatOptions::kClass{"ParamDefFormatOptions"};

// Returns the definition so that the call can be chained onto the one that adds it to a table.
ParamDef& ParamDef::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    return *this;
}

ParamDef& ParamDef::setAllowMultipleElems(bool allow) {
    m_allowMultipleElems = allow;
    return *this;
}

// By default every value is accepted; texts, yes/no values and references rely on this.
std::optional<AString> ParamDef::whyRefused(const Element&, const ParameterValue&) const {
    return std::nullopt;
}

// The type is compared before the call, so that an implementation can read the value as its own
// kind without checking. A missing value or one of another kind gives empty text.
AString ParamDef::formatString(const ADocument& doc, const ParameterValue& value) const {
    return value.hasValue() && value.getStorageType() == getStorageType() ? formatStringImpl(doc, value) : AString();
}

// Implementations can write the message unconditionally, because a caller that passes null gets a
// local string to absorb it.
std::optional<ParameterValue> ParamDef::scanString(const Element& element, const AString& text,
                                                   AString* errorText) const {
    AString unread;
    return scanStringImpl(element, text, errorText ? *errorText : unread);
}

// Serves the integer and text kinds; kinds that store doubles or ids override it.
AString ParamDef::formatStringImpl(const ADocument&, const ParameterValue& value) const {
    return value.isInteger() ? std::to_string(value.asInteger()) : value.asString();
}

std::optional<ParameterValue> ParamDef::scanStringImpl(const Element&, const AString&, AString& errorText) const {
    errorText = "The parameter cannot be entered as text.";
    return std::nullopt;
}

// Only Positive is checked: 0 and -1 are refused, 0.001 passes.
std::optional<AString> ParamDefValue::whyRefused(const Element&, const ParameterValue& value) const {
    if (m_allowed == AllowedValues::Positive && value.asDouble() <= 0)
        return "Enter a value greater than zero.";
    return std::nullopt;
}

AString ParamDefValue::formatStringImpl(const ADocument& doc, const ParameterValue& value) const {
    return formatValue(doc.getAUnits(), m_specType, value.asDouble());
}

// Text is read in the units of the element's document. The sample in the message is the internal
// value 1 written in those units, so its number may differ from 1.
std::optional<ParameterValue> ParamDefValue::scanStringImpl(const Element& element, const AString& text,
                                                            AString& errorText) const {
    if (const std::optional<double> value = parseValue(element.getAUnits(), m_specType, text))
        return *value;
    errorText = "Enter a value such as " + formatValue(element.getAUnits(), m_specType, 1) + ".";
    return std::nullopt;
}

std::optional<AString> ParamDefInt::whyRefused(const Element&, const ParameterValue& value) const {
    if (value.asInteger() < m_min || value.asInteger() > m_max)
        return "Enter a whole number from " + std::to_string(m_min) + " to " + std::to_string(m_max) + ".";
    return std::nullopt;
}

// The whole text must be a number that fits an int. Because parsing must reach the end, "12 mm"
// and "3.5" fail, as do empty text, a leading space or plus sign, and overflow. The definition's
// bounds are left to whyRefused.
std::optional<ParameterValue> ParamDefInt::scanStringImpl(const Element&, const AString& text,
                                                          AString& errorText) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    errorText = "Enter a whole number.";
    return std::nullopt;
}

AString ParamDefYesNo::formatStringImpl(const ADocument&, const ParameterValue& value) const {
    return value.asBool() ? "Yes" : "No";
}

// The match is exact, so "yes" is refused.
std::optional<ParameterValue> ParamDefYesNo::scanStringImpl(const Element&, const AString& text,
                                                            AString& errorText) const {
    if (text == "Yes" || text == "No")
        return ParameterValue(text == "Yes");
    errorText = "Enter Yes or No.";
    return std::nullopt;
}

// Visits every element of the document on each call. The set drops duplicates and puts the texts
// in order.
Arr<AString> ParamDefString::getValueList(const ADocument& doc, const Arr<ElementId>& selectedIds) const {
    const Owner<ValueListFilter> filter = getValueListFilter(doc, selectedIds);
    Set<AString> values;
    for (const ElementId id : doc.getAllElementIds()) {
        const Element* element = doc.getElement(id);
        // The null check has to come first, since the filter takes a reference.
        if (!element || (filter && !filter->accepts(*element))) {
            continue;
        }
        // Elements that hold no text for this parameter are passed over here.
        if (const ParameterValue value = element->getParameterValue(getId()); value.isString()) {
            if (AString text = value.asString(); !text.empty()) {
                values.insert(std::move(text));
            }
        }
    }
    return {values.begin(), values.end()};
}

// Any text is valid, including the empty one, so the message is never set.
std::optional<ParameterValue> ParamDefString::scanStringImpl(const Element&, const AString& text, AString&) const {
    return text;
}

AString ParamDefReference::formatStringImpl(const ADocument& doc, const ParameterValue& value) const {
    const Element* element = doc.getElement(value.asElementId());
    return element ? element->getName() : AString();
}

}  // namespace brelm
