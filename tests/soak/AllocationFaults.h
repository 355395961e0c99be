// Failing the allocations of this program on purpose: the nth one from now, or any that is larger than a limit. Each
// failure throws std::bad_alloc, as a full memory would.
#pragma once

#include <cstddef>

namespace trabeon::allocation_faults {

/// Counts the allocations from now on.
void startCounting();
std::size_t counted();
/// The allocation that many from now fails; 0 fails none.
void failAt(std::size_t allocation);
/// That allocation fails and every one after it, until `failAt` is called again.
void failFrom(std::size_t allocation);
/// Whether the one asked for has failed.
bool hasFailed();
/// Refuses any larger allocation, and remembers the largest that was asked for; 0 refuses none.
void limitSize(std::size_t bytes);
std::size_t largestRefused();

}  // namespace trabeon::allocation_faults
