/*
 * Finds which analytical ends should be connected and which elements should host hubs, and gathers
 * both as clusters in the document's HubsTracker. Two match makers, created only for the tracker's
 * own regeneration step, are given pairs of elements: one offers connectors to the registered
 * connection factories, the other collects host candidates for each hub. A hosting cluster then
 * picks its best candidate in finalizeData, names the hub as the element to modify, and posts a
 * callback that sets the host after the regeneration. Elements already modified in the transaction
 * are passed over on both paths.
 */
#include "analytical/hubs/HubMatchMakers.h"

#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubHostRegistries.h"
#include "analytical/hubs/HubsTracker.h"
#include "database/ADocument.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/connectors/Connector.h"
#include "essentials/matching/MatchMaker.h"
#include "essentials/matching/UpdateElementsRelations.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

// A context without a regeneration step counts as no run of the tracker, so both factories then
// return null.
bool isRunOfHubsTracker(const UpdateElementsRelationsContext& context) {
    const RegenStep* step = context.getRegenStep();
    return step && step->getAtom().getKind() == AtomKind::hubMatching;
}

bool takesPart(AutoConnectBehavior behavior) {
    return behavior != AutoConnectBehavior::never && behavior != AutoConnectBehavior::keepAsIs;
}

// Narrower than takesPart: such an end starts a join, whereas one that merely takes part is joined
// only when its partner joins.
bool joins(AutoConnectBehavior behavior) {
    return behavior == AutoConnectBehavior::joinCoinciding || behavior == AutoConnectBehavior::joinOrStandAlone;
}

const AutoConnectData* autoConnectDataOf(const Connector* connector) {
    if (!connector) {
        dbgWarn("Missing Connector");
        return nullptr;
    }
    return connector->getAutoConnectData();
}

bool isLiveElement(const Element& element, const char* warning) {
    if (element.isTransient() || element.isDummy()) {
        dbgWarn(warning);
        return false;
    }
    return true;
}

/// Hands the element's analytical ends to `visit` in their order; nothing for no element. A pair of elements is
/// matched with nothing in between that adds or takes connectors, so the ends are walked where they are.
template <class Visit>
void forEachAnalyticalEnd(const Element* element, const Visit& visit) {
    const ConnectorManager* manager = element ? element->getConnectorManager() : nullptr;
    for (int index = 0; manager && index < manager->numConnectors(); ++index) {
        const Connector* connector = manager->getConnector(index);
        if (connector->getConnectorType() == ConnectorType::analyticalEnd) {
            visit(connector);
        }
    }
}

using Factories = Arr<AutoConnectionFactoryBase*>;

template <class Offer>
bool offerToFactories(const Factories& factories, const Offer& offer) {
    // Order matters: the first factory that returns true ends the round, and later ones never see
    // the offer.
    for (AutoConnectionFactoryBase* factory : factories) {
        if (offer(*factory)) {
            return true;
        }
    }
    return false;
}

void matchConnectors(ADocument& doc, HubsTracker& tracker, const Factories& factories, const Element& changed,
                     const Element* other);

/// Elements that have connectors, and so may need new relations.
class MakeHubsMatchMakerListFilter final : public MatchMakerListDefHelper {
public:
    bool filter(const MatchMakerElemData& candidate) const override {
        const Element& element = candidate.getElement();
        return !element.isUnplaced() && element.getConnectorManager();
    }
};

const MakeHubsMatchMakerListFilter kMakeHubsListFilter;

class MakeHubsMatchMaker final : public MatchMaker {
public:
    explicit MakeHubsMatchMaker(double tolerance) : MatchMaker(MatchMakerBehavior::OneList, tolerance) {}

    const MatchMakerListDefHelper* getListDefHelperDir1() const override { return &kMakeHubsListFilter; }
    const MatchMakerListDefHelper* getListDefHelperDir2() const override { return &kMakeHubsListFilter; }
    bool runOnOptimizedLoad() const override { return true; }

