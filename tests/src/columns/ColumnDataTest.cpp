/*
 * Checks what a structural column keeps about itself and how that follows its surroundings:
 * quantities, coping, grid switches, slant, attachments, analytical model and reactions. Most
 * tests place a column, alter it or something near it through the project, and read the instance,
 * its parameters or its user data afterwards. Several answers depend on both ends together, so the
 * order in which beams, grids or attachments are added is part of the check.
 */
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "app/Building.h"
#include "app/EndAdjustment.h"
#include "app/Settings.h"
#include "app/Supports.h"
#include "columns/ColumnExtension.h"
#include "database/failures/HostFailures.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "families/solids/CutPairGStep.h"
#include "grids/attachment/AttachmentData.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

using ColumnData = ColumnTest;

TEST_F(ColumnData, QuantitiesFollowTheLength) {
    // A perimeter of 3 makes the surface easy to follow: 3 x 12 = 36 at first, and 3 x 15 = 45
    // once the roof is raised.
    project.set(columnType, ParamId::sectionPerimeter, 3.0);
    const ElementId id = column();
    project.set(id, ParamId::structuralMaterial, addMaterial(project, "Dense steel", 200));
    EXPECT_TRUE(lists(id, ParamId::surfaceArea));
    EXPECT_DOUBLE_EQ(number(id, ParamId::surfaceArea), 36);

    // The column itself is not edited. Its top follows the roof level, and the quantities must be
    // worked out again from the new length of 15.
    project.set(roof, ParamId::levelElevation, 15.0);
    EXPECT_DOUBLE_EQ(number(id, ParamId::surfaceArea), 45);
    EXPECT_NEAR(number(id, ParamId::exactWeight), 200 * kSectionArea * 15, 1e-6);

    // A concrete column must not offer the weight and the top connection type, so the parameter
    // list depends on the material of the type.
    const ElementId concrete =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1, StructuralMaterialType::Concrete),
                    {9, 0, 0}, 15.0);
    EXPECT_FALSE(lists(concrete, ParamId::weight));
    EXPECT_FALSE(lists(concrete, ParamId::topConnectionType));
}

TEST_F(ColumnData, TheCopingDistanceShowsOnceTheColumnIsCoped) {
    const ElementId id = column();
    const ElementId girder = beam({-5, 0, 12}, {5, 0, 12});
    EXPECT_FALSE(lists(id, ParamId::copingDistance));

    // The beam alone was not enough to list the distance. It takes the cut step with coped set,
    // and the value then starts at 1/12.
    project.edit("Cope", [&] { CutPairGStep::addCutPairStep(doc().require(id), girder, {.coped = true}); });
    EXPECT_TRUE(lists(id, ParamId::copingDistance));
    EXPECT_DOUBLE_EQ(number(id, ParamId::copingDistance), 1.0 / 12);

    project.set(id, ParamId::copingDistance, 0.25);
    EXPECT_DOUBLE_EQ(number(id, ParamId::copingDistance), 0.25);
    project.undo();
    EXPECT_DOUBLE_EQ(number(id, ParamId::copingDistance), 1.0 / 12);
}

TEST_F(ColumnData, OnlyASlantedColumnPassesTheGridSwitchOnToItsEnds) {
    const ElementId upright = column();
    const ElementId slanted = placeSlantedColumn(project, columnType, {10, 0, 0}, {13, 0, 4});
    // The end has a switch of its own, so turning off the top leaves the base attached to its
    // grids.
    project.set(slanted, ParamId::topMovesWithGrids, false);
    EXPECT_TRUE(data(slanted).getAttachToGrid(kBaseEnd));
    EXPECT_FALSE(data(slanted).getAttachToGrid(kTopEnd));

    for (const ElementId id : {upright, slanted}) {
        project.set(id, ParamId::movesWithGrids, false);
        EXPECT_FALSE(instance(id).useOffsetPos());
        // Turning off the common switch reaches the base of the slanted column, while the upright
        // one keeps its base value of true. Hence the expected value is whether the column is the
        // upright one.
        EXPECT_EQ(project.parameter(id, ParamId::baseMovesWithGrids).asBool(), id == upright);
    }
}

