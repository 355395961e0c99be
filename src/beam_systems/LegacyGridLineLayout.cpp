// The layout of beam systems of the first version, which keep the lines with which they were first made: each line
// is a short carrier cut against the sketch's loops, laid one after the other outwards from a start line until one
// no longer meets the sketch.
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"

namespace trabeon {

Err JoistSystemGridLinesGStep::regenLegacy(JoistSystem& /*system*/) {
    return Err::Ok;
}

}  // namespace trabeon
