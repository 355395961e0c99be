// Moves the end of a member to a plane.
#pragma once

#include "foundation/Err.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

/// Replaces the end faces of a solid by one face on the target plane, trimming or lengthening the sides around them as
/// far as it takes. The plane's normal may point either way. Only this end changes, even when the plane also passes
/// through another part of a curved member.
///
/// The new face takes over the first end face's identity, unless a tag is given; its history is then a cut's. On
/// success the solid is compacted, so the end faces are gone. It fails, changing nothing, when the sides never reach
/// the plane or nothing would be left.
Err SewShell(Geometry& solid, const Plane& target, const Arr<const Face*>& endFaces, int faceTag = kNoTag);

}  // namespace brelm
