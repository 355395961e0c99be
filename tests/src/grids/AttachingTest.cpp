#include "app/Selecting.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/Grid.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "grids/attachment/GridAttUtils.h"
#include "module/TrabeonFailures.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using Attaching = GridTest;

TEST_F(Attaching, APlacedColumnTakesTheGridsThatRunThroughItUpToTheirEnds) {
    // Grid A runs along y = 0 from x = -10 to 40, grid 2 along x = 30 from y = -10 to 30.
    addFourGrids();
    const struct {
        XYZ base;
        IdSet grids;
    } cases[] = {
        {{0, 0, 0}, {a, one}}, {{30, 15, 0}, {two}}, {{39.9995, 0, 0}, {a}},
        {{40.0005, 0, 0}, {}}, {{41, 0, 0}, {}},     {{15, 10, 0}, {}},
    };
    for (const auto& [base, grids] : cases) {
        EXPECT_EQ(attachedGrids(column(base)), grids) << base;
    }
}

TEST_F(Attaching, APlacedColumnTakesASlopingLengthenedShortenedOrMovedGridOnlyOnItsLineAndWithinItsEnds) {
    // D runs at a slope from (0, 0) and is lengthened from (20, 10) to (40, 20). E runs along x = 50 and is shortened
    // to start at y = 20. F is moved from x = 60 to x = 70. The placed column stands on a grid only where its base lies
    // on the grid's line, within a billionth of a foot, and between the grid's ends as they are now.
    const ElementId d = grid("D", {0, 0, 0}, {20, 10, 0});
    setGridEnd(project, d, 1, {40, 20, 0});
    const ElementId e = grid("E", {50, 0, 0}, {50, 40, 0});
    setGridEnd(project, e, 0, {50, 20, 0});
    const ElementId f = grid("F", {60, 0, 0}, {60, 40, 0});
    project.move(f, {10, 0, 0});
    const struct {
        XYZ base;
        IdSet grids;
    } cases[] = {
        {{10, 5, 0}, {d}},        {{30, 15, 0}, {d}}, {{30, 15, 5}, {d}}, {{30, 15.001, 0}, {}},
        {{30, 15 + 1e-6, 0}, {}}, {{50, 30, 0}, {e}}, {{50, 10, 0}, {}},  {{50, 20.0005, 0}, {e}},
        {{50, 19.9995, 0}, {}},   {{70, 10, 0}, {f}}, {{60, 10, 0}, {}},
    };
    for (const auto& [base, grids] : cases) {
        EXPECT_EQ(attachedGrids(column(base)), grids) << base;
    }
}

TEST_F(Attaching, AFootingFollowsItsColumnOnceTheColumnLeavesItsOutline) {
    addFourGrids();
    const ElementId col = column({0, 0, 0});
    const ElementId footing = placeFooting(project, addFootingType(project, 4, 4, 1), {0.5, 0.5, 0});
    const StructAttachInfo* link = attachments(footing)->findAtt(JoinType::Column);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->getRefOwnerIds(), IdSet{col});

    project.move(one, {1, 0, 0});
    EXPECT_TRUE(isNear(origin(col), {1, 0, 0}));
    EXPECT_TRUE(isNear(origin(footing), {0.5, 0.5, 0}));

    project.move(one, {4, 0, 0});
    EXPECT_TRUE(isNear(origin(col), {5, 0, 0}));
    EXPECT_TRUE(isNear(origin(footing), {5, 0, 0}));
    EXPECT_TRUE(project.messages().empty());

    project.set(col, ParamId::baseOffset, -1.0);
    // The origin of a footing is its top.
    EXPECT_NEAR(origin(footing).z, -1, 1e-9);
    const Arr<FailureMessage> warnings = reported(JoinElementsFailures::FootingWillMoveToBottom);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].getFailingElements(), (IdSet{col, footing}));
    EXPECT_EQ(project.messages().size(), 1u);

    project.move(footing, {0, 10, 0});
    EXPECT_FALSE(attachments(footing)->findAtt(JoinType::Column));
    project.undo();
    ASSERT_TRUE(attachments(footing)->findAtt(JoinType::Column));
    project.remove(col);
    EXPECT_TRUE(project.contains(footing));
    EXPECT_EQ(attachments(footing)->getNumAtt(), 0);
}

// A column whose base is attached to its footing follows the footing, and the footing stops following the column.
TEST_F(Attaching, AFootingLetsGoOfAColumnWhoseBaseIsAttachedToIt) {
    const ElementId col = column({0, 0, 0});
    const ElementId footing = placeFooting(project, addFootingType(project, 4, 4, 1), {0.5, 0.5, 0});
    ASSERT_TRUE(attachments(footing)->findAtt(JoinType::Column));
    attachColumn(project, col, 0, footing);
    EXPECT_FALSE(attachments(footing)->findAtt(JoinType::Column));
    project.move(col, {10, 0, 0});
    EXPECT_TRUE(isNear(origin(footing), {0.5, 0.5, 0}));
    project.undo();
    project.undo();
    EXPECT_TRUE(attachments(footing)->findAtt(JoinType::Column));
}

