// The modeller's analytical nodes: their identity, the factory that joins coinciding member ends into one node, lets
// a node follow its members or let go of those that moved away, and removes a node that joins fewer than two, and what
// may host a free node.

#include "app/AnalyticalNodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "analysis/AnalyticalModelStick.h"
#include "analysis/AnalyticalModelSurface.h"
#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubByPointCell.h"
#include "analytical/hubs/HubHostRegistries.h"
#include "analytical/hubs/HubOwnedPointCell.h"
#include "analytical/hubs/HubsTracker.h"
#include "app/Members.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/connectors/AutoConnection.h"
#include "essentials/points/PointElement.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

/// Ends closer than this are one node.
constexpr double kNodeTolerance = 0.01;

bool isBeamModel(const Element* element) {
    return classCast<const AnalyticalModelFraming*>(element);
}

Hub& makeNode(ADocument& doc, const XYZ& position, bool free) {
    ReferencePoint& point = doc.addElement(ReferencePoint::createAnalyticalNode(doc, position));
    Hub& hub = Hub::create(&doc, std::make_unique<AnalyticalNodeIdentityCell>(free));
    hub.addCell(std::make_unique<HubByPointCell>(&doc, point.getId()));
    point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
    return hub;
}

/// A node's connections as they now stand: (its port, the member end).
using NodeConnections = Arr<std::pair<ConnectorRef, ConnectorRef>>;

/// Hands each connection of the node to a member end to `visit` with the end: what else the node joins, such as a
/// surface, does not decide where it stands.
template <class Visit>
void forEachMemberEnd(const ADocument& doc, const Hub& hub, const Visit& visit) {
    const ConnectorManager* ports = hub.getConnectorManager();
    for (int index = 0; ports && index < ports->numConnectors(); ++index) {
        const Connector& port = *ports->getConnector(index);
        for (const ConnectorRef end : port.viewConnections()) {
            const Connector* partner = ConnectorManager::find(doc, end);
            if (partner && partner->getConnectorType() == ConnectorType::analyticalEnd) {
                visit(NodeConnections::value_type{port.getRef(), end}, *partner);
            }
        }
    }
}

/// Only the member ends.
NodeConnections connectionsOf(const ADocument& doc, const Hub& hub) {
    NodeConnections connections;
    forEachMemberEnd(doc, hub, [&](const auto& connection, const Connector&) { connections.push_back(connection); });
    return connections;
}

/// What becomes of a node once its members have moved. It follows them when every end it joins has gone to one
/// new place; otherwise the ends that are no longer at the node leave it.
struct NodeFate {
    std::optional<XYZ> followTo;
    NodeConnections leaving;
    int staying = 0;
};

NodeFate fateOf(const ADocument& doc, const Hub& hub) {
    NodeFate fate;
    if (!hub.hasOrigin()) {
        return fate;
    }
    const XYZ origin = hub.getOrigin();
    Arr<std::pair<NodeConnections::value_type, XYZ>> ends;
    forEachMemberEnd(doc, hub, [&](const auto& connection, const Connector& end) {
        ends.emplace_back(connection, end.getOrigin(doc));
    });
    // The ends went together when one of them still reaches all the others: a node can join ends that stand up to
    // twice the tolerance apart, and then only one between them does.
    const auto together = std::ranges::find_if(ends, [&](const auto& candidate) {
        return std::ranges::all_of(
            ends, [&](const auto& end) { return vecDist(end.second, candidate.second) <= kNodeTolerance; });
    });
    // A hosted node stands where its host puts it.
    if (together != ends.end() && vecDist(together->second, origin) > kNodeTolerance && !hub.isHostedExplicitly()) {
        fate.followTo = together->second;
        fate.staying = static_cast<int>(ends.size());
        return fate;
    }
    for (const auto& [connection, place] : ends) {
        if (vecDist(place, origin) > kNodeTolerance) {
            fate.leaving.push_back(connection);
        } else {
            ++fate.staying;
        }
    }
    return fate;
}

ConnectorRef addPort(Hub& hub) {
    Connector port(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior::keepAsIs);
    port.setModifiers(&HubConnectorPosition::kOnly, &HubConnectorConstraint::kOnly);
    return hub.getConnectorManagerForWrite()->addConnector(std::move(port)).getRef();
}

