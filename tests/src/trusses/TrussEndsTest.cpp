// The ends of a truss on its columns: an end drawn into a column follows it, and one that can no longer stay on it is
// reported and let go.

#include <unistd.h>

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Splitting.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "database/ids/ParamId.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/views/DBView.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "src/trusses/TrussTest.h"
#include "support/TestCentral.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussEndSupports.h"

namespace trabeon {

namespace {

constexpr double kNear = 1e-6;

/// A truss from (0, 0, 10) to (20, 0, 10) on a level at 10, its far end drawn into a 1 by 1 column at (20, 0) that
/// runs from the ground to that level.
class TrussOnColumn : public TrussTest {
protected:
    TrussOnColumn() : TrussTest(Unplaced{}) { truss = placeTruss(project, trussType, roof, {0, 0, 10}, {20, 0, 10}); }

    const TrussCurveDriver& driver() const { return *theTruss().getTrussCurveDriver(); }
    XYZ end(int index) const { return driver().getControlPnt(index); }

    void moveColumnTo(double x, double y) {
        const XYZ origin = project.get<FamilyInstance>(column).getInstanceOrigin();
        project.move(column, XYZ{x, y, 0} - origin.withZ(0));
    }

    /// The vertical member of the truss: the post.
    XYZ postFoot() const {
        for (const HeldElement& record : theTruss().getHeldElems()) {
            if (!project.contains(record.getElemId())) {
                continue;
            }
            const auto [a, b] = project.get<FamilyInstance>(record.getElemId()).getEnds();
            if (std::abs(a.x - b.x) < kNear && std::abs(a.y - b.y) < kNear) {
                return a.z < b.z ? a : b;
            }
        }
        return {};
    }

    ElementId roof = addLevel(project, "Roof", 10);
    ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    ElementId column = placeColumn(project, columnType, {20, 0, 0}, 10);
};

TEST_F(TrussOnColumn, AnEndDrawnIntoAColumnIsAttachedToIt) {
    EXPECT_EQ(driver().getStructRef(1), column);
    EXPECT_FALSE(driver().getStructRef(0).isValid());
    EXPECT_FALSE(driver().getStructRef(3).isValid());
    EXPECT_TRUE(driver().isTrussJoinedAtEnd(1, true));
    int index = -1;
    EXPECT_EQ(driver().structRefContains(column, &index), Err::Ok);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));
}

TEST_F(TrussOnColumn, TheEndFollowsItsColumn) {
    // Within the column's box the end stays where it is.
    moveColumnTo(20.5, 0);
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));

    // The line still passes through the column: the end slides along it to the column's axis.
    moveColumnTo(23, 0.4);
    EXPECT_TRUE(isNear(end(1), {23, 0, 10}));
    EXPECT_TRUE(isNear(end(0), {0, 0, 10}));

    // It no longer does: the end goes to the axis at its own height.
    moveColumnTo(23, 2);
    EXPECT_TRUE(isNear(end(1), {23, 2, 10}));
    EXPECT_NEAR(driver().getLength(), std::sqrt(23.0 * 23.0 + 4.0), kNear);
    EXPECT_TRUE(isNear(postFoot(), {11.5, 1, 10}));
}

TEST_F(TrussOnColumn, AColumnThatNoLongerReachesTheEndIsReportedAndLetGo) {
    const auto lowerTop = [&] { project.set(column, ParamId::topOffset, ParameterValue(-2.0)); };
    EXPECT_TRUE(failsWith(TrussFailures::CantKeepTrussJoined, lowerTop));
    EXPECT_EQ(reported(TrussFailures::CantKeepTrussJoined).at(0).getFailingElements(), (IdSet{truss, column}));

    project.editResolving("Lower the column", lowerTop);
    EXPECT_FALSE(driver().getStructRef(1).isValid());
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));

    moveColumnTo(23, 2);
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));
}

