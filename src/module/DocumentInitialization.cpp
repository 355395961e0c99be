// What the module adds to a new document, in the order in which the later things need the earlier.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

void DLLAccess_TrabeonImpl::initializeDocument([[maybe_unused]] ADocument& doc) {
    // Not yet available: the legacy structural manager
    // Not yet available: the tracking of span symbols, columns and trusses
    // Not yet available: the structural settings
    // Not yet available: the tracking of structural elements
    // Not yet available: the column schedule's element tracking
    // Not yet available: the reactions element
    // Not yet available: the grid tracker
    // Not yet available: the analytical trackers
    // Not yet available: the copy-and-monitor manager
    // Not yet available: the standard connection types
    // Not yet available: the hubs tracker
}

}  // namespace trabeon
