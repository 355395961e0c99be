// A point, to be drawn, picked or snapped to.
#pragma once

#include "geometry/GNode.h"

namespace brelm {

class GPoint final : public GNode {
public:
    static const PersistentClass<GPoint, GNode> kClass;

    explicit GPoint(const XYZ& point = {}, int tag = kNoTag) : GNode(tag), m_point(point) {}

    const XYZ& getPoint() const { return m_point; }

    Owner<GNode> copyNode() const override { return std::make_unique<GPoint>(*this); }
    // Changes the node itself, while computeOutline applies its transform only to the result.
    void transform(const Trf& trf) override { m_point = trf.transformPoint(m_point); }
    Outline computeOutline(const Trf& trf) const override;

private:
    // In the coordinates of whatever holds the node; the transform of an instance above it is not
    // included.
    XYZ m_point;
};

}  // namespace brelm