/// The node's port that moves it with its ends: the first with a constraint. Null when it has none.
const Connector* constrainedPort(const Hub& hub) {
    const ConnectorManager* ports = hub.getConnectorManager();
    for (int index = 0; ports && index < ports->numConnectors(); ++index) {
        if (ports->getConnector(index)->getConstraintModifier()) {
            return ports->getConnector(index);
        }
    }
    return nullptr;
}

/// Lets go of every node that the member end is connected to, but the one it is to stay at.
void leaveOtherNodes(ADocument& doc, const ConnectorRef& end, ElementId staysAt) {
    const Connector* connector = ConnectorManager::find(doc, end);
    for (const ConnectorRef& port : connector ? connector->getConnections() : Arr<ConnectorRef>{}) {
        if (port.ownerId != staysAt && doc.get<Hub>(port.ownerId)) {
            ConnectorManager::disconnect(doc, port, end);
        }
    }
}

bool isConnectedTo(const ADocument& doc, const ConnectorRef& end, ElementId hubId) {
    const Connector* connector = ConnectorManager::find(doc, end);
    return connector && std::ranges::any_of(connector->viewConnections(),
                                            [&](const ConnectorRef& port) { return port.ownerId == hubId; });
}

/// All that is to be at one place once the members have moved: the nodes that are or come there, what becomes of
/// each, and the member ends that meet there. Of the nodes that come within the tolerance of one another the oldest
/// stays and keeps its mark; the others hand their ends to it and go. Ends meet by chains of neighbours, so that a
/// place can hold ends and nodes farther apart than the tolerance: each end joins a node that it reaches, and those
/// that reach none are as ends that stand apart. Two places that hold one end or one node become one cluster, which
/// holds the whole chain. Every connection is made here, in one cluster for the place, so that the order of the
/// clusters does not matter: an end that arrives cannot find its node already gone, nor an end be left at two nodes.
/// A node that follows its ends goes there in the next regeneration, in a step of its own whose atoms the constraint
/// of its port names. The ends are already there, and so it drags none of them.
class NodeCluster final : public AutoConnectionClusterBase {
public:
    NodeCluster(const AutoConnectionFactoryBase* factory, ElementId designOptionId, const XYZ& position)
        : AutoConnectionClusterBase(factory, designOptionId), m_position(position) {}

    const XYZ& getPosition() const { return m_position; }
    bool hasHub(ElementId hubId) const { return m_hubs.contains(hubId); }
    void addHub(ElementId hubId) { m_hubs.try_emplace(hubId); }
    void setFate(ElementId hubId, NodeFate fate) { m_hubs[hubId] = std::move(fate); }
    void addEnd(const ConnectorRef& end) { addTo(m_ends, end); }

    /// The cluster that now holds what this one held.
    NodeCluster& holder() {
        NodeCluster* cluster = this;
        while (cluster->m_heldBy) {
            cluster = cluster->m_heldBy;
        }
        return *cluster;
    }
    /// Takes the nodes, fates and ends of another place whose ends meet ends of this one, so that the whole chain of
    /// ends is settled at once and not in two halves, each as the order of the pairs made it.
    void takeIn(NodeCluster& other) {
        for (auto& [hubId, fate] : other.m_hubs) {
            auto& held = m_hubs[hubId];
            if (fate) {
                held = std::move(fate);
            }
        }
        for (const ConnectorRef& end : other.m_ends) {
            addEnd(end);
        }
        other.m_hubs.clear();
        other.m_ends.clear();
        other.m_heldBy = this;
    }

    bool finalizeData(ADocument& /*doc*/, int pass, IdSet& /*scratch*/) override { return pass == 0 && !m_heldBy; }

    void getElementsToModify(ADocument& /*doc*/, Modifications& out) const override {
        for (const auto& [hubId, fate] : m_hubs) {
            if (fate && fate->followTo) {
                out.emplace_back(hubId, kFollow);
            }
        }
    }

    void getElementModificationAtoms(ADocument& doc, ElementId id, int kind, Arr<Atom>& atoms) const override {
        const Hub* hub = doc.get<Hub>(id);
        const Connector* port = hub && kind == kFollow ? constrainedPort(*hub) : nullptr;
        if (const std::optional<XYZ> target = followTo(id); port && target) {
            port->getTargetAtoms(doc, *target, atoms);
        }
    }

