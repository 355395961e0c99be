// Opens the host's namespace to the module, which speaks in the host's terms throughout.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace trabeon {

using namespace brelm;

}  // namespace trabeon
