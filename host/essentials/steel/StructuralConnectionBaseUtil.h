// What the host permits steel connections, whichever module makes them.
#pragma once

#include "foundation/DebugModes.h"

namespace brelm::StructuralConnectionBaseUtil {

/// Whether fabricated steel elements and connections may be drawn by simpler graphics where they appear small.
inline bool enableCabaggeForSteelElements() {
    return DebugModes::EnableCabaggeForSteelElements.isEnabled();
}

/// Whether a part of a connection, such as a plate, may itself be a member of another connection.
constexpr bool allowSubpartsAsConnectionInputElements() {
    return true;
}

}  // namespace brelm::StructuralConnectionBaseUtil
