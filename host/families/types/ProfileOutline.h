// What a profile family's type gives those that draw it: its outline, the corners of the box around it and its depth.
#pragma once

#include "foundation/ElementId.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class ADocument;

/// The depth is the height of the box, y across the profile, in feet; 0 for an id that names no profile type. Each
/// output may be null; the outline holds the curves in the order of the family's lines.
double getProfileOutline(const ADocument& doc, ElementId profileTypeId, XYZ* minCorner, XYZ* maxCorner,
                         Owner<CurveLoop>* outline);

}  // namespace brelm