    Err modifyOneElement(ADocument& doc, ElementId id, int kind) override {
        const Hub* hub = doc.get<Hub>(id);
        const Connector* port = hub && kind == kFollow ? constrainedPort(*hub) : nullptr;
        if (const std::optional<XYZ> target = followTo(id); port && target && hub->hasOrigin()) {
            port->moveToTarget(doc, *target);
        }
        return Err::Ok;
    }

    Err createNewElements(ADocument& doc) override {
        Nodes nodes;
        ConnectorRefs ends = m_ends;
        IdSet gone;
        mergeOwnNodes(doc, nodes, ends, gone);
        addNodesMadeNearEnds(doc, ends, nodes);
        std::ranges::sort(nodes, {}, [](const auto& node) { return node.first->getId(); });
        EndsApart apart = joinEndsToNodes(doc, ends, nodes);
        dropNodesOfFewerThanTwo(doc, nodes, apart, gone);
        makeNodesForEndsApart(doc, apart, nodes);
        // A new node that joins the ends of only one member goes as well.
        for (const auto& [hub, nodeAt] : nodes) {
            if (hub->getConnectedObjects().size() < 2) {
                markGone(*hub, gone);
            }
        }
        if (!gone.empty()) {
            doc.deleteElements(gone);
        }
        return Err::Ok;
    }

private:
    /// The node goes where its ends have gone.
    static constexpr int kFollow = ModificationKind::first;

    using ConnectorRefs = Arr<ConnectorRef>;

    static bool isNear(const XYZ& first, const XYZ& second) { return vecDist(first, second) <= kNodeTolerance; }

    static void addTo(ConnectorRefs& ends, const ConnectorRef& end) {
        if (std::ranges::find(ends, end) == ends.end()) {
            ends.push_back(end);
        }
    }

    /// Nodes with where each is to stand.
    using Nodes = Arr<std::pair<Hub*, XYZ>>;
    /// Ends that no node joins, with where each stands.
    using EndsApart = Arr<std::pair<ConnectorRef, XYZ>>;

    /// The nodes of the place, oldest first, each where it is to stand. A node that stands within the tolerance of an
    /// older one hands its ends to it and goes; one that stands farther off stays a node of its own.
    void mergeOwnNodes(ADocument& doc, Nodes& nodes, ConnectorRefs& ends, IdSet& gone) const {
        for (const auto& [hubId, fate] : m_hubs) {
            Hub* hub = doc.get<Hub>(hubId);
            if (!hub) {
                continue;
            }
            for (const auto& [port, end] : fate ? fate->leaving : NodeConnections{}) {
                ConnectorManager::disconnect(doc, port, end);
            }
            const XYZ place = followTo(hubId).value_or(hub->hasOrigin() ? hub->getOrigin() : m_position);
            if (std::ranges::none_of(nodes, [&](const auto& node) { return isNear(node.second, place); })) {
                nodes.emplace_back(hub, place);
                continue;
            }
            for (const auto& [port, end] : connectionsOf(doc, *hub)) {
                addTo(ends, end);
            }
            markGone(*hub, gone);
        }
    }

    /// A node that another place has just made can stand within the tolerance of an end of this one.
    void addNodesMadeNearEnds(ADocument& doc, const ConnectorRefs& ends, Nodes& nodes) const {
        for (const ConnectorRef& end : ends) {
            const Connector* connector = ConnectorManager::find(doc, end);
            for (const ConnectorRef& port : connector ? connector->getConnections() : ConnectorRefs{}) {
                Hub* hub = doc.get<Hub>(port.ownerId);
                if (hub && !m_hubs.contains(hub->getId()) && hub->hasOrigin() &&
                    isNear(hub->getOrigin(), connector->getOrigin(doc)) &&
                    std::ranges::none_of(nodes, [&](const auto& node) { return node.first == hub; })) {
                    nodes.emplace_back(hub, hub->getOrigin());
                }
            }
        }
    }

    /// An end comes into the cluster by standing near another end, and so can stand up to twice the tolerance from a
    /// node: it joins a node only within the tolerance, no connection may span more. It stays at a node that it
    /// already joins, and otherwise goes to the oldest that it reaches. The ends that no node reaches.
    static EndsApart joinEndsToNodes(ADocument& doc, const ConnectorRefs& ends, const Nodes& nodes) {
        EndsApart apart;
        for (const ConnectorRef& end : ends) {
            const Connector* connector = ConnectorManager::find(doc, end);
            if (!connector) {
                continue;
            }
            const XYZ place = connector->getOrigin(doc);
            Hub* joins = nullptr;
            for (const auto& [hub, nodeAt] : nodes) {
                if (isNear(nodeAt, place) && (!joins || isConnectedTo(doc, end, hub->getId()))) {
                    joins = hub;
                }
            }
            if (joins) {
                join(doc, end, *joins);
            } else {
                apart.emplace_back(end, place);
            }
        }
        return apart;
    }

