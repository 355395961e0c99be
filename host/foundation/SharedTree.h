// The tree under SharedMap and SharedSet. It keeps entries in the order in which it is told to and knows nothing of
// their type. Copies share their nodes, and an edit copies only the nodes on the way to its entry.
#pragma once

#include <algorithm>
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

// What a slot of a leaf keeps. Each keeps the order of its entry, which is all that the tree compares: the entry's key
// itself where the key fits in a word that compares as the key does, so that a search reads only the nodes, else the
// entry's address.

/// An entry in a block of its own, which the copies of the leaf share.
struct EntrySlot {
    std::uint64_t order = 0;
    std::shared_ptr<void> entry;
};

/// A key that its order is, and nothing else: the leaves of a set of ids.
struct KeySlot {
    std::uint64_t order = 0;
};

/// A key that its order is, and its value, small and plain, in the slot itself, so that an entry takes no block.
template <class Value>
struct ValueSlot {
    std::uint64_t order = 0;
    Value value{};
};

template <class Leaf>
class SharedTree {
public:
    /// A slot of a node above the leaves: a node of the level below, and the order of the first entry under it.
    struct Branch {
        std::shared_ptr<void> child;
        std::uint64_t order = 0;
    };
    using Leaves = Arr<Leaf>;
    using Branches = Arr<Branch>;

    /// Nodes split in half at 32 slots and merge below 8, so this many levels hold more than any memory does.
    static constexpr int kMaxHeight = 12;

    /// A place in the tree: a slot on each level, the leaf at 0. It is at the end when the leaf's index is past its
    /// slots. Any edit of the tree spoils it.
    struct Place {
        std::array<const void*, kMaxHeight> nodes;
        std::array<std::uint8_t, kMaxHeight> indices;
        int height = 0;

        const Leaves& leaf() const { return *static_cast<const Leaves*>(nodes[0]); }
        bool isAtEnd() const { return height == 0 || indices[0] == leaf().size(); }
        /// Whether both are at the end of one tree, or at the same slot of it.
        bool isSameAs(const Place& other) const {
            const bool atEnd = isAtEnd();
            return atEnd == other.isAtEnd() &&
                   (atEnd || (nodes[0] == other.nodes[0] && indices[0] == other.indices[0]));
        }
        /// The slot of the entry; not at the end.
        const Leaf& slot() const { return leaf()[indices[0]]; }
        std::uint64_t order() const { return slot().order; }
        void advance() {
            if (++indices[0] == leaf().size()) {
                enterNextLeaf();
            }
        }
        void retreat();
        /// From past the slots of a leaf, moves to the first of the next leaf if there is one.
        void enterNextLeaf();
        /// Fills the levels below `level` with the first or the last slots under that level's slot.
        void descend(int level, bool toLast);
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
        for (int level = m_height - 1; level > 0; --level) {
            const Branches& slots = *static_cast<const Branches*>(node);
            std::size_t low = firstNotBefore(slots, isBefore);
            low -= low > 0;
            place.nodes[level] = node;
            place.indices[level] = static_cast<std::uint8_t>(low);
            node = slots[low].child.get();
        }
        if (m_height > 0) {
            place.nodes[0] = node;
            place.indices[0] = static_cast<std::uint8_t>(firstNotBefore(*static_cast<const Leaves*>(node), isBefore));
            if (place.isAtEnd()) {
                place.enterNextLeaf();
            }
        }
        return place;
    }

    void insert(const Place& before, Leaf slot);
    void erase(const Place& place);
    void replace(const Place& place, Leaf slot);
    /// The slot, in a leaf that no other tree has any more. Its order must stay as it is.
    Leaf& ownSlot(const Place& place) { return (*static_cast<Leaves*>(ownPath(place)[0]))[place.indices[0]]; }
    /// The entry, which no other tree has any more: if one had, this tree now has what `copy` made of it, ordered by
    /// `orderOf` of the copy.
    void* own(const Place& place, std::shared_ptr<void> (*copy)(const void* entry),
              std::uint64_t (*orderOf)(const void* entry)) requires std::is_same_v<Leaf, EntrySlot>;

private:
    using Path = std::array<void*, kMaxHeight>;

