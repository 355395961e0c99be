// What the host asks about walls.

#include "module/DLLAccess_TrabeonImpl.h"
#include "walls/StructVWallUserData.h"

namespace trabeon {

Owner<HostObjStructUserData> DLLAccess_TrabeonImpl::createStructVWallUserData() {
    return std::make_unique<StructVWallUserData>();
}

}  // namespace trabeon
