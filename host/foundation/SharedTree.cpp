#include "foundation/SharedTree.h"

#include <algorithm>

namespace brelm {
namespace {

constexpr std::size_t kMaxSlots = 32;
constexpr std::size_t kMinSlots = 8;

using TreeNode = SharedTree::Node;

const TreeNode& nodeAt(const std::shared_ptr<void>& target) {
    return *static_cast<const TreeNode*>(target.get());
}

TreeNode& ownNodeAt(std::shared_ptr<void>& target) {
    if (target.use_count() > 1) {
        target = std::make_shared<TreeNode>(nodeAt(target));
    }
    return *static_cast<TreeNode*>(target.get());
}

/// Nodes grow by a quarter, so that the many small trees that elements hold keep little room that they do not use, and
/// never past the one slot over the most that a node holds before it splits.
void makeRoomForOne(TreeNode& node) {
    if (node.size() == node.capacity()) {
        node.reserve(std::min(node.size() + 1 + node.size() / 4, kMaxSlots + 1));
    }
}

/// Fills the levels below `level` with the first or the last slots under that level's slot.
void descend(SharedTree::Place& place, int level, bool toLast) {
    for (; level > 0; --level) {
        const TreeNode& child = nodeAt((*place.nodes[level])[place.indices[level]].target);
        place.nodes[level - 1] = &child;
        place.indices[level - 1] = static_cast<std::uint8_t>(toLast ? child.size() - 1 : 0);
    }
}

void splitChild(TreeNode& parent, std::size_t index) {
    makeRoomForOne(parent);
    TreeNode& left = ownNodeAt(parent[index].target);
    const auto middle = left.begin() + left.size() / 2;
    auto right = std::make_shared<TreeNode>(std::make_move_iterator(middle), std::make_move_iterator(left.end()));
    left.erase(middle, left.end());
    left.shrink_to_fit();
    parent.insert(parent.begin() + index + 1, {right, right->front().order});
}

/// Moves the slots of the next child into this one.
void mergeChildren(TreeNode& parent, std::size_t index) {
    TreeNode& left = ownNodeAt(parent[index].target);
    const TreeNode& right = nodeAt(parent[index + 1].target);
    left.reserve(left.size() + right.size());
    left.insert(left.end(), right.begin(), right.end());
    parent.erase(parent.begin() + index + 1);
}

}  // namespace

void SharedTree::Place::enterNextLeaf() {
    for (int level = 1; level < height; ++level) {
        if (indices[level] + 1u < nodes[level]->size()) {
            ++indices[level];
            descend(*this, level, false);
            return;
        }
    }
}

void SharedTree::Place::retreat() {
    for (int level = 0; level < height; ++level) {
        if (indices[level] > 0) {
            --indices[level];
            descend(*this, level, true);
            return;
        }
    }
}

SharedTree::Place SharedTree::begin() const {
    Place place{.height = m_height};
    if (m_height > 0) {
        place.nodes[m_height - 1] = &nodeAt(m_root);
        descend(place, m_height - 1, false);
    }
    return place;
}

SharedTree::Place SharedTree::end() const {
    Place place{.height = m_height};
    if (m_height > 0) {
        place.nodes[m_height - 1] = &nodeAt(m_root);
        place.indices[m_height - 1] = static_cast<std::uint8_t>(nodeAt(m_root).size() - 1);
        descend(place, m_height - 1, true);
        ++place.indices[0];
    }
    return place;
}

SharedTree::Path SharedTree::ownPath(const Place& place) {
    Path path{};
    path[m_height - 1] = &ownNodeAt(m_root);
    for (int level = m_height - 1; level > 0; --level) {
        path[level - 1] = &ownNodeAt((*path[level])[place.indices[level]].target);
    }
    return path;
}

/// After a change of the leaf, brings the orders of the first entries and the sizes of the nodes above it in order.
void SharedTree::repair(const Path& path, const Place& place) {
    for (int level = 1; level < m_height; ++level) {
        TreeNode& parent = *path[level];
        std::size_t index = place.indices[level];
        parent[index].order = path[level - 1]->front().order;
        if (path[level - 1]->size() < kMinSlots) {
            index -= index > 0;
            mergeChildren(parent, index);
        }
        if (nodeAt(parent[index].target).size() > kMaxSlots) {
            splitChild(parent, index);
        }
    }
    const TreeNode& root = nodeAt(m_root);
    if (root.size() > kMaxSlots) {
        auto above = std::make_shared<TreeNode>(1, Slot{nullptr, root.front().order});
        above->front().target = std::exchange(m_root, above);
        ++m_height;
        splitChild(*above, 0);
    } else if (root.size() == 1 && m_height > 1) {
        m_root = std::shared_ptr<void>(root.front().target);
        --m_height;
    } else if (root.empty()) {
        *this = {};
    }
}

void SharedTree::insert(const Place& before, std::shared_ptr<void> entry, std::uint64_t order) {
    if (m_height == 0) {
        m_root = std::make_shared<TreeNode>(1, Slot{std::move(entry), order});
        m_size = m_height = 1;
        return;
    }
    const Path path = ownPath(before);
    makeRoomForOne(*path[0]);
    path[0]->insert(path[0]->begin() + before.indices[0], {std::move(entry), order});
    ++m_size;
    repair(path, before);
}

void SharedTree::erase(const Place& place) {
    const Path path = ownPath(place);
    path[0]->erase(path[0]->begin() + place.indices[0]);
    --m_size;
    repair(path, place);
}

void SharedTree::replace(const Place& place, std::shared_ptr<void> entry, std::uint64_t order) {
    const Path path = ownPath(place);
    (*path[0])[place.indices[0]] = {std::move(entry), order};
    repair(path, place);
}

void* SharedTree::own(const Place& place, std::shared_ptr<void> (*copy)(const void* entry),
                      std::uint64_t (*orderOf)(const void* entry)) {
    const std::shared_ptr<void>& entry = (*ownPath(place)[0])[place.indices[0]].target;
    if (entry.use_count() == 1) {
        return entry.get();
    }
    const std::shared_ptr<void> copied = copy(entry.get());
    replace(place, copied, orderOf(copied.get()));
    return copied.get();
}

}  // namespace brelm