    Err makeMatch(ADocument& doc, const MatchMakerElemData& changed, const MatchMakerElemData& other) override {
        // The match maker lasts one run, in which neither the tracker nor the factories change.
        if (m_doc != &doc) {
            // The document is noted even when it has no tracker, so a missing tracker is looked up
            // once and later pairs do nothing.
            m_doc = &doc;
            m_tracker = HubsTracker::getHubsTracker(doc);
            m_factories = AutoConnectionFactoryRegistry::getRegistry();
        }
        if (m_tracker) {
            matchConnectors(doc, *m_tracker, m_factories, changed.getElement(), &other.getElement());
        }
        return Err::Ok;
    }

private:
    const ADocument* m_doc = nullptr;
    HubsTracker* m_tracker = nullptr;
    Factories m_factories;
};

class MakeHubsMatchMakerFactory final : public MatchMakerFactoryBase {
public:
    MakeHubsMatchMakerFactory() : MatchMakerFactoryBase("MakeHubsMatchMaker") {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        return isRunOfHubsTracker(context) ? std::make_unique<MakeHubsMatchMaker>(context.getTolerance()) : nullptr;
    }
};

const MakeHubsMatchMakerFactory kMakeHubsMatchMakerFactory;

/// Hubs that need a host, or whose host may no longer do.
class UnhostedHubsListFilter final : public MatchMakerListDefHelper {
public:
    bool filter(const MatchMakerElemData& candidate) const override {
        if (!dynamic_cast<const Hub*>(&candidate.getElement()) || candidate.getElement().isUnplaced()) {
            return false;
        }
        // The linked element decides only when it is itself a hub; otherwise the candidate passes,
        // and makeMatch looks into its need for a host later.
        const auto* linked = dynamic_cast<const Hub*>(candidate.getLinkedElement());
        return !linked || linked->needsHost();
    }
};

/// What some module accepts as the host of a hub.
class HostForHubsListFilter final : public MatchMakerListDefHelper {
public:
    bool filter(const MatchMakerElemData& candidate) const override {
        return !candidate.getElement().isUnplaced() &&
               isValidHostForHubDistributedFunctionRegistry::isValidHostForHub(candidate.getElement());
    }
};

const UnhostedHubsListFilter kUnhostedHubsListFilter;
const HostForHubsListFilter kHostForHubsListFilter;

/// Sets a hub's host after the regeneration in which its cluster chose it.
class RehostHubCB final : public AfterExecutionCallback {
public:
    // Keeps the id and the pick, not the hub itself, because the hub may be gone when the callback
    // runs.
    RehostHubCB(ElementId hubId, Pick host) : m_hubId(hubId), m_host(std::move(host)) {}

    Err operator()(ADocument& doc) override {
        HubsTracker* tracker = HubsTracker::getHubsTracker(doc);
        // If the tracker holds a hosting cluster for this hub when the callback runs, the choice
        // is left to that cluster.
        if (!tracker || AutoConnectionHubHostingCluster::findFor(tracker->getClusters(), m_hubId)) {
            return Err::Ok;
        }
        Hub* hub = doc.get<Hub>(m_hubId);
        if (!hub) {
            return Err::Ok;
        }
        // Three outcomes: a vanished host element clears the hub's host, a host that is still
        // valid is set, and one that exists but is no longer valid changes nothing. The null atom
        // list asks for the change itself instead of a list of dependencies.
        if (!doc.getElement(m_host.getElementId())) {
            hub->setHost(&doc, nullptr, nullptr);
        } else if (hub->isValidHost(&m_host)) {
            hub->setHost(&doc, &m_host, nullptr);
        }
        return Err::Ok;
    }

private:
    ElementId m_hubId;
    Pick m_host;
};

// Pairs hubs, as list one, with possible hosts, as list two. Either side may be the one that
// changed, so makeMatch has to sort out the roles by direction.
class HostHubsMatchMaker final : public MatchMaker {
public:
    explicit HostHubsMatchMaker(double tolerance) : MatchMaker(MatchMakerBehavior::TwoLists, tolerance) {}

