// How long a round of the soak tests runs. Every test run has a short round; `make soak` asks for a long one through
// the environment, and a failure names the seed that gives it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace trabeon {

/// TRABEON_SOAK_SEED, or a fixed one.
std::uint64_t soakSeed();
/// The number in the environment variable, or the short round's.
std::size_t soakCount(const char* variable, std::size_t shortRound);

/// While it lives, a sanitizer that stops the program, or an exception that ends it, prints what it describes first,
/// such as the seed and the commands that led there.
class LastWords {
public:
    explicit LastWords(std::function<std::string()> describe);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};

}  // namespace trabeon
