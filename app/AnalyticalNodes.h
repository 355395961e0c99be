// Analytical nodes: where the ends of beams, braces and columns meet, the modeller puts one node that joins them. A
// free node stands where the user puts it and may be hosted on a beam, which it then follows.
#pragma once

#include "analytical/hubs/HubIdentityCell.h"
#include "app/Project.h"
#include "essentials/connectors/Connector.h"

namespace trabeon {

/// What kind of node it is. Only a free node, which the user placed, needs a host; beams may host one.
class AnalyticalNodeIdentityCell final : public HubIdentityCell {
public:
    static const PersistentClass<AnalyticalNodeIdentityCell, HubIdentityCell> kClass;

    AnalyticalNodeIdentityCell() = default;
    explicit AnalyticalNodeIdentityCell(bool free) : m_free(free) {}

    /// How often the node has heard that what it stands on has moved: after each change of its place that its host
    /// made, and also each time a synchronisation works the node out again with what another user changed under it,
    /// whether or not that moved it.
    int getMovesFollowed() const { return m_movesFollowed; }

    ElementId getCategoryId_(PointCatIdType type) const override;
    AString getName_() const override { return "Analytical Node"; }
    AString getFamilyName_() const override { return "Analytical Nodes"; }
    bool needsHost_() const override { return m_free; }
    bool isValidHost_(const Pick* candidate) const override;
    bool isValidHost_(const Element* candidate) const override;
    bool isVisible_(ElementId /*viewId*/) const override { return true; }
    void getAppearanceParents_(Arr<Atom>* /*atoms*/) const override {}
    /// A free node goes when its point is deleted; one that joins members goes only with them.
    bool canDeletePick_(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                        const ADocument* doc, AString* message, bool* flag) const override;
    void onHostMoved_() override;
    Owner<Trf> getTrf_() const override { return std::make_unique<Trf>(); }
    /// Whether it stands on an analytical surface.
    bool hostHasSurfaceCell_() const override;
    /// Whether a floor's analytical surface is among what it stands on or joins.
    bool hostHasSlabConnected_() const override;
    /// Its point is moved with the ordinary controls of a point.
    void createMoveControlsForPoint_(ADocument* /*doc*/, ElementId /*pointId*/, bool /*flag*/,
                                     Arr<ElementId>* /*controlIds*/) override {}

private:
    bool m_free = false;
    int m_movesFollowed = 0;
};

/// A node at the point, in feet, that the user can move; answers the hub. A node that lies on a beam is hosted on it
/// once the command is done. Throws ArgumentException for a point that is not finite.
ElementId addFreeNode(Project& project, const XYZ& point);

/// Hosts the node on the picked member; an empty pick frees it. Throws ArgumentException for a pick of a member on
/// which the node does not lie.
void hostNode(Project& project, ElementId hubId, const Pick& host);

/// The user drags the connector to the place: a node's port takes its node along, and with it the ends it joins.
/// Throws ArgumentException for a connector that does not exist.
void moveConnector(Project& project, const ConnectorRef& connector, const XYZ& place);

/// The hub of an analytical node point, or -1.
ElementId getOwningHub(const Project& project, ElementId pointId);

}  // namespace trabeon
