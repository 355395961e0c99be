// Measures in the net of grids: where grids cross, and how far an element stands from them.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "essentials/gridnet/GridIntRef.h"

namespace brelm {

class Element;
class Grid;
class GridNetTrackerCell;

/// Intersections by their distance from an element.
using GridIntersectionsByDistance = std::multimap<double, GridIntersection>;

namespace GridNetUtils {

/// The same whichever grid is given first. Grids that share no height do not cross.
Arr<GridIntersection> getGridIntersections(const Grid& a, const Grid& b);

/// Less than, equal to or greater than 0. Letters come before numbers, and numbers count by their value: A, B, 2, 10.
int compareGridText(std::string_view a, std::string_view b);

/// Null for an element that is not tracked.
const GridNetTrackerCell* getTrackerCell(const Element& element);
/// Does not pre-touch: the cell's setters do when they change something.
GridNetTrackerCell* getTrackerCellFW(Element& element);

/// At height 0. Nothing for an element that cannot stand on grids.
std::optional<XYZ> computeXyForElement(const Element& element);

/// The distance in plan from the grid, in feet, taken beyond its ends. It is positive outside an arc, and on the side
/// of a line to which x rises, or y if the line runs nearer to the x axis; so it does not depend on the way the grid
/// was drawn.
double computeOffset(const Grid& grid, const XYZ& point);
/// Nothing when the element has no place in plan or an id names no grid.
std::optional<GridOffsets> computeGridOffsetInfos(const Element& element, const GridPair& grids);

struct BestDistAndDelta {
    double best = kHuge;
    /// From the nearest to the farthest.
    double delta = 0;
};
BestDistAndDelta getBestDistAndDelta(const GridIntersectionsByDistance& intersections);
/// Removes those that lie farther than the bound, in feet.
void shortenRefSet(GridIntersectionsByDistance& intersections, double bound);
/// Leaves out the intersections for which there are no offsets.
GridIntRefSet convertIntersectionMultimapToIntRefs(const Element& element,
                                                   const GridIntersectionsByDistance& intersections,
                                                   GridIntRefType type);

}  // namespace GridNetUtils
}  // namespace brelm
