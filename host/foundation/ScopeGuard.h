// Work that must be done when a scope is left, also by an exception.
#pragma once

#include <utility>

namespace brelm {

template <class F>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(F onExit) : m_onExit(std::move(onExit)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (m_armed) {
            m_onExit();
        }
    }

    void dismiss() { m_armed = false; }

private:
    F m_onExit;
    bool m_armed = true;
};

/// Gives a variable a value until the scope is left.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_previous(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = std::move(m_previous); }

private:
    T& m_variable;
    T m_previous;
};

}  // namespace brelm