    const ARuntimeClass* getClassDir1() const override { return &ARuntimeClass::of<Hub>(); }
    const MatchMakerListDefHelper* getListDefHelperDir1() const override { return &kUnhostedHubsListFilter; }
    const MatchMakerListDefHelper* getListDefHelperDir2() const override { return &kHostForHubsListFilter; }
    bool runOnOptimizedLoad() const override { return true; }

    Err makeMatch(ADocument& doc, const MatchMakerElemData& changed, const MatchMakerElemData& other) override {
        HubsTracker* tracker = HubsTracker::getHubsTracker(doc);
        if (!tracker) {
            return Err::Ok;
        }
        const IdSet& modified = tracker->getModifiedInTransaction();
        const Element& otherElement = other.getElement();
        const Element& changedElement = changed.getElement();
        if (modified.contains(otherElement.getId()) || !isLiveElement(otherElement, "Transient pDocElem!") ||
            !isLiveElement(changedElement, "Transient pRegenElem!") || modified.contains(changedElement.getId())) {
            return Err::Ok;
        }
        // Direction 1 means the changed element comes from the hub list; otherwise the hub is the
        // other element.
        const bool hubChanged = getCurrentDirection() == 1;
        const auto* hub = dynamic_cast<const Hub*>(hubChanged ? &changedElement : &otherElement);
        const Element& host = hubChanged ? otherElement : changedElement;
        if (!hub) {
            return Err::Ok;
        }
        // In the old model, while hosting is not allowed, hubs without an explicit host stop here;
        // explicitly hosted ones go on so that a host gone invalid is still noticed.
        if (DebugModes::EnableOldAnalyticalModel && !tracker->isHostingAllowed() && !hub->isHostedExplicitly()) {
            return Err::Ok;
        }
        if (!canReferenceOneWayGivenDesignOptionRules(*hub, host)) {
            return Err::Ok;
        }
        // pick stays null for an explicitly hosted hub with a host that has become invalid. Such a
        // hub still gets a cluster, only without this pair's element as a candidate.
        Owner<Pick> pick;
        if (hub->isHostedExplicitly()) {
            if (allHostsStillValid(doc, *hub)) {
                return Err::Ok;
            }
        } else {
            if (!hub->needsHost() || !hub->isValidHost(&host)) {
                return Err::Ok;
            }
            pick = hub->getPickToHostOn(&host);
            if (!pick) {
                return Err::Ok;
            }
        }
        AutoConnectionHubHostingCluster& cluster = clusterOf(*tracker, *hub);
        if (pick) {
            cluster.addCandidate(*pick);
        }
        return Err::Ok;
    }

private:
    static bool allHostsStillValid(const ADocument& doc, const Hub& hub) {
        Arr<ElementId> hostIds;
        hub.getHostIds(hostIds);
        // A host that no longer exists counts as valid, and an empty list passes too. For hosts A,
        // deleted, and B, rejected by the hub, the result is false because of B alone.
        return std::ranges::all_of(hostIds, [&](ElementId id) {
            const Element* host = doc.getElement(id);
            return !host || hub.isValidHost(host);
        });
    }

    // The map holds positions in the tracker's list, so it relies on that list only growing while
    // this match maker lives. A hub that gets this far with ten hosts has its cluster made on the
    // first pair and found again on the other nine. If the entry at the position is of another
    // class, a new cluster is appended and the position replaced.
    AutoConnectionHubHostingCluster& clusterOf(HubsTracker& tracker, const Hub& hub) {
        AutoConnectionClusters& clusters = tracker.getClusters();
        if (const auto found = m_clusterOfHub.find(hub.getId()); found != m_clusterOfHub.end()) {
            if (auto* cluster = dynamic_cast<AutoConnectionHubHostingCluster*>(clusters.at(found->second).get())) {
                return *cluster;
            }
        }
        clusters.push_back(std::make_unique<AutoConnectionHubHostingCluster>(hub));
        m_clusterOfHub[hub.getId()] = static_cast<int>(clusters.size() - 1);
        return static_cast<AutoConnectionHubHostingCluster&>(*clusters.back());
    }