    template <class Slots, class IsBefore>
    static std::size_t firstNotBefore(const Slots& slots, IsBefore& isBefore) {
        std::size_t low = 0;
        for (std::size_t high = slots.size(); low < high;) {
            const std::size_t middle = (low + high) / 2;
            isBefore(slots[middle].order) ? low = middle + 1 : high = middle;
        }
        return low;
    }

    Path ownPath(const Place& place);
    void repair(const Path& path, const Place& place);

    std::shared_ptr<void> m_root;
    std::size_t m_size = 0;
    int m_height = 0;
};

namespace shared_tree {

constexpr std::size_t kMaxSlots = 32;
constexpr std::size_t kMinSlots = 8;

template <class Node>
const Node& nodeAt(const void* node) {
    return *static_cast<const Node*>(node);
}

template <class Node>
Node& ownNodeAt(std::shared_ptr<void>& target) {
    if (target.use_count() > 1) {
        target = std::make_shared<Node>(nodeAt<Node>(target.get()));
    }
    return *static_cast<Node*>(target.get());
}

/// Nodes grow by a quarter, so that the many small trees that elements hold keep little room that they do not use, and
/// never past the one slot over the most that a node holds before it splits.
template <class Node>
void makeRoomForOne(Node& node) {
    if (node.size() == node.capacity()) {
        node.reserve(std::min(node.size() + 1 + node.size() / 4, kMaxSlots + 1));
    }
}

template <class Node, class Branches>
void splitChild(Branches& parent, std::size_t index) {
    makeRoomForOne(parent);
    Node& left = ownNodeAt<Node>(parent[index].child);
    const auto middle = left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2);
    auto right = std::make_shared<Node>(std::make_move_iterator(middle), std::make_move_iterator(left.end()));
    left.erase(middle, left.end());
    left.shrink_to_fit();
    const std::uint64_t order = right->front().order;
    parent.insert(parent.begin() + static_cast<std::ptrdiff_t>(index) + 1, {std::move(right), order});
}

