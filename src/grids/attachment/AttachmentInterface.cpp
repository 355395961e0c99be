// What the host asks about attachments to grids and columns.

#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// Not yet available: attachments to grids and columns

bool DLLAccess_TrabeonImpl::isGridAttachableCategory(const Element&) {
    return false;
}

bool DLLAccess_TrabeonImpl::canAttachInstanceToGrid(ADocument&, const Element&, ElementId) {
    return false;
}

bool DLLAccess_TrabeonImpl::attachInstanceToGrids(ADocument&, ElementId, const IdSet&, IdSet*) {
    return false;
}

void DLLAccess_TrabeonImpl::removeStructAttachment(Element&, int) {}

void DLLAccess_TrabeonImpl::detachGroupMemberFromGrids(Element&, const IdSet&) {}

double DLLAccess_TrabeonImpl::getAttachToInstanceDistance(const Element&, const Element&) {
    return 1e30;
}

void DLLAccess_TrabeonImpl::attachInstanceToInstance(Element&, Element&) {}

}  // namespace trabeon
