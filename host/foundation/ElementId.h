// The id by which a document knows an element. Ids below -1 name built-in things: categories and parameters.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <ostream>

#include "foundation/Containers.h"

namespace brelm {

class ElementId {
public:
    /// The id of no element, -1.
    constexpr ElementId() = default;
    constexpr explicit ElementId(std::int64_t value) : m_value(value) {}

    constexpr std::int64_t value() const { return m_value; }

    /// True for every id but -1, so also for a built-in one.
    constexpr bool isValid() const { return m_value != -1; }
    constexpr bool isBuiltIn() const { return m_value < -1; }
    /// True for an id that an element of a document can have.
    constexpr bool isElement() const { return m_value >= 0; }

    constexpr auto operator<=>(const ElementId&) const = default;

private:
    std::int64_t m_value = -1;
};

inline constexpr ElementId kInvalidId;

using IdSet = Set<ElementId>;
using IdPredicate = std::function<bool(ElementId)>;

inline std::ostream& operator<<(std::ostream& out, ElementId id) {
    return out << id.value();
}

}  // namespace brelm

template <>
struct std::hash<brelm::ElementId> {
    std::size_t operator()(brelm::ElementId id) const noexcept { return std::hash<std::int64_t>{}(id.value()); }
};
