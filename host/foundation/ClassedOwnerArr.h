// An array of owned objects that keeps the class of each beside it, and its first object in itself. For the cells of an
// element, which the steps ask for by class many times in each pass: the answer is read off the array, and only the
// object found is read, where a cast of each object in turn read the first line of every one of them, each a block of
// its own somewhere in the heap. Most elements have one cell, which then takes no block beyond its own.
//
// The class of an object is found once, as it comes into the array whole, and a copy keeps its source's. Its entries
// may be empty. A file holds it as it holds an `OwnerArr`: the entries one after the other, an empty one as nothing. A
// copy is deep, as the field tables copy an object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"
#include "foundation/OneInlineRoom.h"
#include "foundation/RuntimeClass.h"

namespace brelm {

/// An owned object of a `ClassedOwnerArr` with its class.
template <class T>
struct ClassedOwnerEntry {
    Owner<T> object;
    /// Null for an empty entry.
    const ARuntimeClass* runtimeClass = nullptr;
};

template <class T>
class ClassedOwnerArr : private OneInlineRoom<ClassedOwnerEntry<T>> {
    using Entry = ClassedOwnerEntry<T>;
    using Room = OneInlineRoom<Entry>;
    using Room::data;
    using Room::m_size;

public:
    using element_type = T;
    using value_type = Owner<T>;

    /// Walks the owners, which may not be replaced through it, lest an entry's class go stale.
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Owner<T>;
        using difference_type = std::ptrdiff_t;
        using reference = const Owner<T>&;
        using pointer = const Owner<T>*;

        const_iterator() = default;
        reference operator*() const { return m_entry->object; }
        pointer operator->() const { return &m_entry->object; }
        reference operator[](difference_type offset) const { return m_entry[offset].object; }
        const_iterator& operator++() {
            ++m_entry;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_entry++); }
        const_iterator& operator--() {
            --m_entry;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_entry--); }
        const_iterator& operator+=(difference_type offset) {
            m_entry += offset;
            return *this;
        }
        const_iterator& operator-=(difference_type offset) {
            m_entry -= offset;
            return *this;
        }
        friend const_iterator operator+(const_iterator at, difference_type offset) { return at += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator at) { return at += offset; }
        friend const_iterator operator-(const_iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.m_entry - b.m_entry; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_entry == b.m_entry; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.m_entry <=> b.m_entry; }

    private:
        friend class ClassedOwnerArr;
        explicit const_iterator(const Entry* entry) : m_entry(entry) {}
        const Entry* m_entry = nullptr;
    };
    using iterator = const_iterator;

    ClassedOwnerArr() noexcept {}
    ClassedOwnerArr(const ClassedOwnerArr& other) : Room() { *this = other; }
    ClassedOwnerArr(ClassedOwnerArr&& other) noexcept = default;
    ClassedOwnerArr& operator=(const ClassedOwnerArr& other) {
        if (this != &other) {
            ClassedOwnerArr copies;
            copies.reserve(other.size());
            for (const Entry& entry : other.entries()) {
                copies.append(entry.object ? cloneObject(*entry.object) : nullptr, entry.runtimeClass);
            }
            *this = std::move(copies);
        }
        return *this;
    }
    ClassedOwnerArr& operator=(ClassedOwnerArr&& other) noexcept = default;

    using Room::clear;
    using Room::empty;
    using Room::isInline;
    using Room::reserve;
    using Room::size;

    const_iterator begin() const { return const_iterator(data()); }
    const_iterator end() const { return const_iterator(data() + m_size); }
    const Owner<T>& operator[](std::size_t index) const { return data()[index].object; }
    /// Null for an empty entry and for an index past the end.
    const T* get(std::size_t index) const { return index < m_size ? data()[index].object.get() : nullptr; }
    T* getForWrite(std::size_t index) { return index < m_size ? data()[index].object.get() : nullptr; }
    /// The class of the object at `index`; null for an empty entry.
    const ARuntimeClass* classAt(std::size_t index) const { return data()[index].runtimeClass; }

    /// The first object that is a `To`, or null: `classCast` of each in turn, which reads only the object found where
    /// the declared classes can tell.
    template <class To>
    const To* findFirst() const {
        const ARuntimeClass* wanted = ARuntimeClass::ofIfKnown<To>();
        for (const Entry& entry : entries()) {
            if (!entry.runtimeClass) {
                continue;
            }
            if constexpr (std::is_base_of_v<T, To>) {
                if (wanted) [[likely]] {
                    if (const int known = ARuntimeClass::castByDeclarations(*entry.runtimeClass, *wanted); known >= 0) {
                        if (known) {
                            return static_cast<const To*>(entry.object.get());
                        }
                        continue;
                    }
                }
            }
            if (const auto* found = classCast<const To*>(std::as_const(entry.object).get())) {
                return found;
            }
        }
        return nullptr;
    }

    /// Appends the object, or an empty entry.
    void push_back(Owner<T> object) {
        const ARuntimeClass* runtimeClass = object ? &ARuntimeClass::of(typeid(*object)) : nullptr;
        append(std::move(object), runtimeClass);
    }
    /// Takes the entry out and closes the gap.
    Owner<T> extract(std::size_t index) {
        Entry* items = data();
        Owner<T> taken = std::move(items[index].object);
        std::move(items + index + 1, items + m_size, items + index);
        std::destroy_at(items + --m_size);
        return taken;
    }
    /// Destroys the objects for which `drop` is true, keeping the order of the others.
    template <class Drop>
    void eraseIf(Drop drop) {
        std::size_t kept = 0;
        Entry* items = data();
        for (std::size_t i = 0; i < m_size; ++i) {
            if (!drop(std::as_const(items[i].object))) {
                if (kept != i) {
                    items[kept] = std::move(items[i]);
                }
                ++kept;
            }
        }
        std::destroy(items + kept, items + m_size);
        m_size = static_cast<std::uint32_t>(kept);
    }

private:
    struct Entries {
        const Entry* first;
        const Entry* last;
        const Entry* begin() const { return first; }
        const Entry* end() const { return last; }
    };
    Entries entries() const { return {data(), data() + m_size}; }

    void append(Owner<T> object, const ARuntimeClass* runtimeClass) {
        this->makeRoomForOneMore();
        std::construct_at(data() + m_size, Entry{std::move(object), runtimeClass});
        ++m_size;
    }
};

}  // namespace brelm
