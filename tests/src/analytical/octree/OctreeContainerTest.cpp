// The tree by itself, with boxes that stand for no element.

#include <random>

#include "analytical/octree/AnalyticalOctreeContainer.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

Outline cubeOf(double low, double high) {
    return {{low, low, low}, {high, high, high}};
}

// The text covers the tree and the cell map together, so comparing two dumps shows a change in
// either.
AString dumpOf(const AnalyticalOctreeContainer& octree) {
    ADumpContext dc;
    octree.dumpOctreeContainer(dc, true);
    return dc.text();
}

// The cells that getMidCells finds are the ones recorded, so leaves and entry agree from the
// start. An ASSERT returns from this helper alone; the calling test runs on.
void file(AnalyticalOctreeContainer& octree, int id, const Outline& box) {
    OctreePaths cells;
    ASSERT_EQ(octree.getMidCells(box, cells), Err::Ok);
    ASSERT_EQ(octree.addElementToOctreeAndCellMap(ElementId(id), cells, box), Err::Ok);
}

/// Each element is in just the leaves that its box meets, and its entry names them.
void expectConsistent(const AnalyticalOctreeContainer& octree) {
    IdSet ids;
    for (const auto& [id, entry] : octree.getCellMap()) {
        OctreePaths met;
        octree.getMidCells(*entry.m_oOutline, met);
        ASSERT_EQ(Arr<OctreePath>(entry.m_cells.begin(), entry.m_cells.end()), Arr<OctreePath>(met.begin(), met.end()))
            << id;
        // This searches the tree rather than the cell map, so it catches an id left behind in a
        // leaf that its box no longer meets.
        ASSERT_EQ(octree.getOctreeRoot()->findAllCellsWithElement(id), met) << id;
        ids.insert(id);
    }
    EXPECT_EQ(octree.getElements(), ids);
}

Owner<AnalyticalOctreeLeaf> leafOf(OctreePath path, std::initializer_list<int> ids) {
    auto leaf = std::make_unique<AnalyticalOctreeLeaf>(Outline{}, path);
    for (const int id : ids) {
        leaf->addElement(ElementId(id));
    }
    return leaf;
}

// Each test gets a fresh tree over -200 to 200, already divided once. The base class is
// constructed first, which lets the member's initializer call doc().
class OctreeContainer : public ModelTest {
protected:
    AnalyticalOctreeContainer octree{doc()};
};

TEST_F(OctreeContainer, PathsLeadToTheOctantsOfTheirBits) {
    // The low three bits of a path hold the depth, and each level puts its octant three bits
    // higher: 5 * 8 + 1 = 0x29, then 3 * 64 + 5 * 8 + 2 = 0xEA.
    static_assert(childPath(kOctreeRootPath, 5) == 0x29 && childPath(0x29, 3) == 0xEA);
    static_assert(depthOfPath(0xEA) == 2 && parentPath(0xEA) == 0x29 && parentPath(0x29) == kOctreeRootPath);

    const AnalyticalOctree& root = *octree.getOctreeRoot();
    // In an octant number 4 stands for the upper half in x, 2 in y and 1 in z, so octant 5 is
    // upper, lower, upper.
    EXPECT_EQ(octree.getNodeFromPath(0x29)->getBox(), (Outline{{0, -200, 0}, {200, 0, 200}}));
    EXPECT_EQ(octree.getNodeFromPath(0xEA), nullptr);
    EXPECT_EQ(root.findCell({1, -1, 1})->getPath(), 0x29u);
    // A point on the dividing plane x = 0 goes to the lower half.
    EXPECT_EQ(root.findCell({0, -1, 1})->getPath(), 0x09u);
    // The root ends at 200, so a tolerance of 1 reaches a box starting at 201 but not one at
    // 201.001.
    EXPECT_TRUE(root.octantIntersectsABBox(cubeOf(201, 202), 1));
    EXPECT_FALSE(root.octantIntersectsABBox(cubeOf(201.001, 202), 1));
    EXPECT_FALSE(AnalyticalOctree::computeOctantBoxes(cubeOf(1, 0)));
}

