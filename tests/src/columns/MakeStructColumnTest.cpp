/*
 * Makes structural columns from a type, a point, a direction and either two levels or a callback
 * that sets them, and checks their ends, facing, cover and tags. Calls run inside project.edit,
 * and a refused one is known by kInvalidId and an unchanged document. The cover default and the
 * tagging switch are settings that outlast a call, so the order of steps matters in the tests that
 * use them.
 */
#include "app/Annotations.h"
#include "app/Views.h"
#include "columns/MakeStructColumn.h"
#include "essentials/annotation/IndependentTag.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/CoverData.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

class MakeColumn : public ColumnTest {
protected:
    ElementId make(ElementId typeId, ElementId baseId, ElementId topId, double baseOffset = 0, double topOffset = 0) {
        return project.edit("Make", [&] {
            return makeStructuralColumn(doc(), typeId, {2, 3, 0}, kYAxis, baseId, topId, baseOffset, topOffset);
        });
    }
};

TEST_F(MakeColumn, ItSpansTheLevelsAndFacesTheGivenWay) {
    for (const bool hasDriver : {false, true}) {
        // Declared inside the loop, so the mode covers both the making and the checks of one pass.
        const ScopedDebugMode mode(DebugModes::EnableCurveDrivenVerticalColumns, hasDriver);
        // The base comes to 0 - 0.5 = -0.5. The top offset of 5e-10 must be dropped altogether, as
        // the check on it below is for exactly 0.
        const ElementId id = make(columnType, ground, roof, -0.5, 5e-10);
        EXPECT_TRUE(isNear(instance(id).getEnds()[0], {2, 3, -0.5}));
        EXPECT_TRUE(isNear(instance(id).getEnds()[1], {2, 3, 12}));
        EXPECT_EQ(instance(id).getRefLevelOffset(kTopEnd), 0);
        EXPECT_EQ(instance(id).getAssocLevelId(), ground);
        EXPECT_TRUE(isNear(instance(id).getRefDir(), kYAxis));
        EXPECT_TRUE(project.contains(data(id).getAnalyticalModelId()));
        if (hasDriver) {
            // The remainder brings the angle into -pi to pi, so whole turns do not count: 3 pi / 2
            // passes as -pi / 2.
            EXPECT_NEAR(std::remainder(instance(id).getStructColumnCurveDriver()->getRotation(), kTwoPi), -kPi / 2,
                        1e-9);
        }
        project.remove(id);
    }
}

TEST_F(MakeColumn, ItTakesTheCoverThatTheProjectGivesNewInstances) {
    const ElementId first = make(columnType, ground, roof);
    project.edit("Cover", [&] { doc().getOrAddAppInfo<CoverSettings>()->setDefaultCover(0.25); });
    const ElementId second = make(columnType, ground, roof);
    const auto coverOf = [&](ElementId id) {
        const CoverDataCell* cover = CoverDataHelper::getCoverData(project.get(id));
        // -1 marks a column without cover data; as a default cover, a negative number is refused,
        // as shown below.
        return cover ? cover->getCover() : -1;
    };
    // Read after the default has changed, so it also shows that a column already made keeps its
    // cover.
    EXPECT_EQ(coverOf(first), CoverSettings::kInitialCover);
    EXPECT_EQ(coverOf(second), 0.25);
    EXPECT_TRUE(refuses<ArgumentOutOfRangeException>(
        [&] { project.edit("Cover", [&] { doc().getOrAddAppInfo<CoverSettings>()->setDefaultCover(-0.1); }); }));
}

TEST_F(MakeColumn, AFailureLeavesNothingBehind) {
    // Added before the snapshot, or the type itself would count as a difference.
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    const DocumentSnapshot before(doc());
    // In turn: levels upside down, a type given as the top level, a framing type, and a level
    // given as the type.
    EXPECT_EQ(make(columnType, roof, ground), kInvalidId);
    EXPECT_EQ(make(columnType, ground, columnType), kInvalidId);
    EXPECT_EQ(make(beamType, ground, roof), kInvalidId);
    EXPECT_EQ(make(ground, ground, roof), kInvalidId);
    EXPECT_TRUE(before.matches(doc()));
}

TEST_F(MakeColumn, ACallerMaySetTheLevelsAndHaveTheColumnTagged) {
    // Stands in for the two levels: both ends go by one level, 3 below it and at it. levelId must
    // be set before the first column is made.
    struct Pedestal : ColumnInsertAndLevelPlaneWrapperBase {
        void setLevels(FamilyInstance& pedestal) override {
            pedestal.setRefElevation(kBaseEnd, levelId, -3);
            pedestal.setRefElevation(kTopEnd, levelId, 0);
        }
        ElementId levelId;
    } pedestal;
    pedestal.levelId = ground;
    // The tag type is there from the start, so the first count of 0 is not for want of one.
    addTagType(project, CategoryId::structuralColumns, "Column tag");
    const ElementId plan = addPlan(project, ground);
    const auto tagsAfterMakingIn = [&](ElementId viewId, double x) {
        const ElementId id = project.edit("Make", [&] {
            return makeStructuralColumnLow(doc(), columnType, {x, 0, 0}, kXAxis, nullptr, &pedestal, viewId);
        });
        EXPECT_TRUE(isNear(instance(id).getEnds()[0], {x, 0, -3}));
        // Counts the tags of the whole document, not those of the new column, so the expected
        // numbers below depend on the order of the calls.
        return doc().getAll<IndependentTag>().size();
    };

    EXPECT_EQ(tagsAfterMakingIn(plan, 0), 0u);
    setTagColumnsOnPlacement(true);
    EXPECT_EQ(tagsAfterMakingIn(add3dView(project), 10), 0u);
    EXPECT_EQ(tagsAfterMakingIn(plan, 20), 1u);
    // The switch is set without naming a document, so it is put back lest it carry over into other
    // tests.
    setTagColumnsOnPlacement(false);
}

}  // namespace
}  // namespace trabeon
