#include "soak/SoakRound.h"

#include <cstdlib>
#include <string>

namespace trabeon {
namespace {

std::uint64_t numberFromEnvironment(const char* variable, std::uint64_t otherwise) {
    const char* text = std::getenv(variable);
    return text && *text ? std::stoull(text) : otherwise;
}

}  // namespace

std::uint64_t soakSeed() {
    return numberFromEnvironment("TRABEON_SOAK_SEED", 20261229);
}

std::size_t soakCount(const char* variable, std::size_t shortRound) {
    return numberFromEnvironment(variable, shortRound);
}

}  // namespace trabeon
