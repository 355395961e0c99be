// The controls that a selected connection shows: numbered tablets at its members that order them, the marker of the
// primary member, a member's axis, check boxes that show or hide the connection's symbol at a member, and handles at
// its input points. Each follows its connection and goes with it.
#pragma once

#include "essentials/controls/ViewControl.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace brelm {
class GCurve;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;

/// The marker of the member that an order puts first.
class StructConnOrderControl : public ViewControl {
public:
    static const PersistentClass<StructConnOrderControl, ViewControl> kClass;

    StructConnOrderControl() = default;
    StructConnOrderControl(ADocument& doc, ElementId connectionId, const Arr<int>& sortOrder);

    ElementId getConnectionId() const { return m_connectionId; }
    const Arr<int>& getSortOrder() const { return m_sortOrder; }
    bool isControlVisible(const Element* element, const DBView* view) const;

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void getParentsAtomic(Arr<Atom>& parents) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;

private:
    Arr<int> m_sortOrder;
    ElementId m_connectionId;
};

/// The number of a member in the connection's order, a little way along the member; a click makes it the first.
class StructConnOrderTablet : public ViewControl {
public:
    static const PersistentClass<StructConnOrderTablet, ViewControl> kClass;

    StructConnOrderTablet() = default;
    StructConnOrderTablet(ADocument& doc, ElementId connectionId, int orderPos, const DBView* dbView);

    ElementId getConnectionId() const { return m_connectionId; }
    int getOrderPos() const { return m_orderPos; }
    const XYZ& getTabletOrigin() const { return m_tabletOrigin; }
    bool isHighlighted() const { return m_highlighted; }
    void setTabletOrigin(const XYZ& point);
    void setHighlighted(bool highlighted);
    bool isControlVisible(const Element* element, const DBView* view) const;

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void getParentsAtomic(Arr<Atom>& parents) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;

private:
    bool calculateTabletOrigin(ADocument& doc, const DBView* dbView, ElementId connectionId, int orderPos);

    ElementId m_connectionId;
    XYZ m_tabletOrigin;
    int m_orderPos = 0;
    bool m_highlighted = false;
};

/// The tablet as the control of the whole order.
class StructConnFullOrderControl : public StructConnOrderTablet {
public:
    static const PersistentClass<StructConnFullOrderControl, StructConnOrderTablet> kClass;

    StructConnFullOrderControl() = default;
    StructConnFullOrderControl(ADocument& doc, ElementId connectionId, int orderPos, const DBView* dbView)
        : StructConnOrderTablet(doc, connectionId, orderPos, dbView) {}
};

/// The curve of a member, drawn while the user works on its place in the order.
class StructConnectedElementAxis : public ViewControl {
public:
    static const PersistentClass<StructConnectedElementAxis, ViewControl> kClass;

    StructConnectedElementAxis();
    StructConnectedElementAxis(ADocument& doc, ElementId connectionId, int orderPos);
    ~StructConnectedElementAxis() override;

    ElementId getConnectionId() const { return m_connectionId; }
    int getOrderPos() const { return m_orderPos; }
    /// Computed when the axis was made; null when the member has none.
    const GCurve* getCurve() const { return m_curve.get(); }
    void setHighlighted(bool highlighted);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void getParentsAtomic(Arr<Atom>& parents) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;

private:
    bool calculateCurve(const ADocument& doc, ElementId connectionId, int orderPos);

    ElementId m_connectionId;
    int m_orderPos = 0;
    bool m_highlighted = false;
    Owner<GCurve> m_curve;
};

/// A check box on a member: ticked while the connection's symbol shows at it.
class ConnElemCheckControl : public ViewControl {
public:
    static const PersistentClass<ConnElemCheckControl, ViewControl> kClass;

    ConnElemCheckControl() = default;
    ConnElemCheckControl(ADocument& doc, ElementId connectionId, ElementId connectedElemId, const XYZ& position);

    ElementId getConnectionId() const { return m_connectionId; }
    ElementId getConnectedElemId() const { return m_connectedElemId; }
    bool isEnabled() const { return m_isEnabled; }
    const StructuralConnectionHandler* getConnectionElement() const;
    StructuralConnectionHandler* getConnectionElementFW();
    /// Shows or hides the connection's symbol at the member. Fails when either is gone.
    Err setEnabled(bool enabled);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void getParentsAtomic(Arr<Atom>& parents) const override;
    void addDeletionParents(DeletionParents& parents) const override;

private:
    ElementId m_connectedElemId;
    ElementId m_connectionId;
    XYZ m_position;
    bool m_isEnabled = false;
};

/// A handle at an input point of the connection, which the user drags along the member.
class StructuralConnectionInputPointControl : public ViewControl {
public:
    static const PersistentClass<StructuralConnectionInputPointControl, ViewControl> kClass;

    StructuralConnectionInputPointControl() = default;
    StructuralConnectionInputPointControl(ADocument& doc, ElementId structConnId, const GUIDvalue& pointId,
                                          int pointIndex);

    ElementId getStructConnId() const { return m_structConnId; }
    const GUIDvalue& getPointId() const { return m_pointId; }
    int getPointIndex() const { return m_pointIndex; }

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void getParentsAtomic(Arr<Atom>& parents) const override;

private:
    ElementId m_structConnId;
    GUIDvalue m_pointId;
    int m_pointIndex = 0;
};

}  // namespace trabeon
