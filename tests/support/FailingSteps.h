// Failing the regeneration steps of an edit one after another.
#pragma once

#include <exception>

#include "foundation/FaultInjection.h"

namespace trabeon {

/// Runs `edit` with its first regeneration step failing, then its second, and so on, until it goes through with none
/// failing; after each run, `check(failing, wentThrough)` is given the number of the step that failed.
template <class Edit, class Check>
void failEachRegenerationStepInTurn(Edit edit, Check check) {
    bool wentThrough = false;
    for (int failing = 1; !wentThrough; ++failing) {
        int met = 0;
        const brelm::FaultHandler previous = brelm::setFaultHandler(
            [&](brelm::FaultSite site) { return site == brelm::FaultSite::regenerationStep && ++met == failing; });
        try {
            edit();
            wentThrough = met < failing;
        } catch (const std::exception&) {
        }
        brelm::setFaultHandler(previous);
        check(failing, wentThrough);
    }
}

}  // namespace trabeon
