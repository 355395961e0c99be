#include "geometry/SpatialIndex.h"

#include <algorithm>

namespace brelm {
namespace {

constexpr int kBitsPerAxis = 21;
constexpr double kCellsPerAxis = 1 << kBitsPerAxis;

// Cells are one foot wide. Whatever lies beyond the outermost ones shares them, which costs speed and nothing else.
std::uint64_t cellOf(double coordinate) {
    const double cell = coordinate + kCellsPerAxis / 2;
    return cell > 0 ? static_cast<std::uint64_t>(std::min(cell, kCellsPerAxis - 1)) : 0;
}

std::uint64_t spreadToEveryThirdBit(std::uint64_t bits) {
    bits = (bits | bits << 32) & 0x001f00000000ffff;
    bits = (bits | bits << 16) & 0x001f0000ff0000ff;
    bits = (bits | bits << 8) & 0x100f00f00f00f00f;
    bits = (bits | bits << 4) & 0x10c30c30c30c30c3;
    return (bits | bits << 2) & 0x1249249249249249;
}

// Members of ordinary size share class 0; each further class is four times as large.
int sizeClassOf(const Outline& box) {
    constexpr int kLastClass = 8;
    const XYZ size = box.size();
    const double longest = std::max({size.x, size.y, size.z});
    int sizeClass = 0;
    for (double limit = 64; longest > limit && sizeClass < kLastClass; limit *= 4) {
        ++sizeClass;
    }
    return sizeClass;
}

std::uint64_t priorityOf(ElementId id) {
    std::uint64_t bits = static_cast<std::uint64_t>(id.value()) + 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

}  // namespace

void SpatialIndex::set(ElementId id, const Outline& box) {
    if (getBox(id) == box) {
        return;
    }
    erase(id);
    if (box.isEmpty()) {
        return;
    }
    if (m_freeNodes.empty()) {
        m_freeNodes.push_back(static_cast<int>(m_nodes.size()));
        m_nodes.emplace_back();
    }
    const int node = m_freeNodes.back();
    m_freeNodes.pop_back();
    m_nodes[node] = {box, kNone, kNone, box, keyOf(id, box)};
    m_nodeOf.emplace(id, node);
    m_root = insert(m_root, node);
}

void SpatialIndex::erase(ElementId id) {
    const auto entry = m_nodeOf.find(id);
    if (entry == m_nodeOf.end()) {
        return;
    }
    m_root = remove(m_root, m_nodes[entry->second].key);
    m_freeNodes.push_back(entry->second);
    m_nodeOf.erase(entry);
}

Outline SpatialIndex::getBox(ElementId id) const {
    const auto entry = m_nodeOf.find(id);
    return entry == m_nodeOf.end() ? Outline{} : m_nodes[entry->second].box;
}

Outline SpatialIndex::getOutline() const {
    return m_root == kNone ? Outline{} : m_nodes[m_root].subtreeBox;
}

Arr<ElementId> SpatialIndex::query(const Outline& box, double tolerance) const {
    Arr<ElementId> found;
    collect(m_root, box, tolerance, found);
    std::ranges::sort(found);
    return found;
}

std::size_t SpatialIndex::countVisits(const Outline& box) const {
    Arr<ElementId> found;
    return collect(m_root, box, kEpsilon, found);
}

SpatialIndex::Key SpatialIndex::keyOf(ElementId id, const Outline& box) {
    const XYZ center = box.center();
    std::uint64_t position = 0;
    for (int axis = 0; axis < 3; ++axis) {
        position |= spreadToEveryThirdBit(cellOf(center[axis])) << axis;
    }
    return {sizeClassOf(box), position, id};
}

bool SpatialIndex::outranks(int node, int other) const {
    return priorityOf(m_nodes[node].key.id) > priorityOf(m_nodes[other].key.id);
}

int SpatialIndex::refit(int node) {
    Node& parent = m_nodes[node];
    parent.subtreeBox = parent.box;
    for (const int child : {parent.left, parent.right}) {
        if (child != kNone) {
            parent.subtreeBox.add(m_nodes[child].subtreeBox);
        }
    }
    return node;
}

void SpatialIndex::split(int tree, const Key& key, int& below, int& above) {
    if (tree == kNone) {
        below = above = kNone;
        return;
    }
    Node& root = m_nodes[tree];
    if (root.key < key) {
        split(root.right, key, root.right, above);
        below = refit(tree);
    } else {
        split(root.left, key, below, root.left);
        above = refit(tree);
    }
}

int SpatialIndex::merge(int below, int above) {
    if (below == kNone || above == kNone) {
        return below == kNone ? above : below;
    }
    if (outranks(below, above)) {
        m_nodes[below].right = merge(m_nodes[below].right, above);
        return refit(below);
    }
    m_nodes[above].left = merge(below, m_nodes[above].left);
    return refit(above);
}

int SpatialIndex::insert(int tree, int node) {
    Node& added = m_nodes[node];
    if (tree == kNone || outranks(node, tree)) {
        split(tree, added.key, added.left, added.right);
        return refit(node);
    }
    Node& root = m_nodes[tree];
    int& side = added.key < root.key ? root.left : root.right;
    side = insert(side, node);
    root.subtreeBox.add(added.box);
    return tree;
}

int SpatialIndex::remove(int tree, const Key& key) {
    Node& root = m_nodes[tree];
    if (root.key == key) {
        return merge(root.left, root.right);
    }
    int& side = key < root.key ? root.left : root.right;
    side = remove(side, key);
    return refit(tree);
}

std::size_t SpatialIndex::collect(int tree, const Outline& box, double tolerance, Arr<ElementId>& found) const {
    if (tree == kNone) {
        return 0;
    }
    const Node& root = m_nodes[tree];
    if (!root.subtreeBox.intersects(box, tolerance)) {
        return 1;
    }
    if (root.box.intersects(box, tolerance)) {
        found.push_back(root.key.id);
    }
    return 1 + collect(root.left, box, tolerance, found) + collect(root.right, box, tolerance, found);
}

}  // namespace brelm