TEST_F(ColumnData, ANumberThatIsNoEndChangesNothing) {
    const ElementId id = column();
    expectDebugWarning("Bad arguments");
    project.edit("Retract", [&] {
        auto& member = doc().require<FamilyInstance>(id);
        // The ends are 0 and 1, so 2 and -1 have to be ignored with a warning and not be used as
        // an index. The last call names a real end and must still work after the refused ones.
        setColumnExtendAtEnd(member, 2, false);
        member.getUserData<StructColumnUserData>()->setAttachToGrid(-1, false);
        member.getUserData<StructColumnUserData>()->setConnectionType(2, ground);
        setColumnExtendAtEnd(member, kTopEnd, false);
    });
    EXPECT_TRUE(isColumnExtendedAtEnd(instance(id), kBaseEnd));
    EXPECT_FALSE(isColumnExtendedAtEnd(instance(id), kTopEnd));
    EXPECT_FALSE(isColumnExtendedAtEnd(instance(id), -1));
    // Reading an end that does not exist gives the invalid id, and the ground id passed above has
    // not been stored anywhere it could be read from.
    EXPECT_EQ(data(id).getConnectionType(2), kInvalidId);
}

TEST_F(ColumnData, AColumnCannotFollowItsFamilyIntoAnotherCategory) {
    const ElementId id = column();
    // Kept as a lambda because it runs twice: first where the failure is left to stand and the
    // change is undone, then where it is resolved.
    const auto change = [&] { setFamilyCategory(project, familyOf(project, id), CategoryId::structuralFoundations); };
    EXPECT_TRUE(failsWith(FamilyFailures::CannotChangeCategory, change));
    EXPECT_EQ(instance(id).getCategoryId(), CategoryId::structuralColumns);

    // Resolving the failure lets the category change go through at the cost of the column, which
    // is deleted.
    project.editResolving("Change category", change);
    EXPECT_FALSE(project.contains(id));
}

TEST_F(ColumnData, AColumnGivesUpItsAngleOnceBothEndsAreHeld) {
    const ElementId id =
        placeSlantedColumn(project, columnType, {0, 0, 0}, {9, 0, 12}, SlantedOrVericalColumnType::SlantedByAngle);
    // This beam passes through the top at {9, 0, 12}. One held end still leaves the angle free to
    // be kept, so the type does not change yet.
    beam({9, -5, 12}, {9, 5, 12});
    EXPECT_EQ(instance(id).getColumnType(), SlantedOrVericalColumnType::SlantedByAngle);

    // This one passes through the base at the origin. With both ends held the angle follows from
    // them, so the column turns to SlantedByEnds.
    beam({0, -5, 0}, {0, 5, 0});
    EXPECT_EQ(instance(id).getColumnType(), SlantedOrVericalColumnType::SlantedByEnds);
}

TEST_F(ColumnData, AnEndWhoseGridsAllHoldTheOtherEndIsNotHeldByThem) {
    // Grid A runs along y = 0 and is crossed by the other two at x = 0 and x = 9. A base at x = 4
    // thus lies on A alone, while a top at x = 9 lies on A and 2.
    const ElementId a = addGrid(project, "A", {-10, 0, 0}, {40, 0, 0});
    addGrid(project, "1", {0, -10, 0}, {0, 10, 0});
    addGrid(project, "2", {9, -10, 0}, {9, 10, 0});
    const ElementId onA =
        placeSlantedColumn(project, columnType, {4, 0, 0}, {9, 0, 12}, SlantedOrVericalColumnType::SlantedByAngle);
    const auto* grids = dynamic_cast<const AttachmentData*>(data(onA).getAttachmentData());
    // Both pointers are tested first, because the next line reads through them and a missing
    // attachment should fail the test, not crash it.
    ASSERT_TRUE(grids && grids->findAtt(JoinType::BaseGrids));
    EXPECT_EQ(grids->findAtt(JoinType::BaseGrids)->getRefOwnerIds(), IdSet{a});
    // The base on A alone moves with the top, which A also holds.
    EXPECT_EQ(instance(onA).getColumnType(), SlantedOrVericalColumnType::SlantedByAngle);

    // Here the base lies at the crossing of A and 1. Grid 1 does not hold the top, so it fixes the
    // base by itself, and both ends count as held.
    const ElementId onCrossings =
        placeSlantedColumn(project, columnType, {0, 0, 0}, {9, 0, 12}, SlantedOrVericalColumnType::SlantedByAngle);
    EXPECT_EQ(instance(onCrossings).getColumnType(), SlantedOrVericalColumnType::SlantedByEnds);
}

TEST_F(ColumnData, AnUprightColumnIsHeldByItsAttachmentsAlone) {
    const ElementId id = column();
    // The access function returns an error code and hands the answer back through a reference. The
    // lambda checks the code and passes on the answer.
    const auto hasUnattachedEnd = [&] {
        bool result = false;
        EXPECT_EQ(DLLAccess_Trabeon::getInstance().hasUnattachedColumnEnd(instance(id), result), Err::Ok);
        return result;
    };
    // One attached end is not enough: the answer stays true until the base is attached as well.
    attachColumn(project, id, kTopEnd, roof);
    EXPECT_TRUE(hasUnattachedEnd());
    attachColumn(project, id, kBaseEnd, ground);
    EXPECT_FALSE(hasUnattachedEnd());
}

