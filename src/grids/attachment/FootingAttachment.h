// A footing under its column: it follows the column sideways once the column's axis leaves its outline, and its top
// follows the column's base up and down.
#pragma once

#include <optional>

#include "grids/attachment/StructAttachInfo.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// The move that puts the footing under the column of its attachment. Nothing when a point cannot be found.
std::optional<XYZ> computeColumnAttachMoveVector(const ADocument& doc, const FamilyInstance& footing,
                                                 const StructAttachInfo& att);
/// The vertical move from the footing's top to the column's base; nothing when their heights lie too far apart.
std::optional<XYZ> computeFootingToColumnOffset(const FamilyInstance& footing, const FamilyInstance& column,
                                                const XYZ& columnPoint, const Trf& footingTrf);
bool isPointWithinFootingOutline(const FamilyInstance& footing, const XYZ& point, const Trf& footingTrf);
/// Tells the user when the move has a vertical part.
bool postFootingWillMoveToBottom(const ADocument& doc, const XYZ& move, ElementId footingId, ElementId columnId);

}  // namespace trabeon
