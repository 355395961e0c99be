#include "geometry/SpatialIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <utility>

namespace brelm {
namespace {

constexpr int kBitsPerAxis = 20;
constexpr double kCellsPerAxis = 1 << kBitsPerAxis;

// A node holds on average 2 to the power of this many children, in groups of this many with a box around each.
constexpr int kBitsPerLevel = 4;
constexpr int kLastLevel = 60 / kBitsPerLevel;
constexpr std::size_t kGroupSize = 4;

// A node that one group would hold keeps no groups.
constexpr std::size_t groupsFor(std::size_t children) {
    return children > kGroupSize ? (children + kGroupSize - 1) / kGroupSize : 0;
}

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

// The place of a cell along a curve that passes through all cells, from each to one beside it, and fills each cube
// of 2, 4, 8 ... cells on a side before it leaves it: cells near in the order are near in space.
std::uint64_t positionOf(std::array<std::uint64_t, 3> cell) {
    // Turns and mirrors each cube's cells so that the curve enters each eighth where the one before left it. The bits
    // choose by masks rather than by branches, which the processor could not foresee.
    for (int level = kBitsPerAxis - 1; level > 0; --level) {
        const std::uint64_t below = (std::uint64_t{1} << level) - 1;
        for (std::uint64_t& axis : cell) {
            const std::uint64_t upper = 0 - (axis >> level & 1);
            const std::uint64_t swapped = (cell[0] ^ axis) & below & ~upper;
            cell[0] ^= (below & upper) | swapped;
            axis ^= swapped;
        }
    }
    cell[1] ^= cell[0];
    cell[2] ^= cell[1];
    std::uint64_t flip = 0;
    for (int level = kBitsPerAxis - 1; level > 0; --level) {
        flip ^= ((std::uint64_t{1} << level) - 1) & (0 - (cell[2] >> level & 1));
    }
    return spreadToEveryThirdBit(cell[0] ^ flip) << 2 | spreadToEveryThirdBit(cell[1] ^ flip) << 1 |
           spreadToEveryThirdBit(cell[2] ^ flip);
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

std::uint64_t hashOf(ElementId id) {
    std::uint64_t bits = static_cast<std::uint64_t>(id.value()) + 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

// The highest level of nodes that the id starts when it is not the first: one id in 16 starts a leaf, one in 256 a
// node above the leaves, and so on.
int levelOf(ElementId id) {
    return std::min(std::countr_zero(hashOf(id)) / kBitsPerLevel, kLastLevel);
}

// What `Outline::intersects` answers, computed in the same way, for a box that is not empty, as no filed box is and no
// box around filed boxes; `box` is not empty either. A group's box or a branch's holds the boxes below it, so what
// meets one of those meets the boxes around it too.
[[gnu::always_inline]] inline bool reaches(const Outline& filed, const Outline& box, double tolerance) {
    return filed.min.x - tolerance <= box.max.x && box.min.x <= filed.max.x + tolerance &&  //
           filed.min.y - tolerance <= box.max.y && box.min.y <= filed.max.y + tolerance &&  //
           filed.min.z - tolerance <= box.max.z && box.min.z <= filed.max.z + tolerance;
}

// The same for the box of a branch, which is empty where it leads to the first leaf while that holds nothing, as when
// no id lies before the first one that starts a leaf.
[[gnu::always_inline]] inline bool meets(const Outline& filed, const Outline& box, double tolerance) {
    return reaches(filed, box, tolerance) && !filed.isEmpty();
}

// Hands `look` each of the node's children that lies in a group within the tolerance of `box`, where a node without
// groups is one run of children, and answers how many boxes that compares: the groups' and those of the children
// looked at. What the node holds is read once, before `look` runs, which might otherwise be taken to change it.
template <typename Child, typename Groups, typename Look>
[[gnu::always_inline]] inline std::size_t lookAmong(const Arr<Child>& children, const Groups& groups,
                                                    const Outline& box, double tolerance, Look look) {
    const Child* const held = children.data();
    const std::size_t count = children.size();
    const Outline* const groupBoxes = groups.data();
    const bool grouped = !groups.empty();
    std::size_t visits = groups.size();
    for (std::size_t group = 0, from = 0; from < count; ++group, from += kGroupSize) {
        if (grouped && !reaches(groupBoxes[group], box, tolerance)) {
            continue;
        }
        const std::size_t to = std::min(count, from + kGroupSize);
        visits += to - from;
        for (std::size_t child = from; child < to; ++child) {
            look(held[child]);
        }
    }
    return visits;
}

// The box around both, as `Outline::add` makes it where neither is empty: each corner is the first of those that lie
// furthest out, so that boxes taken in turn give the same box however they are grouped.
[[gnu::always_inline]] inline void widen(Outline& box, const Outline& other) {
    box.min = {std::min(box.min.x, other.min.x), std::min(box.min.y, other.min.y), std::min(box.min.z, other.min.z)};
    box.max = {std::max(box.max.x, other.max.x), std::max(box.max.y, other.max.y), std::max(box.max.z, other.max.z)};
}

// The box around the boxes of children `from` to `to`. Only a first child can have none: the first leaf, or a node on
// the way down to it, while that leaf holds nothing.
template <typename Child>
Outline boxAround(const Child* children, std::size_t from, std::size_t to) {
    if (from < to && children[from].box.isEmpty()) {
        ++from;
    }
    if (from == to) {
        return {};
    }
    Outline box = children[from].box;
    for (std::size_t child = from + 1; child < to; ++child) {
        assert(!children[child].box.isEmpty());
        widen(box, children[child].box);
    }
    return box;
}

}  // namespace

void SpatialIndex::set(ElementId id, const Outline& box) {
    const auto filed = m_placeOf.find(id);
    if (filed == m_placeOf.end()) {
        if (!box.isEmpty()) {
            const Entry entry{box, keyOf(id, box)};
            const auto placed = m_placeOf.emplace(id, entry.key.place).first;
            try {
                add(entry);
            } catch (...) {
                m_placeOf.erase(placed);
                throw;
            }
        }
        return;
    }
    const Key was{filed->second, id};
    const Outline before = find(was).box;
    if (before == box) {
        return;
    }
    if (box.isEmpty()) {
        take(was);
        m_placeOf.erase(filed);
        return;
    }
    const Key key = keyOf(id, box);
    if (key == was) {
        reshape(m_root, m_height, key, box);
        return;
    }
    move(was, {box, key});
    filed->second = key.place;
}

void SpatialIndex::erase(ElementId id) {
    set(id, {});
}

// Any empty box is none, whatever its corners, and answers `Filing{}`: one with its corners the wrong way round, or
// with a coordinate that is not a number, differs from the empty box before it, and would be filed anew each time it is
// read.
SpatialIndex::Filing SpatialIndex::set(ElementId id, const Filing& was, const Outline& box) {
    if (box.isEmpty()) {
        if (!was.box.isEmpty()) {
            take({was.place, id});
        }
        return {};
    }
    if (was.box == box) {
        return was;
    }
    const Key key = keyOf(id, box);
    if (was.box.isEmpty()) {
        add({box, key});
    } else if (key.place == was.place) {
        reshape(m_root, m_height, key, box);
    } else {
        move({was.place, id}, {box, key});
    }
    return {box, key.place};
}

void SpatialIndex::add(const Entry& entry) {
    const int level = levelOf(entry.key.id);
    makeRoomToAdd(entry.key, level);
    file(entry, level);
    ++m_size;
}

void SpatialIndex::take(const Key& key) {
    const int level = levelOf(key.id);
    makeRoomToTake(key, level);
    --m_size;
    unfile(key, level);
}

// The entry under its new key goes in beside the old one, which then goes. Taking the new one out again needs no
// memory: each node that filing it grew or split keeps the room that it had, and the free nodes have room for all.
// So when there is no room to take the old one, the index is left as it was.
void SpatialIndex::move(const Key& was, const Entry& entry) {
    const int level = levelOf(entry.key.id);
    makeRoomToAdd(entry.key, level);
    m_freeNodes.reserve(m_nodes.size());
    file(entry, level);
    try {
        makeRoomToTake(was, level);
    } catch (...) {
        unfile(entry.key, level);
        throw;
    }
    unfile(was, level);
}

void SpatialIndex::file(const Entry& entry, int level) {
    if (m_root == kNone) {
        m_root = newNode();
        m_height = 0;
    }
    while (m_height < level) {
        const int root = newNode();
        m_nodes[root].branches.push_back({boxOf(m_root), {}, m_root});
        regroup(root, 0);
        m_root = root;
        ++m_height;
    }
    insert(m_root, m_height, entry, level);
}

void SpatialIndex::unfile(const Key& key, int level) {
    remove(m_root, m_height, key, level);
    shrink();
}

// Follows `add` without changing anything: the room that each node on the key's way needs, and that of each node that
// it makes, in the order in which it takes them from the free ones.
void SpatialIndex::makeRoomToAdd(const Key& key, int level) {
    struct Made {
        bool holdsEntries;
        std::size_t room;
    };
    // A new leaf for an empty index, the new roots, a leaf started and a node started at each height below the level.
    std::array<Made, 2 * kLastLevel + 2> made{};
    std::size_t madeCount = 0;
    // The nodes on the way down, from the leaf up, with how many children each holds and where the key goes.
    std::array<int, kLastLevel + 1> path{};
    std::array<std::size_t, kLastLevel + 1> sizes{};
    std::array<std::size_t, kLastLevel + 1> places{};
    const int height = m_root == kNone ? 0 : m_height;
    if (m_root == kNone) {
        made[madeCount++] = {true, 1};
        path[0] = kNone;
    } else {
        int node = m_root;
        for (int h = m_height; h > 0; --h) {
            path[h] = node;
            sizes[h] = m_nodes[node].branches.size();
            places[h] = branchFor(node, key);
            node = m_nodes[node].branches[places[h]].node;
        }
        path[0] = node;
        const Arr<Entry>& entries = m_nodes[node].entries;
        sizes[0] = entries.size();
        places[0] = static_cast<std::size_t>(std::ranges::upper_bound(entries, key, {}, &Entry::key) - entries.begin());
    }
    // A new root holds the one below it, and the node that the key starts beside it.
    for (int h = height + 1; h <= level; ++h) {
        made[madeCount++] = {false, 2};
        path[h] = kNone;
        sizes[h] = 1;
        places[h] = 0;
    }
    if (level > 0) {
        made[madeCount++] = {true, sizes[0] + 1 - places[0]};
    }
    for (int h = 1; h < level; ++h) {
        made[madeCount++] = {false, sizes[h] - places[h]};
    }

    while (m_freeNodes.size() < madeCount) {
        m_freeNodes.reserve(m_nodes.size() + 1);
        m_nodes.emplace_back();
        m_freeNodes.push_back(static_cast<int>(m_nodes.size()) - 1);
    }
    for (std::size_t i = 0; i < madeCount; ++i) {
        const int node = m_freeNodes[m_freeNodes.size() - 1 - i];
        if (made[i].holdsEntries) {
            reserveEntries(node, made[i].room);
        } else {
            reserveBranches(node, made[i].room);
        }
    }
    if (path[0] != kNone) {
        reserveEntries(path[0], sizes[0] + 1);
    }
    for (int h = 1; h <= std::min(level, height); ++h) {
        reserveBranches(path[h], sizes[h] + 1);
    }
}

// Where the key starts nodes, those nodes join the ones before them, one at each height below its level; the nodes
// that go, and the roots that are left with one child, join the free ones. A copy of the index has only the room it
// holds.
void SpatialIndex::makeRoomToTake(const Key& key, int level) {
    m_freeNodes.reserve(m_nodes.size());
    if (level == 0) {
        return;
    }
    int node = m_root;
    for (int h = m_height; h > level; --h) {
        node = m_nodes[node].branches[branchFor(node, key)].node;
    }
    const std::size_t index = branchFor(node, key);
    int left = m_nodes[node].branches[index - 1].node;
    int right = m_nodes[node].branches[index].node;
    for (int h = level - 1; h > 0; --h) {
        reserveBranches(left, m_nodes[left].branches.size() + m_nodes[right].branches.size() - 1);
        left = m_nodes[left].branches.back().node;
        right = m_nodes[right].branches.front().node;
    }
    reserveEntries(left, m_nodes[left].entries.size() + m_nodes[right].entries.size() - 1);
}

void SpatialIndex::reserveEntries(int node, std::size_t count) {
    m_nodes[node].entries.reserve(count);
    m_nodes[node].groups.reserve(groupsFor(count));
}

void SpatialIndex::reserveBranches(int node, std::size_t count) {
    m_nodes[node].branches.reserve(count);
    m_nodes[node].groups.reserve(groupsFor(count));
}

void SpatialIndex::reshape(int node, int height, const Key& key, const Outline& box) {
    if (height == 0) {
        Arr<Entry>& entries = m_nodes[node].entries;
        const auto entry = std::ranges::lower_bound(entries, key, {}, &Entry::key);
        entry->box = box;
        regroupAt(node, static_cast<std::size_t>(entry - entries.begin()));
        return;
    }
    const std::size_t index = branchFor(node, key);
    const int child = m_nodes[node].branches[index].node;
    reshape(child, height - 1, key, box);
    m_nodes[node].branches[index].box = boxOf(child);
    regroupAt(node, index);
}

// Drops the roots that have one child, and the last leaf when the index holds nothing.
void SpatialIndex::shrink() {
    while (m_height > 0 && m_nodes[m_root].branches.size() == 1) {
        const int root = m_root;
        m_root = m_nodes[root].branches.front().node;
        freeNode(root);
        --m_height;
    }
    if (m_size == 0) {
        clearTree();
    }
}

void SpatialIndex::clearTree() {
    m_nodes = {};
    m_freeNodes = {};
    m_root = kNone;
    m_height = 0;
}

Outline SpatialIndex::getBox(ElementId id) const {
    const auto filed = m_placeOf.find(id);
    return filed == m_placeOf.end() ? Outline{} : find({filed->second, id}).box;
}

Outline SpatialIndex::getOutline() const {
    return m_root == kNone ? Outline{} : boxOf(m_root);
}

Arr<ElementId> SpatialIndex::query(const Outline& box, double tolerance) const {
    // The ids are gathered in room that the thread keeps, so that an answer takes one block of its own size rather than
    // growing as they come. A long answer takes the room with it, which is then made anew.
    constexpr std::size_t kKeptRoom = 1024;
    thread_local Arr<ElementId> t_gathered;
    t_gathered.clear();
    if (m_root != kNone && !box.isEmpty()) {
        collect(m_root, m_height, box, tolerance, t_gathered);
    }
    std::ranges::sort(t_gathered);
    if (t_gathered.capacity() > kKeptRoom) {
        return std::exchange(t_gathered, {});
    }
    return Arr<ElementId>(t_gathered.begin(), t_gathered.end());
}

std::size_t SpatialIndex::countVisits(const Outline& box) const {
    Arr<ElementId> found;
    return m_root == kNone || box.isEmpty() ? 0 : collect(m_root, m_height, box, kEpsilon, found);
}

SpatialIndex::Key SpatialIndex::keyOf(ElementId id, const Outline& box) {
    const XYZ center = box.center();
    const std::uint64_t position = positionOf({cellOf(center.x), cellOf(center.y), cellOf(center.z)});
    return {static_cast<std::uint64_t>(sizeClassOf(box)) << (3 * kBitsPerAxis) | position, id};
}

// The entry of a key that the index holds.
const SpatialIndex::Entry& SpatialIndex::find(const Key& key) const {
    int node = m_root;
    for (int height = m_height; height > 0; --height) {
        node = m_nodes[node].branches[branchFor(node, key)].node;
    }
    return *std::ranges::lower_bound(m_nodes[node].entries, key, {}, &Entry::key);
}

Outline SpatialIndex::boxOf(int node) const {
    const Node& here = m_nodes[node];
    if (!here.groups.empty()) {
        Outline box = here.groups.front();
        for (std::size_t group = 1; group < here.groups.size(); ++group) {
            widen(box, here.groups[group]);
        }
        return box;
    }
    if (!here.entries.empty()) {
        return boxAround(here.entries.data(), 0, here.entries.size());
    }
    return here.branches.empty() ? Outline{} : boxAround(here.branches.data(), 0, here.branches.size());
}

void SpatialIndex::regroupAt(int node, std::size_t child) {
    Node& here = m_nodes[node];
    if (!here.groups.empty()) {
        makeGroups(here, child / kGroupSize, child / kGroupSize + 1);
    }
}

void SpatialIndex::regroup(int node, std::size_t from) {
    Node& here = m_nodes[node];
    // A node holds entries or branches, never both.
    const std::size_t groups = groupsFor(here.entries.size() + here.branches.size());
    const std::size_t first = std::min(from / kGroupSize, here.groups.size());
    assert(groups <= here.groups.capacity());
    here.groups.resize(groups);
    makeGroups(here, first, groups);
}

void SpatialIndex::makeGroups(Node& node, std::size_t first, std::size_t last) {
    const std::size_t children = node.entries.size() + node.branches.size();
    for (std::size_t group = first; group < last; ++group) {
        const std::size_t from = group * kGroupSize;
        const std::size_t to = std::min(children, from + kGroupSize);
        node.groups[group] =
            node.entries.empty() ? boxAround(node.branches.data(), from, to) : boxAround(node.entries.data(), from, to);
    }
}

int SpatialIndex::newNode() {
    if (m_freeNodes.empty()) {
        m_nodes.emplace_back();
        return static_cast<int>(m_nodes.size()) - 1;
    }
    const int node = m_freeNodes.back();
    m_freeNodes.pop_back();
    return node;
}

// The node keeps its room for the next one that is made.
void SpatialIndex::freeNode(int node) {
    m_nodes[node].entries.clear();
    m_nodes[node].branches.clear();
    m_nodes[node].groups.clear();
    m_freeNodes.push_back(node);
}

// The branch whose keys the key falls among: the last one that starts at or before it. The first branch has no start
// of its own: it holds all that comes before the second.
std::size_t SpatialIndex::branchFor(int node, const Key& key) const {
    const Arr<Branch>& branches = m_nodes[node].branches;
    const auto after = std::upper_bound(branches.begin() + 1, branches.end(), key,
                                        [](const Key& wanted, const Branch& branch) { return wanted < branch.first; });
    return static_cast<std::size_t>(after - branches.begin()) - 1;
}

// Files the entry under the node, `height` levels above the leaves. Where the entry starts a node of this height, it
// answers the node that now holds the entry and what follows it.
int SpatialIndex::insert(int node, int height, const Entry& entry, int level) {
    if (height == 0) {
        Arr<Entry>& entries = m_nodes[node].entries;
        const std::ptrdiff_t added = std::ranges::upper_bound(entries, entry.key, {}, &Entry::key) - entries.begin();
        entries.insert(entries.begin() + added, entry);
        if (level == 0) {
            regroup(node, static_cast<std::size_t>(added));
            return kNone;
        }
        const int started = newNode();
        Arr<Entry>& left = m_nodes[node].entries;
        const auto from = left.begin() + added;
        m_nodes[started].entries.assign(from, left.end());
        left.erase(from, left.end());
        regroup(node, static_cast<std::size_t>(added));
        regroup(started, 0);
        return started;
    }
    const std::size_t index = branchFor(node, entry.key);
    const int child = m_nodes[node].branches[index].node;
    const int started = insert(child, height - 1, entry, level);
    Node& here = m_nodes[node];
    Arr<Branch>& branches = here.branches;
    if (started == kNone) {
        branches[index].box.add(entry.box);
        if (!here.groups.empty()) {
            here.groups[index / kGroupSize].add(entry.box);
        }
        return kNone;
    }
    branches[index].box = boxOf(child);
    branches.insert(branches.begin() + static_cast<std::ptrdiff_t>(index) + 1, {boxOf(started), entry.key, started});
    if (level <= height) {
        regroup(node, index);
        return kNone;
    }
    const int right = newNode();
    Arr<Branch>& left = m_nodes[node].branches;
    const auto from = left.begin() + static_cast<std::ptrdiff_t>(index) + 1;
    m_nodes[right].branches.assign(from, left.end());
    left.erase(from, left.end());
    regroup(node, index);
    regroup(right, 0);
    return right;
}

// Takes the key from under the node. Where the key starts nodes, each of them joins the one before it.
void SpatialIndex::remove(int node, int height, const Key& key, int level) {
    if (height == 0) {
        Arr<Entry>& entries = m_nodes[node].entries;
        const auto entry = std::ranges::lower_bound(entries, key, {}, &Entry::key);
        const auto index = static_cast<std::size_t>(entry - entries.begin());
        entries.erase(entry);
        regroup(node, index);
        return;
    }
    std::size_t index = branchFor(node, key);
    if (height == level) {
        Arr<Branch>& branches = m_nodes[node].branches;
        join(branches[index - 1].node, branches[index].node, height - 1);
        branches.erase(branches.begin() + static_cast<std::ptrdiff_t>(index));
        --index;
        Branch& joined = branches[index];
        joined.box = boxOf(joined.node);
        regroup(node, index);
        return;
    }
    remove(m_nodes[node].branches[index].node, height - 1, key, level);
    Branch& branch = m_nodes[node].branches[index];
    branch.box = boxOf(branch.node);
    regroupAt(node, index);
}

// Appends to `left` all that `right` holds except its first key, which is being erased.
void SpatialIndex::join(int left, int right, int height) {
    if (height == 0) {
        const Arr<Entry>& moved = m_nodes[right].entries;
        Arr<Entry>& entries = m_nodes[left].entries;
        const std::size_t kept = entries.size();
        entries.insert(entries.end(), moved.begin() + 1, moved.end());
        regroup(left, kept);
    } else {
        Branch& last = m_nodes[left].branches.back();
        join(last.node, m_nodes[right].branches.front().node, height - 1);
        last.box = boxOf(last.node);
        const Arr<Branch>& moved = m_nodes[right].branches;
        Arr<Branch>& branches = m_nodes[left].branches;
        const std::size_t kept = branches.size();
        branches.insert(branches.end(), moved.begin() + 1, moved.end());
        regroup(left, kept - 1);
    }
    freeNode(right);
}

std::size_t SpatialIndex::collect(int node, int height, const Outline& box, double tolerance,
                                  Arr<ElementId>& found) const {
    const Node& here = m_nodes[node];
    if (height == 0) {
        return lookAmong(here.entries, here.groups, box, tolerance, [&](const Entry& entry) {
            if (reaches(entry.box, box, tolerance)) {
                found.push_back(entry.key.id);
            }
        });
    }
    std::size_t below = 0;
    const std::size_t visits = lookAmong(here.branches, here.groups, box, tolerance, [&](const Branch& branch) {
        if (meets(branch.box, box, tolerance)) {
            below += collect(branch.node, height - 1, box, tolerance, found);
        }
    });
    return visits + below;
}

}  // namespace brelm
