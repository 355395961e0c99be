// Copies columns of another model between the levels of this one that match the heights of their ends, one copy for
// each storey if the settings ask for it.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// 0 when done, 1 when a level problem stopped it with the copies so far in place, 5 for missing input.
Err copyWatchCopyLevelFunction(ADocument* host, const ADocument* source, const Arr<ElementId>* originals,
                               Arr<ElementId>* newIds, CopyWatchCopyMap* copyMap, const CopyWatchProperties* settings);

}  // namespace trabeon
