// What the host asks about graphical column schedules.

#include "column_schedule/GCSElemTracking.h"
#include "column_schedule/GraphSchedColumnTable.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

void DLLAccess_TrabeonImpl::touchGraphSchedColumnViews(ADocument& doc) {
    trabeon::touchGraphSchedColumnViews(doc);
}

bool DLLAccess_TrabeonImpl::isGraphSchedColumnTable(const Element* element) {
    return trabeon::isGraphSchedColumnTable(element);
}

}  // namespace trabeon
