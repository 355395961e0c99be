// An array of plain values that keeps up to N of them in itself and takes a block of the heap only for more. For the
// many small lists that nearly always hold one or two items, such as a connector's partners, where an array would
// take a block of its own for each. Files, copies and undo treat it as they treat an array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace brelm {

template <class T, std::size_t N>
class InlineArr {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "Only plain values, which are copied as bytes.");
    static_assert(N > 0);

public:
    using value_type = T;
    using allocator_type = std::allocator<T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    InlineArr() = default;
    InlineArr(const InlineArr& other) { assign(other.begin(), other.size()); }
    InlineArr(InlineArr&& other) noexcept { take(other); }
    InlineArr& operator=(const InlineArr& other) {
        if (other.size() > m_capacity) {
            // The copy takes its room before the items go, so that running out of memory leaves them.
            *this = InlineArr(other);
        } else if (this != &other) {
            m_size = 0;
            assign(other.begin(), other.size());
        }
        return *this;
    }
    InlineArr& operator=(InlineArr&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~InlineArr() { release(); }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }
    /// Whether the items lie in the array itself.
    bool isInline() const { return m_capacity == N; }

    T* data() { return isInline() ? inlineItems() : m_room.heap; }
    const T* data() const { return isInline() ? inlineItems() : m_room.heap; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    void reserve(size_type count) {
        if (count > m_capacity) {
            grow(count);
        }
    }
    void push_back(const T& item) { emplace_back(item); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        const T item(std::forward<Args>(args)...);
        if (m_size == m_capacity) {
            grow(std::max<size_type>(size_type{m_capacity} * 2, m_size + 1));
        }
        return *std::construct_at(data() + m_size++, item);
    }
    /// Moves the items from the position on one place up.
    iterator insert(const_iterator position, const T& value) {
        const T item = value;
        const size_type index = position - begin();
        if (m_size == m_capacity) {
            grow(std::max<size_type>(size_type{m_capacity} * 2, m_size + 1));
        }
        T* at = begin() + index;
        std::copy_backward(at, end(), end() + 1);
        *at = item;
        ++m_size;
        return at;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* at = begin() + (first - begin());
        std::copy(begin() + (last - begin()), end(), at);
        m_size -= static_cast<std::uint32_t>(last - first);
        return at;
    }
    /// Takes a block only if the items are more than the array keeps in itself or in the room that it has.
    template <class It>
    void assign(It first, It last) {
        const auto count = static_cast<size_type>(std::distance(first, last));
        reserve(count);
        std::copy(first, last, data());
        m_size = static_cast<std::uint32_t>(count);
    }
    /// New items are value-initialised.
    void resize(size_type count) {
        reserve(count);
        for (T* item = end(); item < begin() + count; ++item) {
            std::construct_at(item);
        }
        m_size = static_cast<std::uint32_t>(count);
    }
    /// Keeps the room.
    void clear() { m_size = 0; }

    friend bool operator==(const InlineArr& a, const InlineArr& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* inlineItems() { return reinterpret_cast<T*>(m_room.items); }
    const T* inlineItems() const { return reinterpret_cast<const T*>(m_room.items); }

    void grow(size_type capacity) {
        if (capacity > UINT32_MAX) {
            throw std::length_error("an inline array cannot hold so many items");
        }
        T* room = std::allocator<T>{}.allocate(capacity);
        std::uninitialized_copy(begin(), end(), room);
        freeRoom();
        m_room.heap = room;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    void assign(const T* items, size_type count) {
        reserve(count);
        std::uninitialized_copy(items, items + count, data());
        m_size = static_cast<std::uint32_t>(count);
    }
    void take(InlineArr& other) {
        if (other.isInline()) {
            std::uninitialized_copy(other.begin(), other.end(), inlineItems());
        } else {
            m_room.heap = std::exchange(other.m_room.heap, nullptr);
            m_capacity = std::exchange(other.m_capacity, static_cast<std::uint32_t>(N));
        }
        m_size = std::exchange(other.m_size, 0);
    }
    /// Back to the inline room, holding nothing.
    void release() {
        freeRoom();
        m_size = 0;
    }
    void freeRoom() {
        if (!isInline()) {
            std::allocator<T>{}.deallocate(m_room.heap, m_capacity);
            m_capacity = N;
        }
    }

    union Room {
        Room() {}
        alignas(T) unsigned char items[N * sizeof(T)];
        T* heap;
    } m_room;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
};

}  // namespace brelm
