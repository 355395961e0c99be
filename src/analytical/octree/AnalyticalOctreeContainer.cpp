/*
 * Keeps two views of the same facts in step: leaves that list element ids, and a map from each id
 * to its box and the paths of its leaves. Adding an element fills the map entry first and the
 * leaves second, and a leaf that overflows is replaced by an internal node with eight leaves,
 * after which the entries are remapped. Growing or shrinking the root builds a new tree and files
 * the elements again from their stored boxes. Nodes are addressed by path, walked down from the
 * root, so a path outlives changes elsewhere in the tree.
 */
#include "analytical/octree/AnalyticalOctreeContainer.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/octree/AnalyticalOctreeCheck.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Diagnostics.h"
#include "foundation/InlineArr.h"
#include "settings/StructuralSettings.h"
#include "shared/AscendingArr.h"

namespace trabeon {

const PersistentClass<AnalyticalOctreeCells> AnalyticalOctreeCells::kClass{
    "AnalyticalOctreeCells",
    Version{2},
    {
        field("m_cells", &AnalyticalOctreeCells::m_cells),
        field("m_oOutline", &AnalyticalOctreeCells::m_oOutline),
    }};

const PersistentClass<AnalyticalOctreeContainer, AObject> AnalyticalOctreeContainer::kClass{
    "AnalyticalOctreeContainer",
    Version{1},
    {
        field("m_oOctreeRoot", &AnalyticalOctreeContainer::m_oOctreeRoot),
        field("m_cellMap", &AnalyticalOctreeContainer::m_cellMap),
        field("m_octreeTolerance", &AnalyticalOctreeContainer::m_octreeTolerance),
    }};

namespace {

// The eleventh element makes a leaf divide, unless the leaf already lies at the greatest depth.
constexpr std::size_t kLeafCapacity = 10;
constexpr double kShrinkMargin = 50;

// Takes the largest of the four settings, so that an element is filed in each leaf that the widest
// of them would reach.
double documentTolerance(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings) {
        return 1.0;
    }
    return std::max({settings->getAnalyticalModelSupportDistanceTolerance(),
                     settings->getAnalyticalModelDiscrepancyTolerance(), settings->getToleranceAutofixXY(),
                     settings->getToleranceAutofixZ()});
}

/// From the lowest to the highest of all coordinates of the box.
Interval coordinateRange(const Outline& box) {
    return {std::min({box.min.x, box.min.y, box.min.z}), std::max({box.max.x, box.max.y, box.max.z})};
}

// The same range serves all three axes. A box from (0, 5, -3) to (10, 20, 4) has the range -3 to
// 20, and its cube runs from (-3, -3, -3) to (20, 20, 20).
Outline cubeOver(double low, double high) {
    return {{low, low, low}, {high, high, high}};
}

}  // namespace

// The root starts as an internal node with eight empty leaves, so a path of depth 1 is the
// shortest that names a leaf. It is null if the box cannot be divided, which callers have to
// check.
AnalyticalOctreeContainer::AnalyticalOctreeContainer(const ADocument& doc, const Outline& rootBox)
    : m_octreeTolerance(documentTolerance(doc)) {
    m_oOctreeRoot = createInitializedInternalNode(rootBox, kOctreeRootPath);
}

// Takes the tree and the map as they are, without checking that they agree.
AnalyticalOctreeContainer::AnalyticalOctreeContainer(const ADocument& doc, OctreeCellMap cellMap, OctreeNodePtr root)
    : m_oOctreeRoot(std::move(root)), m_cellMap(std::move(cellMap)), m_octreeTolerance(documentTolerance(doc)) {}

Outline AnalyticalOctreeContainer::getOutlineForCurveElem(const ADocument& doc, ElementId id) {
    const auto* curveElem = doc.get<CurveElem>(id);
    const Element* user = curveElem ? curveElem->getUser() : nullptr;
    if (!user) {
        return {};
    }
    const auto* floor = classCast<const Floor*>(user);
    const GCurve* analytical =
        floor ? DLLAccess_LoadwiseDB::getInstance().getFloorSketchCurve(*floor, *curveElem) : nullptr;
    const GCurve& curve = analytical ? *analytical : curveElem->getGeomCurve();
    // An unbound curve has no end parameters to measure between, so it gets an empty box.
    return curve.isBound() ? curve.computeSegmentBBox(curve.getEndParams()) : Outline{};
}

