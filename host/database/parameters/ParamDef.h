// Parameter definitions: the kind of value that a parameter takes, which values it accepts, and how they read as text.
// The kinds with a list of choices are in ParamDefCombo.h.
#pragma once

#include "database/parameters/ParameterValue.h"
#include "database/units/UnitTypes.h"
#include "foundation/PersistentClass.h"

#include <limits>

namespace brelm {

class ADocument;
class Element;
class FormatOptions;

class ParamDef : public AObject {
public:
    static const PersistentClass<ParamDef, AObject> kClass;

    ElementId getId() const { return m_id; }
    virtual StorageType getStorageType() const = 0;

    bool isReadOnly() const { return m_readOnly; }
    ParamDef& setReadOnly(bool readOnly = true);
    /// Whether one edit may set it on several elements.
    bool allowsMultipleElems() const { return m_allowMultipleElems; }
    ParamDef& setAllowMultipleElems(bool allow);
    virtual bool isAcceptableInFormulas() const { return true; }
    virtual bool canFilter() const { return false; }

    /// Why a user may not give the element this value, which is of the right kind; nothing when it is fine.
    virtual std::optional<AString> whyRefused(const Element& element, const ParameterValue& value) const;

    /// The value as a user reads it; empty where there is none.
    AString formatString(const ADocument& doc, const ParameterValue& value) const;
    /// The value that the text stands for on that element. Without one, `errorText` says what to enter.
    std::optional<ParameterValue> scanString(const Element& element, const AString& text,
                                             AString* errorText = nullptr) const;

protected:
    explicit ParamDef(ElementId id) : m_id(id) {}

    /// The value is of the definition's storage type.
    virtual AString formatStringImpl(const ADocument& doc, const ParameterValue& value) const;
    virtual std::optional<ParameterValue> scanStringImpl(const Element& element, const AString& text,
                                                         AString& errorText) const;

private:
    ElementId m_id;
    bool m_readOnly = false;
    bool m_allowMultipleElems = true;
};

/// Both of the first two accept every finite value.
enum class AllowedValues { Unrestricted = 0, Signed = 1, Positive = 2 };

/// A measured value, kept in internal units and shown in the document's.
class ParamDefValue : public ParamDef {
public:
    static const PersistentClass<ParamDefValue, ParamDef> kClass;

    ParamDefValue(ElementId id, SpecTypeId specType, AllowedValues allowed = AllowedValues::Unrestricted)
        : ParamDef(id), m_specType(specType), m_allowed(allowed) {}

    SpecTypeId getSpecType() const { return m_specType; }
    AllowedValues getAllowedValues() const { return m_allowed; }
    StorageType getStorageType() const override { return StorageType::Double; }
    std::optional<AString> whyRefused(const Element&, const ParameterValue&) const override;

protected:
    AString formatStringImpl(const ADocument&, const ParameterValue&) const override;
    std::optional<ParameterValue> scanStringImpl(const Element&, const AString&, AString&) const override;

private:
    SpecTypeId m_specType;
    AllowedValues m_allowed;
};

/// An integer within inclusive bounds.
class ParamDefInt : public ParamDef {
public:
    static const PersistentClass<ParamDefInt, ParamDef> kClass;

    explicit ParamDefInt(ElementId id, int min = std::numeric_limits<int>::min(),
                         int max = std::numeric_limits<int>::max())
        : ParamDef(id), m_min(min), m_max(max) {}

    int getMin() const { return m_min; }
    int getMax() const { return m_max; }
    StorageType getStorageType() const override { return StorageType::Integer; }
    std::optional<AString> whyRefused(const Element&, const ParameterValue&) const override;

protected:
    std::optional<ParameterValue> scanStringImpl(const Element&, const AString&, AString&) const override;

private:
    int m_min;
    int m_max;
};

/// An integer of which every value but 0 means yes.
class ParamDefYesNo : public ParamDef {
public:
    static const PersistentClass<ParamDefYesNo, ParamDef> kClass;

    explicit ParamDefYesNo(ElementId id) : ParamDef(id) {}

    StorageType getStorageType() const override { return StorageType::Integer; }

protected:
    AString formatStringImpl(const ADocument&, const ParameterValue&) const override;
    std::optional<ParameterValue> scanStringImpl(const Element&, const AString&, AString&) const override;
};

/// Which elements' values are offered while others are edited.
class ValueListFilter {
public:
    virtual ~ValueListFilter() = default;
    virtual bool accepts(const Element& candidate) const = 0;
};

/// A text.
class ParamDefString : public ParamDef {
public:
    static const PersistentClass<ParamDefString, ParamDef> kClass;

    explicit ParamDefString(ElementId id) : ParamDef(id) {}

    StorageType getStorageType() const override { return StorageType::String; }

    /// The texts that elements of the document hold for the parameter, to be offered while the selected elements are
    /// edited: each once, in order, without the empty one.
    Arr<AString> getValueList(const ADocument& doc, const Arr<ElementId>& selectedIds) const;
    /// Null offers the values of every element.
    virtual Owner<ValueListFilter> getValueListFilter(const ADocument& /*doc*/,
                                                      const Arr<ElementId>& /*selectedIds*/) const {
        return nullptr;
    }

protected:
    std::optional<ParameterValue> scanStringImpl(const Element&, const AString&, AString&) const override;
};

/// A text that is picked rather than typed. Derived classes convert between it and the value that they store.
class ParamDefBrowseEdit : public ParamDefString {
public:
    static const PersistentClass<ParamDefBrowseEdit, ParamDefString> kClass;

    using ParamDefString::ParamDefString;
};

/// Any element, or a built-in id that stands in the place of one.
class ParamDefReference : public ParamDef {
public:
    static const PersistentClass<ParamDefReference, ParamDef> kClass;

    explicit ParamDefReference(ElementId id) : ParamDef(id) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }

protected:
    AString formatStringImpl(const ADocument&, const ParameterValue&) const override;
};

/// Has no value: it stands for an editor of something larger, and for the atom that such an edit touches.
class ParamDefButton : public ParamDef {
public:
    static const PersistentClass<ParamDefButton, ParamDef> kClass;

    explicit ParamDefButton(ElementId id) : ParamDef(id) {}

    StorageType getStorageType() const override { return StorageType::None; }
};

/// A button that edits the number format which an element keeps.
class ParamDefFormatOptions : public ParamDefButton {
public:
    static const PersistentClass<ParamDefFormatOptions, ParamDefButton> kClass;

    using ParamDefButton::ParamDefButton;

    /// The kind of number that the format is for.
    virtual const ParamDefValue& getParamDefValue() const = 0;
    /// Null for an element that keeps no such format.
    virtual const FormatOptions* getFormatOptions(const ADocument& doc, ElementId elementId) const = 0;
    virtual void setFormatOptions(ADocument& doc, ElementId elementId, const FormatOptions& options) const = 0;
};

}  // namespace brelm
