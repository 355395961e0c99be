// Finds the analytical elements that lie near given ones. It searches when it is made, in the leaves of those elements
// (and, for a tolerance wider than twice the octree's, in the leaves within that reach of them), and must not outlive a
// change of the octree.
//
//     const AnalyticalOctreeNeighborHelper search(tracker, AnalyticalOctreeNeighborOptions().setTolerance(0.5), id);
#pragma once

#include "analytical/octree/OctreePath.h"
#include "foundation/Err.h"
#include "geometry/Tolerances.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon {

struct AnalyticalOctreeCells;
class AnalyticalOctreeContainer;
class AnalyticalOctreeTracker;

struct AnalyticalOctreeNeighborOptions {
    double m_tolerance = 1.0;
    /// Keeps only neighbours whose box comes within the tolerance of the element's.
    bool m_bUseOutlines = true;
    /// The search finds the same either way.
    bool m_bTraverseOnce = false;
    /// Drops the element itself, and what lies in a family, another unplaced group or a secondary design option.
    bool m_bDoFilter = true;
    /// Tests an element that has changed in this transaction by where it was as well as by where it is.
    bool m_bUseAnalyticalOutline = false;
    /// With the filter, keeps only what may follow the element in autofix: in plan (`m_bXY`) or in height.
    bool m_bUseOnlyFollowers = false;
    bool m_bXY = false;
    /// Keeps the parts of a stacked wall apart. Every wall of this host is of one piece, so it drops nothing.
    bool m_bFilterStacked = false;

    auto& setTolerance(double tolerance) { return m_tolerance = tolerance + kEpsilon, *this; }
    auto& setUseOutlines(bool on) { return m_bUseOutlines = on, *this; }
    auto& setTraverseOnce(bool on) { return m_bTraverseOnce = on, *this; }
    auto& setDoFilter(bool on) { return m_bDoFilter = on, *this; }
    auto& useAnalyticalOutline(bool on) { return m_bUseAnalyticalOutline = on, *this; }
    auto& useOnlyFollowers(bool on) { return m_bUseOnlyFollowers = on, *this; }
    auto& setXYFlag(bool on) { return m_bXY = on, *this; }
    auto& filterStacked(bool on) { return m_bFilterStacked = on, *this; }
};

class AnalyticalOctreeNeighborHelper {
public:
    /// Each element's neighbours, ascending, each once: a search's own lists, made and read while it lasts.
    using NeighborMap = Map<ElementId, Arr<ElementId>>;

    /// Passes over the elements that the octree does not hold.
    AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                   const AnalyticalOctreeNeighborOptions& options, const IdSet& ids);
    AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                   const AnalyticalOctreeNeighborOptions& options, ElementId id);

    /// `Err::Failed` without a tracker or container, or for an id of no element; `Err::NotFound` when the octree does
    /// not hold the one given element.
    Err getCreationErr() const { return m_creationErr; }
    /// An element whose neighbours were all filtered out keeps an empty entry.
    const NeighborMap& getNeighborMap() const { return m_neighborMap; }
    IdSet extractAllKeyIds() const;
    IdSet extractAllNeighborIds() const;
    /// The same ids, ascending, each once, in a list of their own.
    Arr<ElementId> listAllNeighborIds() const;

    /// Drops the neighbours whose box is farther away than the tolerance. Sketch curves have a box here too.
    void filterByOutline(const ADocument& doc, double tolerance);
    /// Gives the sketch curves of each slab the slab's neighbours, and puts in place of each neighbouring slab those of
    /// its sketch curves that lie near.
    Err convertFloorsToCurveElems(bool* converted = nullptr);

private:
    AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                   const AnalyticalOctreeNeighborOptions& options);

    struct SearchRoom;
    /// `room` is what one element's search hands on to the next.
    Err addNeighborsOf(ElementId id, SearchRoom& room);
    /// Every id that a leaf of the element's lists, once each, in ascending order.
    void collectCandidates(const AnalyticalOctreeCells& entry, bool testsOutlines, Arr<ElementId>& candidates) const;
    void filterNeighbors(const Element& element, Arr<ElementId>& neighbors) const;
    IdSet getEdgesOfKey(ElementId id) const;
    bool replaceSlabsByEdges(ElementId id, Arr<ElementId>& neighbors) const;

    const AnalyticalOctreeTracker* m_pTracker;
    const AnalyticalOctreeContainer* m_pContainer;
    NeighborMap m_neighborMap;
    AnalyticalOctreeNeighborOptions m_options;
    Err m_creationErr;
};

}  // namespace trabeon