// The cells of one element

void AnalyticalOctreeCells::removeCell(OctreePath path) {
    ascendingErase(m_cells, path);
}

void AnalyticalOctreeCells::removeCells(const OctreePaths& cells) {
    // The paths that stay keep their order, so the list is still ascending without a sort.
    m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(), [&](OctreePath path) { return cells.contains(path); }),
                  m_cells.end());
}

bool AnalyticalOctreeCells::cellsAreInOrder() const {
    return isAscending(m_cells);
}

void AnalyticalOctreeCells::sortCells() {
    makeAscending(m_cells);
}

// Elements

const Outline* AnalyticalOctreeContainer::getOutline(ElementId id) const {
    const AnalyticalOctreeCells* entry = m_cellMap.get(id);
    return entry && entry->m_oOutline ? &*entry->m_oOutline : nullptr;
}

Err AnalyticalOctreeContainer::getCellsForElementId(ElementId id, OctreePaths& cells) const {
    if (!id.isValid()) {
        return Err::BadArguments;
    }
    const AnalyticalOctreeCells* entry = m_cellMap.get(id);
    if (!entry) {
        return Err::NotFound;
    }
    // Replaces what the caller's set held; on an error the set is left as it was.
    cells = OctreePaths(entry->m_cells.begin(), entry->m_cells.end());
    return Err::Ok;
}

IdSet AnalyticalOctreeContainer::getElements() const {
    // Gathered from the leaves and not from the map, so it shows what the tree itself lists.
    return m_oOctreeRoot ? m_oOctreeRoot->rollupElements() : IdSet{};
}

Outline AnalyticalOctreeContainer::getMinimumOctreeOutline() const {
    Outline all;
    for (const auto& [id, entry] : m_cellMap) {
        all.add(entry.m_oOutline.value_or(Outline{}));
    }
    return all;
}

Err AnalyticalOctreeContainer::addElementToOctreeAndCellMap(ElementId id, const OctreePaths& cells,
                                                            const Outline& outline) {
    if (!id.isElement() || cells.empty()) {
        return Err::BadArguments;
    }
    // The entry has to be complete before a leaf is touched: a division looks up each listed
    // element's box in the map, and drops the elements that have none.
    AnalyticalOctreeCells& entry = m_cellMap[id];
    entry.addCells(cells);
    entry.setOutline(outline);

    // The paths stay good while the loop runs, since dividing one leaf replaces that leaf alone.
    for (const OctreePath path : cells) {
        AnalyticalOctreeLeaf* leaf = getLeafFW(path);
        if (!leaf) {
            dbgWarn("Unable to find element in octree during octree add (pre-split)", DebugSeverity::Low);
            continue;
        }
        leaf->addElement(id);
        const bool overflows = leaf->getElementsInCell().size() > kLeafCapacity;
        // At the greatest depth a leaf just keeps growing. Elsewhere it divides once per added
        // element: if all eleven meet the same octant, the new leaf there holds eleven too, and
        // divides when the next one arrives. After a success the leaf pointer is dangling.
        if (overflows && depthOfPath(leaf->getPath()) < kMaxOctreeDepth && failed(divideOctant(*leaf))) {
            dbgWarn("Unable to subdivide leaf of octree");
        }
    }
    return Err::Ok;
}

Err AnalyticalOctreeContainer::removeElementFromOctreeAndCellMap(ElementId id) {
    if (!id.isElement()) {
        return Err::BadArguments;
    }
    const AnalyticalOctreeCells* entry = m_cellMap.get(id);
    if (!entry) {
        return Err::Failed;
    }
    for (const OctreePath path : entry->m_cells) {
        if (AnalyticalOctreeLeaf* leaf = getLeafFW(path)) {
            leaf->removeElement(id);
        }
    }
    // Erased last, because the loop above reads its paths from this entry.
    m_cellMap.erase(id);
    return Err::Ok;
}

void AnalyticalOctreeContainer::removeFromCells(const OctreePaths& cells, ElementId id) {
    for (const OctreePath path : cells) {
        if (AnalyticalOctreeLeaf* leaf = getLeafFW(path)) {
            leaf->removeElement(id);
        } else {
            JournalData::fyiComment("Unable to find Structural Element in Analytical Octree during remove");
        }
    }
}

