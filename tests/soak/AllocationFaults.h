// Failing the allocations of this program on purpose: the nth one from now, or any that is larger than a limit. Each
// failure asks the new handler and tries again, as a full memory would have operator new do, and throws std::bad_alloc
// once the handler has nothing to give.
#pragma once

#include <cstddef>
#include <exception>

namespace trabeon::allocation_faults {

/// Counts the allocations from now on.
void startCounting();
std::size_t counted();
/// The allocation that many from now fails; 0 fails none.
void failAt(std::size_t allocation);
/// As `failAt`, but that allocation is refused however often it is asked again, also once the rollback reserve has been
/// given back, as where the reserve was spent before or others took its room at once. The allocations after it are had.
void failAtForGood(std::size_t allocation);
/// That allocation fails and every one after it, until `failAt` is called again; only what the new handler gives back
/// meanwhile can be had, once.
void failFrom(std::size_t allocation);
/// How much of what the new handler gave back has been taken since memory went out.
std::size_t takenOfGivenBack();
/// Whether the one asked for has failed.
bool hasFailed();
/// While one lives, the allocations are neither counted nor failed, so that the one set to fail is as far away after
/// it as before: for what a test does between the steps of a command, such as checking the document or taking its
/// state, which is none of the command's.
class Paused {
public:
    Paused();
    ~Paused();
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

private:
    bool m_wasPaused;
};

/// Refuses any larger allocation, and remembers the largest that was asked for; 0 refuses none.
void limitSize(std::size_t bytes);
std::size_t largestRefused();

/// Runs `change` with its first allocation failing, then its second, and so on, until it runs to its end with the one
/// set to fail never asked for; after each run in which it failed, `check(allocation, threw)` is told which one it was
/// and whether the change threw `Failure`. With `memoryStaysOut` every allocation after it fails too. A `Failure`
/// thrown when no allocation failed goes on to the caller. Answers how many allocations failed.
template <class Failure = std::exception, class Change, class Check>
std::size_t failEachInTurn(Change change, Check check, bool memoryStaysOut = false) {
    for (std::size_t allocation = 1;; ++allocation) {
        memoryStaysOut ? failFrom(allocation) : failAt(allocation);
        bool threw = false;
        try {
            change();
        } catch (const Failure&) {
            if (!hasFailed()) {
                failAt(0);
                throw;
            }
            threw = true;
        } catch (...) {
            failAt(0);
            throw;
        }
        const bool failed = hasFailed();
        failAt(0);
        if (!failed) {
            return allocation - 1;
        }
        check(allocation, threw);
    }
}

}  // namespace trabeon::allocation_faults
