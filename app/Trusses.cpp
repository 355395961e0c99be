// Commands on trusses.

#include "app/Trusses.h"

#include "essentials/datums/Level.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "trusses/TrussElement.h"

namespace trabeon {

// Placing and editing a truss

ElementId placeTruss(Project& project, ElementId trussTypeId, ElementId levelId, const XYZ& start, const XYZ& end) {
    return project.edit("Place Truss", [&] {
        ADocument& doc = project.document();
        const ElementId sketchPlaneId = doc.require<Level>(levelId).getSketchPlaneId();
        const GLine line(start, end);
        return TrussElement::create(&doc, trussTypeId, sketchPlaneId, &line)->getId();
    });
}

void setTrussMemberPinned(Project& project, ElementId memberId, bool pinned) {
    project.setPinned(memberId, pinned);
}

void mirrorTruss(Project& project, ElementId trussId, const XYZ& pointOnPlane, const XYZ& normal) {
    project.mirror({trussId}, pointOnPlane, normal);
}

void explodeTruss(Project& project, ElementId trussId) {
    project.edit("Explode Truss", [&] {
        if (!TrussElement::dropTruss(&project.document(), trussId)) {
            throw ArgumentException("trussId", "The element is no truss.");
        }
    });
}

}  // namespace trabeon
