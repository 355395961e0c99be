// The module's view of one object of the steel model. It names the object by GUID, so it stays safe to use when the
// object is gone: it is then no longer valid and answers nothing.
#pragma once

#include "essentials/steel/ISteelElement.h"
#include "shared/Trabeon.h"

namespace trabeon::steel_model {

class SteelModelDocument;
class SteelObject;

class SteelObjectHandle final : public ISteelElement {
public:
    SteelObjectHandle(SteelModelDocument& state, const GUIDvalue& guid) : m_state(state), m_guid(guid) {}

    bool isValid() const override;
    GUIDvalue getUniqueId() const override { return m_guid; }
    GeomObjectType getObjectType() const override;

    void getSubelementsIds(Arr<GUIDvalue>& ids, Arr<int>& keys, Arr<GUIDvalue>& parentIds) const override;
    bool hasNonModifierSubelements() const override;
    Arr<GUIDvalue> getModifiers(bool includeCreatedByConnections) const override;
    bool isModifierCreatedByConn() const override;
    Arr<GUIDvalue> getConnectedElementsUids() const override;
    Arr<GUIDvalue> getConnectionInputIds() const override;
    ElementId getDriverId() const override;
    bool isSubelementOfCustomConnection(ElementId connectionId) const override;
    bool isSketchEditable() const override;
    Arr<ElementId> getDeletionChildrenIds() const override;

    bool getGraphics(bool direct, SteelElementGeometryData& data) const override;
    std::optional<Trf> getTrickTransform() const override { return std::nullopt; }
    std::optional<XYZ> getNormal() const override;
    OwnerArr<CurveLoop> getSketchedOutline() const override;

    Arr<ElementId> listParams() const override;
    Arr<ElementId> listAllParams() const override;
    bool isParameterValid(ElementId parameterId) const override;
    bool isParameterModifiable(ElementId parameterId) const override;
    std::optional<ParameterValue> getParameterValue(ElementId parameterId) const override;
    bool setParameterValue(ElementId parameterId, const ParameterValue& value) override;

    void updateFrom(ElementId elementId) override;
    void elementHardChanged() override;
    void transformBy(const Trf& transform) override;
    void setUserDefinedPointPosition(const XYZ& position) override;

private:
    SteelObject* object() const;
    /// The connection that made the part, or null for an object that no connection made.
    SteelObject* drivingConnection() const;

    SteelModelDocument& m_state;
    GUIDvalue m_guid;
};

}  // namespace trabeon::steel_model
