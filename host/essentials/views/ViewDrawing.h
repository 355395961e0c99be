// Draws a view as SVG, which is this host's screen.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

class DBView;

/// The active view also shows the selection and its controls.
AString drawViewAsSvg(const DBView& view);

}  // namespace brelm