    /// A node left with fewer than two goes, and so its end stands apart too.
    static void dropNodesOfFewerThanTwo(ADocument& doc, const Nodes& nodes, EndsApart& apart, IdSet& gone) {
        for (const auto& [hub, nodeAt] : nodes) {
            if (hub->getConnectedObjects().size() >= 2 || !markGone(*hub, gone)) {
                continue;
            }
            for (const auto& [port, end] : connectionsOf(doc, *hub)) {
                if (std::ranges::find(apart, end, [](const auto& other) { return other.first; }) == apart.end()) {
                    apart.emplace_back(end, ConnectorManager::find(doc, end)->getOrigin(doc));
                }
            }
        }
    }

    /// The ends that no node reaches are as any that stand apart from the nodes: those that meet get a new node, at the
    /// end that reaches the most of them, and of those at the lowest, so that the order in which the ends came does not
    /// matter. Where only the two ends of one short member meet, no node is made: it would go again at once, and its
    /// going would have that member matched again, and so on without end.
    static void makeNodesForEndsApart(ADocument& doc, EndsApart& apart, Nodes& nodes) {
        while (apart.size() >= 2) {
            const auto reach = [&](const XYZ& place) {
                std::ptrdiff_t count = 0;
                std::optional<ElementId> member;
                bool ofOthers = false;
                for (const auto& [end, at] : apart) {
                    if (isNear(at, place)) {
                        ++count;
                        ofOthers = ofOthers || (member && *member != end.ownerId);
                        member = end.ownerId;
                    }
                }
                return ofOthers ? count : 0;
            };
            const auto seed = std::ranges::max_element(apart, [&](const auto& a, const auto& b) {
                return std::tuple(reach(a.second), b.second.x, b.second.y, b.second.z) <
                       std::tuple(reach(b.second), a.second.x, a.second.y, a.second.z);
            });
            if (reach(seed->second) < 2) {
                break;
            }
            const XYZ nodeAt = seed->second;
            Hub& hub = makeNode(doc, nodeAt, false);
            nodes.emplace_back(&hub, nodeAt);
            std::erase_if(apart, [&](const auto& end) {
                if (!isNear(end.second, nodeAt)) {
                    return false;
                }
                join(doc, end.first, hub);
                return true;
            });
        }
    }

    /// The end joins the node, and no other.
    static void join(ADocument& doc, const ConnectorRef& end, Hub& hub) {
        leaveOtherNodes(doc, end, hub.getId());
        if (!isConnectedTo(doc, end, hub.getId())) {
            ConnectorManager::connect(doc, end, addPort(hub));
        }
    }

    /// A node of the modeller's own goes with its point, unless it waits for a host. Whether it goes.
    static bool markGone(const Hub& hub, IdSet& gone) {
        const auto* identity = classCast<const AnalyticalNodeIdentityCell*>(hub.getIdentityCell());
        if (!identity || identity->needsHost_()) {
            return false;
        }
        gone.insert({hub.getId(), hub.getPointId()});
        return true;
    }

    std::optional<XYZ> followTo(ElementId hubId) const {
        const auto found = m_hubs.find(hubId);
        return found != m_hubs.end() && found->second ? found->second->followTo : std::nullopt;
    }

    XYZ m_position;
    /// Ascending, so that the oldest comes first; a node without a fate only has ends that stay.
    Map<ElementId, std::optional<NodeFate>> m_hubs;
    ConnectorRefs m_ends;
    NodeCluster* m_heldBy = nullptr;
};

/// The node clusters of one run by where they stand, so that finding the cluster at a place looks at the few near it
/// and not at every cluster of the run. It answers as a walk over the run's clusters would: the first one, in the order
/// of the run, that stands within the tolerance of the place.
class NodeClusterIndex {
public:
    void clear() { *this = {}; }

