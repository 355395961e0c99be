// The nodes of the analytical octree, the spatial index over the boxes of analytical elements. An internal node splits
// its box into eight octants; a leaf lists the elements whose box meets its own.
//
// Copies of a tree share their nodes, and a write copies only the nodes on its way down. So keeping the tree for undo
// costs nothing, and a pointer to a node is good only until the next write.
#pragma once

#include <array>
#include <optional>
#include <typeinfo>

#include "analytical/octree/OctreePath.h"
#include "foundation/Err.h"
#include "foundation/FunctionRef.h"
#include "foundation/InlineArr.h"
#include "foundation/PersistentClass.h"
#include "geometry/Outline.h"

namespace trabeon {

class AnalyticalOctree;
class AnalyticalOctreeLeaf;

using OctreeNodePtr = std::shared_ptr<const AnalyticalOctree>;
/// The ids that a leaf lists. Most leaves list at most six, which lie in the leaf itself, so that a search reads them
/// with its box; a fuller one keeps them in a block of its own.
using OctreeLeafIds = InlineArr<ElementId, 6>;

/// The paths of the nodes at which two trees differ.
struct OctreeDifferences {
    Arr<OctreePath> structure;
    Arr<OctreePath> content;
};

class AnalyticalOctree : public AObject {
public:
    static const PersistentClass<AnalyticalOctree, AObject> kClass;

    AnalyticalOctree() = default;
    AnalyticalOctree(const Outline& box, OctreePath path) : m_minPoint(box.min), m_maxPoint(box.max), m_path(path) {}

    static int getNumLevels(OctreePath path) { return depthOfPath(path); }
    /// Nothing for an inverted box.
    static std::optional<std::array<Outline, kNumOctants>> computeOctantBoxes(const Outline& box);
    /// The node in the slot, which no other tree has any more; null for an empty slot.
    static AnalyticalOctree* ownNode(OctreeNodePtr& slot);

    const XYZ& getMinPoint() const { return m_minPoint; }
    const XYZ& getMaxPoint() const { return m_maxPoint; }
    Outline getBox() const { return {m_minPoint, m_maxPoint}; }
    OctreePath getPath() const { return m_path; }

    /// The tolerance widens the box on every side; touching counts.
    bool octantIntersectsABBox(const Outline& box, double tolerance) const;
    /// A point on the border of two octants goes to the lower one. Null when the way ends without a leaf.
    const AnalyticalOctreeLeaf* findCell(const XYZ& point) const;

    // These walk the leaves below the node in the order of their octants.

    void forEachLeaf(FunctionRef<void(const AnalyticalOctreeLeaf&)> visit) const;
    /// An id comes once for each leaf that lists it.
    Arr<ElementId> getElements() const;
    IdSet rollupElements() const;
    OctreePaths findAllCellsWithElement(ElementId id) const;

    /// A tree that no later write to this one changes, in one block with its count of owners.
    virtual std::shared_ptr<AnalyticalOctree> copy() const { return std::make_shared<AnalyticalOctree>(*this); }
    /// Lists count as sets. Where only one tree is divided, just the contents are compared.
    virtual void equivalence(const AnalyticalOctree* /*other*/, OctreeDifferences& /*differences*/) const {}
    /// Replaces each id by what `toAnalytical` answers for it, and drops it for -1.
    virtual void upgradePhysicalToAnalytical(IdMapper /*toAnalytical*/) {}
    virtual void dumpOctree(ADumpContext& dc, bool lineBreaks) const;

private:
    XYZ m_minPoint{-kHuge, -kHuge, -kHuge};
    XYZ m_maxPoint{kHuge, kHuge, kHuge};
    OctreePath m_path = kOctreeRootPath;
};

class AnalyticalOctreeLeaf final : public AnalyticalOctree {
public:
    static const PersistentClass<AnalyticalOctreeLeaf, AnalyticalOctree> kClass;

    using AnalyticalOctree::AnalyticalOctree;

    /// In the order of their arrival.
    const OctreeLeafIds& getElementsInCell() const { return m_elementsInCell; }
    bool contains(ElementId id) const;
    /// Nothing happens for an id that is listed already.
    void addElement(ElementId id);
    void removeElement(ElementId id);

    std::shared_ptr<AnalyticalOctree> copy() const override { return std::make_shared<AnalyticalOctreeLeaf>(*this); }
    void equivalence(const AnalyticalOctree* other, OctreeDifferences& differences) const override;
    void upgradePhysicalToAnalytical(IdMapper toAnalytical) override;
    void dumpOctree(ADumpContext& dc, bool lineBreaks) const override;

private:
    OctreeLeafIds m_elementsInCell;
};

class AnalyticalOctreeInternal final : public AnalyticalOctree {
public:
    static const PersistentClass<AnalyticalOctreeInternal, AnalyticalOctree> kClass;

    using AnalyticalOctree::AnalyticalOctree;

    const AnalyticalOctree* getOctant(int octant) const { return m_oOctant[octant].get(); }
    AnalyticalOctree* getOctantFW(int octant) { return ownNode(m_oOctant[octant]); }
    void setOctant(int octant, OctreeNodePtr node) { m_oOctant[octant] = std::move(node); }

    /// Adds the paths of the leaves that the box meets within the tolerance. Fails at an empty slot of this node.
    Err collectCells(const Outline& box, double tolerance, OctreePaths& cells) const;

    std::shared_ptr<AnalyticalOctree> copy() const override {
        return std::make_shared<AnalyticalOctreeInternal>(*this);
    }
    void equivalence(const AnalyticalOctree* other, OctreeDifferences& differences) const override;
    void upgradePhysicalToAnalytical(IdMapper toAnalytical) override;
    void dumpOctree(ADumpContext& dc, bool lineBreaks) const override;

private:
    std::array<OctreeNodePtr, kNumOctants> m_oOctant;
};

/// Null for null and for a node of another kind. Both kinds are final, so their type alone tells.
inline const AnalyticalOctreeLeaf* asLeaf(const AnalyticalOctree* node) {
    return node && typeid(*node) == typeid(AnalyticalOctreeLeaf) ? static_cast<const AnalyticalOctreeLeaf*>(node)
                                                                 : nullptr;
}
inline const AnalyticalOctreeInternal* asInternal(const AnalyticalOctree* node) {
    return node && typeid(*node) == typeid(AnalyticalOctreeInternal)
               ? static_cast<const AnalyticalOctreeInternal*>(node)
               : nullptr;
}

}  // namespace trabeon
