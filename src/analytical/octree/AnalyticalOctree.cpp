/*
 * Splits space into nested boxes and keeps the ids of elements in the leaves, so that a search by
 * point or box goes down only into the octants that matter. The octant number ties the parts
 * together: its three bits choose a half on each axis, both when a box is divided and when a point
 * is looked up. Reads go through const pointers that trees may share, while writes take each child
 * through ownNode. Listing, comparing and dumping recurse through the octants in rising order, and
 * an empty slot is possible at each internal node.
 */
#include "analytical/octree/AnalyticalOctree.h"

#include <algorithm>

#include "foundation/Diagnostics.h"

namespace trabeon {

const PersistentClass<AnalyticalOctree, AObject> AnalyticalOctree::kClass{
    "AnalyticalOctree",
    Version{6},
    {
        field("m_minPoint", &AnalyticalOctree::m_minPoint),
        field("m_maxPoint", &AnalyticalOctree::m_maxPoint),
        field("m_path", &AnalyticalOctree::m_path),
    }};

const PersistentClass<AnalyticalOctreeLeaf, AnalyticalOctree> AnalyticalOctreeLeaf::kClass{
    "AnalyticalOctreeLeaf", Version{1}, {field("m_elementsInCell", &AnalyticalOctreeLeaf::m_elementsInCell)}};

const PersistentClass<AnalyticalOctreeInternal, AnalyticalOctree> AnalyticalOctreeInternal::kClass{
    "AnalyticalOctreeInternal", Version{1}, {field("m_oOctant", &AnalyticalOctreeInternal::m_oOctant)}};

namespace {

constexpr int kNodeIndent = 3;

// The x axis has bit 4, y bit 2 and z bit 1. Octant 5, binary 101, is thus the upper half in x,
// the lower in y and the upper in z.
constexpr int upperHalfBit(int axis) {
    return 4 >> axis;
}

const char* kindInDump(const AnalyticalOctree* node) {
    return asInternal(node) ? "INTERNAL" : asLeaf(node) ? "LEAF" : "INVALID";
}

}  // namespace

// Any node

std::optional<std::array<Outline, kNumOctants>> AnalyticalOctree::computeOctantBoxes(const Outline& box) {
    // Each octant starts as the whole box and then has one side moved to the middle on each axis.
    // For a box from (0, 0, 0) to (8, 8, 8), octant 5 ends as (4, 0, 4) to (8, 4, 8).
    std::array<Outline, kNumOctants> octants;
    octants.fill(box);
    for (int axis = 0; axis < 3; ++axis) {
        // An inversion of up to kEpsilon passes as a flat box.
        if (box.min[axis] > box.max[axis] + kEpsilon) {
            return std::nullopt;
        }
        const double middle = (box.min[axis] + box.max[axis]) * 0.5;
        for (int i = 0; i < kNumOctants; ++i) {
            (i & upperHalfBit(axis) ? octants[i].min : octants[i].max)[axis] = middle;
        }
    }
    return octants;
}

AnalyticalOctree* AnalyticalOctree::ownNode(OctreeNodePtr& slot) {
    // Copying an internal node copies its slots, which raises the owner count of each child, so
    // the next step down copies in turn. This works only from the root downwards: below a shared
    // parent a child can have a count of one and still belong to two trees.
    if (slot.use_count() > 1) {
        slot = slot->copy();
    }
    return const_cast<AnalyticalOctree*>(slot.get());
}

bool AnalyticalOctree::octantIntersectsABBox(const Outline& box, double tolerance) const {
    // A gap on one axis is enough to keep the boxes apart. A node that ends at 4 still meets a box
    // that starts at 5 when the tolerance is 1.
    for (int axis = 0; axis < 3; ++axis) {
        if (m_minPoint[axis] - kEpsilon > box.max[axis] + tolerance ||
            box.min[axis] - tolerance > m_maxPoint[axis] + kEpsilon) {
            return false;
        }
    }
    return true;
}

const AnalyticalOctreeLeaf* AnalyticalOctree::findCell(const XYZ& point) const {
    const AnalyticalOctree* node = this;
    // The point is not tested against the root's box, so one that lies outside ends in a cell at
    // the border. An empty octant makes the node null, which ends the loop and gives null below.
    while (const AnalyticalOctreeInternal* internal = asInternal(node)) {
        const XYZ middle = internal->getBox().center();
        int octant = 0;
        for (int axis = 0; axis < 3; ++axis) {
            octant |= point[axis] > middle[axis] + kEpsilon ? upperHalfBit(axis) : 0;
        }
        node = internal->getOctant(octant);
    }
    return asLeaf(node);
}

void AnalyticalOctree::forEachLeaf(FunctionRef<void(const AnalyticalOctreeLeaf&)> visit) const {
    if (const AnalyticalOctreeLeaf* leaf = asLeaf(this)) {
        visit(*leaf);
    } else if (const AnalyticalOctreeInternal* internal = asInternal(this)) {
        for (int octant = 0; octant < kNumOctants; ++octant) {
            // Empty octants are skipped here, whereas collectCells fails on them.
            if (const AnalyticalOctree* child = internal->getOctant(octant)) {
                child->forEachLeaf(visit);
            }
        }
    }
}

Arr<ElementId> AnalyticalOctree::getElements() const {
    Arr<ElementId> ids;
    forEachLeaf([&ids](const AnalyticalOctreeLeaf& leaf) {
        ids.insert(ids.end(), leaf.getElementsInCell().begin(), leaf.getElementsInCell().end());
    });
    return ids;
}

IdSet AnalyticalOctree::rollupElements() const {
    // An element listed by three leaves comes three times in the array but once in the set.
    const Arr<ElementId> ids = getElements();
    return {ids.begin(), ids.end()};
}

OctreePaths AnalyticalOctree::findAllCellsWithElement(ElementId id) const {
    OctreePaths cells;
    forEachLeaf([&](const AnalyticalOctreeLeaf& leaf) {
        if (leaf.contains(id)) {
            cells.insert(leaf.getPath());
        }
    });
    return cells;
}

void AnalyticalOctree::dumpOctree(ADumpContext& dc, bool /*lineBreaks*/) const {
    dc.printf("BBox:(%.3lf, %.3lf, %.3lf) to (%.3lf, %.3lf, %.3lf)", m_minPoint.x, m_minPoint.y, m_minPoint.z,
              m_maxPoint.x, m_maxPoint.y, m_maxPoint.z);
    dc.printf("::Bitmask=0x%08X\n", m_path);
}

// Leaves

bool AnalyticalOctreeLeaf::contains(ElementId id) const {
    return std::ranges::find(m_elementsInCell, id) != m_elementsInCell.end();
}

void AnalyticalOctreeLeaf::addElement(ElementId id) {
    if (!contains(id)) {
        // A leaf lists a handful of ids, until it divides: room for just as many as it lists.
        m_elementsInCell.reserve(m_elementsInCell.size() + 1);
        // Ids are appended without sorting, so two leaves with the same elements may list them in
        // different orders. Comparisons go through sets for that reason.
        m_elementsInCell.push_back(id);
    }
}

void AnalyticalOctreeLeaf::removeElement(ElementId id) {
    if (const auto found = std::ranges::find(m_elementsInCell, id); found != m_elementsInCell.end()) {
        m_elementsInCell.erase(found);
    }
}

void AnalyticalOctreeLeaf::equivalence(const AnalyticalOctree* other, OctreeDifferences& differences) const {
    // A null or a node that is neither leaf nor internal has no contents to compare, so it counts
    // as a difference in structure.
    if (!asLeaf(other) && !asInternal(other)) {
        differences.structure.push_back(getPath());
        return;
    }
    const IdSet ids = rollupElements();
    // Between two leaves, a set whose first id is not an element counts as a difference even when
    // both list the same ids.
    const bool listsNoElement = asLeaf(other) && !ids.empty() && !ids.begin()->isElement();
    if (listsNoElement || ids != other->rollupElements()) {
        differences.content.push_back(getPath());
    }
}

void AnalyticalOctreeLeaf::upgradePhysicalToAnalytical(IdMapper toAnalytical) {
    // The set merges ids that map to the same element. If 10 and 11 both become 20 and 12 becomes
    // -1, the leaf ends with 20 alone. The order of arrival gives way to the order of the set.
    IdSet upgraded;
    for (const ElementId id : m_elementsInCell) {
        if (const ElementId analyticalId = toAnalytical(id); analyticalId.isElement()) {
            upgraded.insert(analyticalId);
        }
    }
    m_elementsInCell.assign(upgraded.begin(), upgraded.end());
}

void AnalyticalOctreeLeaf::dumpOctree(ADumpContext& dc, bool lineBreaks) const {
    dc.indent(kNodeIndent);
    dc.print(">> Begin Octree Leaf -- ");
    dc.print(lineBreaks ? "\n" : "");
    AnalyticalOctree::dumpOctree(dc, lineBreaks);
    dc.indent(1);
    dc.print("Elements:");
    for (const ElementId id : m_elementsInCell) {
        dc.printf(":%I64d:", id);
    }
    dc.print(m_elementsInCell.empty() ? ":EMPTY CELL:" : "");
    dc.indent(-1);
    dc.print("\n");
    dc.print("<< End Octree Leaf\n");
    dc.indent(-kNodeIndent);
}

// Internal nodes

Err AnalyticalOctreeInternal::collectCells(const Outline& box, double tolerance, OctreePaths& cells) const {
    for (const OctreeNodePtr& child : m_oOctant) {
        // This comes before the box test, so an empty slot fails the call even where the box would
        // not reach it. Paths found in earlier octants stay in the result.
        if (!child) {
            return Err::Failed;
        }
        if (!child->octantIntersectsABBox(box, tolerance)) {
            continue;
        }
        if (const AnalyticalOctreeInternal* internal = asInternal(child.get())) {
            internal->collectCells(box, tolerance, cells);
        } else if (asLeaf(child.get())) {
            cells.insert(child->getPath());
        }
    }
    return Err::Ok;
}

void AnalyticalOctreeInternal::equivalence(const AnalyticalOctree* other, OctreeDifferences& differences) const {
    // A leaf against a divided node differs only if the elements below them do; the division
    // itself is not reported.
    if (asLeaf(other)) {
        if (rollupElements() != other->rollupElements()) {
            differences.content.push_back(getPath());
        }
        return;
    }
    const AnalyticalOctreeInternal* otherInternal = asInternal(other);
    if (!otherInternal) {
        differences.structure.push_back(getPath());
        return;
    }
    for (int i = 0; i < kNumOctants; ++i) {
        const AnalyticalOctree* child = getOctant(i);
        const AnalyticalOctree* otherChild = otherInternal->getOctant(i);
        if (child && otherChild) {
            child->equivalence(otherChild, differences);
        } else if (child || otherChild) {
            // One side lacks this octant, so the path comes from the side that has it. The
            // remaining octants of this node are not compared, but its siblings still are, since
            // the return ends this level only. Two empty slots count as equal.
            differences.structure.push_back((child ? child : otherChild)->getPath());
            return;
        }
    }
}

void AnalyticalOctreeInternal::upgradePhysicalToAnalytical(IdMapper toAnalytical) {
    for (OctreeNodePtr& slot : m_oOctant) {
        // Taking the child through ownNode keeps trees that share it on their old ids. An empty
        // slot gives null and is passed over.
        if (AnalyticalOctree* child = ownNode(slot)) {
            child->upgradePhysicalToAnalytical(toAnalytical);
        }
    }
}

void AnalyticalOctreeInternal::dumpOctree(ADumpContext& dc, bool lineBreaks) const {
    dc.indent(kNodeIndent);
    dc.print(">> Begin Octree Internal -- ");
    dc.print(lineBreaks ? "\n" : "");
    AnalyticalOctree::dumpOctree(dc, lineBreaks);
    dc.print(">> Children:");
    dc.print(lineBreaks ? "\n" : "");
    for (const OctreeNodePtr& child : m_oOctant) {
        // The line of children shows empty slots too, so the position in it tells the octant; the
        // loop below leaves them out.
        child ? dc.printf(":%s(0x%08X):", kindInDump(child.get()), child->getPath()) : dc.print(":NULL NODE:");
    }
    dc.print(lineBreaks ? "\n<< Children\n" : "\n");
    for (const OctreeNodePtr& child : m_oOctant) {
        if (child) {
            child->dumpOctree(dc, lineBreaks);
        }
    }
    dc.print("<< End Octree Internal --\n");
    dc.indent(-kNodeIndent);
}

}  // namespace trabeon
