// A group that faces the viewer and keeps its size on the screen. Its nodes lie about their own origin, in feet on the
// screen with x to the right and y up, and that origin is shown at a point of the model.
#pragma once

#include "graphics/GGroup.h"

namespace brelm {

class GScreenPlacer final : public GGroup {
public:
    static const PersistentClass<GScreenPlacer, GGroup> kClass;

    explicit GScreenPlacer(const XYZ& position = {}) : m_position(position) {}

    const XYZ& getPosition() const { return m_position; }
    void setPosition(const XYZ& position) { m_position = position; }
    void acquireGNode(Owner<GNode> node) { attachSubNode(std::move(node)); }

    Owner<GGroup> copyWithoutSubNodes() const override;
    Owner<GNode> copyNode() const override { return std::make_unique<GScreenPlacer>(*this); }
    void transform(const Trf& trf) override { m_position = trf.transformPoint(m_position); }
    Outline computeOutline(const Trf& trf) const override;

private:
    XYZ m_position;
};

}  // namespace brelm
