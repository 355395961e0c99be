// Formatting in the style of printf, for texts that come from resources and so cannot be checked by the compiler.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

/// One value to be formatted. It knows its own type, so a wrong conversion letter cannot read the wrong bytes.
struct FormatArgument {
    enum class Kind { Integer, Real, Text };

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArgument(T value)
        : kind(Kind::Integer), integer(static_cast<std::int64_t>(value)) {}
    FormatArgument(ElementId id) : kind(Kind::Integer), integer(id.value()) {}
    FormatArgument(double value) : kind(Kind::Real), real(value) {}
    FormatArgument(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArgument(const AString& value) : kind(Kind::Text), text(value) {}
    FormatArgument(const char* value) : kind(Kind::Text), text(value ? value : "") {}

    Kind kind;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

AString formatArguments(std::string_view format, std::initializer_list<FormatArgument> arguments);

/// Flags, width and precision work as in printf. Sizes ("%ld", "%I64d") are accepted and need not match. A conversion
/// for which no argument is left stays in the text.
template <class... Args>
AString formatString(std::string_view format, const Args&... args) {
    return formatArguments(format, {FormatArgument(args)...});
}

}  // namespace brelm
