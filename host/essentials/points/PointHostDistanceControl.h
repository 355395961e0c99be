// The dimension that a selected point on a curve shows: how far along its host it stands from one end of the curve.
// Typing a length moves the point along the curve to that distance.
#pragma once

#include "essentials/controls/ViewControl.h"

namespace brelm {

class PointHostDistanceControl final : public ViewControl {
public:
    static const PersistentClass<PointHostDistanceControl, ViewControl> kClass;

    PointHostDistanceControl() = default;
    PointHostDistanceControl(ADocument& doc, ElementId pointId, int end) : ViewControl(doc, pointId), m_end(end) {}

    ElementId getPointId() const { return getTargetId(); }
    int getEnd() const { return m_end; }
    /// Along the host's curve from its end, in feet; nothing once the point is no longer on a curve.
    std::optional<double> getDistance() const;
    /// Throws ArgumentException for a text that is no length, or one that does not lie on the curve.
    void setDistance(const AString& text);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    int m_end = 0;
};

}  // namespace brelm
