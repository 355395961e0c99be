// The octree as it follows a model, and the search for neighbours in it.

#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "app/AnalyticalChecks.h"
#include "database/files/DocumentFile.h"
#include "database/files/StoredDocument.h"
#include "foundation/Options.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

using NeighborOptions = AnalyticalOctreeNeighborOptions;

// The helpers column, beam and floor return the id of the analytical model, which is what the
// octree files; memberOf leads to the element that is moved or removed. Changes go through the
// project, and the tests then read what the tracker made of them.
class OctreeTracking : public TrackerTest {
protected:
    double halfWidth() { return octree().getOctreeRoot()->getMaxPoint().x; }
    IdSet neighborsOf(ElementId id, const NeighborOptions& options = {}) {
        // The search runs while the helper is constructed, so each call sees the tree as it is
        // now.
        return AnalyticalOctreeNeighborHelper(&octreeTracker(), options, id).extractAllNeighborIds();
    }
};

TEST_F(OctreeTracking, GrowsForAMemberOutsideIt) {
    const ElementId first = column(10, 10);
    ADumpContext dc;
    octreeTracker().dumpOctreeTracker(dc, true);
    // The column stands on z = 0, the plane between octants 6 and 7, and is therefore listed in
    // both.
    EXPECT_TRUE(dc.text().ends_with(formatString("Cells for (%d):0x00000031:0x00000039\n", first))) << dc.text();

    const ElementId far = column(250, 10, 5, 15);
    // The new column at x = 250 is outside the first 200. The root grows evenly about the origin
    // and ends 200 beyond it.
    EXPECT_EQ(octree().getOctreeRoot()->getBox(), (Outline{{-450, -450, -450}, {450, 450, 450}}));
    EXPECT_EQ(cellsOf(far), OctreePaths{0x39});
    EXPECT_EQ(cellsOf(first), (OctreePaths{0x31, 0x39}));
    // Just the last transaction's additions count as new, so the first column is no longer among
    // them.
    EXPECT_EQ(octreeTracker().getNewElements(), IdSet{far});

    project.undo();
    EXPECT_EQ(halfWidth(), 200);
    EXPECT_EQ(octree().getElements(), IdSet{first});
}

TEST_F(OctreeTracking, TheEleventhMemberDividesALeafForGood) {
    Map<int, ElementId> columnAt;
    IdSet members;
    for (int x = 10; x <= 110; x += 10) {
        // The size is read before each addition, so the last pass sees a full but undivided leaf
        // of ten.
        EXPECT_EQ(asLeaf(octree().getNodeFromPath(0x39))->getElementsInCell().size(), members.size());
        columnAt[x] = column(x, 10, 5, 15);
        members.insert(memberOf(columnAt[x]));
    }
    for (const auto& [x, id] : columnAt) {
        // Leaf 0x39 covers 0 to 200 and is divided at 100. The column at 90 goes to child 0, the
        // one at 110 to child 4, and the one at 100 lies on the plane and goes to both.
        EXPECT_EQ(cellsOf(id), x < 100   ? OctreePaths{0x3A}
                               : x > 100 ? OctreePaths{0x13A}
                                         : (OctreePaths{0x3A, 0x13A}))
            << x;
    }
    checkAnalyticalOctree(project);
    EXPECT_EQ(journalTexts(JournalEntry::Kind::Comment), Arr<AString>{});

    project.remove(members);
    EXPECT_TRUE(octree().getCellMap().empty());
    EXPECT_TRUE(octree().getElements().empty());
    // Emptied leaves are not merged again, so the division outlasts the members that caused it.
    EXPECT_NE(octree().getNodeFromPath(0x3A), nullptr);
}

TEST_F(OctreeTracking, AMovedMemberLeavesItsLeavesAndEntersOthers) {
    const ElementId id = column(10, 10);
    project.move(memberOf(id), {-10, 0, 0});
    // At x = 0 the column touches the planes of both x and z, so it is in four octants: 2, 3, 6
    // and 7.
    EXPECT_EQ(cellsOf(id), (OctreePaths{0x11, 0x19, 0x31, 0x39}));
    project.move(memberOf(id), {-10, 0, 0});
    // Searching the tree itself shows that octants 6 and 7 have really let go of the id.
    EXPECT_EQ(octree().getOctreeRoot()->findAllCellsWithElement(id), (OctreePaths{0x11, 0x19}));
    project.move(memberOf(id), {-10, 0, 0});
    EXPECT_TRUE(octree().getOutline(id)->isAlmostEqual({{-20, 10, 0}, {-20, 10, 10}}));
    // A moved element is updated in place and does not count as new.
    EXPECT_TRUE(octreeTracker().getNewElements().empty());

    project.set(memberOf(id), ParamId::enableAnalyticalModel, false);
    EXPECT_FALSE(octreeTracker().isElementInOctree(id));
}