TEST_F(TrussOnColumn, ATrussMovedOffItsColumnLetsGoOfItWithoutAsking) {
    // Within the column's box the end stays on it.
    project.move(truss, {0, 0.5, 0});
    EXPECT_EQ(driver().getStructRef(1), column);
    EXPECT_TRUE(isNear(end(1), {20, 0.5, 10}));

    // Beyond it the user has taken the truss away: it lets go where it was put, and nothing is reported.
    project.move(truss, {0, 1.5, 0});
    EXPECT_TRUE(reported(TrussFailures::CantKeepTrussJoined).empty());
    EXPECT_FALSE(driver().isTrussJoinedAtEnd(1, true));
    EXPECT_TRUE(isNear(end(0), {0, 2, 10}));
    EXPECT_TRUE(isNear(end(1), {20, 2, 10}));

    moveColumnTo(23, 2);
    EXPECT_TRUE(isNear(end(1), {20, 2, 10}));
}

// Lowered in the same edit, the column can no longer carry the end at all: that is reported however the truss moved.
TEST_F(TrussOnColumn, AColumnLoweredBelowATrussMovedInTheSameEditIsReported) {
    EXPECT_TRUE(failsWith(TrussFailures::CantKeepTrussJoined, [&] {
        project.edit("Lower the column and move the truss", [&] {
            project.set(column, ParamId::topOffset, ParameterValue(-2.0));
            project.move(truss, {0, 2, 0});
        });
    }));
}

TEST_F(TrussOnColumn, ACoarsePlanCutsTheStickBackFromTheColumnOnly) {
    const ElementId plan = addPlan(project, roof);
    setDetailLevel(project, plan, DetailLevel::Coarse);
    const Arr<std::array<XYZ, 2>> sticks = drawnLines(plan);
    // The column's box begins at 19.5; at 1/96 the cutback of the settings is 1/3 in the model.
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_TRUE(isNear(sticks[0][0], {0, 0, 10}));
    EXPECT_TRUE(isNear(sticks[0][1], {19 + 1.0 / 6, 0, 10}));
}

TEST_F(TrussOnColumn, EachEndThatCanNoLongerStayIsReportedWithItsColumn) {
    const ElementId near = placeColumn(project, columnType, {0, 10, 0}, 10);
    const ElementId far = placeColumn(project, columnType, {20, 10, 0}, 10);
    const ElementId second = placeTruss(project, trussType, roof, {0, 10, 10}, {20, 10, 10});
    const auto secondDriver = [&]() -> const TrussCurveDriver& {
        return *project.get<TrussElement>(second).getTrussCurveDriver();
    };
    EXPECT_EQ(secondDriver().getStructRef(0), near);
    EXPECT_EQ(secondDriver().getStructRef(1), far);

    const auto lowerBoth = [&] {
        for (const ElementId id : {near, far}) {
            project.document().require(id).editParameter(ParamId::topOffset, ParameterValue(-2.0));
        }
    };
    EXPECT_TRUE(failsWith(TrussFailures::CantKeepTrussJoined, [&] { project.edit("Lower", lowerBoth); }));
    // Each end is reported with its own column.
    Set<IdSet> named;
    for (const FailureMessage& failure : reported(TrussFailures::CantKeepTrussJoined)) {
        named.insert(failure.getFailingElements());
    }
    EXPECT_EQ(named, (Set<IdSet>{{second, near}, {second, far}}));

    project.editResolving("Lower", lowerBoth);
    EXPECT_FALSE(secondDriver().isTrussJoinedAtEnd(0, true));
    EXPECT_FALSE(secondDriver().isTrussJoinedAtEnd(1, true));
    EXPECT_EQ(driver().getStructRef(1), column);
}

TEST_F(TrussOnColumn, AColumnTakesOneEndPerCallAndOnlyOnce) {
    bool joined = false;
    project.edit("Join again", [&] {
        ADocument& doc = project.document();
        joinTrussEndToColumn(doc, doc.require(truss), doc.require(column), nullptr, &joined);
    });
    EXPECT_FALSE(joined);
    EXPECT_EQ(driver().structRefContains(column), Err::Ok);

    // A second support is not a first one.
    project.edit("Second support", [&] { project.document().require<TrussElement>(truss).addStructRef(column, 3); });
    int index = -1;
    project.edit("Clear", [&] { project.document().require<TrussElement>(truss).addStructRef(kInvalidId, 1); });
    EXPECT_EQ(driver().getStructRef(3), column);
    EXPECT_EQ(driver().structRefContains(column, &index), Err::NotFound);
    EXPECT_EQ(index, -1);
    // Clearing an end whose first support is clear takes its second one too.
    project.edit("Clear", [&] { project.document().require<TrussElement>(truss).addStructRef(kInvalidId, 1); });
    EXPECT_FALSE(driver().isTrussJoinedAtEnd(1, true));
}