void AnalyticalOctreeContainer::removeCellsForElementIdFromMap(ElementId id, const OctreePaths& cells) {
    // An entry that loses its last path stays in the map, so the element still counts as tracked.
    if (AnalyticalOctreeCells* entry = m_cellMap.getForWrite(id)) {
        entry->removeCells(cells);
    }
}

Err AnalyticalOctreeContainer::updateOutline(ElementId id, const Outline& outline) {
    if (!id.isElement()) {
        return Err::BadArguments;
    }
    AnalyticalOctreeCells* entry = m_cellMap.getForWrite(id);
    if (!entry) {
        return Err::NotFound;
    }
    // A later division files the element by this box. If the box no longer meets a leaf that lists
    // the element, dividing that leaf loses it there, so callers that move an element must update
    // its leaves as well.
    entry->setOutline(outline);
    return Err::Ok;
}

void AnalyticalOctreeContainer::sortCellLists() {
    sortValuesOutOfOrder(m_cellMap, &AnalyticalOctreeCells::cellsAreInOrder, &AnalyticalOctreeCells::sortCells);
}

// Nodes by path

const AnalyticalOctree* AnalyticalOctreeContainer::getNodeFromPath(OctreePath path) const {
    const AnalyticalOctree* node = getOctreeRoot();
    // Each level picks one octant. A path that leads below an existing leaf turns null at that
    // leaf and stays null to the end.
    for (int level = 1; level <= depthOfPath(path); ++level) {
        const AnalyticalOctreeInternal* internal = asInternal(node);
        node = internal ? internal->getOctant(octantOfPath(path, level)) : nullptr;
    }
    // A path whose leaf has been divided since now names an internal node, and so gives null.
    return depthOfPath(path) == 0 ? node : asLeaf(node);
}

AnalyticalOctree* AnalyticalOctreeContainer::getNodeFromPathFW(OctreePath path) {
    // Copies of a container share their nodes, so a walk that is meant for writing goes through
    // `ownNode` and `getOctantFW` from the root down, and not through the const lookup.
    AnalyticalOctree* node = AnalyticalOctree::ownNode(m_oOctreeRoot);
    for (int level = 1; level <= depthOfPath(path); ++level) {
        auto* internal = classCast<AnalyticalOctreeInternal*>(node);
        node = internal ? internal->getOctantFW(octantOfPath(path, level)) : nullptr;
    }
    return node;
}

AnalyticalOctreeInternal* AnalyticalOctreeContainer::getParentFromPathFW(OctreePath path) {
    return depthOfPath(path) == 0 ? nullptr : classCast<AnalyticalOctreeInternal*>(getNodeFromPathFW(parentPath(path)));
}

AnalyticalOctreeLeaf* AnalyticalOctreeContainer::getLeafFW(OctreePath path) {
    return classCast<AnalyticalOctreeLeaf*>(getNodeFromPathFW(path));
}

bool AnalyticalOctreeContainer::outlineWithinOctree(const Outline& box) const {
    return m_oOctreeRoot && m_oOctreeRoot->getBox().containsOtherOutline(box, -kEpsilon);
}

Err AnalyticalOctreeContainer::getMidCells(const Outline& box, double tolerance, OctreePaths& cells) const {
    // Without an internal root there is nothing to search, and `cells` is left untouched.
    const AnalyticalOctreeInternal* root = asInternal(getOctreeRoot());
    return root ? root->collectCells(box, tolerance, cells) : Err::BadArguments;
}

// Dividing

/// The ids must all have an outline. Null for an inverted box.
std::shared_ptr<AnalyticalOctreeInternal> AnalyticalOctreeContainer::createInitializedInternalNode(
    const Outline& box, OctreePath path, std::span<const ElementId> ids) const {
    const auto octants = AnalyticalOctree::computeOctantBoxes(box);
    if (!octants) {
        dbgWarn("Unable to divide Analytical Octree octant in eight octants", DebugSeverity::Low);
        return nullptr;
    }
    // Looked up once per element here, rather than once for each of the eight octants.
    const Arr<Outline> outlines = getAllOutlines(ids);
    auto node = std::make_shared<AnalyticalOctreeInternal>(box, path);
    for (int octant = 0; octant < kNumOctants; ++octant) {
        auto leaf = std::make_shared<AnalyticalOctreeLeaf>((*octants)[octant], childPath(path, octant));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // An element goes into each octant that its box meets within the tolerance, so one
            // that lies across a boundary is listed in several leaves.
            if (leaf->octantIntersectsABBox(outlines[i], m_octreeTolerance)) {
                leaf->addElement(ids[i]);
            }
        }
        node->setOctant(octant, std::move(leaf));
    }
    return node;
}

