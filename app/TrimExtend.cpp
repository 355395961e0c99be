#include "app/TrimExtend.h"

#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/drivers/TrimExtendAdapter.h"
#include "foundation/Exceptions.h"

namespace trabeon {

void trimOrExtend(Project& project, ElementId elementId, int end, ElementId boundaryId) {
    const GCurve* boundary = getLocationCurve(project.get(boundaryId));
    if (!boundary) {
        throw ArgumentException("boundaryId", "The boundary has no curve.");
    }
    const Owner<GCurve> boundaryCopy = boundary->copy();
    project.edit("Trim or extend", [&] {
        if (failed(trimOrExtendToBoundary(project.document().require(elementId), end, *boundaryCopy))) {
            throw ArgumentException("elementId", "The element cannot be trimmed or extended to the boundary.");
        }
    });
}

}  // namespace trabeon
