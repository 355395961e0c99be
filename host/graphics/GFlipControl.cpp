/*
 * Sets up a flip arrow and keeps its direction at unit length, both on construction and through
 * later transforms. Position and command are left to GMarker.
 */
#include "graphics/GFlipControl.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GFlipControl, GMarker> GFlipControl::kClass{
    "GFlipControl",
    Version{1},
    {
        field("m_direction", &GFlipControl::m_direction),
        field("m_arrowStyle", &GFlipControl::m_arrowStyle),
        field("m_size", &GFlipControl::m_size),
        field("m_offset", &GFlipControl::m_offset),
    }};

GFlipControl::GFlipControl(const XYZ& position, const XYZ& direction, ElementId gStyleId, CoreId command,
                           const Shape& shape)
    : GMarker(position, command),
      m_direction(direction.unit()),
      m_arrowStyle(shape.style),
      m_size(shape.size),
      m_offset(shape.offset) {
    setGStyleId(gStyleId);
}

void GFlipControl::transform(const Trf& trf) {
    GMarker::transform(trf);
    // The direction turns with the transform but ignores its translation; a scale would stretch
    // it, hence the new `unit()`. The size and offset stay unscaled.
    m_direction = trf.transformVector(m_direction).unit();
}

}  // namespace brelm
