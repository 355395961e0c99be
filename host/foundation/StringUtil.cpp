/*
 * Compares two names from the front, taking a run of digits off both where both start with one,
 * else one character off each, until a step differs or a name runs out.
 */
#include "foundation/StringUtil.h"

#include <algorithm>
#include <cctype>

namespace brelm::StringUtil {

namespace {

bool startsWithDigit(std::string_view text) {
    return text.front() >= '0' && text.front() <= '9';
}

/// Takes the digits off the front, and answers them without leading zeros.
std::string_view takeNumber(std::string_view& text) {
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    // In a run of zeros alone nothing is found, so the minimum cuts at its end: "000" becomes
    // empty, as "0" does.
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

int takeLetter(std::string_view& text) {
    // A negative `char` would be outside what `std::tolower` accepts.
    const auto letter = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    return std::tolower(letter);
}

int compareLoosely(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        int order = 0;
        if (startsWithDigit(a) && startsWithDigit(b)) {
            const std::string_view x = takeNumber(a);
            const std::string_view y = takeNumber(b);
            // Without leading zeros the longer run is the greater, so 9 precedes 10 and no length
            // overflows.
            order = x.size() == y.size() ? x.compare(y) : x.size() < y.size() ? -1 : 1;
        } else {
            order = takeLetter(a) - takeLetter(b);
        }
        if (order != 0) {
            return order;
        }
    }
    // The name that ran out first comes first: "B" against "B2" gives 0 - 1.
    return static_cast<int>(b.empty()) - static_cast<int>(a.empty());
}

}  // namespace

int compareAlphaNumericNames(std::string_view a, std::string_view b) {
    const int order = compareLoosely(a, b);
    // "B02" and "B2" tie loosely; here "B02" comes first.
    return order != 0 ? order : a.compare(b);
}

}  // namespace brelm::StringUtil