TEST_F(OctreeTracking, AMemberLeavesTheOctreeForASecondaryOptionAndComesBackWhereItNowIs) {
    const ElementId id = column(10, 10);
    const ElementId secondary = addDesignOption(project, "B", false);
    moveToDesignOption(project, {memberOf(id)}, secondary);
    EXPECT_FALSE(octreeTracker().isElementInOctree(id));

    project.move(memberOf(id), {-10, 0, 0});
    // The invalid id stands for no design option, so this puts the member back into the main
    // model.
    moveToDesignOption(project, {memberOf(id)}, kInvalidId);
    ASSERT_TRUE(octreeTracker().isElementInOctree(id));
    // The move from x = 10 to 0 happened while the model was out of the tree, so the box has to be
    // worked out afresh on return.
    EXPECT_TRUE(octree().getOutline(id)->isAlmostEqual({{0, 10, 0}, {0, 10, 10}}));
    project.undo();
    EXPECT_FALSE(octreeTracker().isElementInOctree(id));
}

TEST_F(OctreeTracking, AFileHoldsTheCellsOfAnElementAsASetAndADamagedOneOpensWithThemInOrder) {
    const ElementId id = column(10, 10);
    ASSERT_EQ(cellsOf(id), (OctreePaths{0x31, 0x39}));
    const AString saved = saveDocumentToBytes(doc());
    // Returns a reference into the stored file, so assigning to the result edits the file. In each
    // map entry, item 0 is the id and item 1 the value.
    const auto cellsInFile = [&](StoredDocument& file) -> StoredValue& {
        for (StoredValue& entry : file.element(octreeTracker().getId())["m_oOctreeContainer"]["m_cellMap"].items()) {
            if (entry[0].as<ElementId>() == id) {
                return entry[1]["m_cells"];
            }
        }
        throw std::runtime_error("the element has no entry in the file");
    };

    StoredDocument asSet(saved);
    cellsInFile(asSet) = OctreePaths{0x39, 0x31};
    // OctreePaths orders its paths itself, so the reversed list is written as the same bytes.
    EXPECT_EQ(asSet.toBytes(), saved);

    StoredDocument damaged(saved);
    // A plain array keeps the wrong order and the repeated 0x39, which a set could not hold.
    cellsInFile(damaged) = Arr<OctreePath>{0x39, 0x31, 0x39};
    continueWith(damaged.open());
    // Taken after continueWith, because octree() then belongs to the opened document.
    const OctreeCellPaths& opened = octree().getCellMap().at(id).m_cells;
    EXPECT_EQ(Arr<OctreePath>(opened.begin(), opened.end()), (Arr<OctreePath>{0x31, 0x39}));
    EXPECT_EQ(saveDocumentToBytes(doc()), saved);
}

TEST_F(OctreeTracking, TheSelfCheckLeavesATreeThatItHadToGrowSound) {
    IdSet ids;
    for (int x = 10; x <= 110; x += 10) {
        ids.insert(column(x, 10, 5, 15));
    }
    Options::setDontUpdateAnalyticalSupportInfo(true);
    // Moves one column from x = 10 to 250, outside the root, after the eleven columns have already
    // divided a leaf.
    project.move(memberOf(*ids.begin()), {240, 0, 0});
    checkAnalyticalOctree(project);

    EXPECT_EQ(halfWidth(), 450);
    for (const ElementId id : ids) {
        // The recorded cells must match a search of the tree, which would fail if growth had left
        // old paths behind.
        EXPECT_EQ(cellsOf(id), octree().getOctreeRoot()->findAllCellsWithElement(id));
    }
}

TEST_F(OctreeTracking, NeighboursAreWhatComesWithinTheTolerance) {
    const ElementId girder = beam({10, 10, 10}, {30, 10, 10});
    const ElementId under = column(20, 10);
    const ElementId beside = column(20, 13);
    const ElementId crossing = beam({25, 10, 10}, {25, 30, 10});
    column(-50, 10);

    EXPECT_EQ(neighborsOf(girder), (IdSet{under, crossing}));
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().setTolerance(3)), (IdSet{under, beside, crossing}));
    // Without outlines, sharing a leaf is enough: the column 3 away counts, while the one at x =
    // -50 is in other octants.
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().setUseOutlines(false)), (IdSet{under, beside, crossing}));
    // Without the filter the element finds itself as well.
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().setDoFilter(false)), (IdSet{girder, under, crossing}));
    // Beams follow columns in plan, and columns follow beams in height.
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().useOnlyFollowers(true)), IdSet{under});
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().useOnlyFollowers(true).setXYFlag(true)), IdSet{});
    EXPECT_EQ(neighborsOf(under, NeighborOptions().useOnlyFollowers(true).setXYFlag(true)), IdSet{girder});

    // The first search is wide, and filterByOutline then narrows it to 1. The id ground is not in
    // the tree and gets no key, yet the search succeeds because other ids are found; alone it
    // gives NotFound. A key that loses all its neighbours stays with an empty list.
    AnalyticalOctreeNeighborHelper search(&octreeTracker(), NeighborOptions().setUseOutlines(false),
                                          {ground, girder, beside});
    search.filterByOutline(doc(), 1);
    EXPECT_EQ(search.getCreationErr(), Err::Ok);
    EXPECT_EQ(search.getNeighborMap(),
              (AnalyticalOctreeNeighborHelper::NeighborMap{{girder, {under, crossing}}, {beside, {}}}));

    EXPECT_EQ(AnalyticalOctreeNeighborHelper(&octreeTracker(), {}, ground).getCreationErr(), Err::NotFound);
    EXPECT_EQ(AnalyticalOctreeNeighborHelper(&octreeTracker(), {}, kInvalidId).getCreationErr(), Err::Failed);
    EXPECT_EQ(AnalyticalOctreeNeighborHelper(nullptr, {}, girder).getCreationErr(), Err::Failed);
}

