// What the fault rounds share: which of the places a command meets they fail, how many places of a site it meets
// (counted as in the other tests), and running it with a fault armed.
#pragma once

#include <cstddef>
#include <functional>

#include "foundation/Containers.h"
#include "foundation/FaultInjection.h"
#include "shared/Trabeon.h"
#include "support/FailingSteps.h"

namespace trabeon {

/// The places to fail out of the `count` a command meets, counted from 1: all of them in a long round
/// (TRABEON_SOAK_FAULTS at least `count`), or `spread` of them spread evenly over them in the short one; none when
/// TRABEON_SOAK_FAULTS is 0. A long round may be shared out among rounds side by side: TRABEON_SOAK_FAULT_SHARD
/// "k/n" keeps the k-th of each n places chosen, from 0, so that n rounds of 0/n to (n-1)/n fail them all between them.
Arr<std::size_t> faultTries(std::size_t count, std::size_t spread);

/// Runs `run` between `arm` and `disarm`, and answers whether it threw.
bool throwsWhenArmed(const std::function<void()>& run, const std::function<void()>& arm,
                     const std::function<void()>& disarm);

}  // namespace trabeon
