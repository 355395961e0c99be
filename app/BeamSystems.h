// Commands on beam systems: bays filled with parallel beams, laid out by a spacing rule inside a sketched boundary.
#pragma once

#include <optional>

#include "app/Project.h"
#include "geometry/XYZ.h"

namespace trabeon {

// Supports, work planes, tags, dropping and locking

/// Adds a family of beam system tags whose line reaches as far as its left and right extents say, and answers its type.
ElementId addBeamSystemTagType(Project& project, const AString& familyName = "Beam System Tag");
/// Has a beam follow its beam system again, or no longer: an unlocked beam keeps its place and elevation.
void lockBeamToSystem(Project& project, ElementId beamId, bool locked);

}  // namespace trabeon
