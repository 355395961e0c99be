// The modeller's analytical nodes: their identity, the factory that joins coinciding member ends into one node and
// removes a node that joins fewer than two, and what may host a free node.

#include "app/AnalyticalNodes.h"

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

/// The hub that the connector is connected to, or -1.
ElementId hubOf(const ADocument& doc, const Connector& connector) {
    if (doc.get<Hub>(connector.getOwnerId())) {
        return connector.getOwnerId();
    }
    for (const ConnectorRef& partner : connector.getConnections()) {
        if (doc.get<Hub>(partner.ownerId)) {
            return partner.ownerId;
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

/// A node that joins fewer than two ends goes, with its point.
class NodeRemovalCluster final : public AutoConnectionClusterBase {
public:
    NodeRemovalCluster(const AutoConnectionFactoryBase* factory, const Hub& hub)
        : AutoConnectionClusterBase(factory, hub.getDesignOptionId()), m_hubId(hub.getId()) {}

    ElementId getHubId() const { return m_hubId; }

    bool finalizeData(ADocument& /*doc*/, int pass, IdSet& /*scratch*/) override { return pass == 0; }

    Err createNewElements(ADocument& doc) override {
        if (const Hub* hub = doc.get<Hub>(m_hubId)) {
            doc.deleteElements({m_hubId, hub->getPointId()});
        }
        return Err::Ok;
    }

private:
    ElementId m_hubId;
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

    /// A changed node of its own is only looked at for whether it still joins enough ends.
    bool connectElements(ADocument& /*doc*/, const Element& changed, const Element* /*other*/,
                         AutoConnectionClusters& clusters) override {
        const auto* hub = dynamic_cast<const Hub*>(&changed);
        const auto* identity = hub ? dynamic_cast<const AnalyticalNodeIdentityCell*>(hub->getIdentityCell()) : nullptr;
        if (!identity) {
            return false;
        }
        const bool removed = findCluster<NodeRemovalCluster>(
            clusters, [&](const NodeRemovalCluster& candidate) { return candidate.getHubId() == hub->getId(); });
        if (!removed && hub->getConnectedObjects().size() < 2 && !identity->needsHost_()) {
            clusters.push_back(std::make_unique<NodeRemovalCluster>(this, *hub));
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
