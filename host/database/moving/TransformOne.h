// What moving and copying share: the checks of a motion, and applying it to one element of a selection.
#pragma once

#include "database/helpers/MoveHelper.h"

namespace brelm {

// Both throw ArgumentException.
void requireRigidMotion(const Trf& trf);
void requireMotionAllowed(const Element& element, const Trf& trf);

Err transformOne(Element& element, TrfInfo info);

}  // namespace brelm
