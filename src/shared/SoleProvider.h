// The place for the one outside component that provides some service to the module.
#pragma once

#include "foundation/Exceptions.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// `Provider` answers `isInterfaceValid`. One that has turned invalid counts as absent for every question, yet can be
/// neither removed nor replaced.
template <class Provider>
class SoleProvider {
public:
    static bool isValid(const Owner<Provider>& provider) { return provider && provider->isInterfaceValid(); }

    /// Takes the provider over. A refused one stays with the caller.
    void add(Owner<Provider>& provider) {
        if (!isValid(provider))
            throw ArgumentException("provider", "The provider object is not valid.");
        if (m_provider)
            throw InvalidOperationException("There is already registered Connections Provider.");
        m_provider = std::move(provider);
    }

    void remove() {
        if (!isValid(m_provider))
            throw InvalidOperationException("There is no valid Connections Provider registered.");
        m_provider.reset();
    }

    bool isEmpty() const { return !m_provider; }
    /// Null unless a valid one is held.
    Provider* getIfValid() const { return isValid(m_provider) ? m_provider.get() : nullptr; }

private:
    Owner<Provider> m_provider;
};

}  // namespace trabeon
