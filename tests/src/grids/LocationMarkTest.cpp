/*
 * Checks how a column's references to grid crossings turn into its location mark, and what changes
 * them: the units, a grid's name, the column's place and its style. Each case places a column
 * among the four grids, then compares the tracker's record with the parameter and the column's
 * stored choice.
 */
#include "app/Settings.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using LocationMark = GridTest;

TEST_F(LocationMark, NearIntersectionsAreChoicesUntilTheUnitsNarrowThem) {
    addFourGrids();
    const ElementId oneA = grid("1a", {2, -10, 0}, {2, 30, 0});
    // The column covers 0.4 to 1.4 in x and 1 to 2 in y, so neither crossing lies under it. A/1 is
    // about 1.749 away and A/1a about 1.860, a difference of 0.111 that the initial units let pass
    // as a tie.
    const ElementId id = column({0.9, 1.5, 0});
    ASSERT_EQ(refs(id).getNumRefs(), 2);
    EXPECT_EQ(refs(id).getType(), GridIntRefType::Near);
    const GridIntRef& first = refs(id).getGridIntRefs()[0];
    const GridIntRef& second = refs(id).getGridIntRefs()[1];
    EXPECT_TRUE(isSameGridPair(first.getGrids(), {a, one}));
    EXPECT_NEAR(first.getDistance(), std::hypot(0.9, 1.5), 1e-9);
    EXPECT_TRUE(isSameGridPair(second.getGrids(), {a, oneA}));
    EXPECT_NEAR(second.getDistance(), std::hypot(1.1, 1.5), 1e-9);
    EXPECT_TRUE(project.get(id).isParameterModifiable(ParamId::columnLocationMark));

    const Arr<AString> marks = GridNetTrackerProxy::getGridIntersectionTexts(doc(), id);
    ASSERT_EQ(marks.size(), 2u);
    // Setting the mark picks a crossing by its text, and the stored choice becomes that text's
    // index, here 1.
    project.setText(id, ParamId::columnLocationMark, marks[1]);
    EXPECT_EQ(mark(id), marks[1]);
    EXPECT_EQ(project.get<FamilyInstance>(id).getUserData<StructColumnUserData>()->getAssignToGrid(), 1);
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.setText(id, ParamId::columnLocationMark, "Z-9"); }));

    // In these units the 0.111 is too much and A/1a drops out. The choice of index 1 would then
    // point past the single reference, so it returns to 0.
    setUnits(project, AUnits(UnitSystem::Metric));
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {a, one}));
    const auto& data = *project.get<FamilyInstance>(id).getUserData<StructColumnUserData>();
    EXPECT_EQ(data.getAssignToGrid(), 0);
    EXPECT_EQ(data.getUserSelectedGrid(0), kInvalidId);
    EXPECT_EQ(data.getUserSelectedGrid(1), kInvalidId);
    EXPECT_TRUE(mark(id).starts_with("A("));
    EXPECT_NE(mark(id).find("-1("), AString::npos);

    rename(project, a, "X");
    EXPECT_TRUE(mark(id).starts_with("X("));
}

TEST_F(LocationMark, AnIntersectionUnderAColumnHigherUpIsWithinIt) {
    addFourGrids();
    // The column covers 29.8 to 30.8 by 19.7 to 20.7, which takes in B/2 at (30, 20) although its
    // base is at height 20.
    const ElementId id = column({30.3, 20.2, 20}, 30);
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_EQ(refs(id).getGridIntRefs()[0].getType(), GridIntRefType::Within);
    EXPECT_TRUE(isSameGridPair(refs(id).getGridIntRefs()[0].getGrids(), {b, two}));
    EXPECT_NEAR(refs(id).getGridIntRefs()[0].getDistance(), std::hypot(0.3, 0.2), 1e-9);
}

TEST_F(LocationMark, ASlantedColumnStandsAtNoIntersection) {
    addFourGrids();
    const ElementId id = column({0, 0, 0});
    ASSERT_EQ(refs(id).getNumRefs(), 1);
    const AString onGrids = mark(id);
    EXPECT_FALSE(onGrids.empty());

    project.set(id, ParamId::columnStyle, SlantedOrVericalColumnType::SlantedByEnds);
    EXPECT_EQ(refs(id).getNumRefs(), 0);
    EXPECT_EQ(mark(id), "");

    // The references and the mark come back from the column's unchanged position, without
    // attaching it again.
    project.set(id, ParamId::columnStyle, SlantedOrVericalColumnType::Vertical);
    EXPECT_EQ(refs(id).getNumRefs(), 1);
    EXPECT_EQ(mark(id), onGrids);
}

}  // namespace
}  // namespace trabeon
