// An array of objects of a few known classes, each kept by value in the array's one block, some of its entries empty.
// It is for the short lists of records that an element keeps for each of many members, where a block of the heap for
// every record would take more than the record. A file holds it as it holds an `OwnerArr` of their base: the entries
// one after the other, an empty one as nothing. A copy is deep, as the field tables copy an object. An object is moved
// into its entry, and entries move as the array grows, so no object of these classes may point into itself.
#pragma once

#include <iterator>
#include <typeinfo>
#include <utility>
#include <variant>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"
#include "foundation/Exceptions.h"

namespace brelm {

/// `Classes` are the classes that an entry may hold, each derived from `Base` or `Base` itself.
template <class Base, class... Classes>
class InlineObjectArr {
    using Slot = std::variant<std::monostate, Classes...>;

    static const Base* objectIn(const Slot& slot) {
        return std::visit(
            []<class Held>(const Held& held) -> const Base* {
                if constexpr (std::is_same_v<Held, std::monostate>) {
                    return nullptr;
                } else {
                    return &held;
                }
            },
            slot);
    }

public:
    using element_type = Base;

    /// Walks the entries in order, giving null for an empty one.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = const Base*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const Base*;

        const_iterator() = default;
        explicit const_iterator(typename Arr<Slot>::const_iterator at) : m_at(at) {}

        const Base* operator*() const { return objectIn(*m_at); }
        const_iterator& operator++() { return ++m_at, *this; }
        const_iterator& operator--() { return --m_at, *this; }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator& operator+=(difference_type n) { return m_at += n, *this; }
        const_iterator& operator-=(difference_type n) { return m_at -= n, *this; }
        const_iterator operator+(difference_type n) const { return const_iterator(m_at + n); }
        friend const_iterator operator+(difference_type n, const const_iterator& at) { return at + n; }
        const_iterator operator-(difference_type n) const { return const_iterator(m_at - n); }
        difference_type operator-(const const_iterator& other) const { return m_at - other.m_at; }
        const Base* operator[](difference_type n) const { return objectIn(m_at[n]); }
        auto operator<=>(const const_iterator& other) const = default;

    private:
        typename Arr<Slot>::const_iterator m_at;
    };

    InlineObjectArr() = default;
    InlineObjectArr(const InlineObjectArr& other) { *this = other; }
    InlineObjectArr(InlineObjectArr&&) noexcept = default;
    InlineObjectArr& operator=(InlineObjectArr&&) noexcept = default;
    InlineObjectArr& operator=(const InlineObjectArr& other) {
        if (this != &other) {
            Arr<Slot> copies;
            copies.reserve(other.size());
            for (const Slot& slot : other.m_slots) {
                copyInto(copies.emplace_back(), slot);
            }
            m_slots = std::move(copies);
        }
        return *this;
    }

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }

    /// Null for an empty entry and for an index past the end.
    const Base* get(std::size_t index) const { return index < size() ? objectIn(m_slots[index]) : nullptr; }
    const Base* operator[](std::size_t index) const { return get(index); }
    Base* getForWrite(std::size_t index) { return const_cast<Base*>(get(index)); }

    /// Takes the object over, which must be of one of the classes; null makes an empty entry.
    void push_back(Owner<Base> object) {
        Slot& slot = m_slots.emplace_back();
        if (object && !(moveIfOf<Classes>(slot, *object) || ...)) {
            m_slots.pop_back();
            throw InternalException("An array of objects was given one of a class that it does not hold.");
        }
    }

    /// Drops the entries, empty ones among them, for which `drop` of the object or null is true. Answers how many.
    template <class Drop>
    std::size_t eraseIf(Drop drop) {
        return std::erase_if(m_slots, [&](const Slot& slot) { return drop(objectIn(slot)); });
    }

    void reserve(std::size_t count) { m_slots.reserve(count); }
    void clear() { m_slots.clear(); }

private:
    template <class Class>
    static bool moveIfOf(Slot& slot, Base& object) {
        if (typeid(object) != typeid(Class)) {
            return false;
        }
        slot.template emplace<Class>(std::move(static_cast<Class&>(object)));
        return true;
    }

    /// The field tables copy, so that the copy is what cloning would make.
    static void copyInto(Slot& to, const Slot& from) {
        std::visit(
            [&to]<class Held>(const Held& held) {
                if constexpr (!std::is_same_v<Held, std::monostate>) {
                    fields::copyErased(ErasedObject::of(to.template emplace<Held>()), ErasedObject::of(held));
                }
            },
            from);
    }

    Arr<Slot> m_slots;
};

}  // namespace brelm
