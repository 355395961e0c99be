#include "database/regeneration/engine/StepGraph.h"

#include <algorithm>

namespace brelm {

namespace {

/// Room for the nodes of an edit's usual pass: moving a beam, a column or a node makes passes of up to about 1,100.
constexpr std::size_t kKeptNodes = 1536;
/// Room for their links, at some ten for each node.
constexpr std::size_t kKeptLinks = 16384;
/// A node's first run of links, which doubles as it fills.
constexpr std::uint32_t kFirstLinks = 2;
/// A power of two, and room for the kept nodes in a table at most half full.
constexpr std::size_t kKeptSlots = 4096;
static_assert((kKeptSlots & (kKeptSlots - 1)) == 0 && kKeptSlots >= 2 * kKeptNodes);

/// Mixed further than an id's hash, as the parts of an atom add up to keys that lie close together.
std::uint64_t slotHashOf(const Atom& atom) {
    std::uint64_t x = static_cast<std::uint64_t>(atom.getElementId().value()) * 0x9e3779b97f4a7c15;
    x += static_cast<std::uint64_t>(atom.getOtherElementId().value()) * 0xbf58476d1ce4e5b9;
    x += static_cast<std::uint64_t>(atom.getKind()) * 0x94d049bb133111eb;
    x = (x ^ (x >> 31)) * 0xff51afd7ed558ccd;
    return x ^ (x >> 33);
}

std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

std::size_t StepGraph::slotOf(const Atom& atom, std::uint64_t hash) const {
    const std::uint32_t tag = tagOf(hash);
    return m_slots.probe(hash, [&](const Slot& entry) { return entry.tag == tag && m_nodes[entry.node].atom == atom; });
}

StepGraph::NodeId StepGraph::nodeOf(const Atom& atom) {
    m_slots.makeRoomFor(1, kKeptSlots, [this](const Slot& entry) { return slotHashOf(m_nodes[entry.node].atom); });
    const std::uint64_t hash = slotHashOf(atom);
    const std::size_t at = slotOf(atom, hash);
    if (!m_slots.isEmpty(m_slots[at])) {
        return m_slots[at].node;
    }
    const auto id = static_cast<NodeId>(m_size);
    if (m_size == m_nodes.size()) {
        m_nodes.emplace_back();
    }
    m_nodes[m_size++].atom = atom;
    m_slots.fill(at, {id, tagOf(hash)});
    return id;
}

const StepGraph::Node* StepGraph::find(const Atom& atom) const {
    if (m_slots.getRoom() == 0) {
        return nullptr;
    }
    const Slot& slot = m_slots[slotOf(atom, slotHashOf(atom))];
    return m_slots.isEmpty(slot) ? nullptr : &m_nodes[slot.node];
}

template <class T>
void StepGraph::reserve(Arr<T>& room, Links& links, std::size_t count) {
    if (links.capacity - links.size >= count) {
        return;
    }
    const auto capacity = static_cast<std::uint32_t>(
        std::max<std::size_t>(links.size + count, links.capacity == 0 ? kFirstLinks : std::size_t{2} * links.capacity));
    if (links.capacity != 0 && links.begin + links.capacity == room.size()) {
        // The last run grows where it is.
        room.resize(links.begin + capacity);
    } else {
        const auto begin = static_cast<std::uint32_t>(room.size());
        room.resize(begin + capacity);
        std::copy_n(room.begin() + links.begin, links.size, room.begin() + begin);
        links.begin = begin;
    }
    links.capacity = capacity;
}

template <class T>
void StepGraph::append(Arr<T>& room, Links& links, T item) {
    reserve(room, links, 1);
    room[links.begin + links.size++] = item;
}

template <class T, class Pred>
std::uint32_t StepGraph::eraseIf(Arr<T>& room, Links& links, Pred pred) {
    const auto begin = room.begin() + links.begin;
    const auto end = std::remove_if(begin, begin + links.size, pred);
    const auto count = static_cast<std::uint32_t>(begin + links.size - end);
    links.size -= count;
    return count;
}

void StepGraph::reserveParents(NodeId id, std::size_t count) {
    reserve(m_parentIds, m_nodes[id].parents, count);
}

// A step may name a parent twice. The second link, made at once, would only be taken right after the first wherever
// the parent's links are walked, so the parent keeps one; the child still lists the parent twice, in the order named.
void StepGraph::link(NodeId parent, NodeId child, Link link) {
    const Edge edge{child, link};
    Links& children = m_nodes[parent].children;
    if (children.size == 0 || m_edges[children.begin + children.size - 1] != edge) {
        append(m_edges, children, edge);
        if (m_nodes[parent].open) {
            ++m_nodes[child].openParents;
        }
    }
    append(m_parentIds, m_nodes[child].parents, parent);
}

bool StepGraph::isLinked(NodeId parent, NodeId child, Link link) const {
    return std::ranges::any_of(childrenOf(parent),
                               [&](const Edge& edge) { return edge.child == child && edge.link == link; });
}

void StepGraph::unlink(NodeId parent, NodeId child) {
    const std::uint32_t count =
        eraseIf(m_edges, m_nodes[parent].children, [&](const Edge& edge) { return edge.child == child; });
    eraseIf(m_parentIds, m_nodes[child].parents, [&](NodeId id) { return id == parent; });
    if (m_nodes[parent].open) {
        m_nodes[child].openParents -= count;
        enqueueIfReady(child);
    }
}

void StepGraph::open(NodeId id) {
    Node& node = m_nodes[id];
    node.open = true;
    ++m_openCount;
    m_opened.push_back(id);
    for (const Edge& edge : childrenOf(id)) {
        ++m_nodes[edge.child].openParents;
    }
    enqueueIfReady(id);
}

void StepGraph::close(NodeId id) {
    Node& node = m_nodes[id];
    node.open = false;
    node.preferred = false;
    --m_openCount;
    for (const Edge& edge : childrenOf(id)) {
        --m_nodes[edge.child].openParents;
        enqueueIfReady(edge.child);
    }
}

void StepGraph::enqueueIfReady(NodeId id) {
    if (isReady(id)) {
        m_ready[static_cast<std::size_t>(m_nodes[id].stage)].push_back(id);
        if (m_nodes[id].preferred) {
            m_preferredReady.push_back(id);
        }
    }
}

std::optional<StepGraph::NodeId> StepGraph::takeFrom(std::deque<NodeId>& queue) {
    while (!queue.empty()) {
        const NodeId id = queue.front();
        queue.pop_front();
        if (isReady(id)) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<StepGraph::NodeId> StepGraph::takeReady() {
    for (std::deque<NodeId>& queue : m_ready) {
        if (const std::optional<NodeId> id = takeFrom(queue)) {
            return id;
        }
    }
    return std::nullopt;
}

void StepGraph::prefer(NodeId id) {
    for (Arr<NodeId> pending{id}; !pending.empty();) {
        const NodeId next = pending.back();
        pending.pop_back();
        Node& node = m_nodes[next];
        if (node.open && !node.preferred) {
            node.preferred = true;
            enqueueIfReady(next);
            const std::span<const NodeId> parents = parentsOf(next);
            pending.insert(pending.end(), parents.begin(), parents.end());
        }
    }
}

std::optional<StepGraph::NodeId> StepGraph::takePreferred() {
    std::optional<NodeId> id = takeFrom(m_preferredReady);
    while (id && !m_nodes[*id].preferred) {
        id = takeFrom(m_preferredReady);
    }
    return id;
}

void StepGraph::clear() {
    for (std::size_t i = 0; i < m_size; ++i) {
        m_nodes[i] = Node{};
    }
    m_size = 0;
    m_edges.clear();
    m_parentIds.clear();
    m_slots.clear();
    for (std::deque<NodeId>& queue : m_ready) {
        queue.clear();
    }
    m_preferredReady.clear();
    m_opened.clear();
    m_openCount = 0;
}

void StepGraph::trimRoom() {
    // A pass empties its graph as it ends, and emptying again would sweep the whole table for nothing.
    if (m_size != 0) {
        clear();
    }
    if (m_nodes.size() > kKeptNodes) {
        m_nodes.resize(kKeptNodes);
    }
    m_slots.trimRoom(kKeptSlots);
    const auto keepRoom = [](auto& room) {
        if (room.capacity() > kKeptLinks) {
            std::remove_reference_t<decltype(room)> kept;
            kept.reserve(kKeptLinks);
            room = std::move(kept);
        }
    };
    keepRoom(m_edges);
    keepRoom(m_parentIds);
}

Arr<StepGraph::NodeId> StepGraph::findCycle() {
    while (!m_nodes[m_opened.front()].open) {
        m_opened.pop_front();
    }
    // Every open node has an open parent, so walking upwards must come round.
    Arr<NodeId> path;
    Set<NodeId> visited;
    NodeId id = m_opened.front();
    while (visited.insert(id).second) {
        path.push_back(id);
        id = *std::ranges::find_if(parentsOf(id), [this](NodeId parent) { return m_nodes[parent].open; });
    }
    path.erase(path.begin(), std::ranges::find(path, id));
    std::ranges::reverse(path);
    return path;
}

}  // namespace brelm
