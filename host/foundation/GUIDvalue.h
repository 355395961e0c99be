// A globally unique id. The null, invalid, zero and empty GUID are one value, the default.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "foundation/Containers.h"

namespace brelm {

class GUIDvalue {
public:
    constexpr GUIDvalue() = default;
    constexpr GUIDvalue(std::uint64_t high, std::uint64_t low) : m_high(high), m_low(low) {}
    /// From "A471337B-8780-4BD7-ADAE-BED270034F3A", in either case, with or without braces. Throws `ArgumentException`
    /// for other text.
    constexpr explicit GUIDvalue(std::string_view text) {
        const std::optional<GUIDvalue> parsed = parse(text);
        *this = parsed ? *parsed : refuse(text);
    }

    static constexpr std::optional<GUIDvalue> parse(std::string_view text);
    static constexpr GUIDvalue invalidGUIDvalue() { return {}; }
    /// A random GUID. For what is stored prefer `derived`, so that the same commands give the same file.
    static GUIDvalue generate();
    /// The `serial`th of a sequence of distinct, valid GUIDs that this one determines.
    GUIDvalue derived(std::uint64_t serial) const;

    constexpr bool isNull() const { return m_high == 0 && m_low == 0; }
    constexpr bool isValid() const { return !isNull(); }
    constexpr std::uint64_t high() const { return m_high; }
    constexpr std::uint64_t low() const { return m_low; }

    /// In upper case and without braces.
    AString asAString() const;

    constexpr auto operator<=>(const GUIDvalue&) const = default;

private:
    [[noreturn]] static GUIDvalue refuse(std::string_view text);

    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

constexpr std::optional<GUIDvalue> GUIDvalue::parse(std::string_view text) {
    constexpr std::string_view pattern = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (text.starts_with('{') && text.ends_with('}')) {
        text = text.substr(1, text.size() - 2);
    }
    if (text.size() != pattern.size()) {
        return std::nullopt;
    }
    GUIDvalue guid;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'f' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        const bool isDigit = c >= '0' && c <= '9';
        if (pattern[i] == '-' ? c != '-' : !isDigit && (c < 'A' || c > 'F')) {
            return std::nullopt;
        }
        if (c != '-') {
            guid.m_high = guid.m_high << 4 | guid.m_low >> 60;
            guid.m_low = guid.m_low << 4 | static_cast<std::uint64_t>(isDigit ? c - '0' : c - 'A' + 10);
        }
    }
    return guid;
}

std::ostream& operator<<(std::ostream& out, const GUIDvalue& guid);

}  // namespace brelm

template <>
struct std::hash<brelm::GUIDvalue> {
    std::size_t operator()(const brelm::GUIDvalue& guid) const noexcept { return guid.high() ^ guid.low(); }
};
