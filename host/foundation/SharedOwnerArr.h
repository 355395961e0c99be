// An array of owned objects, some of its entries empty, whose copies share their structure: copying takes constant
// time, and an edit of one entry logarithmic time. It is for the arrays of records in elements that are pre-touched at
// every edit. A file holds it as it holds an `OwnerArr`: the entries one after the other, an empty one as nothing.
//
// An object is copied, as a field would be, the first time that it is asked for writing while a copy of the array has
// it. So never write through what a const operation gave, never keep a writable object across a pre-touch, and ask
// again after writing: the object asked for writing may be another one than the one read before.
#pragma once

#include <iterator>

#include "foundation/SharedMap.h"

namespace brelm {

template <class T>
class SharedOwnerArr {
    using Entries = SharedMap<std::size_t, Owner<T>>;

public:
    using element_type = T;

    /// Walks the entries in order, giving null for an empty one.
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = const T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const T*;

        const_iterator() = default;
        explicit const_iterator(typename Entries::const_iterator at) : m_at(at) {}

        const T* operator*() const { return m_at->second.get(); }
        const_iterator& operator++() { return ++m_at, *this; }
        const_iterator& operator--() { return --m_at, *this; }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        typename Entries::const_iterator m_at;
    };

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }

    /// Null for an empty entry and for an index past the end.
    const T* get(std::size_t index) const {
        const Owner<T>* entry = m_entries.get(index);
        return entry ? entry->get() : nullptr;
    }
    const T* operator[](std::size_t index) const { return get(index); }

    /// The object, which no copy of the array has any more, or null as `get` is.
    T* getForWrite(std::size_t index) {
        if (!get(index)) {
            return nullptr;
        }
        return m_entries.getForWrite(index)->get();
    }

    /// Puts the object into an entry that is there already, and destroys what the entry held.
    void set(std::size_t index, Owner<T> object) {
        if (index < size()) {
            m_entries.insert_or_assign(index, std::move(object));
        }
    }
    void reset(std::size_t index) { set(index, nullptr); }
    void push_back(Owner<T> object) { m_entries.insert(size(), std::move(object)); }

    /// New entries are empty; entries past the new size are destroyed.
    void resize(std::size_t count) {
        while (size() > count) {
            m_entries.erase(size() - 1);
        }
        while (size() < count) {
            m_entries.insert(size(), nullptr);
        }
    }
    void clear() { m_entries.clear(); }

    /// True if one is an unedited copy of the other.
    bool isSameAs(const SharedOwnerArr& other) const { return m_entries.isSameAs(other.m_entries); }

private:
    Entries m_entries;
};

}  // namespace brelm
