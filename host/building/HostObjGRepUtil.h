// Drawing the cut faces of an element's graphics in a view.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class Face;

namespace HostObjGRepUtil {

/// Gives the face that a view's cut left the material, with whose cut pattern the view then fills it, and marks it
/// as cut.
void finishCutGeometry(Face& cutFace, ElementId material);

}  // namespace HostObjGRepUtil

}  // namespace brelm