    NodeCluster* find(const AutoConnectionClusters& clusters, const XYZ& position) {
        fileNewClusters(clusters);
        const std::optional<Cell> cell = cellOf(position);
        if (!cell || m_hasFarCluster) {
            return findByWalking(clusters, position);
        }
        std::size_t first = clusters.size();
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = m_byCell.find({cell->x + dx, cell->y + dy, cell->z + dz});
                    if (found == m_byCell.end()) {
                        continue;
                    }
                    for (const std::size_t index : found->second) {
                        if (index < first && isNear(*clusters[index], position)) {
                            first = index;
                        }
                    }
                }
            }
        }
        return first < clusters.size() ? static_cast<NodeCluster*>(clusters[first].get()) : nullptr;
    }

private:
    /// Twice the tolerance wide, so that two places within the tolerance lie in the same or in neighbouring cells
    /// whatever the rounding.
    static constexpr double kCellSize = 2 * kNodeTolerance;
    /// Beyond this a place's cell could not be counted exactly: while a run has such a place, all its clusters are
    /// looked at.
    static constexpr double kFarthest = 1e12;

    struct Cell {
        std::int64_t x;
        std::int64_t y;
        std::int64_t z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& cell) const {
            std::uint64_t hash = static_cast<std::uint64_t>(cell.x) * 0x9e3779b97f4a7c15;
            hash ^= static_cast<std::uint64_t>(cell.y) * 0xbf58476d1ce4e5b9 + (hash >> 29);
            hash ^= static_cast<std::uint64_t>(cell.z) * 0x94d049bb133111eb + (hash >> 31);
            return static_cast<std::size_t>(hash ^ (hash >> 32));
        }
    };

    static std::optional<Cell> cellOf(const XYZ& position) {
        if (!(std::abs(position.x) < kFarthest && std::abs(position.y) < kFarthest &&
              std::abs(position.z) < kFarthest)) {
            return std::nullopt;
        }
        const auto along = [](double coordinate) {
            return static_cast<std::int64_t>(std::floor(coordinate / kCellSize));
        };
        return Cell{along(position.x), along(position.y), along(position.z)};
    }

    static bool isNear(const AutoConnectionClusterBase& cluster, const XYZ& position) {
        const auto* node = classCast<const NodeCluster*>(&cluster);
        return node && vecDist(node->getPosition(), position) <= kNodeTolerance;
    }

    static NodeCluster* findByWalking(const AutoConnectionClusters& clusters, const XYZ& position) {
        for (const Owner<AutoConnectionClusterBase>& cluster : clusters) {
            if (isNear(*cluster, position)) {
                return static_cast<NodeCluster*>(cluster.get());
            }
        }
        return nullptr;
    }

    /// Clusters are only ever added to a run's list, and a node cluster stays where it was made.
    void fileNewClusters(const AutoConnectionClusters& clusters) {
        if (&clusters != m_clusters || clusters.size() < m_filed) {
            clear();
            m_clusters = &clusters;
        }
        for (; m_filed < clusters.size(); ++m_filed) {
            const auto* node = classCast<const NodeCluster*>(clusters[m_filed].get());
            const std::optional<Cell> cell = node ? cellOf(node->getPosition()) : std::nullopt;
            if (cell) {
                m_byCell[*cell].push_back(m_filed);
            } else if (node) {
                m_hasFarCluster = true;
            }
        }
    }

    const AutoConnectionClusters* m_clusters = nullptr;
    std::size_t m_filed = 0;
    bool m_hasFarCluster = false;
    std::unordered_map<Cell, Arr<std::size_t>, CellHash> m_byCell;
};

class AnalyticalNodeFactory final : public AutoConnectionFactoryBase {
public:
    // Nothing moves while a run gathers its clusters, so a node's fate, which every pair of ends near it asks for,
    // is worked out once in a run.
    void beginRun() override { forgetRun(); }
    void endRun() override { forgetRun(); }

    bool connect(ADocument& doc, const Connector& first, const Connector& second,
                 AutoConnectionClusters& clusters) override {
        const XYZ position = first.getOrigin(doc);
        if (vecDist(position, second.getOrigin(doc)) > kNodeTolerance) {
            return false;
        }
        const ElementId firstHub = hubOf(doc, first);
        const ElementId secondHub = hubOf(doc, second);
        if (firstHub.isValid() && firstHub == secondHub) {
            return true;
        }
        NodeCluster& cluster = clusterAt(doc, position, first.getOwnerId(), clusters);
        for (const ElementId hubId : {firstHub, secondHub}) {
            if (hubId.isValid()) {
                holdHub(cluster, hubId).addHub(hubId);
            }
        }
        holdEnd(cluster, first.getRef()).addEnd(first.getRef());
        holdEnd(cluster, second.getRef()).addEnd(second.getRef());
        return true;
    }

