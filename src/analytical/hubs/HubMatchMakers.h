// The match makers of the hubs tracker's run: one pairs the connectors of changed elements with those of their
// neighbours, for the auto-connection factories to join into hubs.
#pragma once

#include "essentials/connectors/AutoConnection.h"
#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace trabeon {

class Hub;

/// The hosts that the hosting match has found for one hub, and the best of them. Its modification sets the host,
/// after the regeneration; no candidate at all leaves the hub without host.
class AutoConnectionHubHostingCluster final : public AutoConnectionClusterBase {
public:
    static const PersistentClass<AutoConnectionHubHostingCluster, AutoConnectionClusterBase> kClass;

    explicit AutoConnectionHubHostingCluster(const Hub& hub);

    static AutoConnectionHubHostingCluster* findFor(AutoConnectionClusters& clusters, ElementId hubId);

    void addCandidate(const Pick& pick);
    const Pick& getChosen() const { return m_chosen; }

    void getElementsToModify(ADocument& doc, Modifications& out) const override;
    void getElementModificationAtoms(ADocument& doc, ElementId id, int kind, Arr<Atom>& atoms) const override;
    Err modifyOneElement(ADocument& doc, ElementId id, int kind) override;
    bool finalizeData(ADocument& doc, int pass, IdSet& scratch) override;

private:
    ElementId m_hubId;
    Pick m_chosen;
    Arr<Pick> m_candidates;
};

/// Offers the element, and the pairs of its connectors with those of `other`, to the auto-connection factories.
/// `other` is null when the element is matched on its own.
void matchConnectors(ADocument& doc, const Element& changed, const Element* other);

}  // namespace trabeon