TEST_F(OctreeContainer, EachAdditionDividesOneLevelDownToTheSeventh) {
    // The point is more than the tolerance inside a leaf of every level.
    const XYZ point{1.5, 1.5, 1.5};
    for (int id = 1; id <= 30; ++id) {
        file(octree, id, Outline::at(point));
        // A leaf takes ten ids. All boxes here are one point, so a division passes the whole list
        // to one child, which waits for the next addition to be divided itself: id 10 leaves depth
        // 1, id 11 makes it 2, and id 16 makes it 7.
        EXPECT_EQ(depthOfPath(octree.getOctreeRoot()->findCell(point)->getPath()), std::clamp(id - 9, 1, 7)) << id;
    }
    EXPECT_EQ(octree.getOctreeRoot()->findCell(point)->getElementsInCell().size(), 30u);
    // getNodeFromPath gives null for a divided node, while getNodeFromPathFW returns the node
    // itself.
    EXPECT_EQ(octree.getNodeFromPath(0x39), nullptr);
    EXPECT_NE(asInternal(octree.getNodeFromPathFW(0x39)), nullptr);
    expectConsistent(octree);
}

TEST_F(OctreeContainer, StaysConsistentAndLeavesItsCopiesAlone) {
    // A fixed seed with a plain modulo repeats the same sequence on every standard library, which
    // the standard distributions do not promise.
    std::mt19937 random(7);
    const auto between = [&](int low, int high) {
        return static_cast<double>(low + static_cast<int>(random() % (high - low)));
    };
    Arr<std::pair<AnalyticalOctreeContainer, AString>> copies;
    for (int step = 1; step <= 400; ++step) {
        const int id = static_cast<int>(random() % 150);
        // Corners spread with the step, so later boxes can pass 200 and force growth. Calls inside
        // braces run left to right, which keeps the sequence fixed.
        const XYZ corner{between(-step, step), between(-step, step), between(-30, 30)};
        const Outline box{corner, corner + XYZ{between(0, 25), between(0, 25), between(0, 10)}};
        // The id may not be filed yet, and removal then reports a failure, so the result is not
        // checked.
        octree.removeElementFromOctreeAndCellMap(ElementId(id));
        // Growth must come before the cells are looked up, because it changes which leaves the box
        // meets.
        ASSERT_EQ(octree.resizeOctree(box), Err::Ok);
        file(octree, id, box);
        if (step % 100 == 0) {
            // The copy shares nodes with the live tree; the text taken now is what it must still
            // give after later steps.
            copies.emplace_back(octree, dumpOf(octree));
        }
    }
    for (const auto& [copy, dump] : copies) {
        EXPECT_EQ(dumpOf(copy), dump);
        expectConsistent(copy);
    }
}

TEST_F(OctreeContainer, AWriteCopiesOnlyTheNodesOnItsWay) {
    const Owner<AnalyticalOctreeContainer> kept = cloneObject(octree);
    EXPECT_EQ(kept->getOctreeRoot(), octree.getOctreeRoot());
    file(octree, 1, cubeOf(50, 60));
    // The box lies wholly in octant 7, so that leaf is replaced in the written tree while octant 6
    // stays shared.
    EXPECT_NE(kept->getNodeFromPath(0x39), octree.getNodeFromPath(0x39));
    EXPECT_EQ(kept->getNodeFromPath(0x31), octree.getNodeFromPath(0x31));
}

TEST_F(OctreeContainer, GrowsAgainAfterShrinkingOffTheOrigin) {
    octree.shrinkOctree(doc());
    EXPECT_EQ(octree.getOctreeRoot()->getBox(), cubeOf(-200, 200));

    AnalyticalOctreeContainer wide(doc(), cubeOf(-1000, 1000));
    file(wide, 1, cubeOf(500, 520));
    file(wide, 2, cubeOf(580, 600));
    wide.shrinkOctree(doc());
    // The elements span 500 to 600, and shrinking leaves 50 on every side.
    EXPECT_EQ(wide.getOctreeRoot()->getBox(), cubeOf(450, 650));

    EXPECT_EQ(wide.resizeOctree(cubeOf(460, 640)), Err::Ok);
    EXPECT_EQ(wide.getOctreeRoot()->getBox(), cubeOf(450, 650));
    EXPECT_EQ(wide.resizeOctree(cubeOf(600, 700)), Err::Ok);
    // Growth goes back to a cube around the origin, out to the farthest coordinate, 700, and does
    // not stretch the off-centre box.
    EXPECT_EQ(wide.getOctreeRoot()->getBox(), cubeOf(-700, 700));
    EXPECT_EQ(wide.getElements(), (IdSet{ElementId(1), ElementId(2)}));
}

