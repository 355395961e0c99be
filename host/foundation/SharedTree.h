// The tree under SharedMap and SharedSet. It keeps entries in the order in which it is told to and knows nothing of
// their type. Copies share their nodes, and an edit copies only the nodes on the way to its entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class SharedTree {
public:
    struct Slot {
        /// An entry in a leaf, and a node elsewhere. A leaf of a set whose keys its slots keep holds no entries.
        std::shared_ptr<void> target;
        /// What orders the first entry at or below this slot, as the container chose: its key itself where the key
        /// fits in a word that compares as the key does, so that a search reads only the nodes, else its address.
        std::uint64_t order = 0;
    };
    using Node = Arr<Slot>;

    /// Nodes split in half at 32 slots and merge below 8, so this many levels hold more than any memory does.
    static constexpr int kMaxHeight = 12;

    /// A place in the tree: a slot on each level, the leaf at 0. It is at the end when the leaf's index is past its
    /// slots. Any edit of the tree spoils it.
    struct Place {
        std::array<const Node*, kMaxHeight> nodes;
        std::array<std::uint8_t, kMaxHeight> indices;
        int height = 0;

        bool isAtEnd() const { return height == 0 || indices[0] == nodes[0]->size(); }
        /// Whether both are at the end of one tree, or at the same slot of it.
        bool isSameAs(const Place& other) const {
            const bool atEnd = isAtEnd();
            return atEnd == other.isAtEnd() &&
                   (atEnd || (nodes[0] == other.nodes[0] && indices[0] == other.indices[0]));
        }
        const void* entry() const { return isAtEnd() ? nullptr : (*nodes[0])[indices[0]].target.get(); }
        /// The order of the entry; not at the end.
        std::uint64_t order() const { return (*nodes[0])[indices[0]].order; }
        void advance() {
            if (++indices[0] == nodes[0]->size()) {
                enterNextLeaf();
            }
        }
        void retreat();
        /// From past the slots of a leaf, moves to the first of the next leaf if there is one.
        void enterNextLeaf();
    };

    SharedTree() = default;
    SharedTree(const SharedTree&) = default;
    SharedTree& operator=(const SharedTree&) = default;
    SharedTree(SharedTree&& other) noexcept { *this = std::move(other); }
    SharedTree& operator=(SharedTree&& other) noexcept {
        m_root = std::exchange(other.m_root, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_height = std::exchange(other.m_height, 0);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool isSameAs(const SharedTree& other) const { return m_root == other.m_root; }
    /// Stands for the contents as long as a copy of the tree is kept: an edit of a shared tree makes a new root.
    const void* identity() const { return m_root.get(); }

    Place begin() const;
    Place end() const;

    /// The place of the first entry for which `isBefore` of its order is false.
    template <class IsBefore>
    Place partitionPoint(IsBefore isBefore) const {
        Place place;
        place.height = m_height;
        const void* node = m_root.get();
        for (int level = m_height - 1; level >= 0; --level) {
            const Node& slots = *static_cast<const Node*>(node);
            std::size_t low = 0;
            for (std::size_t high = slots.size(); low < high;) {
                const std::size_t middle = (low + high) / 2;
                isBefore(slots[middle].order) ? low = middle + 1 : high = middle;
            }
            if (level > 0) {
                low -= low > 0;
                node = slots[low].target.get();
            }
            place.nodes[level] = &slots;
            place.indices[level] = static_cast<std::uint8_t>(low);
        }
        if (m_height > 0 && place.isAtEnd()) {
            place.enterNextLeaf();
        }
        return place;
    }

    void insert(const Place& before, std::shared_ptr<void> entry, std::uint64_t order);
    void erase(const Place& place);
    void replace(const Place& place, std::shared_ptr<void> entry, std::uint64_t order);
    /// The entry, which no other tree has any more: if one had, this tree now has what `copy` made of it, ordered by
    /// `orderOf` of the copy.
    void* own(const Place& place, std::shared_ptr<void> (*copy)(const void* entry),
              std::uint64_t (*orderOf)(const void* entry));

private:
    using Path = std::array<Node*, kMaxHeight>;

    Path ownPath(const Place& place);
    void repair(const Path& path, const Place& place);

    std::shared_ptr<void> m_root;
    std::size_t m_size = 0;
    int m_height = 0;
};

/// Whether the keys of a container keep their order in its slots, and as which word. A key does where it fits in a word
/// and `Less` orders the keys as their words compare; any other key is reached through the slot's entry.
template <class Key, class Less>
struct SlotOrder {
    static constexpr bool kInSlot = false;
};

// Each order that keeps a key in its slot gives the key back from the word with `keyOf`.

template <class Key>
concept WordSizedInteger =
    std::is_integral_v<Key> && !std::is_same_v<Key, bool> && sizeof(Key) <= sizeof(std::uint64_t);

template <WordSizedInteger Key>
struct SlotOrder<Key, std::less<Key>> {
    static constexpr bool kInSlot = true;
    static constexpr std::uint64_t of(Key key) {
        if constexpr (std::is_signed_v<Key>) {
            // With its sign bit flipped, a negative value comes before the others as an unsigned word.
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(key)) ^ (std::uint64_t{1} << 63);
        } else {
            return key;
        }
    }
    static constexpr Key keyOf(std::uint64_t order) {
        if constexpr (std::is_signed_v<Key>) {
            return static_cast<Key>(static_cast<std::int64_t>(order ^ (std::uint64_t{1} << 63)));
        } else {
            return static_cast<Key>(order);
        }
    }
};

