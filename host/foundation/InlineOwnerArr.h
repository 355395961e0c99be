// An array of owned objects that keeps one of them in itself and takes a block of the heap only for more. For the
// groups of graphics, most of which hold a single node, and the curves of an analytical shape, most of which are one
// line, where an array would take a block of its own for that one pointer. Its entries may be empty. A file holds it
// as it holds an `OwnerArr`: the entries one after the other, an empty one as nothing. A copy is deep, as the field
// tables copy an object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"

namespace brelm {

template <class T>
class InlineOwnerArr {
public:
    using element_type = T;
    using value_type = Owner<T>;
    using const_iterator = const Owner<T>*;

    InlineOwnerArr() noexcept {}
    InlineOwnerArr(const InlineOwnerArr& other) { *this = other; }
    InlineOwnerArr(InlineOwnerArr&& other) noexcept { take(other); }
    InlineOwnerArr& operator=(const InlineOwnerArr& other) {
        if (this != &other) {
            InlineOwnerArr copies;
            copies.reserve(other.size());
            for (const Owner<T>& object : other) {
                copies.push_back(object ? cloneObject(*object) : nullptr);
            }
            *this = std::move(copies);
        }
        return *this;
    }
    InlineOwnerArr& operator=(InlineOwnerArr&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~InlineOwnerArr() { release(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    /// Whether the entries lie in the array itself.
    bool isInline() const { return m_capacity == 1; }

    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    Owner<T>* begin() { return data(); }
    Owner<T>* end() { return data() + m_size; }
    const Owner<T>& operator[](std::size_t index) const { return data()[index]; }
    Owner<T>& operator[](std::size_t index) { return data()[index]; }
    const Owner<T>& front() const { return data()[0]; }
    Owner<T>& front() { return data()[0]; }
    /// Null for an empty entry and for an index past the end.
    const T* get(std::size_t index) const { return index < m_size ? data()[index].get() : nullptr; }
    T* getForWrite(std::size_t index) { return index < m_size ? data()[index].get() : nullptr; }

    void reserve(std::size_t count) {
        if (count > m_capacity) {
            grow(count);
        }
    }
    /// Puts the object, or an empty entry, before the entry at `index`.
    void insert(std::size_t index, Owner<T> object) {
        if (m_size == m_capacity) {
            grow(std::max<std::size_t>(std::size_t{m_capacity} * 2, m_size + 1));
        }
        Owner<T>* items = data();
        if (index == m_size) {
            std::construct_at(items + m_size, std::move(object));
        } else {
            std::construct_at(items + m_size, std::move(items[m_size - 1]));
            std::move_backward(items + index, items + m_size - 1, items + m_size);
            items[index] = std::move(object);
        }
        ++m_size;
    }
    void push_back(Owner<T> object) { insert(m_size, std::move(object)); }
    /// Takes the entry out and closes the gap.
    Owner<T> extract(std::size_t index) {
        Owner<T>* items = data();
        Owner<T> taken = std::move(items[index]);
        std::move(items + index + 1, items + m_size, items + index);
        std::destroy_at(items + --m_size);
        return taken;
    }
    /// Keeps the room.
    void clear() {
        std::destroy(data(), data() + m_size);
        m_size = 0;
    }

private:
    using Allocator = std::allocator<Owner<T>>;

    Owner<T>* data() { return isInline() ? reinterpret_cast<Owner<T>*>(m_room.item) : m_room.heap; }
    const Owner<T>* data() const { return isInline() ? reinterpret_cast<const Owner<T>*>(m_room.item) : m_room.heap; }

    void grow(std::size_t capacity) {
        if (capacity > UINT32_MAX) {
            throw std::length_error("an inline array cannot hold so many objects");
        }
        Owner<T>* room = Allocator{}.allocate(capacity);
        std::uninitialized_move(data(), data() + m_size, room);
        std::destroy(data(), data() + m_size);
        freeRoom();
        m_room.heap = room;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    void take(InlineOwnerArr& other) {
        if (other.isInline()) {
            std::uninitialized_move(other.data(), other.data() + other.m_size, data());
            std::destroy(other.data(), other.data() + other.m_size);
        } else {
            m_room.heap = std::exchange(other.m_room.heap, nullptr);
            m_capacity = std::exchange(other.m_capacity, 1);
        }
        m_size = std::exchange(other.m_size, 0);
    }
    /// Back to the room in the array itself, holding nothing.
    void release() {
        clear();
        freeRoom();
    }
    void freeRoom() {
        if (!isInline()) {
            Allocator{}.deallocate(m_room.heap, m_capacity);
            m_capacity = 1;
        }
    }

    union Room {
        Room() {}
        alignas(Owner<T>) unsigned char item[sizeof(Owner<T>)];
        Owner<T>* heap;
    } m_room;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 1;
};

}  // namespace brelm
