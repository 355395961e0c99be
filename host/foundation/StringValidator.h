// A test of the texts that a user may give as names: a text is refused when it holds one of the forbidden characters.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

class StringValidator {
public:
    /// The kind of text that the validator checks; names are of kind 1.
    enum class Filter { any = 0, name = 1 };

    StringValidator(Filter filter, AString forbiddenCharacters)
        : m_filter(filter), m_forbidden(std::move(forbiddenCharacters)) {}
    virtual ~StringValidator() = default;

    Filter getFilter() const { return m_filter; }
    const AString& getForbiddenCharacters() const { return m_forbidden; }
    virtual bool isValid(const AString& text) const { return text.find_first_of(m_forbidden) == AString::npos; }

private:
    Filter m_filter;
    AString m_forbidden;
};

}  // namespace brelm
