/*
 * Builds a line between the column's two ends, unless they coincide within tolerance and give no
 * direction, then has the cutting planes trim it in place.
 */
#include "columns/ColumnAxis.h"

#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"

namespace trabeon {

std::optional<GLine> getCutColumnAxis(const FamilyInstance& column) {
    const auto [base, top] = column.getEnds();
    if (vecAlmostEqual(base, top)) {
        return std::nullopt;
    }
    GLine axis(base, top);
    CutStructureWithPlaneGStep::cutCurveWithAllPlanes(column, axis);
    return axis;
}

}  // namespace trabeon
