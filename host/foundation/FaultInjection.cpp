/*
 * Keeps one handler for the whole program, with a flag beside it so that the inline check in the
 * header calls in here only while a handler is set.
 */
#include "foundation/FaultInjection.h"

#include <utility>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace brelm {
namespace {

FaultHandler& installedHandler() {
    static FaultHandler handler;
    return handler;
}

}  // namespace

namespace detail {

bool g_faultHandlerSet = false;

bool callFaultHandler(FaultSite site) {
    // What the handler itself does, such as raising an event, is no further site.
    static thread_local bool inHandler = false;
    if (inHandler) {
        return false;
    }
    inHandler = true;
    // Clears the mark even when the handler throws; otherwise this thread would never ask it
    // again.
    struct Leave {
        ~Leave() { inHandler = false; }
    } leave;
    return installedHandler()(site);
}

void throwInjectedFault(FaultSite site) {
    throw InternalException(formatString("A fault was injected at site %d.", static_cast<int>(site)));
}

}  // namespace detail

FaultHandler setFaultHandler(FaultHandler handler) {
    FaultHandler before = std::exchange(installedHandler(), std::move(handler));
    // Asks the stored handler, as the parameter has been moved from.
    detail::g_faultHandlerSet = static_cast<bool>(installedHandler());
    return before;
}

}  // namespace brelm