template <>
struct SlotOrder<ElementId, std::less<ElementId>> {
    static constexpr bool kInSlot = true;
    static constexpr std::uint64_t of(ElementId id) {
        return SlotOrder<std::int64_t, std::less<std::int64_t>>::of(id.value());
    }
    static constexpr ElementId keyOf(std::uint64_t order) {
        return ElementId(SlotOrder<std::int64_t, std::less<std::int64_t>>::keyOf(order));
    }
};

/// What SharedMap and SharedSet have in common: the reading half of a standard ordered container, and erasing.
template <class Key, class Entry, class Less>
class SharedOrdered {
protected:
    using Order = SlotOrder<Key, Less>;
    /// A set whose slots keep its keys has no entries: its leaves are all that it takes, and all that a copy of it
    /// that goes lets go of. Its iterators hand out the keys by value.
    static constexpr bool kKeysOnly = std::is_same_v<Key, Entry> && Order::kInSlot;

public:
    using key_type = Key;
    using value_type = Entry;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<kKeysOnly, Entry, const Entry&>;
        /// What `->` gives for a key handed out by value.
        struct KeyHolder {
            Entry key;
            const Entry* operator->() const { return &key; }
        };
        using pointer = std::conditional_t<kKeysOnly, KeyHolder, const Entry*>;

        const_iterator() = default;
        explicit const_iterator(const SharedTree::Place& place) : m_place(place) {}

        reference operator*() const {
            if constexpr (kKeysOnly) {
                return Order::keyOf(m_place.order());
            } else {
                return *static_cast<const Entry*>(m_place.entry());
            }
        }
        pointer operator->() const {
            if constexpr (kKeysOnly) {
                return {**this};
            } else {
                return static_cast<const Entry*>(m_place.entry());
            }
        }
        const_iterator& operator++() { return m_place.advance(), *this; }
        const_iterator& operator--() { return m_place.retreat(), *this; }
        const_iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        const_iterator operator--(int) { return std::exchange(*this, std::prev(*this)); }
        bool operator==(const const_iterator& other) const { return m_place.isSameAs(other.m_place); }

