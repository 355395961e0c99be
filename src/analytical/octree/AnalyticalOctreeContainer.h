// The analytical octree of a document as one object: the tree, and for each element its box and the leaves that list
// it. A full leaf divides, and leaves never merge. Copying takes constant time.
#pragma once

#include <algorithm>
#include <span>

#include "analytical/octree/AnalyticalOctree.h"
#include "foundation/SharedMap.h"
#include "shared/AscendingArr.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

/// The leaves that list an element. Most elements meet at most eight, which lie in its entry itself; a file holds them
/// as a set.
using OctreeCellPaths = InlineArr<OctreePath, 8>;

/// What the container knows of one element.
struct AnalyticalOctreeCells {
    static const PersistentClass<AnalyticalOctreeCells> kClass;

    void setOutline(const Outline& outline) { m_oOutline = outline; }
    /// Adds those that it lacks, given in any order.
    template <class Paths>
    void addCells(const Paths& cells) {
        // Room for just the paths that it lists, which stays in the entry while they are few.
        const auto added =
            std::ranges::count_if(cells, [&](OctreePath path) { return !ascendingContains(m_cells, path); });
        m_cells.reserve(m_cells.size() + added);
        for (const OctreePath path : cells) {
            ascendingInsert(m_cells, path);
        }
    }
    void removeCell(OctreePath path);
    void removeCells(const OctreePaths& cells);
    /// Whether the paths ascend without one given twice, which only a damaged file spoils.
    bool cellsAreInOrder() const;
    void sortCells();

    /// Ascending.
    OctreeCellPaths m_cells;
    std::optional<Outline> m_oOutline;
};

using OctreeCellMap = SharedMap<ElementId, AnalyticalOctreeCells>;

class AnalyticalOctreeContainer final : public AObject {
public:
    static const PersistentClass<AnalyticalOctreeContainer, AObject> kClass;

    static constexpr Outline kDefaultRootBox{{-200, -200, -200}, {200, 200, 200}};

    /// Without a root, to be loaded.
    AnalyticalOctreeContainer() = default;
    /// An empty tree. Its tolerance is the largest that the document's settings now have, and stays that.
    explicit AnalyticalOctreeContainer(const ADocument& doc, const Outline& rootBox = kDefaultRootBox);
    AnalyticalOctreeContainer(const ADocument& doc, OctreeCellMap cellMap, OctreeNodePtr root);

    /// The box of a sketch curve: for a floor's edge, of its analytical curve. Empty for any other element.
    static Outline getOutlineForCurveElem(const ADocument& doc, ElementId id);

    // Elements

    bool isElementBeingTracked(ElementId id) const { return id.isElement() && m_cellMap.contains(id); }
    /// Null for an element that is not tracked.
    const Outline* getOutline(ElementId id) const;
    /// `Err::NotFound` for an element that is not tracked.
    Err getCellsForElementId(ElementId id, OctreePaths& cells) const;
    /// The ids that the leaves list.
    IdSet getElements() const;
    /// The box around all stored outlines.
    Outline getMinimumOctreeOutline() const;

    /// Lists the element in these leaves, besides those that have it, and divides the ones that overflow.
    Err addElementToOctreeAndCellMap(ElementId id, const OctreePaths& cells, const Outline& outline);
    /// `Err::Failed` for an element that is not tracked.
    Err removeElementFromOctreeAndCellMap(ElementId id);
    /// Changes only the leaves; `removeCellsForElementIdFromMap` does the same for the element's entry.
    void removeFromCells(const OctreePaths& cells, ElementId id);
    void removeCellsForElementIdFromMap(ElementId id, const OctreePaths& cells);
    /// Does not move the element between leaves. `Err::NotFound` for one that is not tracked.
    Err updateOutline(ElementId id, const Outline& outline);

    // The tree

    const AnalyticalOctree* getOctreeRoot() const { return m_oOctreeRoot.get(); }
    void setOctreeRoot(OctreeNodePtr root) { m_oOctreeRoot = std::move(root); }
    const OctreeCellMap& getCellMap() const { return m_cellMap; }
    OctreeCellMap& getCellMapFW() { return m_cellMap; }
    void clearCellMap() { m_cellMap.clear(); }
    /// Puts in order the cells of each element that a damaged file gave out of order.
    void sortCellLists();
    double getOctreeTolerance() const { return m_octreeTolerance; }

    /// The root for its own path, and otherwise a leaf or null.
    const AnalyticalOctree* getNodeFromPath(OctreePath path) const;
    /// A node of any kind, or null.
    AnalyticalOctree* getNodeFromPathFW(OctreePath path);
    AnalyticalOctreeInternal* getParentFromPathFW(OctreePath path);

    bool outlineWithinOctree(const Outline& box) const;
    /// Adds the paths of the leaves that the box meets within the container's tolerance, or within the given one.
    Err getMidCells(const Outline& box, OctreePaths& cells) const { return getMidCells(box, m_octreeTolerance, cells); }
    Err getMidCells(const Outline& box, double tolerance, OctreePaths& cells) const;

    /// If the box sticks out, rebuilds the tree in a cube about the origin that holds it and the old root.
    Err resizeOctree(const Outline& box);
    /// Rebuilds the tree in a cube just around its contents, unless that would hold the whole root.
    void shrinkOctree(const ADocument& doc);

    /// Puts the analytical model of each member in its place, and drops the members that have none.
    void upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& physicalToAnalytical);
    void dumpOctreeContainer(ADumpContext& dc, bool lineBreaks) const;

private:
    /// Each node in one block with its count of owners.
    std::shared_ptr<AnalyticalOctreeInternal> createInitializedInternalNode(const Outline& box, OctreePath path,
                                                                            std::span<const ElementId> ids = {}) const;
    Arr<Outline> getAllOutlines(std::span<const ElementId> ids) const;
    AnalyticalOctreeLeaf* getLeafFW(OctreePath path);
    Err divideOctant(AnalyticalOctreeLeaf& leaf);
    Err remapAfterDivide(const AnalyticalOctreeInternal& node, std::span<const ElementId> ids);
    Err rebuild(const Outline& rootBox, double tolerance);

    OctreeNodePtr m_oOctreeRoot;
    OctreeCellMap m_cellMap;
    double m_octreeTolerance = 1.0;
};

}  // namespace trabeon
