// Where an element stands with respect to one grid intersection: on it, with it under its symbol, or only near it. The
// tracker, the re-localisation and the column schedule all measure through this one routine.
#pragma once

#include <optional>

#include "essentials/gridnet/GridIntRef.h"
#include "foundation/Err.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"
#include "shared/Trabeon.h"

namespace brelm {
class GridAttachmentElementHelper;
}

namespace trabeon::GridLocating {

struct Location {
    /// `Err::NothingToDo` when the element's heights miss the intersection's; `Err::Failed` when it cannot be measured.
    Err err = Err::Failed;
    /// In plan, from the element's origin to the intersection.
    double distance = kHuge;
    GridIntRefType type = GridIntRefType::Near;
};

/// Whether the element's symbol box, carried into the model, shares heights with the intersection. An element without
/// a symbol always does.
bool meetsHeights(const GridAttachmentElementHelper& helper, const Outline& symbolBox,
                  const GridIntersection& intersection);
/// Whether the intersection lies under the box in the element's own plan, whatever the heights of either.
bool isWithinInPlan(const Outline& symbolBox, const Trf& inverse, const GridIntersection& intersection);

Location locateElementAtGridIntersection(const ADocument& doc, ElementId elementId,
                                         const GridIntersection& intersection);

/// How far a column stands from the intersection in plan, for the column schedule. Its status is 0 on the intersection,
/// 1 with the intersection under the column and 2 otherwise. `Err::Failed` for what is no family instance, a column
/// whose heights miss the intersection, and one that may not refer to both grids.
struct ColumnOffset {
    Err err = Err::Failed;
    double distance = kHuge;
    int status = 2;
};
ColumnOffset getColumnOffsetFromGridIntersection(const ADocument& doc, ElementId elementId,
                                                 const GridIntersection& intersection);

}  // namespace trabeon::GridLocating
