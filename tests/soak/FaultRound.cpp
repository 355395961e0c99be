#include "soak/FaultRound.h"

#include <algorithm>
#include <exception>

#include "soak/SoakRound.h"

namespace trabeon {

Arr<std::size_t> faultTries(std::size_t count, std::size_t spread) {
    const std::size_t most = soakCount("TRABEON_SOAK_FAULTS", spread);
    Arr<std::size_t> chosen;
    if (most == 0) {
        return chosen;
    }
    for (std::size_t i = 1; i <= count; i += std::max<std::size_t>(1, count / most)) {
        chosen.push_back(i);
    }
    return chosen;
}

std::size_t placesMet(FaultSite site, const std::function<void()>& run) {
    std::size_t met = 0;
    const FaultHandler previous = setFaultHandler([&](FaultSite reached) {
        met += reached == site;
        return false;
    });
    run();
    setFaultHandler(previous);
    return met;
}

bool throwsWhenArmed(const std::function<void()>& run, const std::function<void()>& arm,
                     const std::function<void()>& disarm) {
    bool threw = false;
    arm();
    try {
        run();
    } catch (const std::exception&) {
        threw = true;
    }
    disarm();
    return threw;
}

}  // namespace trabeon