TEST_F(OctreeContainer, RefusesWhatItCannotDo) {
    OctreePaths cells;
    EXPECT_EQ(octree.getCellsForElementId(kInvalidId, cells), Err::BadArguments);
    EXPECT_EQ(octree.getCellsForElementId(ElementId(4), cells), Err::NotFound);
    EXPECT_EQ(octree.updateOutline(ElementId(4), cubeOf(0, 1)), Err::NotFound);
    EXPECT_EQ(octree.removeElementFromOctreeAndCellMap(ElementId(4)), Err::Failed);
    EXPECT_EQ(octree.addElementToOctreeAndCellMap(ElementId(4), {}, cubeOf(0, 1)), Err::BadArguments);

    // What a damaged file may hold.
    AnalyticalOctreeContainer damaged;
    EXPECT_EQ(damaged.resizeOctree(cubeOf(0, 1)), Err::Failed);
    EXPECT_EQ(dumpOf(damaged), "Octree has not been initialized\nAnalytical Octree cell map is empty\n");
    // A root has to be a divided node, so a bare leaf in its place is refused too.
    damaged.setOctreeRoot(leafOf(kOctreeRootPath, {}));
    EXPECT_EQ(damaged.resizeOctree(cubeOf(0, 1)), Err::Failed);
    EXPECT_EQ(damaged.getMidCells(cubeOf(0, 1), cells), Err::BadArguments);
}

TEST_F(OctreeContainer, ADivisionDropsAListedIdThatHasNoBox) {
    expectDebugWarning("does not have corresponding outline in cell map");
    for (int id = 1; id <= 11; ++id) {
        file(octree, id, cubeOf(50, 60));
        // Id 3 stays listed in the leaf but loses its entry. The eleventh addition divides the
        // leaf and needs a box to place each id, so id 3 is dropped.
        octree.getCellMapFW().erase(ElementId(3));
    }
    expectConsistent(octree);
}

TEST(OctreeNodes, CompareByContentWhereOnlyOneIsDivided) {
    const auto differences = [](const AnalyticalOctree& a, const AnalyticalOctree* b) {
        OctreeDifferences found;
        a.equivalence(b, found);
        return std::pair(found.structure, found.content);
    };
    using Found = std::pair<Arr<OctreePath>, Arr<OctreePath>>;
    AnalyticalOctreeInternal divided(Outline{}, 0x29);
    divided.setOctant(0, leafOf(0x2A, {3}));
    divided.setOctant(3, leafOf(0xEA, {5, 3}));
    AnalyticalOctreeInternal gappy(Outline{}, 0x29);
    gappy.setOctant(0, leafOf(0x2A, {4}));

    EXPECT_EQ(differences(*leafOf(0x29, {3, 5}), leafOf(0x29, {5, 3}).get()), Found());
    EXPECT_EQ(differences(*leafOf(0x29, {3, -1}), leafOf(0x29, {3, -1}).get()), Found({}, {0x29}));
    // The ids below a divided node are merged before the comparison: {3} and {5, 3} equal the
    // leaf's {3, 5}.
    EXPECT_EQ(differences(*leafOf(0x29, {3, 5}), &divided), Found());
    EXPECT_EQ(differences(divided, leafOf(0x29, {3}).get()), Found({}, {0x29}));
    // Both have a leaf at 0x2A, with different ids, but just one has a child at 0xEA, which counts
    // as structure.
    EXPECT_EQ(differences(gappy, &divided), Found({0xEA}, {0x2A}));
    EXPECT_EQ(differences(divided, nullptr), Found({0x29}, {}));
}

TEST(OctreeNodes, DumpTheirBoxesPathsAndIds) {
    AnalyticalOctreeInternal root(cubeOf(0, 2), kOctreeRootPath);
    auto leaf = std::make_unique<AnalyticalOctreeLeaf>(cubeOf(1, 2), 0x39);
    leaf->addElement(ElementId(12));
    leaf->addElement(ElementId(7));
    root.setOctant(7, std::move(leaf));
    ADumpContext dc;
    root.dumpOctree(dc, false);
    // Empty octants are printed as well, and ids appear in the order they were added, 12 before 7.
    EXPECT_EQ(dc.text(),
              "   >> Begin Octree Internal -- BBox:(0.000, 0.000, 0.000) to (2.000, 2.000, 2.000)::Bitmask=0x00000000\n"
              "   >> Children::NULL NODE::NULL NODE::NULL NODE::NULL NODE::NULL NODE::NULL NODE::NULL NODE:"
              ":LEAF(0x00000039):\n"
              "      >> Begin Octree Leaf -- BBox:(1.000, 1.000, 1.000) to (2.000, 2.000, 2.000)::Bitmask=0x00000039\n"
              "       Elements::12::7:\n"
              "      << End Octree Leaf\n"
              "   << End Octree Internal --\n");
}

}  // namespace
}  // namespace trabeon