    /// A changed node of its own is only looked at for whether it follows its ends, and still joins enough of them.
    bool connectElements(ADocument& doc, const Element& changed, const Element* /*other*/,
                         AutoConnectionClusters& clusters) override {
        const auto* hub = classCast<const Hub*>(&changed);
        const auto* identity = hub ? classCast<const AnalyticalNodeIdentityCell*>(hub->getIdentityCell()) : nullptr;
        if (!identity || !hub->hasOrigin()) {
            return identity != nullptr;
        }
        NodeFate fate = fateOfInRun(doc, *hub);
        if (!fate.followTo && fate.leaving.empty() && (fate.staying >= 2 || identity->needsHost_())) {
            return true;
        }
        const XYZ place = fate.followTo.value_or(hub->getOrigin());
        holdHub(clusterAt(doc, place, hub->getId(), clusters), hub->getId()).setFate(hub->getId(), std::move(fate));
        return true;
    }

private:
    void forgetRun() {
        m_clusterIndex.clear();
        m_clusterOfEnd.clear();
        m_clusterOfHub.clear();
        m_fates.clear();
        m_fatesIn = nullptr;
    }

    const NodeFate& fateOfInRun(const ADocument& doc, const Hub& hub) {
        if (m_fatesIn != &doc) {
            m_fates.clear();
            m_fatesIn = &doc;
        }
        const auto found = m_fates.find(hub.getId());
        return found != m_fates.end() ? found->second : m_fates.emplace(hub.getId(), fateOf(doc, hub)).first->second;
    }

    /// The node that the connector will be at once this run is done, or -1.
    ElementId hubOf(const ADocument& doc, const Connector& connector) {
        if (doc.get<Hub>(connector.getOwnerId())) {
            return connector.getOwnerId();
        }
        for (const ConnectorRef partner : connector.viewConnections()) {
            if (const Hub* hub = doc.get<Hub>(partner.ownerId)) {
                const NodeFate& fate = fateOfInRun(doc, *hub);
                const bool leaves = std::ranges::any_of(
                    fate.leaving, [&](const auto& connection) { return connection.second == connector.getRef(); });
                return leaves ? kInvalidId : partner.ownerId;
            }
        }
        return kInvalidId;
    }

    NodeCluster& clusterAt(const ADocument& doc, const XYZ& position, ElementId madeFor,
                           AutoConnectionClusters& clusters) {
        if (NodeCluster* found = m_clusterIndex.find(clusters, position)) {
            return found->holder();
        }
        const ElementId designOption = doc.require(madeFor).getDesignOptionId();
        clusters.push_back(std::make_unique<NodeCluster>(this, designOption, position));
        return static_cast<NodeCluster&>(*clusters.back());
    }

    /// The cluster that is to hold the end or node: the one that already holds it, which takes in the cluster of the
    /// place when that is another one.
    template <class Holders, class Key>
    static NodeCluster& hold(Holders& holders, NodeCluster& atPlace, const Key& key) {
        NodeCluster*& holder = holders[key];
        if (!holder) {
            holder = &atPlace;
        }
        holder = &holder->holder();
        if (holder != &atPlace && holder->getDesignOptionId() == atPlace.getDesignOptionId()) {
            holder->takeIn(atPlace);
            return *holder;
        }
        return atPlace;
    }
    NodeCluster& holdEnd(NodeCluster& atPlace, const ConnectorRef& end) {
        return hold(m_clusterOfEnd, atPlace.holder(), end);
    }
    NodeCluster& holdHub(NodeCluster& atPlace, ElementId hubId) {
        return hold(m_clusterOfHub, atPlace.holder(), hubId);
    }

    NodeClusterIndex m_clusterIndex;
    struct EndHash {
        std::size_t operator()(const ConnectorRef& end) const {
            return std::hash<ElementId>{}(end.ownerId) * 31 + static_cast<std::size_t>(end.index);
        }
    };
    std::unordered_map<ConnectorRef, NodeCluster*, EndHash> m_clusterOfEnd;
    std::unordered_map<ElementId, NodeCluster*> m_clusterOfHub;
    Map<ElementId, NodeFate> m_fates;
    const ADocument* m_fatesIn = nullptr;
};

