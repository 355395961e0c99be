// An analytical node: an element at one point of the analytical model where the ends of analytical members meet. It
// holds an identity cell, which says what kind of node it is, and a hosting cell, which says where it is and what it
// stands on; nearly everything it answers, it asks of one of the two. The modules that make nodes create them with
// `Hub::create`; this one makes none.
#pragma once

#include <optional>

#include "analytical/hubs/HubHostingCell.h"
#include "analytical/hubs/HubIdentityCell.h"
#include "database/Element.h"
#include "essentials/connectors/Connector.h"

namespace trabeon {

class Hub final : public Element {
public:
    static const PersistentClass<Hub, Element> kClass;

    Hub() = default;
    explicit Hub(ADocument& doc) : Element(doc) {}

    /// Adds a hub that owns the cell. The creator adds its hosting cell. Throws ArgumentNullException for a null
    /// document or cell.
    static Hub& create(ADocument* doc, Owner<HubIdentityCell> identity);

    /// Replaces the hub's connector manager by an empty one.
    ConnectorManager& createDefaultConnectorManager();
    const ConnectorManager* getConnectorManager() const override {
        return m_oConnectorManager ? &*m_oConnectorManager : nullptr;
    }
    const ConnectorManager* getHubConnectorManager() const;
    /// The elements whose connectors are connected to the hub's, in the manager's order.
    Arr<ElementId> getConnectedObjects() const;

    const HubIdentityCell* getIdentityCell() const { return getCell<HubIdentityCell>(); }
    const HubHostingCell* getHostingCell() const { return getCell<HubHostingCell>(); }

    // Asked of the identity cell; without one they warn and give the fallback.

    ElementId getCategoryId(PointCatIdType type) const;
    ElementId getCategoryId() const override { return getCategoryId(PointCatIdType::node); }
    AString getHubFamilyName() const;
    bool isVisible(ElementId viewId) const;
    /// Throws ArgumentNullException for a null list.
    void getAppearanceParents(Arr<Atom>* atoms) const;
    /// Throws ArgumentNullException for a null list.
    void filterListedParams(Arr<ElementId>* paramIds) const;
    Owner<Trf> getAMTrf() const;
    bool canMoveHub(Owner<CanMoveHubData>* data = nullptr) const;
    bool canHubPointBeGrouped() const;
    bool getPreferedVector(bool flag, XYZ& vector) const;
    bool getPreferredMoveInWorkPlane() const;
    bool hostHasSlabConnected() const;
    bool hostHasSurfaceCell() const;
    /// Throws ArgumentNullException for a null element.
    bool isValidHost(const Element* candidate) const;
    /// Throws as `HubIdentityCell::isBetterHostCandidate` does, with this hub's messages.
    bool isBetterHostCandidate(const Pick* current, const Pick* alternative) const;

    // Asked of the hosting cell; without one they warn and give the fallback.

    bool hasOrigin() const;
    /// Throws InvalidOperationException for a hub without origin.
    XYZ getOrigin() const;
    Owner<Trf> getTrf() const;
    /// Throws ArgumentNullException for a null list.
    void getPositionAtoms(Arr<Atom>* atoms) const;
    void getHostIds(Arr<ElementId>& ids) const;
    /// Whether the hosting cell holds an explicit host.
    bool isHostedExplicitly() const;
    /// A null pick removes the host. Throws ArgumentNullException for a null document, and ArgumentException for a
    /// pick that is no valid host.
    void setHost(ADocument* doc, const Pick* host, Arr<Atom>* atoms);
    Err move(const XYZ& delta, Arr<Atom>* atoms = nullptr) override;
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

    // Its own

    /// The key of the step that tells the identity that the hub's host has moved.
    static Atom getHostMoveAtom(ElementId hubId) { return {AtomKind::origin, hubId}; }
    /// The point of a hub that stands on one; -1 otherwise.
    ElementId getPointId() const;
    /// Hosted by its identity, or else explicitly.
    bool isHosted() const;
    bool needsHost() const;
    /// A null pick, and a pick of an element that is not in the document, are valid.
    bool isValidHost(const Pick* pick) const;
    /// The piece of the candidate's geometry on which the hub's origin lies: a curve end before a point on a curve.
    /// Null when there is none. Throws ArgumentNullException for a null element.
    Owner<Pick> getPickToHostOn(const Element* candidate) const;
    /// Whether the pick of the hub's point may be deleted: always when every connected element goes along, else as
    /// the identity says. Throws ArgumentNullException for a null document.
    bool canHubDeletePick(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                          const ADocument* doc, AString* message, bool* flag) const;
    bool getSuppressDisconnect() const { return m_suppressDisconnect; }
    void setSuppressDisconnect(bool suppress);
    bool getFinished() const { return m_finished; }

    void bindParts() override;
    /// It hears of the deletion of the elements connected to it, and forgets their connectors.
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    RejectedViewRules getRejectedViewRules() const override;
    bool shouldPostWarningsAboutElementInMassiveOperations() const override { return false; }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    Err finishOrGetParents(Arr<Atom>* parents) override;

private:
    void setFinished(bool finished);
    Owner<Pick> pickOfDatumPlane(const Element& candidate) const;

    std::optional<ConnectorManager> m_oConnectorManager;
    bool m_finished = false;
    bool m_suppressDisconnect = false;
};

}  // namespace trabeon
