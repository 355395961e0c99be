#include "analytical/hubs/HubMatchMakers.h"

#include "analytical/hubs/HubsTracker.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/connectors/Connector.h"
#include "essentials/matching/MatchMaker.h"
#include "essentials/matching/UpdateElementsRelations.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

bool isRunOfHubsTracker(const UpdateElementsRelationsContext& context) {
    const RegenStep* step = context.getRegenStep();
    return step && step->getAtom().getKind() == AtomKind::hubMatching;
}

bool takesPart(AutoConnectBehavior behavior) {
    return behavior != AutoConnectBehavior::never && behavior != AutoConnectBehavior::keepAsIs;
}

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

Arr<const Connector*> analyticalEnds(const Element* element) {
    const ConnectorManager* manager = element ? element->getConnectorManager() : nullptr;
    return manager ? manager->getConnectors(ConnectorType::analyticalEnd) : Arr<const Connector*>{};
}

template <class Offer>
bool offerToFactories(const Offer& offer) {
    for (AutoConnectionFactoryBase* factory : AutoConnectionFactoryRegistry::getRegistry()) {
        if (offer(*factory)) {
            return true;
        }
    }
    return false;
}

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
        matchConnectors(doc, changed.getElement(), &other.getElement());
        return Err::Ok;
    }
};

class MakeHubsMatchMakerFactory final : public MatchMakerFactoryBase {
public:
    MakeHubsMatchMakerFactory() : MatchMakerFactoryBase("MakeHubsMatchMaker") {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        return isRunOfHubsTracker(context) ? std::make_unique<MakeHubsMatchMaker>(context.getTolerance()) : nullptr;
    }
};

const MakeHubsMatchMakerFactory kMakeHubsMatchMakerFactory;

}  // namespace

void matchConnectors(ADocument& doc, const Element& changed, const Element* other) {
    HubsTracker* tracker = HubsTracker::getHubsTracker(doc);
    if (!tracker) {
        return;
    }
    const IdSet& modified = tracker->getModifiedInTransaction();
    if (other && (modified.contains(other->getId()) || !isLiveElement(*other, "Transient pDocElem!"))) {
        return;
    }
    if (!isLiveElement(changed, "Transient pRegenElem!") || modified.contains(changed.getId()) ||
        !changed.getConnectorManager()) {
        return;
    }
    const Arr<const Connector*> ends = analyticalEnds(&changed);
    tracker->getMatchedInRun().insert(changed.getId());
    AutoConnectionClusters& clusters = tracker->getClusters();
    if (offerToFactories([&](auto& factory) { return factory.connectElements(doc, changed, other, clusters); })) {
        return;
    }

    const Arr<const Connector*> otherEnds = analyticalEnds(other);
    for (const Connector* first : ends) {
        const AutoConnectData* firstData = autoConnectDataOf(first);
        if (!firstData || !takesPart(firstData->getAutomaticConnectionBehaviorType())) {
            continue;
        }
        const AutoConnectBehavior firstBehavior = firstData->getAutomaticConnectionBehaviorType();
        bool matched = false;
        for (const Connector* second : otherEnds) {
            const AutoConnectData* secondData = autoConnectDataOf(second);
            if (!secondData || second->getDomainType() != first->getDomainType() ||
                !takesPart(secondData->getAutomaticConnectionBehaviorType())) {
                continue;
            }
            const AutoConnectBehavior secondBehavior = secondData->getAutomaticConnectionBehaviorType();
            if (joins(firstBehavior)) {
                matched |=
                    offerToFactories([&](auto& factory) { return factory.connect(doc, *first, *second, clusters); });
            } else if (joins(secondBehavior)) {
                matched |=
                    offerToFactories([&](auto& factory) { return factory.connect(doc, *second, *first, clusters); });
            }
            if (secondBehavior == AutoConnectBehavior::joinOrStandAlone && !matched) {
                offerToFactories(
                    [&](auto& factory) { return factory.addSingleConnectorIfPossible(doc, second, clusters) != 0; });
            }
        }
        if (firstBehavior == AutoConnectBehavior::joinOrStandAlone && !matched) {
            offerToFactories(
                [&](auto& factory) { return factory.addSingleConnectorIfPossible(doc, first, clusters) != 0; });
        }
    }
}

}  // namespace trabeon