AnalyticalNodeFactory kAnalyticalNodeFactory;

class BeamsHostNodes final : public isValidHostForHubInstanceBase {
public:
    bool isValidHostForHub(const Element& element) const override { return isBeamModel(&element); }
};

const BeamsHostNodes kBeamsHostNodes;

/// A node on a beam follows the beam's line.
class BeamLinesMoveNodes final : public addHubHostAtomsInstanceBase {
public:
    void addHubHostAtoms(Arr<Atom>& atoms) const override {
        atoms.push_back(Atom::wildcard(AtomKind::element, AnalyticalModelFraming::kClass));
    }
};

const BeamLinesMoveNodes kBeamLinesMoveNodes;

}  // namespace

const PersistentClass<AnalyticalNodeIdentityCell, HubIdentityCell> AnalyticalNodeIdentityCell::kClass{
    "AnalyticalNodeIdentityCell",
    {
        field("m_free", &AnalyticalNodeIdentityCell::m_free),
        field("m_movesFollowed", &AnalyticalNodeIdentityCell::m_movesFollowed),
    }};

ElementId AnalyticalNodeIdentityCell::getCategoryId_(PointCatIdType /*type*/) const {
    return CategoryId::analyticalNodes;
}

bool AnalyticalNodeIdentityCell::isValidHost_(const Pick* candidate) const {
    return candidate && isBeamModel(getDocument().getElement(candidate->getElementId()));
}

bool AnalyticalNodeIdentityCell::isValidHost_(const Element* candidate) const {
    return isBeamModel(candidate);
}

bool AnalyticalNodeIdentityCell::canDeletePick_(const Pick& /*pick*/, const PickPredicate& /*picked*/,
                                                const PickPredicate& /*goesAlong*/, const ADocument* /*doc*/,
                                                AString* message, bool* /*flag*/) const {
    if (!m_free && message) {
        *message = "An analytical node that joins members goes only with them.";
    }
    return m_free;
}

namespace {

Arr<ElementId> hostsOf(const Hub& hub) {
    Arr<ElementId> ids;
    hub.getHostIds(ids);
    return ids;
}

}  // namespace

bool AnalyticalNodeIdentityCell::hostHasSurfaceCell_() const {
    const ADocument& doc = getDocument();
    return std::ranges::any_of(hostsOf(static_cast<const Hub&>(*getElement())),
                               [&](ElementId id) { return doc.get<AnalyticalModelSurface>(id) != nullptr; });
}

bool AnalyticalNodeIdentityCell::hostHasSlabConnected_() const {
    const auto& hub = static_cast<const Hub&>(*getElement());
    const ADocument& doc = getDocument();
    const auto isSlab = [&](ElementId id) { return doc.get<AnalyticalModelFloor>(id) != nullptr; };
    return std::ranges::any_of(hostsOf(hub), isSlab) || std::ranges::any_of(hub.getConnectedObjects(), isSlab);
}

void AnalyticalNodeIdentityCell::onHostMoved_() {
    preTouchElement();
    ++m_movesFollowed;
}

ElementId addFreeNode(Project& project, const XYZ& point) {
    return project.edit("Add Analytical Node", [&] {
        Hub& hub = makeNode(project.document(), point, true);
        attachToGrids(project.document().require(hub.getPointId()));
        return hub.getId();
    });
}

void hostNode(Project& project, ElementId hubId, const Pick& host) {
    project.edit("Host Analytical Node", [&] {
        Hub& hub = project.document().require<Hub>(hubId);
        HubsTrackerUtil::hostHub(hub, host.isEmpty() ? nullptr : &host);
    });
}

void moveConnector(Project& project, const ConnectorRef& connector, const XYZ& place) {
    project.edit("Move Connector", [&] {
        Element* owner = project.document().getElement(connector.ownerId);
        ConnectorManager* connectors = owner ? owner->getConnectorManagerForWrite() : nullptr;
        Connector* moved = connectors ? connectors->getConnectorForWrite(connector.index) : nullptr;
        if (!moved) {
            throw ArgumentException("connector", "There is no such connector.");
        }
        moved->setOrigin(project.document(), place);
    });
}

ElementId getOwningHub(const Project& project, ElementId pointId) {
    return DLLAccess_Trabeon::getInstance().getOwningHubId(project.document().getElement(pointId));
}

}  // namespace trabeon