    Map<ElementId, int> m_clusterOfHub;
};

class HostHubsMatchMakerFactory final : public MatchMakerFactoryBase {
public:
    HostHubsMatchMakerFactory() : MatchMakerFactoryBase("HostHubsMatchMaker") {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        return isRunOfHubsTracker(context) ? std::make_unique<HostHubsMatchMaker>(context.getTolerance()) : nullptr;
    }
};

const HostHubsMatchMakerFactory kHostHubsMatchMakerFactory;

}  // namespace

const PersistentClass<AutoConnectionHubHostingCluster, AutoConnectionClusterBase>
    AutoConnectionHubHostingCluster::kClass{"AutoConnectionHubHostingCluster"};

AutoConnectionHubHostingCluster::AutoConnectionHubHostingCluster(const Hub& hub)
    : AutoConnectionClusterBase(nullptr, hub.getDesignOptionId()), m_hubId(hub.getId()) {}

AutoConnectionHubHostingCluster* AutoConnectionHubHostingCluster::findFor(AutoConnectionClusters& clusters,
                                                                          ElementId hubId) {
    for (const Owner<AutoConnectionClusterBase>& cluster : clusters) {
        if (auto* hosting = dynamic_cast<AutoConnectionHubHostingCluster*>(cluster.get());
            hosting && hosting->m_hubId == hubId) {
            return hosting;
        }
    }
    return nullptr;
}

void AutoConnectionHubHostingCluster::addCandidate(const Pick& pick) {
    // A pick equal to one already listed is dropped. Order of arrival is kept, and finalizeData
    // relies on it for ties.
    if (std::ranges::find(m_candidates, pick) == m_candidates.end()) {
        m_candidates.push_back(pick);
    }
}

void AutoConnectionHubHostingCluster::getElementsToModify(ADocument& doc, Modifications& out) const {
    const Hub* hub = doc.get<Hub>(m_hubId);
    // Tests m_chosen, so finalizeData has to run first; a chosen host that the hub does not accept
    // yields a warning and no modification.
    if (hub && hub->isValidHost(&m_chosen)) {
        out.push_back({m_hubId, ModificationKind::first});
    } else {
        dbgWarn(" Wrong arguments of AutoConnectionHubHostingCluster::getElementsToModify", DebugSeverity::Low);
    }
}

void AutoConnectionHubHostingCluster::getElementModificationAtoms(ADocument& doc, ElementId id, int /*kind*/,
                                                                  Arr<Atom>& atoms) const {
    const Hub* hub = doc.get<Hub>(m_hubId);
    if (id == m_hubId && hub && hub->isValidHost(&m_chosen)) {
        atoms.push_back({AtomKind::hubModification, m_hubId});
    } else {
        dbgWarn(" Wrong arguments of AutoConnectionHubHostingCluster::getElementModificationAtoms");
    }
}

Err AutoConnectionHubHostingCluster::modifyOneElement(ADocument& doc, ElementId /*id*/, int kind) {
    if (kind == ModificationKind::first) {
        // The host is not set here, only queued together with the hub's id; the hub is changed
        // once the callback runs.
        doc.postAfterExecutionCallback(std::make_unique<RehostHubCB>(m_hubId, m_chosen));
    } else {
        dbgWarn(" Wrong arguments of AutoConnectionHubHostingCluster::modifyOneElement", DebugSeverity::Low);
    }
    return Err::Ok;
}

