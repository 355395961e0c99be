// The processor's line of cache, for data laid out so that what is read together lies on as few lines as it can.
#pragma once

#include <cstddef>
#include <new>

namespace brelm {

/// The bytes of a line of the processor's cache.
inline constexpr std::size_t kCacheLineBytes = 64;

/// Room that starts a line of the processor's cache, for a container whose items each take a line or lie in lines.
template <class T>
struct LineAligned {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{kCacheLineBytes};

    LineAligned() = default;
    template <class U>
    LineAligned(const LineAligned<U>& /*other*/) {}

    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kAlignment)); }
    void deallocate(T* room, std::size_t count) { ::operator delete(room, count * sizeof(T), kAlignment); }
    bool operator==(const LineAligned&) const = default;
};

}  // namespace brelm
