// The small figures that stand for icons, arrows and points. They are in millimetres about the origin.
#pragma once

#include "geometry/solids/EdgeCurve.h"
#include "graphics/GBitmap.h"
#include "graphics/GFlipControl.h"

namespace brelm {

Arr<EdgeCurve> iconFigure(BitmapType type);
/// Points along +X.
Arr<EdgeCurve> arrowFigure(const GFlipControl::Shape& shape);
Arr<EdgeCurve> dotFigure();

}  // namespace brelm
