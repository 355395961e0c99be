// An arrow of fixed size on the screen that points along a direction of the model.
#pragma once

#include "graphics/GMarker.h"

namespace brelm {

enum class ArrowStyle { Single = 0, Long = 7, Flip = 10 };

class GFlipControl final : public GMarker {
public:
    static const PersistentClass<GFlipControl, GMarker> kClass;

    /// In pixels: the arrow's length, and how far along its direction from its position it starts.
    struct Shape {
        ArrowStyle style;
        double size;
        double offset;
    };

    GFlipControl() : GFlipControl({}, {}, {}, CoreId::None, {}) {}
    /// Without a direction it is drawn as a dot.
    GFlipControl(const XYZ& position, const XYZ& direction, ElementId gStyleId, CoreId command, const Shape& shape);

    const XYZ& getDirection() const { return m_direction; }
    Shape getShape() const { return {m_arrowStyle, m_size, m_offset}; }

    Owner<GNode> copyNode() const override { return std::make_unique<GFlipControl>(*this); }
    void transform(const Trf& trf) override;

private:
    XYZ m_direction;
    ArrowStyle m_arrowStyle;
    double m_size;
    double m_offset;
};

}  // namespace brelm
