// How an element is split at a point. The split command asks the element's helper of this kind, when it has one, for
// all it does; the members and trusses that the module splits have none.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "geometry/XYZ.h"

namespace brelm {

/// What one cut made.
struct SplitResult {
    /// The piece that runs on from the cut; the element keeps the rest.
    ElementId pieceId;
};

class SplitHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Whether the element can be cut at the point.
    virtual bool canSplit(const XYZ& point) const = 0;
    /// Cuts the element at the point, in the open transaction. Null when nothing was cut.
    virtual Owner<SplitResult> split(const XYZ& point) = 0;
    /// Whether the document is regenerated after each cut, before the next point is tested against the pieces.
    virtual bool regeneratesAfterEachCut() const = 0;
    /// Which of the element (0) and the pieces cut off it so far (1 on, in order) holds the point.
    virtual int findPieceHolding(const Arr<ElementId>& pieces, const XYZ& point) const = 0;
};

}  // namespace brelm