Arr<Outline> AnalyticalOctreeContainer::getAllOutlines(std::span<const ElementId> ids) const {
    Arr<Outline> outlines;
    for (const ElementId id : ids) {
        const Outline* outline = getOutline(id);
        if (!outline) {
            dbgWarn("Element in octree leaf node, but does not have corresponding outline in cell map.",
                    DebugSeverity::Low);
        }
        // An empty box meets no octant, so that the outlines stay in step with the ids.
        outlines.push_back(outline ? *outline : Outline{});
    }
    return outlines;
}

/// On success the leaf is gone.
Err AnalyticalOctreeContainer::divideOctant(AnalyticalOctreeLeaf& leaf) {
    const OctreePath path = leaf.getPath();
    // The root has no parent and cannot be divided here; it is an internal node from the start.
    AnalyticalOctreeInternal* parent = getParentFromPathFW(path);
    if (!parent) {
        return Err::BadArguments;
    }
    // Loops over a copy, because `removeElement` changes the leaf's own list.
    for (const ElementId id : Arr<ElementId>(leaf.getElementsInCell().begin(), leaf.getElementsInCell().end())) {
        if (!getOutline(id)) {
            dbgWarn("Element in octree leaf node, but does not have corresponding outline in cell map.",
                    DebugSeverity::Low);
            leaf.removeElement(id);
        }
    }
    std::shared_ptr<AnalyticalOctreeInternal> node =
        createInitializedInternalNode(leaf.getBox(), path, leaf.getElementsInCell());
    // Up to here the tree still holds the old leaf, so a failure leaves it in place, merely too
    // full.
    if (!node) {
        return Err::Failed;
    }
    // While the self-check rebuilds, the entries go on naming the divided leaf. The comparison
    // that follows reads the nodes alone.
    if (!isOctreeCheckRebuilding() && failed(remapAfterDivide(*node, leaf.getElementsInCell()))) {
        dbgWarn("Unable to remap cells for new Internal Octree Node", DebugSeverity::Low);
        return Err::Failed;
    }
    // Comes last, since this releases the old leaf, whose id list the remapping still reads.
    parent->setOctant(octantOfPath(path, depthOfPath(path)), std::move(node));
    return Err::Ok;
}

// Swaps the path of the divided leaf for those of its new leaves. An element listed under path P
// that meets octants 2 and 6 ends up with the two child paths for 2 and 6 in place of P.
Err AnalyticalOctreeContainer::remapAfterDivide(const AnalyticalOctreeInternal& node, std::span<const ElementId> ids) {
    if (ids.empty()) {
        return Err::BadArguments;
    }
    // The leaves that list each id, gathered in room of their own: a divided leaf has eight.
    InlineArr<OctreePath, kNumOctants> cells;
    for (const ElementId id : ids) {
        if (AnalyticalOctreeCells* entry = m_cellMap.getForWrite(id)) {
            cells.clear();
            node.forEachLeaf([&](const AnalyticalOctreeLeaf& leaf) {
                if (leaf.contains(id)) {
                    cells.push_back(leaf.getPath());
                }
            });
            // Removing first frees a place: an entry with eight paths that swaps one for one stays
            // at eight, whereas adding first would need room for nine.
            entry->removeCell(node.getPath());
            entry->addCells(cells);
        }
    }
    return Err::Ok;
}

// Rebuilding