// A footing 1 high with its top at 0, and a column 10 high half a foot from its axis.
TEST_F(Attaching, AFootingIsAsFarFromAColumnAsItMustMoveToStandUnderIt) {
    const ElementId footing = placeFooting(project, addFootingType(project, 4, 4, 1), {0.5, 0, 0});
    const auto distanceTo = [&](ElementId col) {
        return DLLAccess_Trabeon::getInstance().getAttachToInstanceDistance(project.get(footing), project.get(col));
    };
    // Its base 0.25 below the footing's top: 0.5 across and 0.25 down.
    EXPECT_NEAR(distanceTo(column({0, 0, -0.25}, 9.75)), 0.75, 1e-9);
    // 0.25 above, the footing's top lies 10.25 below the column's, more than the taller of the two.
    EXPECT_EQ(distanceTo(column({0, 0, 0.25}, 10.25)), kHuge);
    // Outside the footing's outline.
    EXPECT_EQ(distanceTo(column({3, 0, 0}, 10)), kHuge);
}

TEST_F(Attaching, EachEndOfASlantedColumnFollowsItsOwnGrids) {
    addFourGrids();
    const ElementId id =
        placeSlantedColumn(project, columnType, {0, 0, 0}, {30, 20, 10}, SlantedOrVericalColumnType::SlantedByAngle);
    const AttachmentData& data = *attachments(id);
    ASSERT_TRUE(data.findAtt(JoinType::BaseGrids));
    ASSERT_TRUE(data.findAtt(JoinType::TopGrids));
    EXPECT_EQ(data.findAtt(JoinType::BaseGrids)->getRefOwnerIds(), (IdSet{a, one}));
    EXPECT_EQ(data.findAtt(JoinType::TopGrids)->getRefOwnerIds(), (IdSet{b, two}));
    EXPECT_EQ(instance(id).getColumnType(), SlantedOrVericalColumnType::SlantedByEnds);
    EXPECT_EQ(mark(id), "");
    EXPECT_FALSE(project.get(id).isParameterModifiable(ParamId::columnLocationMark));

    project.move(two, {2, 0, 0});
    EXPECT_TRUE(isNear(instance(id).getEnds()[1], {32, 20, 10}));
    EXPECT_TRUE(isNear(instance(id).getEnds()[0], {0, 0, 0}));

    project.set(id, ParamId::topMovesWithGrids, false);
    project.move(two, {2, 0, 0});
    EXPECT_TRUE(isNear(instance(id).getEnds()[1], {32, 20, 10}));
}

TEST_F(Attaching, AColumnEndMayTakeAGridThatItStandsOnAndHasNoneOfItsOwn) {
    addFourGrids();
    const ElementId slanted =
        placeSlantedColumn(project, columnType, {0, 0, 0}, {30, 20, 10}, SlantedOrVericalColumnType::SlantedByAngle);
    // Both ends already hold two grids each.
    EXPECT_FALSE(GridAttUtils::canAttachSlantedColumnToGrid(doc(), project.get<Grid>(a), instance(slanted)));

    // A column without a drive curve is measured where its centre planes cross its own level plane: at (0, 20).
    const ElementId vertical = column({0, 20, 0});
    ASSERT_FALSE(instance(vertical).isCurveDrivenColumn());
    EXPECT_TRUE(GridAttUtils::canAttachSlantedColumnToGrid(doc(), project.get<Grid>(b), instance(vertical)));
    EXPECT_FALSE(GridAttUtils::canAttachSlantedColumnToGrid(doc(), project.get<Grid>(two), instance(vertical)));
}

TEST_F(Attaching, OfThreeGridsThroughAPointTheChosenMarkDecides) {
    a = grid("A", {-10, 0, 0}, {40, 0, 0});
    one = grid("1", {0, -10, 0}, {0, 30, 0});
    const ElementId x = grid("X", {-10, -10, 0}, {20, 20, 0});
    const ElementId id = column({0, 0, 0});
    ASSERT_EQ(refs(id).getNumRefs(), 3);
    for (const GridIntRef& ref : refs(id).getGridIntRefs()) {
        EXPECT_EQ(ref.getType(), GridIntRefType::On);
    }
    EXPECT_EQ(attachedGrids(id), (IdSet{a, one}));

    project.setText(id, ParamId::columnLocationMark, "A-X");
    EXPECT_EQ(attachedGrids(id), IdSet{a});
    project.move(one, {3, 0, 0});
    EXPECT_TRUE(isNear(origin(id), {0, 0, 0}));
    EXPECT_EQ(mark(id), "A-X");

    project.remove(x);
    const auto& data = *instance(id).getUserData<StructColumnUserData>();
    EXPECT_EQ(data.getUserSelectedGrid(0), kInvalidId);
    EXPECT_EQ(data.getUserSelectedGrid(1), kInvalidId);
    EXPECT_EQ(data.getAssignToGrid(), 0);
}

TEST_F(Attaching, AGroupedColumnLetsGoOfTheGridsLeftOutside) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    group(project, {id});
    EXPECT_TRUE(attachedGrids(id).empty());
    const Arr<FailureMessage> warnings = reported(JoinElementsFailures::StructGroupMemberWillDetachFromGrid);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].getFailingElements(), (IdSet{a, one, id}));
}

}  // namespace
}  // namespace trabeon