    private:
        SharedTree::Place m_place{};
    };
    using iterator = const_iterator;

    std::size_t size() const { return m_tree.size(); }
    bool empty() const { return size() == 0; }

    const_iterator begin() const { return const_iterator(m_tree.begin()); }
    const_iterator end() const { return const_iterator(m_tree.end()); }
    const_iterator lower_bound(const Key& key) const { return const_iterator(placeOf(key)); }
    const_iterator upper_bound(const Key& key) const {
        if constexpr (Order::kInSlot) {
            return const_iterator(
                m_tree.partitionPoint([order = Order::of(key)](std::uint64_t slot) { return slot <= order; }));
        } else {
            return const_iterator(m_tree.partitionPoint([&](std::uint64_t slot) { return !Less{}(key, keyAt(slot)); }));
        }
    }
    const_iterator find(const Key& key) const {
        const SharedTree::Place place = placeOf(key);
        return holds(place, key) ? const_iterator(place) : end();
    }
    bool contains(const Key& key) const { return holds(placeOf(key), key); }
    std::size_t count(const Key& key) const { return contains(key); }

    /// Answers whether the key was there.
    bool erase(const Key& key) {
        const SharedTree::Place place = placeOf(key);
        if (!holds(place, key)) {
            return false;
        }
        m_tree.erase(place);
        return true;
    }
    void clear() { m_tree = {}; }

    /// True if one is an unedited copy of the other.
    bool isSameAs(const SharedOrdered& other) const { return m_tree.isSameAs(other.m_tree); }
    /// See `SharedTree::identity`. Null for an empty container.
    const void* identity() const { return m_tree.identity(); }
    bool operator==(const SharedOrdered& other) const {
        return isSameAs(other) || (size() == other.size() && std::equal(begin(), end(), other.begin()));
    }

protected:
    static const Key& keyOf(const void* entry) {
        if constexpr (std::is_same_v<Key, Entry>) {
            return *static_cast<const Key*>(entry);
        } else {
            return static_cast<const Entry*>(entry)->first;
        }
    }
    /// The key of the entry whose address a slot keeps, where keys are not kept in the slots.
    static const Key& keyAt(std::uint64_t order) { return keyOf(reinterpret_cast<const void*>(order)); }
    static std::uint64_t orderOf(const void* entry) {
        if constexpr (Order::kInSlot) {
            return Order::of(keyOf(entry));
        } else {
            return reinterpret_cast<std::uintptr_t>(entry);
        }
    }

    /// Whether the place, where `placeOf` found the key, holds it.
    static bool holds(const SharedTree::Place& place, const Key& key) {
        if constexpr (Order::kInSlot) {
            return !place.isAtEnd() && place.order() == Order::of(key);
        } else {
            return !place.isAtEnd() && !Less{}(key, keyOf(place.entry()));
        }
    }
    SharedTree::Place placeOf(const Key& key) const {
        if constexpr (Order::kInSlot) {
            return m_tree.partitionPoint([order = Order::of(key)](std::uint64_t slot) { return slot < order; });
        } else {
            return m_tree.partitionPoint([&](std::uint64_t slot) { return Less{}(keyAt(slot), key); });
        }
    }

    /// Where the set keeps its keys only in its slots.
    void insertKeyAt(const SharedTree::Place& before, const Key& key) {
        m_tree.insert(before, nullptr, Order::of(key));
    }
    void insertAt(const SharedTree::Place& before, std::shared_ptr<void> entry) {
        const std::uint64_t order = orderOf(entry.get());
        m_tree.insert(before, std::move(entry), order);
    }
    void replaceAt(const SharedTree::Place& place, std::shared_ptr<void> entry) {
        const std::uint64_t order = orderOf(entry.get());
        m_tree.replace(place, std::move(entry), order);
    }
    /// See `SharedTree::own`.
    void* ownAt(const SharedTree::Place& place, std::shared_ptr<void> (*copy)(const void* entry)) {
        return m_tree.own(place, copy, &orderOf);
    }

    SharedTree m_tree;
};

}  // namespace brelm
