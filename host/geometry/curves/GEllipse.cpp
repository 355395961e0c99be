/*
 * Reverses and transforms an ellipse that keeps its two radii here and its centre and axes in
 * GConic; its parameters are angles, so scaling leaves them alone.
 */
#include "geometry/curves/GEllipse.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GEllipse, GConic> GEllipse::kClass{"GEllipse",
                                                         Version{1},
                                                         {
                                                             field("m_radiusX", &GEllipse::m_radiusX),
                                                             field("m_radiusY", &GEllipse::m_radiusY),
                                                         }};

GEllipse::GEllipse(const XYZ& center, double radiusX, double radiusY, const XYZ& xVec, const XYZ& yVec, int tag)
    : GConic(center, xVec, yVec, tag), m_radiusX(radiusX), m_radiusY(radiusY) {}

void GEllipse::flip() {
    setFrame(getCenter(), getXVec(), -getYVec());
    if (isBound()) {
        // With the Y axis turned round, the point at angle t is found at -t, so the old end
        // becomes the new start. A piece from 30 to 90 degrees becomes one from -90 to -30, give
        // or take a whole turn.
        const double start = normalizeAngle(-getEndParam(1));
        setParams({start, start + getEndParams().length()});
    }
}

void GEllipse::transform(const Trf& trf) {
    transformFrame(trf);
    if (!almostEqual(trf.getScale(), 1)) {
        m_radiusX *= trf.getScale();
        m_radiusY *= trf.getScale();
    }
}

}  // namespace brelm
