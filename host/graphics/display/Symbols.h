// The small figures that stand for icons, arrows and points. They are in millimetres about the origin.
#pragma once

#include "geometry/solids/EdgeCurve.h"
#include "graphics/GBitmap.h"
#include "graphics/GFlipControl.h"

namespace brelm {

Arr<EdgeCurve> iconFigure(BitmapType type);
/// Points along +X.
Arr<EdgeCurve> arrowFigure(const GFlipControl::Shape& shape);
/// The small mark inside an icon, or of an arrow that points nowhere.
Arr<EdgeCurve> dotFigure();
/// A point of the model, such as a node of the analytical model: the rim of a disc 1 mm across, which reads on paper
/// at any scale.
Arr<EdgeCurve> pointFigure();

}  // namespace brelm