TEST_F(ColumnData, TheColumnOutlivesItsAnalyticalModel) {
    const ElementId id = column();
    const ElementId modelId = data(id).getAnalyticalModelId();
    EXPECT_FALSE(data(id).isHanger());
    // The setting is made on the analytical model and read through the column, which has to pass
    // it on in its parameter and in isHanger.
    project.set(modelId, ParamId::analyzeAs, AnalyzesAsType::Hanger);
    EXPECT_EQ(project.parameter(id, ParamId::analyzeAs), ParameterValue(AnalyzesAsType::Hanger));
    EXPECT_TRUE(data(id).isHanger());

    // Without a model the column remains, its model id becomes invalid and the parameter falls
    // back to NotForAnalysis, so readers need not test for the model first.
    project.remove(modelId);
    EXPECT_EQ(data(id).getAnalyticalModelId(), kInvalidId);
    EXPECT_EQ(project.parameter(id, ParamId::analyzeAs), ParameterValue(AnalyzesAsType::NotForAnalysis));
}

TEST_F(ColumnData, AChangedColumnOrFootingPutsTheReactionsOutOfDate) {
    const ElementId members[] = {column(), placeFooting(project, addFootingType(project, 4, 4, 1), {20, 0, 0})};
    project.set(placeLoad(project), ParamId::loadIsReaction, true);
    // The flag is set by hand after the members and the load are placed, as placing them later
    // could put it out of date again.
    project.edit("Analyse", [&] {
        doc().require<ReactionsUpToDateElem>(getReactionsAreUpToDateElementId(doc())).setUpToDate(true);
    });
    for (const ElementId id : members) {
        EXPECT_TRUE(reactionsAreUpToDate(project));
        project.move(id, {1, 0, 0});
        EXPECT_FALSE(reactionsAreUpToDate(project));
        // Undo takes back the move and the flag with it. The next member needs this, since its
        // pass begins by expecting the reactions to be up to date.
        project.undo();
    }
}

TEST_F(ColumnData, AnAnalyticalEndMovesLevelOntoWhatIsPicked) {
    addLevel(project, "Ten", 10);
    // The axis stands at x = 0, y = 1 and ends at a height of 10. The offsets expected below are
    // measured from there, which is why a picked y of 5 gives 4 and one of 4 gives 3.
    const ElementId id = placeColumn(project, columnType, {0, 1, 0}, 10.0);
    const ElementId level = beam({4, -5, 10}, {4, 5, 10});
    const ElementId sloped = beam({8, -5, 10}, {8, 5, 20});
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {-6, -5, 0}, {-6, 5, 0}, 10);

    EXPECT_TRUE(adjusts(id, kTopEnd, pickAnalytical(level), {4, 0, 0}));
    // Picking end 1 of the beam, {4, 5, 10}, for the base at {0, 1, 0} gives {4, 4, 0}: the
    // difference in height of 10 is dropped.
    EXPECT_TRUE(adjusts(id, kBaseEnd, pickAnalytical(level, 1), {4, 4, 0}));
    // The sloped beam is at a height of 16 where y = 1, yet the offset has no vertical part.
    EXPECT_TRUE(adjusts(id, kTopEnd, pickAnalytical(sloped), {8, 0, 0}));
    EXPECT_TRUE(adjusts(id, kTopEnd, pickAnalytical(column({20, 4, 0})), {20, 3, 0}));
    EXPECT_TRUE(adjusts(id, kTopEnd, pickAnalytical(wall), {-6, 0, 0}));

    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 0.5), XYZ{30, 0, 0}, XYZ{40, 10, 0});
    XYZ unused;
    // The failures differ by cause: an end number of 2 on either side is a bad argument, an empty
    // pick fails, and a floor is a valid pick that calls for no adjustment.
    EXPECT_EQ(data(id).determineNewAdjustments(pickAnalytical(level), 2, unused), Err::BadArguments);
    EXPECT_EQ(data(id).determineNewAdjustments(pickAnalytical(level, 2), 0, unused), Err::BadArguments);
    EXPECT_EQ(data(id).determineNewAdjustments(Pick(), 0, unused), Err::Failed);
    EXPECT_EQ(data(id).determineNewAdjustments(pickAnalytical(floor), 0, unused), Err::NothingToDo);

    // The calls above just work out offsets. This one applies the first of them, taking the top
    // from {0, 1, 10} to {4, 1, 10}.
    adjustAnalyticalEnd(project, id, kTopEnd, pickAnalytical(level));
    EXPECT_TRUE(isNear(instance(id).getAnalyticalModel()->getCurve()->getEnd(kTopEnd), {4, 1, 10}));
}

}  // namespace
}  // namespace trabeon
