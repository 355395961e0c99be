/*
 * Works through a printf-style format one conversion at a time, letting the kind of each argument,
 * and not the letter alone, decide what snprintf is given. formatArguments finds the conversions,
 * convertArgument picks a letter and a type that agree, and printOne prints the single value.
 */
#include "foundation/Format.h"

#include <cstdio>

namespace brelm {
namespace {

template <class T>
AString printOne(const AString& conversion, T value) {
    // The first call only measures. The second may put its closing null on the string's own, hence
    // size() + 1. A failed measurement gives empty text.
    const int length = std::snprintf(nullptr, 0, conversion.c_str(), value);
    AString text(length > 0 ? length : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, conversion.c_str(), value);
    return text;
}

bool isOneOf(char letter, std::string_view letters) {
    return letters.find(letter) != std::string_view::npos;
}

/// `head` is the percent sign with the flags, width and precision.
AString convertArgument(const AString& head, char letter, const FormatArgument& argument) {
    const bool wantsReal = isOneOf(letter, "feEgG");
    switch (argument.kind) {
        // Copied because a view need not end in a null, which %s may read up to.
        case FormatArgument::Kind::Text: return printOne(head + 's', AString(argument.text).c_str());
        case FormatArgument::Kind::Real: return printOne(head + (wantsReal ? letter : 'g'), argument.real);
        case FormatArgument::Kind::Integer: break;
    }
    if (wantsReal) {
        return printOne(head + letter, static_cast<double>(argument.integer));
    }
    if (letter == 'c') {
        return AString(1, static_cast<char>(argument.integer));
    }
    // The size in the format was dropped, since the value goes as long long: "%5hd" arrives as
    // "%5" and is printed with "%5lld".
    return printOne(head + "ll" + (isOneOf(letter, "uxXo") ? letter : 'd'), static_cast<long long>(argument.integer));
}

}  // namespace

AString formatArguments(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    AString text;
    const FormatArgument* next = arguments.begin();
    for (std::size_t start; (start = format.find('%')) != std::string_view::npos;) {
        text += format.substr(0, start);
        format.remove_prefix(start);

        const std::size_t sizeAt = format.find_first_not_of("-+#0123456789.", 1);
        if (sizeAt == std::string_view::npos) {
            break;
        }
        const std::size_t letterAt =
            format.substr(sizeAt).starts_with("I64") ? sizeAt + 3 : format.find_first_not_of("hlz", sizeAt);
        if (letterAt >= format.size()) {
            // An unfinished conversion, such as "%5l" at the end, is appended unchanged after the
            // loop.
            break;
        }
        const char letter = format[letterAt];
        if (letter == '%') {
            text += '%';
        } else if (isOneOf(letter, "diuxXocfeEgGs") && next != arguments.end()) {
            text += convertArgument(AString(format.substr(0, sizeAt)), letter, *next++);
        } else {
            text += format.substr(0, letterAt + 1);
        }
        format.remove_prefix(letterAt + 1);
    }
    return text += format;
}

}  // namespace brelm
