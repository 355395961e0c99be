// What the host asks about floors.

#include "floors/SketchCantilevers.h"
#include "floors/StructFloorUserData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Owner<HostObjStructUserData> DLLAccess_TrabeonImpl::createStructFloorUserData() {
    return std::make_unique<StructFloorUserData>();
}

// The namespace is spelled out because this member hides the free function. With Post, a
// cantilever that is too big yields Ok and no loops.
Err DLLAccess_TrabeonImpl::applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops) {
    return trabeon::applySketchCantilevers(sketch, loops, Cantilever::Concrete, OnCantileverFailure::Post);
}

}  // namespace trabeon
