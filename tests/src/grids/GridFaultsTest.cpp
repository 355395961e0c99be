// Where the rules of attachment, taken as first written, would send an element astray.

#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/Grid.h"
#include "grids/attachment/GridAttUtils.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using GridFaults = GridTest;

TEST_F(GridFaults, AColumnLeftOnItsArcStaysWhereItLastCrossed) {
    const ElementId arc = addArcGrid(project, "C", {0, 0, 0}, 5, 0, kPi / 2, kHeights);
    const ElementId line = grid("L", {3, -10, 0}, {3, 10, 0});
    const ElementId id = column({3, 4, 0});
    ASSERT_EQ(attachedGrids(id), (IdSet{arc, line}));
    project.move(line, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {4, 3, 0}));

    project.remove(line);
    EXPECT_EQ(attachedGrids(id), IdSet{arc});
    project.move(arc, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {5, 3, 0}));
}

// An arc and a line that cross twice, in an attachment that has never been told where its element stood.
TEST_F(GridFaults, AnAttachmentThatDoesNotKnowWhereItStoodChoosesNeitherCrossing) {
    const ElementId arc = addArcGrid(project, "C", {0, 0, 0}, 5, 0, kPi, kHeights);
    const ElementId line = grid("L", {-10, 3, 0}, {10, 3, 0});
    StructAttachInfo att(JoinType::Grids);
    att.addRef(StructAttachInfo::makeGridRef(project.get<Grid>(arc)));
    att.addRef(StructAttachInfo::makeGridRef(project.get<Grid>(line)));
    EXPECT_FALSE(att.getRefIntersection(doc(), Plane(kZAxis, kOrigin), nullptr));

    // Once it knows, the crossing nearer to where it stood.
    att.updateRefsForOrientation({RefOrientation{std::atan2(3.0, 4.0)}, RefOrientation{14}});
    const std::optional<RefIntersection> crossing = att.getRefIntersection(doc(), Plane(kZAxis, kOrigin), nullptr);
    ASSERT_TRUE(crossing);
    EXPECT_TRUE(isNear(crossing->point, {4, 3, 0}));
}

// A footing on A/1 under a column holds its grid attachment and, after it, its link to the column. The removals that
// regeneration leaves for later name the attachment and the grid, so that one does not make the next miss what has
// moved into another place.
TEST_F(GridFaults, ALateRemovalActsOnTheAttachmentAndGridThatItWasMeantFor) {
    addFourGrids();
    column({0, 0, 0});
    const ElementId footing = placeFooting(project, addFootingType(project, 4, 4, 1), {0, 0, 0});
    ASSERT_EQ(attachments(footing)->getNumAtt(), 2);
    ASSERT_EQ(attachments(footing)->getAtt(0)->getType(), JoinType::Grids);
    ASSERT_EQ(attachments(footing)->getAtt(1)->getType(), JoinType::Column);

    project.edit("Let go of grid 1", [&] {
        removeAttachmentCB(footing, JoinType::Grids, one)(doc());
        // No longer there: nothing happens.
        removeAttachmentCB(footing, JoinType::Grids, one)(doc());
    });
    EXPECT_EQ(attachedGrids(footing), IdSet{a});
    EXPECT_EQ(attachments(footing)->getNumAtt(), 2);

    project.edit("Let go of all", [&] {
        removeAttachmentCB(footing, JoinType::Grids)(doc());
        // The link to the column now stands first.
        removeAttachmentCB(footing, JoinType::Column)(doc());
    });
    EXPECT_EQ(attachments(footing)->getNumAtt(), 0);
}

TEST_F(GridFaults, AGridThatRunsTheOtherWayIsNoPartner) {
    a = grid("A", {-10, 0, 0}, {40, 0, 0});
    const ElementId id = column({5, 0, 0});
    ASSERT_EQ(attachedGrids(id), IdSet{a});
    // Of several candidates the partner is chosen by its angle, and these two run exactly against A.
    const IdSet against{grid("A'", {40, 0, 0}, {-10, 0, 0}), grid("C", {40, 10, 0}, {-10, 10, 0})};
    EXPECT_FALSE(project.edit(
        "Attach", [&] { return DLLAccess_Trabeon::getInstance().attachInstanceToGrids(doc(), id, against, nullptr); }));
    EXPECT_EQ(attachedGrids(id), IdSet{a});
}

}  // namespace
}  // namespace trabeon