bool AutoConnectionHubHostingCluster::finalizeData(ADocument& doc, int pass, IdSet& /*scratch*/) {
    if (pass != 0) {
        return false;
    }
    const Hub* hub = doc.get<Hub>(m_hubId);
    if (!hub) {
        dbgWarn(" Wrong arguments of AutoConnectionHubHostingCluster::finalizeData");
        return false;
    }
    if (m_candidates.empty()) {
        return true;
    }
    m_chosen = m_candidates.front();
    // A running best: with candidates A, B and C, where B beats A and C does not beat B, the
    // result is B. A candidate replaces the choice only when the hub reports it as better, so on a
    // tie the earlier one stays.
    for (std::size_t i = 1; i < m_candidates.size(); ++i) {
        if (hub->isBetterHostCandidate(&m_chosen, &m_candidates[i])) {
            m_chosen = m_candidates[i];
        }
    }
    return true;
}

namespace {

// Works in two stages. The factories are first offered the elements as a whole; only if none takes
// them are the analytical ends compared one by one. other may be null, and then only stand-alone
// ends can come of the second stage.
void matchConnectors(ADocument& doc, HubsTracker& tracker, const Factories& factories, const Element& changed,
                     const Element* other) {
    const IdSet& modified = tracker.getModifiedInTransaction();
    if (other && (modified.contains(other->getId()) || !isLiveElement(*other, "Transient pDocElem!"))) {
        return;
    }
    if (!isLiveElement(changed, "Transient pRegenElem!") || modified.contains(changed.getId()) ||
        !changed.getConnectorManager()) {
        return;
    }
    // Marked before any factory runs, so changed counts as matched even when nothing is connected;
    // other is not marked.
    tracker.getMatchedInRun().insert(changed.getId());
    AutoConnectionClusters& clusters = tracker.getClusters();
    if (offerToFactories(factories,
                         [&](auto& factory) { return factory.connectElements(doc, changed, other, clusters); })) {
        return;
    }

    const auto offer = [&](const auto& connect) { return offerToFactories(factories, connect); };
    forEachAnalyticalEnd(&changed, [&](const Connector* first) {
        const AutoConnectData* firstData = autoConnectDataOf(first);
        if (!firstData || !takesPart(firstData->getAutomaticConnectionBehaviorType())) {
            return;
        }
        const AutoConnectBehavior firstBehavior = firstData->getAutomaticConnectionBehaviorType();
        bool matched = false;
        forEachAnalyticalEnd(other, [&](const Connector* second) {
            const AutoConnectData* secondData = autoConnectDataOf(second);
            if (!secondData || second->getDomainType() != first->getDomainType() ||
                !takesPart(secondData->getAutomaticConnectionBehaviorType())) {
                return;
            }
            const AutoConnectBehavior secondBehavior = secondData->getAutomaticConnectionBehaviorType();
            // The joining end is passed as the first connector. If both join, the order first,
            // second is used and the swapped order is not tried; if neither does, connect is not
            // called.
            if (joins(firstBehavior)) {
                matched |= offer([&](auto& factory) { return factory.connect(doc, *first, *second, clusters); });
            } else if (joins(secondBehavior)) {
                matched |= offer([&](auto& factory) { return factory.connect(doc, *second, *first, clusters); });
            }
            if (secondBehavior == AutoConnectBehavior::joinOrStandAlone && !matched) {
                offer([&](auto& factory) { return factory.addSingleConnectorIfPossible(doc, second, clusters) != 0; });
            }
        });
        // Asked after the walk over other, since only then is it known that nothing matched. With
        // a null other the walk is empty, matched stays false, and a joinOrStandAlone end is
        // offered alone.
        if (firstBehavior == AutoConnectBehavior::joinOrStandAlone && !matched) {
            offer([&](auto& factory) { return factory.addSingleConnectorIfPossible(doc, first, clusters) != 0; });
        }
    });
}

}  // namespace

// For callers outside a match maker: it fetches the tracker and the factories on its own, and does
// nothing for a document without a tracker.
void matchConnectors(ADocument& doc, const Element& changed, const Element* other) {
    if (HubsTracker* tracker = HubsTracker::getHubsTracker(doc)) {
        matchConnectors(doc, *tracker, AutoConnectionFactoryRegistry::getRegistry(), changed, other);
    }
}

}  // namespace trabeon
