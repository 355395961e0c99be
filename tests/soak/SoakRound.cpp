#include "soak/SoakRound.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace trabeon {
namespace {

std::function<std::string()> g_lastWords;
std::terminate_handler g_terminateBefore = nullptr;

[[maybe_unused]] void sayLastWords() {
    if (g_lastWords) {
        std::fprintf(stderr, "%s\n", g_lastWords().c_str());
    }
}

/// An exception that escapes a destructor or a function that must not throw ends the program too.
[[noreturn]] void sayLastWordsAndTerminate() {
    // What is said may need memory that the program has just run out of; it is said once.
    const std::function<std::string()> describe = std::exchange(g_lastWords, {});
    if (describe) {
        try {
            std::fprintf(stderr, "%s\n", describe().c_str());
        } catch (...) {
            std::fprintf(stderr, "The program ended before it could say what led there.\n");
        }
    }
    (g_terminateBefore ? g_terminateBefore : std::abort)();
    std::abort();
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
    g_terminateBefore = std::set_terminate(sayLastWordsAndTerminate);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(sayLastWords);
#endif
}

LastWords::~LastWords() {
    g_lastWords = {};
    std::set_terminate(g_terminateBefore);
}

}  // namespace trabeon
