// A tag's reference line as a reference to it sees it.

#include "shared/TagReferenceLine.h"

#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

Owner<GCurve> referenceLineInPlane(Owner<GCurve> line, const Plane* plane, ElementId tagId, Arr<Atom>* atoms) {
    if (line && plane) {
        line = plane->projectCurve(*line);
    }
    if (line && atoms) {
        atoms->emplace_back(AtomKind::tagPosition, tagId);
        atoms->emplace_back(AtomKind::element, tagId);
    }
    return line;
}

}  // namespace trabeon
