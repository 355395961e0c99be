/*
 * Orders grid intersections by exact value. `comparePlaces` weighs the two ids, then x, then y;
 * `operator<=>` adds the heights to that, while `OldGridIntersectionLess` stops short of them.
 * Equality is defined through `operator<=>`, so a change to the order also changes which
 * intersections count as the same.
 */
#include "essentials/gridnet/GridIntersection.h"

#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GridIntersection> GridIntersection::kClass{"GridIntersection",
                                                                 {
                                                                     field("m_grids", &GridIntersection::m_grids),
                                                                     field("m_x", &GridIntersection::m_x),
                                                                     field("m_y", &GridIntersection::m_y),
                                                                     field("m_zSpan", &GridIntersection::m_zSpan),
                                                                 }};

namespace {

// Used for comparing alone: 9, 5 is weighed as 5, 9, but the intersection keeps its own order.
GridPair ordered(const GridPair& grids) {
    return grids[0] <= grids[1] ? grids : GridPair{grids[1], grids[0]};
}

// The built-in comparison of doubles gives a partial ordering, which does not convert to a weak
// one. There is no tolerance, since "nearly equal" is not transitive and sorted containers need
// that. NaN must not come in, as it would be equivalent to every number.
std::weak_ordering compareDoubles(double a, double b) {
    return a < b ? std::weak_ordering::less : (b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

std::weak_ordering comparePlaces(const GridIntersection& a, const GridIntersection& b) {
    if (const auto byGrids = ordered(a.getGridPair()) <=> ordered(b.getGridPair()); byGrids != 0) {
        return byGrids;
    }
    const XYZ pa = a.getPoint();
    const XYZ pb = b.getPoint();
    if (const auto byX = compareDoubles(pa.x, pb.x); byX != 0) {
        return byX;
    }
    return compareDoubles(pa.y, pb.y);
}

}  // namespace

// Weak rather than strong, because equivalent intersections may still hold their grids in a
// different order.
std::weak_ordering GridIntersection::operator<=>(const GridIntersection& other) const {
    if (const auto byPlace = comparePlaces(*this, other); byPlace != 0) {
        return byPlace;
    }
    if (const auto byLow = compareDoubles(m_zSpan.low, other.m_zSpan.low); byLow != 0) {
        return byLow;
    }
    return compareDoubles(m_zSpan.high, other.m_zSpan.high);
}

void GridIntersection::dump(ADumpContext& dc) const {
    dc.printf("Grids %lld and %lld at (%g, %g), heights %g to %g\n", m_grids[0].value(), m_grids[1].value(), m_x, m_y,
              m_zSpan.low, m_zSpan.high);
}

// Two crossings of the same grids at one point, with heights 0 to 10 and 10 to 20, are one and the
// same here.
bool OldGridIntersectionLess::operator()(const GridIntersection& a, const GridIntersection& b) const {
    return comparePlaces(a, b) < 0;
}

}  // namespace brelm
