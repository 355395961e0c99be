// A place where two grids cross: the grids, a point in plan within both their extents, and the heights that they share.
#pragma once

#include <array>
#include <compare>
#include <functional>

#include "foundation/AObject.h"
#include "foundation/ElementId.h"
#include "geometry/Interval.h"
#include "geometry/XYZ.h"

namespace brelm {

using GridPair = std::array<ElementId, 2>;

constexpr bool isSameGridPair(const GridPair& a, const GridPair& b) {
    return a == b || a == GridPair{b[1], b[0]};
}

class GridIntersection {
public:
    static const PersistentClass<GridIntersection> kClass;

    GridIntersection() = default;
    GridIntersection(const GridPair& grids, const XYZ& point, const Interval& zSpan)
        : m_grids(grids), m_x(point.x), m_y(point.y), m_zSpan(zSpan) {}

    const GridPair& getGridPair() const { return m_grids; }
    bool hasGrid(ElementId gridId) const { return m_grids[0] == gridId || m_grids[1] == gridId; }
    /// At height 0.
    XYZ getPoint() const { return {m_x, m_y, 0}; }
    const Interval& getZSpan() const { return m_zSpan; }

    /// Exactly, by the grids in either order, then the point, then the heights. A default one comes before all others.
    std::weak_ordering operator<=>(const GridIntersection& other) const;
    bool operator==(const GridIntersection& other) const { return (*this <=> other) == 0; }

    void dump(ADumpContext& dc) const;

private:
    GridPair m_grids;
    double m_x = 0;
    double m_y = 0;
    Interval m_zSpan;
};

using GridIntersectionLess = std::less<GridIntersection>;

/// The order of the intersections in old files, which did not tell heights apart.
struct OldGridIntersectionLess {
    bool operator()(const GridIntersection& a, const GridIntersection& b) const;
};

}  // namespace brelm
