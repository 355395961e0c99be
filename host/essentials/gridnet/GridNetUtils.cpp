/*
 * Works out where grids cross, how their names sort and how far an element stands from them. The
 * element's place comes from its attachment helper; `computeGridOffsetInfos` measures it against
 * both grids with `computeOffset`, and `convertIntersectionMultimapToIntRefs` joins those offsets
 * to the intersections. The functions that take intersections by distance lean on the multimap
 * being sorted by its key. A missing place or grid gives an empty result, not an error.
 */
#include "essentials/gridnet/GridNetUtils.h"

#include <cctype>

#include "database/ADocument.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"

namespace brelm {
namespace GridNetUtils {

Arr<GridIntersection> getGridIntersections(const Grid& a, const Grid& b) {
    Arr<GridIntersection> found;
    const Interval heights = a.getHeights().common(b.getHeights());
    if (a.getId() == b.getId() || !intersectTwoIntervals(a.getHeights(), b.getHeights(), -kEpsilon)) {
        return found;
    }
    // The lower id first, so that the points are the same to the last bit whichever grid changed.
    const auto [low, high] = a.getId() < b.getId() ? std::pair{&a, &b} : std::pair{&b, &a};
    const CurveIntersection crossing = intersectCurves(low->getCurve(), high->getCurve());
    if (!crossing.crosses()) {
        return found;
    }
    const GridPair grids{low->getId(), high->getId()};
    for (const CurveCrossing& point : crossing.points) {
        // Each crossing becomes an intersection of its own, since a line can cut an arc twice.
        // They share the ids and the heights and differ in the point.
        found.emplace_back(grids, point.point, heights);
    }
    return found;
}

namespace {

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    // The cast matters: `std::isdigit` is undefined for a negative `char`, which a letter outside
    // ASCII can be.
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return end;
}

/// Without its leading zeros, so that the longer of two runs is the greater number.
std::string_view numberOf(std::string_view digits) {
    // "007" becomes "7". A run of zeros becomes empty, which makes zero shorter, and so less, than
    // any other number.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

}  // namespace

// Walks both texts together and takes each run of digits as one number. "A2" against "A10" matches
// on the letter, then the run of one digit is less than the run of two, which gives -1. The digits
// are never converted, so a long run cannot overflow.
int compareGridText(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
        if (digitA != digitB) {
            return digitA ? 1 : -1;
        }
        if (digitA) {
            const std::size_t endA = digitsFrom(a, i);
            const std::size_t endB = digitsFrom(b, j);
            const std::string_view numberA = numberOf(a.substr(i, endA - i));
            const std::string_view numberB = numberOf(b.substr(j, endB - j));
            if (numberA.size() != numberB.size()) {
                return numberA.size() < numberB.size() ? -1 : 1;
            }
            if (const int byValue = numberA.compare(numberB); byValue != 0) {
                return byValue < 0 ? -1 : 1;
            }
            // The runs may differ in length though their values agree, as "01" and "1" do, so each
            // text moves on by its own run. It follows that 0 does not mean the texts are
            // identical.
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // At most one text has anything left here, and the one that ended is less: "A" comes before
    // "A1".
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    return 0;
}

const GridNetTrackerCell* getTrackerCell(const Element& element) {
    return element.getCell<GridNetTrackerCell>();
}

GridNetTrackerCell* getTrackerCellFW(Element& element) {
    return const_cast<GridNetTrackerCell*>(element.getCell<GridNetTrackerCell>());
}

std::optional<XYZ> computeXyForElement(const Element& element) {
    const Owner<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::of(&element);
    if (!helper) {
        return std::nullopt;
    }
    const XYZ origin = helper->getOrigin();
    return XYZ{origin.x, origin.y, 0};
}

double computeOffset(const Grid& grid, const XYZ& point) {
    const XYZ flat{point.x, point.y, 0};
    if (const auto* arc = dynamic_cast<const GArc*>(&grid.getCurve())) {
        // With a radius of 10, a point 12 from the centre gives 2 and a point 7 from it gives -3.
        return vecDist2d(flat, arc->getCenter()) - arc->getRadius();
    }
    // The cast is unchecked, so a grid's curve has to be an arc or a line; another kind needs its
    // own branch above.
    const auto& line = static_cast<const GLine&>(grid.getCurve());
    const XYZ dir = line.getDirVec().unit();
    XYZ normal{-dir.y, dir.x, 0};
    // The normal is turned to one fixed side. For a line along y = 0 it is (0, 1) when drawn to
    // the right; drawn to the left it starts as (0, -1) and is flipped. A point at y = 3 gives 3
    // both ways.
    const bool nearerX = std::abs(dir.x) >= std::abs(dir.y);
    if ((nearerX && normal.y < 0) || (!nearerX && normal.x < 0)) {
        normal = -normal;
    }
    return (flat - XYZ{line.getOrigin().x, line.getOrigin().y, 0}).dot(normal);
}

std::optional<GridOffsets> computeGridOffsetInfos(const Element& element, const GridPair& grids) {
    const std::optional<XYZ> place = computeXyForElement(element);
    const Grid* first = element.getDocument().get<Grid>(grids[0]);
    const Grid* second = element.getDocument().get<Grid>(grids[1]);
    if (!place || !first || !second) {
        return std::nullopt;
    }
    // The offsets stand in the order of the pair passed in, so callers must keep the two together.
    return GridOffsets{computeOffset(*first, *place), computeOffset(*second, *place)};
}

BestDistAndDelta getBestDistAndDelta(const GridIntersectionsByDistance& intersections) {
    if (intersections.empty()) {
        return {};
    }
    // Distances of 2, 3.5 and 7 give a best of 2 and a delta of 5; a single intersection gives a
    // delta of 0.
    const double best = intersections.begin()->first;
    return {best, intersections.rbegin()->first - best};
}

void shortenRefSet(GridIntersectionsByDistance& intersections, double bound) {
    // `upper_bound` keeps what lies exactly at the bound: with a bound of 3, the distances 2, 3, 3
    // and 5 lose only the 5.
    intersections.erase(intersections.upper_bound(bound), intersections.end());
}

GridIntRefSet convertIntersectionMultimapToIntRefs(const Element& element,
                                                   const GridIntersectionsByDistance& intersections,
                                                   GridIntRefType type) {
    GridIntRefSet refs;
    for (const auto& [distance, intersection] : intersections) {
        if (const std::optional<GridOffsets> offsets = computeGridOffsetInfos(element, intersection.getGridPair())) {
            // The distance is the map's key, taken over and not measured again. The set drops a
            // reference equal to one it already holds.
            refs.emplace(element.getDocument(), intersection, *offsets, distance, type);
        }
    }
    return refs;
}

}  // namespace GridNetUtils
}  // namespace brelm
