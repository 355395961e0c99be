// Where one tracked element stands in the net of grids: its references to grid intersections, in order, and their kind.
// The position of a reference is the index by which the location marks name it; the one at 0 is the default location.
#pragma once

#include "essentials/gridnet/GridIntRef.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "foundation/Err.h"
#include "foundation/SharedSet.h"
#include "shared/Trabeon.h"

namespace brelm {
class GridNetTrackerCell;
}

namespace trabeon {

class GridNetTrackerPretouchHelper;

/// The intersections of the tracker.
using GridIntersectionSet = SharedSet<GridIntersection>;

class GridsForColumn {
public:
    static const PersistentClass<GridsForColumn> kClass;

    GridsForColumn() = default;
    explicit GridsForColumn(GridIntRefType type) : m_gridIntRefType(type) {}

    const Arr<GridIntRef>& getGridIntRefs() const { return m_gridIntRefArray; }
    Arr<GridIntRef>& getGridIntRefsForWrite() { return m_gridIntRefArray; }
    int getNumRefs() const { return static_cast<int>(m_gridIntRefArray.size()); }
    GridIntRefType getType() const { return m_gridIntRefType; }
    void setType(GridIntRefType type) { m_gridIntRefType = type; }

    /// `Err::NothingToDo`, appending nothing, when the element may not refer to the reference's grids.
    Err addGridIntRef(const ADocument& doc, ElementId elementId, const GridIntRef& ref);
    /// Keeps the kind.
    void clear() { m_gridIntRefArray.clear(); }
    IdSet getGrids() const;

    /// Drops the references to intersections that are gone, sorts the rest by kind and distance into the three maps,
    /// and drops the near ones that a reference on or within the element, or a nearer one, outdoes. `seen` gets every
    /// intersection that could be located. True when a reference was dropped because its intersection left, or lies out
    /// of the element's heights.
    bool purgeOutdatedGridIntersections(GridNetTrackerPretouchHelper& pretouch, const GridNetTrackerCell& cell,
                                        const GridIntersectionSet& current, GridIntersectionsByDistance& nearMap,
                                        GridIntersectionsByDistance& onMap, GridIntersectionsByDistance& withinMap,
                                        Arr<GridIntersection>& seen);
    /// Puts the reference to the two grids that the user chose, or else that the filter chooses, at index 0.
    void moveSelectedGridIntRefToFront(const ADocument& doc, ElementId elementId);

    void dump(ADumpContext& dc) const;

private:
    /// Drops the references whose intersections the tracker no longer holds. True when one went.
    bool dropOutdatedRefs(GridNetTrackerPretouchHelper& pretouch, const GridIntersectionSet& current);
    /// Locates the element at each reference's intersection, into the map of its kind and `seen`, or into
    /// `outOfRange` when the element's heights miss it. The positions of the near ones, with their distances.
    Map<std::size_t, double> locateRefs(const GridNetTrackerCell& cell, GridIntersectionsByDistance& nearMap,
                                        GridIntersectionsByDistance& onMap, GridIntersectionsByDistance& withinMap,
                                        Arr<GridIntersection>& seen, Arr<GridIntersection>& outOfRange) const;
    /// Drops the near references that one on or within the element outdoes, or, when they spread beyond the
    /// tolerance, those farther than the nearest by more than it.
    void dropOutdoneNearRefs(GridNetTrackerPretouchHelper& pretouch, double tolerance,
                             const Map<std::size_t, double>& nearAt, const GridIntersectionsByDistance& onMap,
                             const GridIntersectionsByDistance& withinMap, GridIntersectionsByDistance& nearMap);
    /// Drops the references whose intersections the element's heights miss. True when one went.
    bool dropOutOfRangeRefs(GridNetTrackerPretouchHelper& pretouch, const Arr<GridIntersection>& outOfRange);

    Arr<GridIntRef> m_gridIntRefArray;
    GridIntRefType m_gridIntRefType = GridIntRefType::None;
};

}  // namespace trabeon
