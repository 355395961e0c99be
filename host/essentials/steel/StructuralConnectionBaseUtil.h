// What the host permits steel connections, whichever module makes them.
#pragma once

namespace brelm::StructuralConnectionBaseUtil {

/// Whether a part of a connection, such as a plate, may itself be a member of another connection.
constexpr bool allowSubpartsAsConnectionInputElements() {
    return true;
}

}  // namespace brelm::StructuralConnectionBaseUtil
