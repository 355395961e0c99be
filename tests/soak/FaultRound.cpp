/*
 * Chooses which of the places a command meets are to be failed, from the environment's settings,
 * and runs a command with one fault armed.
 */
#include "soak/FaultRound.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "soak/SoakRound.h"

namespace trabeon {
namespace {

/// The share of the places that this round fails, from TRABEON_SOAK_FAULT_SHARD: the `index`-th of each `of`.
struct Shard {
    std::size_t index = 0;
    std::size_t of = 1;
};

Shard soakShard() {
    const char* text = std::getenv("TRABEON_SOAK_FAULT_SHARD");
    Shard shard;
    // Unset or empty text keeps 0/1, which is every place; the last test also turns down an `of`
    // of 0.
    if (text && *text && (std::sscanf(text, "%zu/%zu", &shard.index, &shard.of) != 2 || shard.index >= shard.of)) {
        std::fprintf(stderr, "TRABEON_SOAK_FAULT_SHARD is \"%s\", not k/n with k below n\n", text);
        std::exit(2);
    }
    return shard;
}

}  // namespace

Arr<std::size_t> faultTries(std::size_t count, std::size_t spread) {
    const std::size_t most = soakCount("TRABEON_SOAK_FAULTS", spread);
    Arr<std::size_t> chosen;
    // Returning here also keeps `count / most` from dividing by zero.
    if (most == 0) {
        return chosen;
    }
    static const Shard shard = soakShard();
    std::size_t position = 0;
    // With a count of 12 and `most` 4 the step is 3, giving 1, 4, 7 and 10; shard 1/2 keeps 4 and
    // 10.
    for (std::size_t i = 1; i <= count; i += std::max<std::size_t>(1, count / most), ++position) {
        if (position % shard.of == shard.index) {
            chosen.push_back(i);
        }
    }
    return chosen;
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
