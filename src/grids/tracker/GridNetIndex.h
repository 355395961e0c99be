// What the tracker finds without walking all that it holds: the intersections of each grid, the elements that refer to
// each intersection and to each grid, and both in plan. It is not saved: the tracker builds it again when a document
// opens, and undo brings back the copy that belongs to the state. Copying takes constant time.
#pragma once

#include <array>
#include <cstdint>

#include "essentials/gridnet/GridIntersection.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace trabeon {

class GridsForColumn;

class GridNetIndex {
public:
    static const PersistentClass<GridNetIndex> kClass;

    /// The side of a square of the plan in which entries are filed.
    static constexpr double kCellSize = 16;

    // The intersections of the database

    void addIntersection(const GridIntersection& intersection);
    void removeIntersection(const GridIntersection& intersection);
    /// Ascending.
    Arr<GridIntersection> getIntersectionsOfGrid(ElementId gridId) const;
    bool hasIntersectionsOfGrid(ElementId gridId) const { return m_byGrid.contains(gridId); }
    /// Those whose point lies in the box in plan, or all of them when the box covers more squares than hold any; in
    /// ascending order. `all` says which it was.
    Arr<GridIntersection> findIntersectionsInPlan(const Outline& box, bool* all = nullptr) const;

    // The elements

    /// Files the references of the record in place of those of the one before; either may be null.
    void changeRecord(ElementId id, const GridsForColumn* before, const GridsForColumn* after);
    /// Ascending.
    IdSet getElementsReferringTo(const GridIntersection& intersection) const;
    IdSet getElementsReferringToGrid(ElementId gridId) const;
    /// Files the element where new intersections may concern it; an empty box stands for everywhere. Answers whether
    /// that changed.
    bool placeElement(ElementId id, const Outline& reach);
    bool isPlacedSo(ElementId id, const Outline& reach) const;
    void removeElement(ElementId id);
    /// Those that a new intersection at the point may concern, ascending.
    IdSet findElementsReaching(const XYZ& point) const;

private:
    /// The squares from the first to the last, both included.
    struct Squares {
        std::array<std::int64_t, 4> range{1, 1, 0, 0};
        bool isEverywhere() const { return range[0] > range[2]; }
        std::int64_t count() const { return (range[2] - range[0] + 1) * (range[3] - range[1] + 1); }
    };
    static std::int64_t cellOf(double coordinate);
    static std::int64_t keyOf(std::int64_t x, std::int64_t y);
    static Squares squaresOf(const Outline& box);

    SharedMap<ElementId, SharedSet<GridIntersection>> m_byGrid;
    SharedMap<std::int64_t, Arr<GridIntersection>> m_intersectionsInPlan;
    SharedMap<GridIntersection, SharedIdSet> m_elementsByIntersection;
    SharedMap<ElementId, SharedIdSet> m_elementsByGrid;
    SharedMap<std::int64_t, SharedIdSet> m_elementsInPlan;
    SharedMap<ElementId, std::array<std::int64_t, 4>> m_placeOf;
    SharedIdSet m_everywhere;
};

}  // namespace trabeon
