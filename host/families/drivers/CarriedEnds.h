// A member that the model moves, because its grid or its level did, takes along the ends that rest on it. One that the
// user moves does not: those ends stay, and are unjoined.
#pragma once

#include <array>

#include "geometry/XYZ.h"

namespace brelm {

class FamilyInstance;

/// Called for every move of a column or a member; it acts only on one that a regeneration step made.
void carryEndsAfterPass(const FamilyInstance& support, const std::array<XYZ, 2>& oldEnds);

}  // namespace brelm
