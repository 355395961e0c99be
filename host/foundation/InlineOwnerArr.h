// An array of owned objects that keeps one of them in itself and takes a block of the heap only for more. For the
// groups of graphics, most of which hold a single node, and the curves of an analytical shape, most of which are one
// line, where an array would take a block of its own for that one pointer. Its entries may be empty. A file holds it
// as it holds an `OwnerArr`: the entries one after the other, an empty one as nothing. A copy is deep, as the field
// tables copy an object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"
#include "foundation/OneInlineRoom.h"

namespace brelm {

template <class T>
class InlineOwnerArr : private OneInlineRoom<Owner<T>> {
    using Room = OneInlineRoom<Owner<T>>;
    using Room::data;
    using Room::m_size;

public:
    using element_type = T;
    using value_type = Owner<T>;
    using const_iterator = const Owner<T>*;

    InlineOwnerArr() noexcept {}
    InlineOwnerArr(const InlineOwnerArr& other) : Room() { *this = other; }
    InlineOwnerArr(InlineOwnerArr&& other) noexcept = default;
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
    InlineOwnerArr& operator=(InlineOwnerArr&& other) noexcept = default;

    using Room::clear;
    using Room::empty;
    using Room::isInline;
    using Room::reserve;
    using Room::size;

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

    /// Puts the object, or an empty entry, before the entry at `index`.
    void insert(std::size_t index, Owner<T> object) {
        this->makeRoomForOneMore();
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
};

}  // namespace brelm
