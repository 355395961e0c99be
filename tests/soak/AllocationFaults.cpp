#include "soak/AllocationFaults.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/memory/RollbackReserve.h"

namespace trabeon::allocation_faults {
namespace {

// Plain numbers: counting must not allocate.
std::size_t g_counted = 0;
std::size_t g_failAt = 0;
bool g_failOn = false;
/// With `failAtForGood`: the one that failed is refused each time that it is asked again.
bool g_forGood = false;
bool g_refusing = false;
bool g_failed = false;
bool g_paused = false;
std::size_t g_sizeLimit = 0;
std::size_t g_largestRefused = 0;
/// While memory stays out, what the rollback reserve gave back, less what has been taken of it since; freeing the rest
/// gives nothing back, as a full memory that others take up again at once would. For the same reason the reserve,
/// which the host takes again with the heap's own call that is not failed here, can be had only once until memory
/// comes back: the system would have had no room to take it again.
std::size_t g_givenBack = 0;
std::size_t g_takenOfGivenBack = 0;
bool g_reserveGivenBack = false;

/// Once the counted attempt has failed, operator new asks the new handler and tries again, uncounted.
void* allocate(std::size_t size, std::size_t alignment, bool again = false) {
    if (!again) {
        g_refusing = false;
        if (!g_paused) {
            ++g_counted;
        }
    } else if (g_refusing) {
        return nullptr;
    }
    const bool failing = g_failAt != 0 && !g_paused;
    if (failing && g_failOn && g_counted >= g_failAt) {
        if (g_givenBack < size) {
            g_failed = true;
            return nullptr;
        }
        g_givenBack -= size;
        g_takenOfGivenBack += size;
    } else if (failing && !again && g_counted == g_failAt) {
        g_failAt = 0;
        g_failed = true;
        g_refusing = g_forGood;
        return nullptr;
    }
    if (g_sizeLimit != 0 && size > g_sizeLimit) {
        g_largestRefused = std::max(g_largestRefused, size);
        return nullptr;
    }
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(size ? size : 1);
    }
    void* memory = nullptr;
    return posix_memalign(&memory, alignment, size ? size : 1) == 0 ? memory : nullptr;
}

/// As the host's operator new does: each refusal gives back the rollback reserve, while a rollback runs, or else asks
/// the new handler, which throws where nothing can be freed.
void* allocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    for (bool again = false;; again = true) {
        if (void* memory = allocate(size, alignment, again)) {
            return memory;
        }
        const bool hadReserve = brelm::hasRollbackReserve();
        if (!brelm::giveBackRollbackReserve()) {
            const std::new_handler handler = std::get_new_handler();
            if (!handler) {
                throw std::bad_alloc();
            }
            handler();
        }
        if (g_failOn && hadReserve && !brelm::hasRollbackReserve() && !g_reserveGivenBack) {
            g_reserveGivenBack = true;
            g_givenBack += brelm::kRollbackReserveBytes;
        }
    }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return allocateOrThrow(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void startCounting() {
    g_counted = 0;
}

std::size_t counted() {
    return g_counted;
}

void failAt(std::size_t allocation) {
    g_failed = false;
    g_failOn = false;
    g_forGood = false;
    g_refusing = false;
    g_givenBack = 0;
    g_takenOfGivenBack = 0;
    g_reserveGivenBack = false;
    g_failAt = allocation == 0 ? 0 : g_counted + allocation;
}

void failAtForGood(std::size_t allocation) {
    failAt(allocation);
    g_forGood = true;
}

void failFrom(std::size_t allocation) {
    failAt(allocation);
    g_failOn = true;
}

Paused::Paused() : m_wasPaused(std::exchange(g_paused, true)) {}

Paused::~Paused() {
    g_paused = m_wasPaused;
}

bool hasFailed() {
    return g_failed;
}

std::size_t takenOfGivenBack() {
    return g_takenOfGivenBack;
}

void limitSize(std::size_t bytes) {
    g_sizeLimit = bytes;
    g_largestRefused = 0;
}

std::size_t largestRefused() {
    return g_largestRefused;
}

}  // namespace trabeon::allocation_faults

using trabeon::allocation_faults::allocateOrThrow;

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return trabeon::allocation_faults::allocateOrNull(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return trabeon::allocation_faults::allocateOrNull(size, alignof(std::max_align_t));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
