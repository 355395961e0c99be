// The pieces of an element's geometry that references name by their tags, where they show.
#pragma once

#include <optional>

#include "foundation/ElementId.h"
#include "graphics/GVisitor.h"

namespace brelm {

class ADocument;
class Face;
class GCurve;

/// The tagged curve, or edge of a solid, of the element's graphics, placed where it shows; null when there is none.
Owner<GCurve> findReferencedCurve(const ADocument& doc, ElementId elementId, int tag);
/// The tagged face of a solid of the element's graphics, or else one of the element's own faces.
std::optional<PlacedNode<Face>> findReferencedFace(const ADocument& doc, ElementId elementId, int tag);

}  // namespace brelm
