// The trim and extend command: an end of an element along a curve is moved to where its curve meets another element.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// Moves the end onto the boundary's location curve, taking both curves beyond their ends. Throws ArgumentException
/// when the two do not meet or the element cannot be trimmed, such as a member of a truss.
void trimOrExtend(Project& project, ElementId elementId, int end, ElementId boundaryId);

}  // namespace trabeon
