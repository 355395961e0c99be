// The cell on a hub's point that makes the point a part of the hub: it takes its category and its freedom to move from
// the hub, and carries the hub's analytical mark.
#pragma once

#include "essentials/connectors/Connector.h"
#include "essentials/points/OwnedPointCell.h"
#include "shared/Trabeon.h"

namespace trabeon {

class Hub;

class HubOwnedPointCell final : public OwnedPointCell {
public:
    static const PersistentClass<HubOwnedPointCell, OwnedPointCell> kClass;

    HubOwnedPointCell() = default;
    explicit HubOwnedPointCell(ElementId hubId) : OwnedPointCell(hubId) {}

    /// Null unless the owner is a hub.
    const Hub* getHub() const;
    void setHubId(ElementId hubId) { setOwnerId(hubId); }
    int getAnalyticalMark() const { return m_analyticalMark; }
    void setAnalyticalMark(int mark);

    bool hostHasSlabConnected() const;
    bool hostHasSurfaceCell() const;
    /// The hub's frame; without a hub, the identity.
    Owner<Trf> getTrf() const;

    // The point is named, drawn, listed, grouped and deleted as its hub says.

    ElementId getPointCategoryId_() const override;
    AString getPointFamilyName_() const override;
    bool isPointVisible_(ElementId viewId) const override;
    void getAppearanceParentsForPoint_(Arr<Atom>* atoms) const override;
    void filterListedPointParams_(Arr<ElementId>* paramIds) const override;
    bool canDeletePointPick_(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                             const ADocument* doc, AString* message, bool* flag) const override;
    bool canGroupPoint_() const override;
    /// As the hub's identity says.
    bool allowEditForNonGroupMember_(ElementId groupId) const override;
    /// The hub's preferences for a drag of its point.
    bool getPreferedVector_(bool inView, XYZ& direction) const override;
    bool getPreferredMoveInWorkPlane_() const override;
    /// Only while analytical nodes are shown.
    bool canShowHostingRelatedDBars_(bool* flag) const override;
    /// A node's point never shows its planes, and the user cannot make it.
    bool lockShowPlanes_() const override { return true; }
    /// The hub itself is drawn in no view; its point shows wherever its category does.
    bool shouldHandleRejectedViewRules_() const override { return false; }
    /// Drawn at the node only, unless the developer switch keeps the screen mark.
    bool disallowSpecialGraphicsPlacerNode_() const override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
    /// While analytical nodes are hidden, and while the hub's identity forbids it.
    bool shouldSuppressMove_() const override;
    /// As the hub says.
    bool canMoveHub_(Owner<CanMoveHubData>* data) const override;
    /// Makes the connected members ready to follow the point.
    void preMoveUpdateForPoint_(ADocument& doc) override;
    /// The point keeps only the grids that move with it.
    void dropAttachmentData_() override;
    /// Where the reference meets the face of the one analytical surface that the hub joins, the point stands on
    /// both.
    bool isReferenceOKForSnap_(const GeomRef& reference) override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    /// The mark must be an integer.
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

protected:
    /// The hub's point is valid whatever stands around it: whoever made the hub removes the point with it.
    bool existingPointElemIsValidInDocumentProtectedVirtual_() const override { return true; }
    bool definesPointElemIsValidInDocumentProtectedVirtual_() const override { return true; }

private:
    int m_analyticalMark = 0;
};

/// Puts a connector of a hub at the hub's origin; setting the connector's origin moves the hub.
class HubConnectorPosition final : public ConnectorPositionModifier {
public:
    static const PersistentClass<HubConnectorPosition, ConnectorPositionModifier> kClass;
    /// What every port of a hub points to.
    static const HubConnectorPosition kOnly;

    bool specifiesOrigin_(const Element& element) const override;
    XYZ getOrigin_(const Element& element) const override;
    void setOrigin_(Element& element, const XYZ& origin) const override;
    void getPositionAtoms_(const Element& element, Arr<Atom>& atoms) const override;
};

/// Moves the hub with a constrained connector, and keeps its connections while the hub says so.
class HubConnectorConstraint final : public ConnectorConstraintModifier {
public:
    static const PersistentClass<HubConnectorConstraint, ConnectorConstraintModifier> kClass;
    /// What every port of a hub points to.
    static const HubConnectorConstraint kOnly;

    void getTargetAtoms_(Element& element, const XYZ* target, Arr<Atom>* atoms) const override;
    void move_(Element& element, const XYZ& delta) const override;
    bool suppressDisconnect_(const Element& element) const override;
};

}  // namespace trabeon
