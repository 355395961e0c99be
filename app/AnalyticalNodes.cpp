// The modeller's analytical nodes: their identity, the factory that joins coinciding member ends into one node, lets
// a node follow its members or let go of those that moved away, and removes a node that joins fewer than two, and what
// may host a free node.

#include "app/AnalyticalNodes.h"

#include <algorithm>
#include <optional>

#include "analysis/AnalyticalModelStick.h"
#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubByPointCell.h"
#include "analytical/hubs/HubHostRegistries.h"
#include "analytical/hubs/HubOwnedPointCell.h"
#include "analytical/hubs/HubsTracker.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/connectors/AutoConnection.h"
#include "essentials/points/PointElement.h"

namespace trabeon {

namespace {

/// Ends closer than this are one node.
constexpr double kNodeTolerance = 0.01;

bool isBeamModel(const Element* element) {
    return dynamic_cast<const AnalyticalModelFraming*>(element);
}

Hub& makeNode(ADocument& doc, const XYZ& position, bool free) {
    ReferencePoint& point = doc.addElement(ReferencePoint::createAnalyticalNode(doc, position));
    Hub& hub = Hub::create(&doc, std::make_unique<AnalyticalNodeIdentityCell>(free));
    hub.addCell(std::make_unique<HubByPointCell>(point.getId()));
    point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
    return hub;
}

/// A node's connections as they now stand: (its port, the member end).
using NodeConnections = Arr<std::pair<ConnectorRef, ConnectorRef>>;

NodeConnections connectionsOf(const Hub& hub) {
    NodeConnections connections;
    if (const ConnectorManager* ports = hub.getConnectorManager()) {
        for (int index = 0; index < ports->numConnectors(); ++index) {
            for (const ConnectorRef& end : ports->getConnector(index)->getConnections()) {
                connections.emplace_back(ports->getConnector(index)->getRef(), end);
            }
        }
    }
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
    for (const auto& connection : connectionsOf(hub)) {
        if (const Connector* end = ConnectorManager::find(doc, connection.second)) {
            ends.push_back({connection, end->getOrigin(doc)});
        }
    }
    const bool together = !ends.empty() && std::ranges::all_of(ends, [&](const auto& end) {
        return vecDist(end.second, ends.front().second) <= kNodeTolerance;
    });
    // A hosted node stands where its host puts it.
    if (together && vecDist(ends.front().second, origin) > kNodeTolerance && !hub.isHostedExplicitly()) {
        fate.followTo = ends.front().second;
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

/// The node that the connector will be at once this run is done, or -1.
ElementId hubOf(const ADocument& doc, const Connector& connector) {
    if (doc.get<Hub>(connector.getOwnerId())) {
        return connector.getOwnerId();
    }
    for (const ConnectorRef& partner : connector.getConnections()) {
        if (const Hub* hub = doc.get<Hub>(partner.ownerId)) {
            const NodeFate fate = fateOf(doc, *hub);
            const bool leaves = std::ranges::any_of(
                fate.leaving, [&](const auto& connection) { return connection.second == connector.getRef(); });
            return leaves ? kInvalidId : partner.ownerId;
        }
    }
    return kInvalidId;
}

/// Member ends that meet at one place, and the node that joins them, if there is one yet.
class NodeCluster final : public AutoConnectionClusterBase {
public:
    NodeCluster(const AutoConnectionFactoryBase* factory, ElementId designOptionId, const XYZ& position,
                ElementId hubId)
        : AutoConnectionClusterBase(factory, designOptionId), m_position(position), m_hubId(hubId) {}

    const XYZ& getPosition() const { return m_position; }
    ElementId getHubId() const { return m_hubId; }
    void addEnd(const ConnectorRef& end) {
        if (std::ranges::find(m_ends, end) == m_ends.end()) {
            m_ends.push_back(end);
        }
    }

    bool finalizeData(ADocument& /*doc*/, int pass, IdSet& /*scratch*/) override { return pass == 0; }

    Err createNewElements(ADocument& doc) override {
        Hub* hub = doc.get<Hub>(m_hubId);
        if (!hub) {
            hub = &makeNode(doc, m_position, false);
        }
        for (const ConnectorRef& end : m_ends) {
            const Connector* connector = ConnectorManager::find(doc, end);
            if (connector && hubOf(doc, *connector) != hub->getId()) {
                ConnectorManager::connect(doc, end, addPort(*hub));
            }
        }
        return Err::Ok;
    }

private:
    static ConnectorRef addPort(Hub& hub) {
        auto port = std::make_unique<Connector>(ConnectorType::analyticalEnd, ConnectorDomain::analytical,
                                                AutoConnectBehavior::keepAsIs);
        port->setModifiers(std::make_unique<HubConnectorPosition>(), std::make_unique<HubConnectorConstraint>());
        return hub.getConnectorManagerForWrite()->addConnector(std::move(port)).getRef();
    }

    XYZ m_position;
    ElementId m_hubId;
    Arr<ConnectorRef> m_ends;
};

/// A node whose members have moved, or that has lost some: it follows them, or lets go of the ends that have moved
/// away, and goes with its point once it joins fewer than two.
class NodeUpdateCluster final : public AutoConnectionClusterBase {
public:
    NodeUpdateCluster(const AutoConnectionFactoryBase* factory, const Hub& hub, NodeFate fate)
        : AutoConnectionClusterBase(factory, hub.getDesignOptionId()), m_hubId(hub.getId()), m_fate(std::move(fate)) {}

    ElementId getHubId() const { return m_hubId; }

    bool finalizeData(ADocument& /*doc*/, int pass, IdSet& /*scratch*/) override { return pass == 0; }

    Err createNewElements(ADocument& doc) override {
        const Hub* hub = doc.get<Hub>(m_hubId);
        if (!hub) {
            return Err::Ok;
        }
        // The members are already there: the node is put in its place, and drags nothing.
        if (ReferencePoint* point = doc.get<ReferencePoint>(hub->getPointId()); point && m_fate.followTo) {
            point->setPosition(*m_fate.followTo);
        }
        for (const auto& [port, end] : m_fate.leaving) {
            ConnectorManager::disconnect(doc, port, end);
        }
        const auto& identity = static_cast<const AnalyticalNodeIdentityCell&>(*hub->getIdentityCell());
        if (hub->getConnectedObjects().size() < 2 && !identity.needsHost_()) {
            doc.deleteElements({m_hubId, hub->getPointId()});
        }
        return Err::Ok;
    }

private:
    ElementId m_hubId;
    NodeFate m_fate;
};

template <class Cluster>
Cluster* findCluster(AutoConnectionClusters& clusters, const auto& matches) {
    for (const Owner<AutoConnectionClusterBase>& cluster : clusters) {
        if (auto* found = dynamic_cast<Cluster*>(cluster.get()); found && matches(*found)) {
            return found;
        }
    }
    return nullptr;
}

class AnalyticalNodeFactory final : public AutoConnectionFactoryBase {
public:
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
        const ElementId hubId = firstHub.isValid() ? firstHub : secondHub;
        NodeCluster* cluster = findCluster<NodeCluster>(clusters, [&](const NodeCluster& candidate) {
            return hubId.isValid() ? candidate.getHubId() == hubId
                                   : vecDist(candidate.getPosition(), position) <= kNodeTolerance;
        });
        if (!cluster) {
            const Element& owner = doc.require(first.getOwnerId());
            clusters.push_back(std::make_unique<NodeCluster>(this, owner.getDesignOptionId(), position, hubId));
            cluster = static_cast<NodeCluster*>(clusters.back().get());
        }
        cluster->addEnd(first.getRef());
        cluster->addEnd(second.getRef());
        return true;
    }

    /// A changed node of its own is only looked at for whether it follows its ends, and still joins enough of them.
    bool connectElements(ADocument& doc, const Element& changed, const Element* /*other*/,
                         AutoConnectionClusters& clusters) override {
        const auto* hub = dynamic_cast<const Hub*>(&changed);
        const auto* identity = hub ? dynamic_cast<const AnalyticalNodeIdentityCell*>(hub->getIdentityCell()) : nullptr;
        if (!identity) {
            return false;
        }
        const bool seen = findCluster<NodeUpdateCluster>(
            clusters, [&](const NodeUpdateCluster& candidate) { return candidate.getHubId() == hub->getId(); });
        NodeFate fate = fateOf(doc, *hub);
        if (!seen && (fate.followTo || !fate.leaving.empty() || (fate.staying < 2 && !identity->needsHost_()))) {
            clusters.push_back(std::make_unique<NodeUpdateCluster>(this, *hub, std::move(fate)));
        }
        return true;
    }
};

const AnalyticalNodeFactory kAnalyticalNodeFactory;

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

void AnalyticalNodeIdentityCell::onHostMoved_() {
    preTouchElement();
    ++m_movesFollowed;
}

ElementId addFreeNode(Project& project, const XYZ& point) {
    return project.edit("Add Analytical Node", [&] { return makeNode(project.document(), point, true).getId(); });
}

void hostNode(Project& project, ElementId hubId, const Pick& host) {
    project.edit("Host Analytical Node", [&] {
        Hub& hub = project.document().require<Hub>(hubId);
        HubsTrackerUtil::hostHub(hub, host.isEmpty() ? nullptr : &host);
    });
}

ElementId getOwningHub(const Project& project, ElementId pointId) {
    return DLLAccess_Trabeon::getInstance().getOwningHubId(project.document().getElement(pointId));
}

}  // namespace trabeon
