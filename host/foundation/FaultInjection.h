// Places at which a test makes the host fail on purpose, to show that a failure at any of them loses nothing. Without
// a handler each costs one test of a flag.
#pragma once

#include <functional>

namespace brelm {

enum class FaultSite {
    /// Before a regeneration step runs.
    regenerationStep,
    /// Before a callback posted to the regeneration runs.
    postedCallback,
    /// Before an observer hears of an event.
    eventObserver,
    /// Before each system call that saving a file makes.
    fileSystemCall,
};

/// Answers true to make the operation at the site fail: a system call fails as if the system had refused it, and
/// elsewhere the host throws InternalException.
using FaultHandler = std::function<bool(FaultSite)>;

/// Answers the handler before. An empty one ends the injection. A handler must not replace itself.
FaultHandler setFaultHandler(FaultHandler handler);

namespace detail {
extern bool g_faultHandlerSet;
bool callFaultHandler(FaultSite site);
[[noreturn]] void throwInjectedFault(FaultSite site);
}  // namespace detail

/// Whether the operation at the site is to fail.
inline bool injectedFault(FaultSite site) {
    return detail::g_faultHandlerSet && detail::callFaultHandler(site);
}

/// At a site where a failure is an exception.
inline void faultPoint(FaultSite site) {
    if (injectedFault(site)) [[unlikely]] {
        detail::throwInjectedFault(site);
    }
}

}  // namespace brelm
