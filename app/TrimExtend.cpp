#include "app/TrimExtend.h"

#include "essentials/drivers/TrimExtendAdapter.h"
#include "foundation/Exceptions.h"

namespace trabeon {

void trimOrExtend(Project& project, ElementId elementId, int end, ElementId boundaryId) {
    // A member as the boundary is measured as the tool measures it when trimming it.
    const Owner<GCurve> boundary = getTrimExtendCurve(project.get(boundaryId));
    if (!boundary) {
        throw ArgumentException("boundaryId", "The boundary has no curve.");
    }
    project.edit("Trim or extend", [&] {
        if (failed(trimOrExtendToBoundary(project.document().require(elementId), end, *boundary))) {
            throw ArgumentException("elementId", "The element cannot be trimmed or extended to the boundary.");
        }
    });
}

}  // namespace trabeon
