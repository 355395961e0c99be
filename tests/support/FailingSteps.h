// Counting the places at which an edit can be made to fail, and failing its regeneration steps one after another.
#pragma once

#include <cstddef>
#include <exception>

#include "foundation/FaultInjection.h"
#include "foundation/ScopeGuard.h"

namespace trabeon {

/// How many places of the site running `run` meets, failing none; the handler before is put back after.
template <class Run>
std::size_t placesMet(brelm::FaultSite site, Run run) {
    std::size_t met = 0;
    const brelm::FaultHandler previous = brelm::setFaultHandler([&](brelm::FaultSite reached) {
        met += reached == site;
        return false;
    });
    const brelm::ScopeGuard restore([&] { brelm::setFaultHandler(previous); });
    run();
    return met;
}

/// Runs `edit` with its first regeneration step failing, then its second, and so on, until it goes through with none
/// failing; after each run, `check(failing, wentThrough)` is given the number of the step that failed. A failed step
/// is to end the edit with `Failure`: any other exception, and one that the edit throws when no step failed, goes on
/// to the caller.
template <class Failure = std::exception, class Edit, class Check>
void failEachRegenerationStepInTurn(Edit edit, Check check) {
    bool wentThrough = false;
    for (int failing = 1; !wentThrough; ++failing) {
        int met = 0;
        {
            const brelm::FaultHandler previous = brelm::setFaultHandler(
                [&](brelm::FaultSite site) { return site == brelm::FaultSite::regenerationStep && ++met == failing; });
            const brelm::ScopeGuard restore([&] { brelm::setFaultHandler(previous); });
            try {
                edit();
                wentThrough = met < failing;
            } catch (const Failure&) {
                if (met < failing) {
                    throw;
                }
            }
        }
        check(failing, wentThrough);
    }
}

}  // namespace trabeon
