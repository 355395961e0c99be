// Finds the elements whose boxes meet a given box. Setting, erasing and a local search cost O(log n) in whatever
// order the boxes arrive, and very large boxes do not slow the search among small ones.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "foundation/ElementId.h"
#include "foundation/memory/CacheLine.h"
#include "geometry/Outline.h"

namespace brelm {

/// A change that fails for want of memory leaves the index as it was.
///
/// An index is changed either by `set` with a box and `erase`, which keep where each id is filed, or only by `set`
/// with the filing before, whose caller keeps what the index filed for each id: such an index takes no room for ids,
/// and `contains` and `getBox` do not know its ids.
class SpatialIndex {
public:
    /// An id's box as the index has it, and the id's place in its order.
    struct Filing {
        Outline box;
        std::uint64_t place = 0;

        bool operator==(const Filing&) const = default;
    };

    /// Adds the id or moves it. An empty box erases it.
    void set(ElementId id, const Outline& box);
    void erase(ElementId id);
    /// The same, from `was`, what it answered when it last filed the id, or `Filing{}` for one not filed; answers what
    /// it files now.
    Filing set(ElementId id, const Filing& was, const Outline& box);
    void clear() { *this = {}; }

    std::size_t size() const { return m_size; }
    bool contains(ElementId id) const { return m_placeOf.contains(id); }
    /// Empty for an id that is not in the index.
    Outline getBox(ElementId id) const;
    /// The box around all boxes.
    Outline getOutline() const;

    /// The ids, ascending, whose boxes come within the tolerance of `box` on every axis.
    Arr<ElementId> query(const Outline& box, double tolerance = kEpsilon) const;
    /// How many boxes that search compares with `box`: those of the nodes it looks into, of their groups and of their
    /// members.
    std::size_t countVisits(const Outline& box) const;

private:
    static constexpr int kNone = -1;

    /// Orders boxes by size and then along a space-filling curve, so that a run of keys holds boxes that lie together.
    struct Key {
        /// The size class in the top four bits, the place along the curve in the others.
        std::uint64_t place = 0;
        ElementId id;
        auto operator<=>(const Key&) const = default;
    };

    /// One line of the processor's cache each, so that a search reads a group of them off as few lines as it can.
    struct alignas(kCacheLineBytes) Entry {
        Outline box;
        Key key;
    };
    static_assert(sizeof(Entry) == kCacheLineBytes);

    /// A child of an inner node: the box around all that it holds, and the key that it starts with.
    struct Branch {
        Outline box;
        Key first;
        int node = kNone;
    };

    /// The tree cuts the run of keys before each key whose id hashes to a level above the node's: where it cuts
    /// depends only on what the index holds, never on the order in which it came.
    struct Node {
        /// In a leaf.
        Arr<Entry> entries;
        /// In an inner node.
        Arr<Branch> branches;
        /// Where the node holds more children than one group, the box around each group of them in turn: a search
        /// looks only among the children of the groups that it meets. Its room covers the room of the children.
        std::vector<Outline, LineAligned<Outline>> groups;
    };

    static Key keyOf(ElementId id, const Outline& box);
    void add(const Entry& entry);
    void take(const Key& key);
    /// Gives a filed id a box under another key.
    void move(const Key& was, const Entry& entry);
    /// Files the entry, or takes the key out, once room has been made: neither allocates.
    void file(const Entry& entry, int level);
    void unfile(const Key& key, int level);
    /// Makes all the room that adding or taking the key needs, so that the change itself allocates nothing.
    void makeRoomToAdd(const Key& key, int level);
    void makeRoomToTake(const Key& key, int level);
    void shrink();
    /// Leaves the ids' places, which `shrink` empties with the last id.
    void clearTree();
    const Entry& find(const Key& key) const;
    /// Gives the entry of a key that the index holds another box that keeps its place in the order.
    void reshape(int node, int height, const Key& key, const Outline& box);
    Outline boxOf(int node) const;
    /// Makes the groups of the node again from the group of its `from`th child on, within the room they have.
    void regroup(int node, std::size_t from);
    /// Makes again the group of a child whose box changed, where the node holds as many children as before.
    void regroupAt(int node, std::size_t child);
    static void makeGroups(Node& node, std::size_t first, std::size_t last);
    /// Room for that many children of a node, and for their groups.
    void reserveEntries(int node, std::size_t count);
    void reserveBranches(int node, std::size_t count);
    int newNode();
    void freeNode(int node);
    std::size_t branchFor(int node, const Key& key) const;
    int insert(int node, int height, const Entry& entry, int level);
    void remove(int node, int height, const Key& key, int level);
    void join(int left, int right, int height);
    std::size_t collect(int node, int height, const Outline& box, double tolerance, Arr<ElementId>& found) const;

    Arr<Node> m_nodes;
    Arr<int> m_freeNodes;
    /// Where each id is filed in the order, for `set` with a box alone.
    std::unordered_map<ElementId, std::uint64_t> m_placeOf;
    std::size_t m_size = 0;
    int m_root = kNone;
    /// How many levels of inner nodes lie above the leaves.
    int m_height = 0;
};

}  // namespace brelm
