// Finds the elements whose boxes meet a given box. Setting, erasing and a local search cost O(log n) in whatever
// order the boxes arrive, and very large boxes do not slow the search among small ones.
#pragma once

#include <compare>
#include <cstdint>
#include <unordered_map>

#include "foundation/ElementId.h"
#include "geometry/Outline.h"

namespace brelm {

class SpatialIndex {
public:
    /// Adds the id or moves it. An empty box erases it.
    void set(ElementId id, const Outline& box);
    void erase(ElementId id);
    void clear() { *this = {}; }

    std::size_t size() const { return m_nodeOf.size(); }
    bool contains(ElementId id) const { return m_nodeOf.contains(id); }
    /// Empty for an id that is not in the index.
    Outline getBox(ElementId id) const;
    /// The box around all boxes.
    Outline getOutline() const;

    /// The ids, ascending, whose boxes come within the tolerance of `box` on every axis.
    Arr<ElementId> query(const Outline& box, double tolerance = kEpsilon) const;
    /// How many nodes that search looks at.
    std::size_t countVisits(const Outline& box) const;

private:
    static constexpr int kNone = -1;

    /// Orders boxes by size and then along a space-filling curve, so that a subtree holds boxes that belong together.
    struct Key {
        int sizeClass = 0;
        std::uint64_t position = 0;
        ElementId id;
        auto operator<=>(const Key&) const = default;
    };

    /// A node of a treap whose priorities are hashes of the ids: its shape depends on what it holds, not on its past.
    struct Node {
        Outline subtreeBox;
        int left = kNone;
        int right = kNone;
        Outline box;
        Key key;
    };

    static Key keyOf(ElementId id, const Outline& box);
    bool outranks(int node, int other) const;
    int refit(int node);
    void split(int tree, const Key& key, int& below, int& above);
    int merge(int below, int above);
    int insert(int tree, int node);
    int remove(int tree, const Key& key);
    std::size_t collect(int tree, const Outline& box, double tolerance, Arr<ElementId>& found) const;

    Arr<Node> m_nodes;
    Arr<int> m_freeNodes;
    std::unordered_map<ElementId, int> m_nodeOf;
    int m_root = kNone;
};

}  // namespace brelm
