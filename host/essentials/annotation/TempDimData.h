// What a temporary dimension of a selected element measures from: a reference to a piece of the element, the direction
// in which the dimension looks for what it measures to, and the value and flag that the element's module gave it.
#pragma once

#include "essentials/annotation/CurveSegInPlaneRef.h"

namespace brelm {

struct TempDimData {
    GeomSegInPlaneRef ref;
    XYZ direction;
    bool flag = false;
    double value = 0;
};

}  // namespace brelm
