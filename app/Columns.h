// Commands for the ends of slanted columns. Their cut styles and extensions are parameters.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// An uncut end stays square where the location line ends, whatever it meets. Both throw ArgumentException for what is
/// no slanted column, and ArgumentOutOfRangeException for an end other than 0 (the base) or 1 (the top).
void setColumnEndUncut(Project& project, ElementId columnId, int end, bool uncut);
bool isColumnEndUncut(const Project& project, ElementId columnId, int end);

}  // namespace trabeon
