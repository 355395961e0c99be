// The room of an array that keeps its first entry in itself and takes a block of the heap only for more, with the count
// of the entries: what the arrays of owned objects that keep one of them in themselves share. The arrays put entries in
// and take them out; the room grows, moves from one array to another and gives its block back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace brelm {

template <class Entry>
class OneInlineRoom {
public:
    OneInlineRoom() noexcept {}
    OneInlineRoom(OneInlineRoom&& other) noexcept { take(other); }
    OneInlineRoom& operator=(OneInlineRoom&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    OneInlineRoom(const OneInlineRoom&) = delete;
    OneInlineRoom& operator=(const OneInlineRoom&) = delete;
    ~OneInlineRoom() { release(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    /// Whether the entries lie in the array itself.
    bool isInline() const { return m_capacity == 1; }

    void reserve(std::size_t count) {
        if (count > m_capacity) {
            grow(count);
        }
    }
    /// Keeps the room.
    void clear() {
        std::destroy(data(), data() + m_size);
        m_size = 0;
    }

protected:
    Entry* data() { return isInline() ? reinterpret_cast<Entry*>(m_room.item) : m_room.heap; }
    const Entry* data() const { return isInline() ? reinterpret_cast<const Entry*>(m_room.item) : m_room.heap; }

    /// Room for one more entry at the end, twice as much as before when it is full.
    void makeRoomForOneMore() {
        if (m_size == m_capacity) {
            grow(std::max<std::size_t>(std::size_t{m_capacity} * 2, m_size + 1));
        }
    }

private:
    using Allocator = std::allocator<Entry>;

    void grow(std::size_t capacity) {
        if (capacity > UINT32_MAX) {
            throw std::length_error("an array that keeps one entry in itself cannot hold so many");
        }
        Entry* room = Allocator{}.allocate(capacity);
        std::uninitialized_move(data(), data() + m_size, room);
        std::destroy(data(), data() + m_size);
        freeRoom();
        m_room.heap = room;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    void take(OneInlineRoom& other) {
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
        alignas(Entry) unsigned char item[sizeof(Entry)];
        Entry* heap;
    } m_room;

protected:
    std::uint32_t m_size = 0;

private:
    std::uint32_t m_capacity = 1;
};

}  // namespace brelm
