#include "database/regeneration/engine/StepGraph.h"

#include <algorithm>

namespace brelm {

std::span<const StepGraph::NodeId>::iterator StepGraph::lowerBound(std::span<const NodeId> nodes,
                                                                   const Atom& atom) const {
    return std::partition_point(nodes.begin(), nodes.end(), [&](NodeId id) { return m_nodes[id].atom < atom; });
}

StepGraph::NodeId StepGraph::nodeOf(const Atom& atom) {
    Arr<NodeId>& siblings = m_nodesByElement[atom.getElementId()];
    const std::span<const NodeId> nodes = siblings;
    const auto place = lowerBound(nodes, atom);
    if (place != nodes.end() && m_nodes[*place].atom == atom) {
        return *place;
    }
    const auto id = static_cast<NodeId>(m_size);
    if (m_size == m_nodes.size()) {
        m_nodes.emplace_back();
    }
    m_nodes[m_size++].atom = atom;
    siblings.insert(siblings.begin() + (place - nodes.begin()), id);
    return id;
}

const StepGraph::Node* StepGraph::find(const Atom& atom) const {
    const std::span<const NodeId> nodes = getNodesOf(atom.getElementId());
    const auto place = lowerBound(nodes, atom);
    return place != nodes.end() && m_nodes[*place].atom == atom ? &m_nodes[*place] : nullptr;
}

std::span<const StepGraph::NodeId> StepGraph::getNodesOf(ElementId id) const {
    const auto found = m_nodesByElement.find(id);
    return found == m_nodesByElement.end() ? std::span<const NodeId>{} : found->second;
}

void StepGraph::link(NodeId parent, NodeId child, Link link) {
    m_nodes[parent].children.push_back({child, link});
    m_nodes[child].parents.push_back(parent);
    if (m_nodes[parent].open) {
        ++m_nodes[child].openParents;
    }
}

bool StepGraph::isLinked(NodeId parent, NodeId child, Link link) const {
    return std::ranges::any_of(m_nodes[parent].children,
                               [&](const Edge& edge) { return edge.child == child && edge.link == link; });
}

void StepGraph::unlink(NodeId parent, NodeId child) {
    const auto count = std::erase_if(m_nodes[parent].children, [&](const Edge& edge) { return edge.child == child; });
    std::erase(m_nodes[child].parents, parent);
    if (m_nodes[parent].open) {
        m_nodes[child].openParents -= static_cast<std::uint32_t>(count);
        enqueueIfReady(child);
    }
}

void StepGraph::open(NodeId id) {
    Node& node = m_nodes[id];
    node.open = true;
    ++m_openCount;
    m_opened.push_back(id);
    for (const Edge& edge : node.children) {
        ++m_nodes[edge.child].openParents;
    }
    enqueueIfReady(id);
}

void StepGraph::close(NodeId id) {
    Node& node = m_nodes[id];
    node.open = false;
    node.preferred = false;
    --m_openCount;
    for (const Edge& edge : node.children) {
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
            pending.insert(pending.end(), node.parents.begin(), node.parents.end());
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
    // What a pass larger than an edit's usual ones took goes back to the heap.
    constexpr std::size_t kKeptNodes = 2048;
    constexpr std::size_t kKeptLinks = 16;
    for (std::size_t i = 0; i < m_size; ++i) {
        Node& node = m_nodes[i];
        Arr<Edge> children = std::move(node.children);
        Arr<NodeId> parents = std::move(node.parents);
        node = Node{};
        if (children.capacity() <= kKeptLinks) {
            children.clear();
            node.children = std::move(children);
        }
        if (parents.capacity() <= kKeptLinks) {
            parents.clear();
            node.parents = std::move(parents);
        }
    }
    m_size = 0;
    if (m_nodes.size() > kKeptNodes) {
        m_nodes.resize(kKeptNodes);
    }
    m_nodesByElement.clear();
    for (std::deque<NodeId>& queue : m_ready) {
        queue.clear();
    }
    m_preferredReady.clear();
    m_opened.clear();
    m_openCount = 0;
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
        id = *std::ranges::find_if(m_nodes[id].parents, [this](NodeId parent) { return m_nodes[parent].open; });
    }
    path.erase(path.begin(), std::ranges::find(path, id));
    std::ranges::reverse(path);
    return path;
}

}  // namespace brelm
