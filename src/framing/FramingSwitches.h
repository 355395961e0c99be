// The debug switches of framing graphics. Both are off at first.
#pragma once

#include "foundation/DebugModes.h"
#include "shared/Trabeon.h"

namespace trabeon {

inline DebugModes::DebugMode DisableStructuralElementsShapeHandles{
    "DisableStructuralElementsShapeHandles", DebugModeCategory::Performance,
    "Do not show shape handles controls on structural elements."};
inline DebugModes::DebugMode DisallowDisplayStructuralLocationLine{
    "DisallowDisplayStructuralLocationLine", DebugModeCategory::Preview, "Display structural elements' location line."};

}  // namespace trabeon