TEST_F(TrussOnColumn, AColumnTakesNoEndOfATrussThatAnotherUserHasCheckedOut) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    project.edit("Clear", [&] { project.document().require<TrussElement>(truss).addStructRef(kInvalidId, 1); });
    const TestCentral central(project, "Trusses");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    const auto join = [&] {
        bool joined = false;
        project.edit("Join", [&] {
            ADocument& doc = project.document();
            joinTrussEndToColumn(doc, doc.require(truss), doc.require(column), nullptr, &joined);
        });
        return joined;
    };
    checkOut(other, {truss});
    synchronise(project);
    EXPECT_FALSE(join());
    EXPECT_FALSE(driver().getStructRef(1).isValid());
    synchronise(other);
    checkOut(project, {truss});
    EXPECT_TRUE(join());
    EXPECT_EQ(driver().getStructRef(1), column);
}

TEST_F(TrussOnColumn, DeletingTheColumnFreesTheEnd) {
    project.remove(column);
    EXPECT_TRUE(project.contains(truss));
    EXPECT_FALSE(driver().getStructRef(1).isValid());
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));
}

// Split, the part beyond the cut keeps the far end on the column, and the cut rests on nothing.
TEST_F(TrussOnColumn, ASplitLeavesTheColumnToThePartThatRunsOnToIt) {
    const ElementId second = splitMember(project, truss, {8, 0, 10});
    EXPECT_FALSE(driver().getStructRef(1).isValid());
    EXPECT_TRUE(isNear(end(1), {8, 0, 10}));
    const TrussCurveDriver& secondDriver = *project.get<TrussElement>(second).getTrussCurveDriver();
    EXPECT_FALSE(secondDriver.getStructRef(0).isValid());
    EXPECT_EQ(secondDriver.getStructRef(1), column);

    moveColumnTo(23, 0.4);
    EXPECT_TRUE(isNear(secondDriver.getControlPnt(1), {23, 0, 10}));
    EXPECT_TRUE(isNear(end(1), {8, 0, 10}));
}

// A beam that ends where the truss does, on the column, is split: the part beyond the cut takes the beam's end, and the
// truss's end is joined to that part. The truss's end is kept on the column by its own steps, so that no regeneration
// joins it afresh: the split itself must hand it over.
TEST_F(TrussOnColumn, ABeamEndingAtTheTrussesEndHandsItToThePartBeyondItsCut) {
    const ElementId beam = placeBeam(project, chordType, {20, 10, 10}, {20, 0, 10});
    const auto joinOf = [&](ElementId id, int index) {
        Map<ElementId, int> ends;
        for (const EndInfo& met : project.get(id).getCurveDriver()->getElemsAtControlJoin(index)) {
            ends.emplace(met.id, met.end);
        }
        return ends;
    };
    ASSERT_EQ(joinOf(truss, 1), (Map<ElementId, int>{{truss, 1}, {beam, 1}}));
    const ElementId piece = splitMember(project, beam, {20, 5, 10});
    EXPECT_EQ(joinOf(truss, 1), (Map<ElementId, int>{{truss, 1}, {piece, 1}}));
    EXPECT_EQ(joinOf(piece, 1).at(truss), 1);
    EXPECT_EQ(joinOf(beam, 1), (Map<ElementId, int>{{beam, 1}, {piece, 0}}));
    EXPECT_EQ(driver().getStructRef(1), column);
    EXPECT_TRUE(isNear(end(1), {20, 0, 10}));
}

}  // namespace

}  // namespace trabeon