Err AnalyticalOctreeContainer::resizeOctree(const Outline& box) {
    if (!asInternal(getOctreeRoot())) {
        return Err::Failed;
    }
    Outline needed = getOctreeRoot()->getBox();
    const double width = needed.size().x;
    double growth = -kHuge;
    for (int axis = 0; axis < 3; ++axis) {
        // The farthest that the box sticks out on one of the six sides, negative if it lies well
        // inside.
        growth = std::max({growth, needed.min[axis] - box.min[axis], box.max[axis] - needed.max[axis]});
    }
    if (growth < kEpsilon) {
        return Err::Ok;
    }
    if (width < kEpsilon) {
        return Err::Failed;
    }
    // A shrunk root may lie far from the origin, where its width alone would not reach.
    needed.add(box);
    const Interval range = coordinateRange(needed);
    // For a root from -200 to 200 and a box that reaches 230, growth is 30 and width 400, so the
    // cube runs from -430 to 430. For a root from 1000 to 1100 and a box that reaches 1120, growth
    // and width give just 120, and the upper end of the range decides with 1120. The width at
    // least doubles each time, which keeps rebuilds rare.
    const double halfWidth = std::max({growth + width, -range.low, range.high});
    return rebuild(cubeOver(-halfWidth, halfWidth), m_octreeTolerance);
}

void AnalyticalOctreeContainer::shrinkOctree(const ADocument& doc) {
    if (!m_oOctreeRoot) {
        return;
    }
    const Outline content = getMinimumOctreeOutline();
    const Interval range = coordinateRange(content);
    const Outline target =
        content.isEmpty() ? kDefaultRootBox : cubeOver(range.low, range.high).withMargin(kShrinkMargin);
    // Contents from -30 to 120 give a cube from -80 to 170, which does not hold a root from -200
    // to 200, so the tree is rebuilt. Contents from -180 to 180 would need -230 to 230, and the
    // root stays.
    if (!target.containsOtherOutline(m_oOctreeRoot->getBox(), 0)) {
        rebuild(target, AnalyticalUtil::getAnalyticalSupportTolerance(doc));
    }
}

/// An element that meets no leaf of the new tree is left out.
Err AnalyticalOctreeContainer::rebuild(const Outline& rootBox, double tolerance) {
    // Made before anything is replaced, so that a failure leaves the old tree and map as they
    // were.
    std::shared_ptr<AnalyticalOctreeInternal> root = createInitializedInternalNode(rootBox, kOctreeRootPath);
    if (!root) {
        return Err::Failed;
    }
    m_oOctreeRoot = std::move(root);
    // The old paths mean nothing in the new tree. The map is emptied and filled again by the adds,
    // while the loop runs over the old entries.
    for (const auto& [id, entry] : std::exchange(m_cellMap, {})) {
        OctreePaths cells;
        // Looked up just before each add, as the elements filed earlier may have divided leaves in
        // the meantime.
        if (entry.m_oOutline && succeeded(getMidCells(*entry.m_oOutline, tolerance, cells))) {
            addElementToOctreeAndCellMap(id, cells, *entry.m_oOutline);
        }
    }
    return Err::Ok;
}

void AnalyticalOctreeContainer::upgradePhysicalToAnalytical(const ADocument& doc,
                                                            Map<ElementId, ElementId>& physicalToAnalytical) {
    // Leaves and map are renamed through the same lookup, so that they go on agreeing about the
    // ids.
    const auto toAnalytical = [&](ElementId id) {
        return AnalyticalModel::determineAnalyticalIdFromPhysical(doc, id, &physicalToAnalytical);
    };
    if (AnalyticalOctree* root = AnalyticalOctree::ownNode(m_oOctreeRoot)) {
        root->upgradePhysicalToAnalytical(toAnalytical);
    }
    for (const auto& [id, entry] : std::exchange(m_cellMap, {})) {
        if (const ElementId analyticalId = toAnalytical(id); analyticalId.isElement()) {
            // The entry moves to the new id with its paths and box unchanged.
            m_cellMap.insert(analyticalId, entry);
        }
    }
}

void AnalyticalOctreeContainer::dumpOctreeContainer(ADumpContext& dc, bool lineBreaks) const {
    m_oOctreeRoot ? m_oOctreeRoot->dumpOctree(dc, lineBreaks) : dc.print("Octree has not been initialized\n");
    if (m_cellMap.empty()) {
        dc.print("Analytical Octree cell map is empty\n");
    }
    for (const auto& [id, entry] : m_cellMap) {
        // One line for each element, such as "Cells for (42):0x00000012:0x00000013".
        dc.printf("Cells for (%I64d)", id);
        for (const OctreePath path : entry.m_cells) {
            dc.printf(":0x%08X", path);
        }
        dc.print(entry.m_cells.empty() ? "-- No cells for Element --\n" : "\n");
    }
}

}  // namespace trabeon
