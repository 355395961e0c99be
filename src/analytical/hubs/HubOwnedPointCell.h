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

    ElementId getPointCategoryId_() const override;
    /// While analytical nodes are hidden, and while the hub's identity forbids it.
    bool shouldSuppressMove_() const override;
    /// Makes the connected members ready to follow the point.
    void preMoveUpdateForPoint_(ADocument& doc) override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    /// The mark must be an integer.
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

private:
    int m_analyticalMark = 0;
};

/// Puts a connector of a hub at the hub's origin; setting the connector's origin moves the hub.
class HubConnectorPosition final : public ConnectorPositionModifier {
public:
    static const PersistentClass<HubConnectorPosition, ConnectorPositionModifier> kClass;

    bool specifiesOrigin_(const Element& element) const override;
    XYZ getOrigin_(const Element& element) const override;
    void setOrigin_(Element& element, const XYZ& origin) override;
    void getPositionAtoms_(const Element& element, Arr<Atom>& atoms) const override;
};

/// Moves the hub with a constrained connector, and keeps its connections while the hub says so.
class HubConnectorConstraint final : public ConnectorConstraintModifier {
public:
    static const PersistentClass<HubConnectorConstraint, ConnectorConstraintModifier> kClass;

    void move_(Element& element, const XYZ& delta) override;
    bool suppressDisconnect_(const Element& element) const override;
};

}  // namespace trabeon
