#include "soak/AllocationFaults.h"

#include <cstdlib>
#include <new>

namespace trabeon::allocation_faults {
namespace {

// Plain numbers: counting must not allocate.
std::size_t g_counted = 0;
std::size_t g_failAt = 0;
bool g_failOn = false;
bool g_failed = false;
std::size_t g_sizeLimit = 0;
std::size_t g_largestRefused = 0;

void* allocate(std::size_t size, std::size_t alignment) {
    ++g_counted;
    if (g_failAt != 0 && (g_counted == g_failAt || (g_failOn && g_counted > g_failAt))) {
        g_failAt = g_failOn ? g_failAt : 0;
        g_failed = true;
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

void* allocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (void* memory = allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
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
    g_failAt = allocation == 0 ? 0 : g_counted + allocation;
}

void failFrom(std::size_t allocation) {
    failAt(allocation);
    g_failOn = true;
}

bool hasFailed() {
    return g_failed;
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
    return trabeon::allocation_faults::allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return trabeon::allocation_faults::allocate(size, alignof(std::max_align_t));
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