// Columns close together divide the leaves along their row, so that a beam over the row lies in many more leaves
// than a search keeps in itself: every column under it is found, in whichever leaf it stands.
TEST_F(OctreeTracking, ABeamOverManyLeavesFindsTheColumnsInEachOfThem) {
    IdSet posts;
    for (int x = 0; x <= 120; ++x) {
        // Dividing by 2.0 spaces 121 columns half a unit apart from 0 to 60; integer division
        // would put them in pairs on the same spot.
        posts.insert(column(x / 2.0, 10));
    }
    const ElementId girder = beam({0, 10, 10}, {60, 10, 10});
    // Makes sure that the model really spreads the beam widely, since the test would prove little
    // with few leaves.
    EXPECT_GT(cellsOf(girder).size(), 16u);
    EXPECT_EQ(neighborsOf(girder), posts);
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().setTolerance(3)), posts);
}

TEST_F(OctreeTracking, AWideSearchLooksBeyondTheLeavesOfTheElement) {
    const ElementId post = column(-1.2, 5);
    const ElementId girder = beam({1.2, 5, 10}, {15, 5, 10});
    // Both ends are 1.2 from the plane x = 0, more than the leaves' tolerance, so the two share no
    // leaf although they are just 2.4 apart.
    EXPECT_EQ(cellsOf(post), (OctreePaths{0x11, 0x19}));
    EXPECT_EQ(cellsOf(girder), OctreePaths{0x39});
    EXPECT_EQ(neighborsOf(girder), IdSet{});
    EXPECT_EQ(neighborsOf(girder, NeighborOptions().setTolerance(3)), IdSet{post});
    EXPECT_TRUE(isNear(project.get<AnalyticalModel>(girder).getCurve()->getEnd(0), {1.2, 5, 10}));

    // A raised tolerance reaches beyond the leaves, and so the beam now follows the column.
    changeStructuralSettings(project, [](auto& settings) { settings.setAnalyticalModelHorizontalAutofixTolerance(3); });
    EXPECT_TRUE(isNear(project.get<AnalyticalModel>(girder).getCurve()->getEnd(0), {-1.2, 5, 10}));
    // The framing cell is looked up on the member, not on its analytical model, and end 0 is the
    // one that was pulled to the column.
    EXPECT_EQ(AnalyticalFramingCell::getFramingCell(&project.get(memberOf(girder)))->getLeaderXY(0), post);
}

TEST_F(OctreeTracking, SlabsGiveWayToTheirEdges) {
    const ElementId slab = floor({10, 10, 10}, {30, 30, 10});
    const ElementId edgeBeam = beam({15, 10, 10}, {25, 10, 10});
    AnalyticalOctreeNeighborHelper search(&octreeTracker(), {}, IdSet{slab, edgeBeam});
    bool converted = false;
    ASSERT_EQ(search.convertFloorsToCurveElems(&converted), Err::Ok);

    EXPECT_TRUE(converted);
    // The slab keeps its key beside the beam and the four new edges: 1 + 1 + 4 = 6.
    EXPECT_EQ(search.extractAllKeyIds().size(), 6u);
    const Arr<ElementId> nearBeam = search.getNeighborMap().at(edgeBeam);
    ASSERT_EQ(nearBeam.size(), 1u);
    const ElementId southEdge = *nearBeam.begin();
    EXPECT_TRUE(AnalyticalOctreeContainer::getOutlineForCurveElem(doc(), southEdge)
                    .isAlmostEqual({{10, 10, 10}, {30, 10, 10}}));

    // Each edge has taken over the slab's neighbour, but only one lies near it.
    const auto edgesWithBeam = [&] {
        return std::ranges::count_if(search.getNeighborMap(), [&](const auto& entry) {
            // The binary search relies on the neighbour lists being sorted. The slab's own key is
            // left out so that edges alone are counted.
            return entry.first != slab && std::ranges::binary_search(entry.second, edgeBeam);
        });
    };
    EXPECT_EQ(edgesWithBeam(), 4);
    search.filterByOutline(doc(), 1);
    // The beam lies on the edge at y = 10. The side edges at x = 10 and 30 are 5 from its ends and
    // the far edge is 20 away, so a tolerance of 1 drops those three.
    EXPECT_EQ(edgesWithBeam(), 1);
}

}  // namespace
}  // namespace trabeon
