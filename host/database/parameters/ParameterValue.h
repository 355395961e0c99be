// The value of one parameter: an integer, a double, a text, an element id, or the reason why there is none.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"

#include <optional>
#include <type_traits>
#include <variant>

namespace brelm {

enum class StorageType { None = 0, Integer = 1, Double = 2, String = 3, ElementId = 4 };

/// Converts from whatever a getter has at hand: `return m_copingDistance;`, `return Err::NotMine;`.
/// Flags and enumerations are integers. Lengths are feet and angles radians.
class ParameterValue {
public:
    /// The value of a parameter that exists but is empty, which is not the same as 0.
    ParameterValue() = default;
    ParameterValue(Err why) : m_value(why) {}
    ParameterValue(int value) : m_value(value) {}
    ParameterValue(double value) : m_value(value) {}
    ParameterValue(AString value) : m_value(std::move(value)) {}
    ParameterValue(const char* value) : m_value(AString(value)) {}
    ParameterValue(ElementId value) : m_value(value) {}
    template <class T>
    requires std::is_enum_v<T> || std::is_same_v<T, bool> ParameterValue(T value) : m_value(static_cast<int>(value)) {}

    StorageType getStorageType() const { return static_cast<StorageType>(m_value.index()); }
    bool hasValue() const { return getStorageType() != StorageType::None; }
    bool isInteger() const { return getStorageType() == StorageType::Integer; }
    bool isDouble() const { return getStorageType() == StorageType::Double; }
    bool isString() const { return getStorageType() == StorageType::String; }
    bool isElementId() const { return getStorageType() == StorageType::ElementId; }

    /// Ok when there is a value, else why there is none.
    Err getErr() const { return get<Err>().value_or(Err::Ok); }
    bool isEmpty() const { return getErr() == Err::NoValue; }
    /// False for the answer "not mine", after which the next source is asked.
    bool isHandled() const { return getErr() != Err::NotMine; }

    /// The value if it is an `int`, `double`, `AString` or `ElementId` as asked.
    template <class T>
    std::optional<T> get() const {
        const T* value = std::get_if<T>(&m_value);
        return value ? std::optional<T>(*value) : std::nullopt;
    }

    // A value of another kind reads as 0, the empty text or the invalid id.
    int asInteger() const { return get<int>().value_or(0); }
    bool asBool() const { return asInteger() != 0; }
    double asDouble() const { return get<double>().value_or(0.0); }
    AString asString() const { return get<AString>().value_or(AString()); }
    ElementId asElementId() const { return get<ElementId>().value_or(ElementId()); }
    template <class Enum>
    Enum asEnum() const {
        return static_cast<Enum>(asInteger());
    }

    /// Exact, doubles included.
    bool operator==(const ParameterValue&) const = default;

private:
    // In the order of StorageType.
    std::variant<Err, int, double, AString, ElementId> m_value{Err::NoValue};
};

}  // namespace brelm
