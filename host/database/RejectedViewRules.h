// The kinds of view in which an element is never drawn.
#pragma once

#include <bitset>

namespace brelm {

class RejectedViewRules {
public:
    static RejectedViewRules rejectAllViewTypes() {
        RejectedViewRules rules;
        rules.m_rejected.set();
        return rules;
    }

    /// `type` is a view type, as a number or an enumerator.
    void reject(auto type) { m_rejected.set(static_cast<std::size_t>(type)); }
    void allow(auto type) { m_rejected.reset(static_cast<std::size_t>(type)); }
    bool rejects(auto type) const { return m_rejected.test(static_cast<std::size_t>(type)); }
    bool isAnyViewTypeAllowed() const { return !m_rejected.all(); }

private:
    std::bitset<128> m_rejected;
};

}  // namespace brelm
