// Definitions of parameters whose value is one of a list of choices.
#pragma once

#include "database/parameters/ParamDef.h"
#include "graphics/Pick.h"

namespace brelm {

/// The values on offer, in the order in which they are shown.
using ComboChoiceList = Arr<ParameterValue>;

class ParamDefCombo : public ParamDef {
public:
    static const PersistentClass<ParamDefCombo, ParamDef> kClass;

    /// The choices for the elements that are being edited together.
    virtual ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const = 0;
    /// The choices for the parts that the picks name, edited together; by default those of their elements.
    virtual ComboChoiceList getChoiceListForParts(const ADocument& doc, const Arr<Pick>& parts) const;
    /// The values that a filter may test for, whatever the element.
    virtual ComboChoiceList getChoiceListForFilter(const ADocument& doc) const { return getChoiceList(doc, {}); }
    /// Nothing for a value that has no text.
    virtual std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const = 0;
    virtual bool choiceListDependsOnOtherParameters() const { return false; }

    /// Refuses what is neither on offer nor the element's present value.
    std::optional<AString> whyRefused(const Element&, const ParameterValue&) const override;
    /// Refuses for parts what is not on offer for them.
    std::optional<AString> whyRefusedForParts(const ADocument& doc, const Arr<Pick>& parts,
                                              const ParameterValue& value) const;

protected:
    using ParamDef::ParamDef;

    AString formatStringImpl(const ADocument&, const ParameterValue&) const override;
    std::optional<ParameterValue> scanStringImpl(const Element&, const AString&, AString&) const override;
};

/// A fixed list of integers (or enumerators) with their texts.
class ParamDefComboStatic : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefComboStatic, ParamDefCombo> kClass;

    struct Choice {
        ParameterValue value;
        const char* resourceName;
    };

    explicit ParamDefComboStatic(ElementId id, Arr<Choice> choices = {})
        : ParamDefCombo(id), m_choices(std::move(choices)) {}

    StorageType getStorageType() const override { return StorageType::Integer; }
    ComboChoiceList getChoiceList(const ADocument&, const Arr<ElementId>&) const override;
    std::optional<AString> getChoiceText(const ADocument&, const ParameterValue&) const override;

private:
    Arr<Choice> m_choices;
};

/// A fixed list of built-in ids with their texts.
class ParamDefComboElementIdStatic : public ParamDefComboStatic {
public:
    static const PersistentClass<ParamDefComboElementIdStatic, ParamDefComboStatic> kClass;

    using ParamDefComboStatic::ParamDefComboStatic;

    StorageType getStorageType() const override { return StorageType::ElementId; }
};

/// A text out of a list of texts.
class ParamDefComboString : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefComboString, ParamDefCombo> kClass;

    virtual Arr<AString> getChoiceStrings(const ADocument& doc, const Arr<ElementId>& elementIds) const = 0;

    StorageType getStorageType() const override { return StorageType::String; }
    ComboChoiceList getChoiceList(const ADocument&, const Arr<ElementId>&) const override;
    std::optional<AString> getChoiceText(const ADocument&, const ParameterValue&) const override;

protected:
    using ParamDefCombo::ParamDefCombo;
};

/// An element of one category, shown by its name. With `noneResource` the invalid id is a choice too, and comes first.
class ParamDefElement : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefElement, ParamDefCombo> kClass;

    ParamDefElement(ElementId id, ElementId categoryId, const char* noneResource = nullptr)
        : ParamDefCombo(id), m_categoryId(categoryId), m_noneResource(noneResource) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }
    ComboChoiceList getChoiceList(const ADocument&, const Arr<ElementId>&) const override;
    std::optional<AString> getChoiceText(const ADocument&, const ParameterValue&) const override;

protected:
    /// Narrows down the elements of the category; here, to those that are not types.
    virtual bool isOffered(const Element& element) const;

private:
    ElementId m_categoryId;
    const char* m_noneResource;
};

/// A level of the document.
class ParamDefLevel : public ParamDefElement {
public:
    static const PersistentClass<ParamDefLevel, ParamDefElement> kClass;

    explicit ParamDefLevel(ElementId id, const char* noneResource = nullptr);
};

/// A type of one category, shown by its full name.
class ParamDefFamSym : public ParamDefElement {
public:
    static const PersistentClass<ParamDefFamSym, ParamDefElement> kClass;

    using ParamDefElement::ParamDefElement;

    std::optional<AString> getChoiceText(const ADocument&, const ParameterValue&) const override;

protected:
    bool isOffered(const Element& element) const override;
};

}  // namespace brelm