/// Moves the slots of the next child into this one.
template <class Node, class Branches>
void mergeChildren(Branches& parent, std::size_t index) {
    Node& left = ownNodeAt<Node>(parent[index].child);
    const Node& right = nodeAt<Node>(parent[index + 1].child.get());
    left.reserve(left.size() + right.size());
    left.insert(left.end(), right.begin(), right.end());
    parent.erase(parent.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

}  // namespace shared_tree

template <class Leaf>
void SharedTree<Leaf>::Place::descend(int level, bool toLast) {
    for (; level > 0; --level) {
        const void* child = (*static_cast<const Branches*>(nodes[level]))[indices[level]].child.get();
        nodes[level - 1] = child;
        const std::size_t size =
            level == 1 ? static_cast<const Leaves*>(child)->size() : static_cast<const Branches*>(child)->size();
        indices[level - 1] = static_cast<std::uint8_t>(toLast ? size - 1 : 0);
    }
}

template <class Leaf>
void SharedTree<Leaf>::Place::enterNextLeaf() {
    for (int level = 1; level < height; ++level) {
        if (indices[level] + 1u < static_cast<const Branches*>(nodes[level])->size()) {
            ++indices[level];
            descend(level, false);
            return;
        }
    }
}

template <class Leaf>
void SharedTree<Leaf>::Place::retreat() {
    for (int level = 0; level < height; ++level) {
        if (indices[level] > 0) {
            --indices[level];
            descend(level, true);
            return;
        }
    }
}

template <class Leaf>
typename SharedTree<Leaf>::Place SharedTree<Leaf>::begin() const {
    Place place{.height = m_height};
    if (m_height > 0) {
        place.nodes[m_height - 1] = m_root.get();
        place.indices[m_height - 1] = 0;
        place.descend(m_height - 1, false);
    }
    return place;
}

template <class Leaf>
typename SharedTree<Leaf>::Place SharedTree<Leaf>::end() const {
    Place place{.height = m_height};
    if (m_height > 0) {
        place.nodes[m_height - 1] = m_root.get();
        const std::size_t size = m_height == 1 ? shared_tree::nodeAt<Leaves>(m_root.get()).size()
                                               : shared_tree::nodeAt<Branches>(m_root.get()).size();
        place.indices[m_height - 1] = static_cast<std::uint8_t>(size - 1);
        place.descend(m_height - 1, true);
        ++place.indices[0];
    }
    return place;
}

template <class Leaf>
typename SharedTree<Leaf>::Path SharedTree<Leaf>::ownPath(const Place& place) {
    using namespace shared_tree;
    Path path{};
    path[m_height - 1] = m_height == 1 ? static_cast<void*>(&ownNodeAt<Leaves>(m_root)) : &ownNodeAt<Branches>(m_root);
    for (int level = m_height - 1; level > 0; --level) {
        std::shared_ptr<void>& child = (*static_cast<Branches*>(path[level]))[place.indices[level]].child;
        path[level - 1] = level == 1 ? static_cast<void*>(&ownNodeAt<Leaves>(child)) : &ownNodeAt<Branches>(child);
    }
    return path;
}

/// After a change of the leaf, brings the orders of the first entries and the sizes of the nodes above it in order.
template <class Leaf>
void SharedTree<Leaf>::repair(const Path& path, const Place& place) {
    using namespace shared_tree;
    const auto sizeOf = [](const void* node, int level) {
        return level == 0 ? nodeAt<Leaves>(node).size() : nodeAt<Branches>(node).size();
    };
    const auto firstOrderOf = [](const void* node, int level) {
        return level == 0 ? nodeAt<Leaves>(node).front().order : nodeAt<Branches>(node).front().order;
    };
    for (int level = 1; level < m_height; ++level) {
        Branches& parent = *static_cast<Branches*>(path[level]);
        std::size_t index = place.indices[level];
        parent[index].order = firstOrderOf(path[level - 1], level - 1);
        if (sizeOf(path[level - 1], level - 1) < kMinSlots) {
            index -= index > 0;
            level == 1 ? mergeChildren<Leaves>(parent, index) : mergeChildren<Branches>(parent, index);
        }
        if (sizeOf(parent[index].child.get(), level - 1) > kMaxSlots) {
            level == 1 ? splitChild<Leaves>(parent, index) : splitChild<Branches>(parent, index);
        }
    }
    const int top = m_height - 1;
    const std::size_t rootSize = sizeOf(m_root.get(), top);
    if (rootSize > kMaxSlots) {
        auto above = std::make_shared<Branches>(1, Branch{nullptr, firstOrderOf(m_root.get(), top)});
        above->front().child = std::exchange(m_root, above);
        ++m_height;
        top == 0 ? splitChild<Leaves>(*above, 0) : splitChild<Branches>(*above, 0);
    } else if (rootSize == 1 && m_height > 1) {
        m_root = std::shared_ptr<void>(nodeAt<Branches>(m_root.get()).front().child);
        --m_height;
    } else if (rootSize == 0) {
        *this = {};
    }
}

template <class Leaf>
void SharedTree<Leaf>::insert(const Place& before, Leaf slot) {
    if (m_height == 0) {
        m_root = std::make_shared<Leaves>(1, std::move(slot));
        m_size = m_height = 1;
        return;
    }
    const Path path = ownPath(before);
    Leaves& leaf = *static_cast<Leaves*>(path[0]);
    shared_tree::makeRoomForOne(leaf);
    leaf.insert(leaf.begin() + before.indices[0], std::move(slot));
    ++m_size;
    repair(path, before);
}

template <class Leaf>
void SharedTree<Leaf>::erase(const Place& place) {
    const Path path = ownPath(place);
    Leaves& leaf = *static_cast<Leaves*>(path[0]);
    leaf.erase(leaf.begin() + place.indices[0]);
    --m_size;
    repair(path, place);
}

template <class Leaf>
void SharedTree<Leaf>::replace(const Place& place, Leaf slot) {
    const Path path = ownPath(place);
    (*static_cast<Leaves*>(path[0]))[place.indices[0]] = std::move(slot);
    repair(path, place);
}

template <class Leaf>
void* SharedTree<Leaf>::own(const Place& place, std::shared_ptr<void> (*copy)(const void* entry),
                            std::uint64_t (*orderOf)(const void* entry)) requires std::is_same_v<Leaf, EntrySlot> {
    const std::shared_ptr<void>& entry = ownSlot(place).entry;
    if (entry.use_count() == 1) {
        return entry.get();
    }
    std::shared_ptr<void> copied = copy(entry.get());
    void* const copiedEntry = copied.get();
    replace(place, {orderOf(copiedEntry), std::move(copied)});
    return copiedEntry;
}

extern template class SharedTree<EntrySlot>;
extern template class SharedTree<KeySlot>;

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

/// What SharedMap and SharedSet have in common: the reading half of a standard ordered container, and erasing. `Leaf`
/// is what a slot of a leaf keeps: an entry in a block of its own, or, where the slots keep the keys, no more than the
/// key, or the key and a small value.
template <class Key, class Entry, class Less, class Leaf>
class SharedOrdered {
protected:
    using Order = SlotOrder<Key, Less>;
    using Tree = SharedTree<Leaf>;
    using Place = typename Tree::Place;
    /// Whether each entry lies in a block of its own. Where it does not, the slots keep the keys, and the iterators
    /// hand out the entries by value.
    static constexpr bool kEntriesInBlocks = std::is_same_v<Leaf, EntrySlot>;
    static_assert(kEntriesInBlocks || Order::kInSlot, "Only keys that the slots keep may leave their entries there.");

public:
    using key_type = Key;
    using value_type = Entry;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<kEntriesInBlocks, const Entry&, Entry>;
        /// What `->` gives for an entry handed out by value.
        struct EntryHolder {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };
        using pointer = std::conditional_t<kEntriesInBlocks, const Entry*, EntryHolder>;

        const_iterator() = default;
        explicit const_iterator(const Place& place) : m_place(place) {}

        reference operator*() const {
            if constexpr (kEntriesInBlocks) {
                return *static_cast<const Entry*>(m_place.slot().entry.get());
            } else if constexpr (std::is_same_v<Leaf, KeySlot>) {
                return Order::keyOf(m_place.order());
            } else {
                return Entry(Order::keyOf(m_place.order()), m_place.slot().value);
            }
        }
        pointer operator->() const {
            if constexpr (kEntriesInBlocks) {
                return static_cast<const Entry*>(m_place.slot().entry.get());
            } else {
                return {**this};
            }
        }
        const_iterator& operator++() { return m_place.advance(), *this; }
        const_iterator& operator--() { return m_place.retreat(), *this; }
        const_iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        const_iterator operator--(int) { return std::exchange(*this, std::prev(*this)); }
        bool operator==(const const_iterator& other) const { return m_place.isSameAs(other.m_place); }

    private:
        Place m_place{};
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
        const Place place = placeOf(key);
        return holds(place, key) ? const_iterator(place) : end();
    }
    bool contains(const Key& key) const { return holds(placeOf(key), key); }
    std::size_t count(const Key& key) const { return contains(key); }

    /// Answers whether the key was there.
    bool erase(const Key& key) {
        const Place place = placeOf(key);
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
    static bool holds(const Place& place, const Key& key) {
        if constexpr (Order::kInSlot) {
            return !place.isAtEnd() && place.order() == Order::of(key);
        } else {
            return !place.isAtEnd() && !Less{}(key, keyOf(place.slot().entry.get()));
        }
    }
    Place placeOf(const Key& key) const {
        if constexpr (Order::kInSlot) {
            return m_tree.partitionPoint([order = Order::of(key)](std::uint64_t slot) { return slot < order; });
        } else {
            return m_tree.partitionPoint([&](std::uint64_t slot) { return Less{}(keyAt(slot), key); });
        }
    }

    /// Where the entries lie in blocks of their own.
    void insertAt(const Place& before, std::shared_ptr<void> entry) {
        const std::uint64_t order = orderOf(entry.get());
        m_tree.insert(before, {order, std::move(entry)});
    }
    void replaceAt(const Place& place, std::shared_ptr<void> entry) {
        const std::uint64_t order = orderOf(entry.get());
        m_tree.replace(place, {order, std::move(entry)});
    }
    /// See `SharedTree::own`.
    void* ownAt(const Place& place, std::shared_ptr<void> (*copy)(const void* entry)) {
        return m_tree.own(place, copy, &orderOf);
    }

    Tree m_tree;
};

}  // namespace brelm
