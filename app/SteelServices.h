// Commands that hand a steel part or connection to an add-in's server: the definition of a hole, the ranges of
// applicability and the parameters of a connection. Each answers whether a server took the work and did it; when none
// did, the document is as it was, even if a server had begun to change it before it refused or failed.
#pragma once

#include "app/Project.h"
#include "essentials/steel/SubelementId.h"

namespace trabeon {

/// The hole is a part of its steel element.
bool defineHole(Project& project, const SubelementId& hole);
/// The server opens its window beside `window`, which must be given: a null one throws ArgumentNullException.
bool modifyConnectionRanges(Project& project, ElementId connectionId, void* window);
/// The server shows a modeless window, beside `window` if one is given.
bool modifyConnectionParameters(Project& project, ElementId connectionId, void* window);

}  // namespace trabeon
