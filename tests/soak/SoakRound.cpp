#include "soak/SoakRound.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace trabeon {
namespace {

std::function<std::string()> g_lastWords;

[[maybe_unused]] void sayLastWords() {
    if (g_lastWords) {
        std::fprintf(stderr, "%s\n", g_lastWords().c_str());
    }
}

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

LastWords::LastWords(std::function<std::string()> describe) {
    g_lastWords = std::move(describe);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(sayLastWords);
#endif
}

LastWords::~LastWords() {
    g_lastWords = {};
}

}  // namespace trabeon
