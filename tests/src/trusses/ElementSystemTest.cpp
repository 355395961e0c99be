// The records and type infos of an element system: how offsets, locks and recreation marks combine, and how a change of
// member type or value is found and pushed onto members.

#include <gtest/gtest.h>

#include "database/ids/ParamId.h"
#include "geometry/curves/GLine.h"
#include "trusses/ElemTypeInfo.h"
#include "trusses/HeldElement.h"

namespace trabeon {

namespace {

// The points lie 1 apart along x, so the point with index i is at x = i and an offset can be read
// straight off a result. Each call makes a new record, with no offsets yet.
HeldElement fourPointRecord() {
    return HeldElement({0, 7}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, ElementTypeKey::DiagonalWeb);
}

}  // namespace

TEST(HeldElementTest, AnOffsetBeyondTheLastGrowsTheOffsetsWithZeros) {
    HeldElement record = fourPointRecord();
    record.offsetWhole({0, 0, 0.5});
    // Setting the offset of the last point fills the three before it with zeros. The 0.5 for the
    // whole record is kept apart and does not show up in this list.
    ASSERT_EQ(record.setRefOffset({1, 2, 3}, 3), Err::Ok);
    EXPECT_EQ(record.getRefOffsets(), (Arr<XYZ>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}}));

    XYZ point;
    ASSERT_EQ(record.getRefPointWithOffset(point, 2), Err::Ok);
    EXPECT_EQ(point, (XYZ{2, 0, 0.5}));
    ASSERT_EQ(record.getRefPointWithOffset(point, 3), Err::Ok);
    // The point, its own offset and the whole offset add up: (3, 0, 0) + (1, 2, 3) + (0, 0, 0.5).
    EXPECT_EQ(point, (XYZ{4, 2, 3.5}));

    // Four points have the indices 0 to 3, so 4 is refused, and the list of offsets does not grow
    // for it.
    EXPECT_EQ(record.setRefOffset({1, 1, 1}, 4), Err::NotMine);
    EXPECT_EQ(record.getRefPointWithOffset(point, 4), Err::NotMine);
    EXPECT_EQ(record.getRefOffsets().size(), 4u);
}

TEST(HeldElementTest, LockingDropsTheOffsetsAndRecreatingLocksAndUndeletes) {
    HeldElement record = fourPointRecord();
    record.setLockedToSystem(false);
    record.setRefOffset({1, 0, 0}, 0);
    record.setLockedToSystem(true);
    EXPECT_TRUE(record.getRefOffsets().empty());

    record.setLockedToSystem(false);
    record.setRefOffset({1, 0, 0}, 0);
    // The record is first unlocked, moved and deleted, so that the checks below see
    // markToRecreate() reverse each of these.
    record.setExplicitlyDeleted(true);
    record.markToRecreate();
    EXPECT_TRUE(record.isMarkedToRecreate());
    EXPECT_TRUE(record.isLockedToSystem());
    EXPECT_FALSE(record.isExplicitlyDeleted());
    EXPECT_TRUE(record.getRefOffsets().empty());
}

// What the member framework does with a record follows from its flags and its member alone.
TEST(HeldElementTest, ARecordWaitsForItsMemberUnlessTheUserDeletedIt) {
    HeldElement record = fourPointRecord();
    EXPECT_FALSE(record.shouldCreateElement());  // not in the layout yet
    record.setActive(true);
    EXPECT_TRUE(record.shouldCreateElement());

    record.setElemId(ElementId{40});
    EXPECT_FALSE(record.shouldCreateElement());
    EXPECT_FALSE(record.shouldDeleteElement());

    record.markToRecreate();
    EXPECT_TRUE(record.shouldDeleteElement());
    // What this call means depends on the mark. With it, the deletion was planned: the mark is
    // cleared and the record wants a member again. Without it, as further down, the deletion
    // counts as the user's.
    record.updateForDeletion();  // the recreated member is waited for again
    EXPECT_TRUE(record.shouldCreateElement());
    EXPECT_FALSE(record.isMarkedToRecreate());

    record.setElemId(ElementId{41});
    record.updateForDeletion();  // the user deleted it: it stays deleted
    EXPECT_TRUE(record.isExplicitlyDeleted());
    EXPECT_FALSE(record.shouldCreateElement());
}

TEST(HeldElementTest, TheFirstIndexValueTellsALayoutRecordFromOneTheUserDrew) {
    HeldElement drawn({}, {}, ElementTypeKey::DiagonalWeb);
    EXPECT_EQ(drawn.getIdx1(), -1);
    // An empty index has no first value to set, so the call changes nothing and the record still
    // counts as drawn by the user.
    drawn.setIdx1(5);
    EXPECT_TRUE(drawn.getIdx().empty());
    EXPECT_TRUE(drawn.isUserDefined());
    EXPECT_TRUE(HeldElement({-1, 3}, {}, ElementTypeKey::DiagonalWeb).isUserDefined());
    EXPECT_FALSE(fourPointRecord().isUserDefined());
}

TEST(HeldElementTest, ACopyOwnsItsOwnCurve) {
    HeldElement record = fourPointRecord();
    record.setCurve(std::make_unique<GLine>(XYZ{0, 0, 0}, XYZ{1, 0, 0}));
    const HeldElement copy = record;
    // Dropping the original's curve would leave the copy without one, or with a dangling one, if
    // the two shared it.
    record.setCurve(nullptr);
    ASSERT_NE(copy.getCurve(), nullptr);
    EXPECT_EQ(copy.getCurve()->getEnd(1), (XYZ{1, 0, 0}));
}

TEST(HeldElementTest, EveryPointTakesTheWholeOffsetAndItsOwnWhereItHasOne) {
    HeldElement record = fourPointRecord();
    record.offsetWhole({0, 0, 1});
    // Two offsets for four points: the first goes to (0, 0, 0) + (1, 0, 0) + (0, 0, 1) = (1, 0,
    // 1), while the last two move by the whole offset alone.
    record.setRefOffsets({{1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(record.getRefPointsWithOffsets(), (Arr<XYZ>{{1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}}));
    // Offsets that are almost the same are kept as they were.
    record.setRefOffsets({{1 + 1e-12, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(record.getRefOffsets(), (Arr<XYZ>{{1, 0, 0}, {0, 1, 0}}));
    // An empty list removes the points' own offsets but leaves the whole offset in force.
    record.setRefOffsets({});
    EXPECT_EQ(record.getRefPointsWithOffsets(), (Arr<XYZ>{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}));
}

TEST(HeldElementTest, AnAssignedCopyOwnsItsOwnInstanceInfoAndCurve) {
    HeldElement record = fourPointRecord();
    record.acquireInstanceInfo(std::make_unique<HeldInstanceInfo>());
    record.setCurve(std::make_unique<GLine>(XYZ{0, 0, 0}, XYZ{1, 0, 0}));
    // Starts with another type and no points, so that the values checked at the end can only come
    // from the assignment.
    HeldElement copy({}, {}, ElementTypeKey::VerticalWeb);
    copy = record;
    // Kept for comparing addresses only and never followed, since the record gets a new info on
    // the next line.
    const HeldInstanceInfo* info = record.getInstanceInfo();
    record.acquireInstanceInfo(std::make_unique<HeldInstanceInfo>());
    record.setCurve(nullptr);
    ASSERT_NE(copy.getInstanceInfo(), nullptr);
    EXPECT_NE(copy.getInstanceInfo(), info);
    ASSERT_NE(copy.getCurve(), nullptr);
    EXPECT_EQ(copy.getCurve()->getEnd(1), (XYZ{1, 0, 0}));
    EXPECT_EQ(copy.getElemType(), ElementTypeKey::DiagonalWeb);
    EXPECT_EQ(copy.getRefPoints(), fourPointRecord().getRefPoints());
}

TEST(ElemTypeInfoTest, AChangeIsMeasuredFromBeforeTheFirstChange) {
    ElemTypeInfo info(ElementTypeKey::TopChord, ElementId{10});
    info.setDefaultSymbolId(ElementId{11});
    EXPECT_TRUE(info.hasChanged());
    // Going from 10 to 11 and back to 10 is no change, because the comparison is with the first
    // value and not with the 11 before it.
    info.setDefaultSymbolId(ElementId{10});
    EXPECT_FALSE(info.hasChanged());

    info.clearOldValues();
    ASSERT_EQ(info.setParamValue(ParamId::crossSectionRotation, 0.25), Err::Ok);
    EXPECT_TRUE(info.hasChanged());
    // Makes the present values the new starting point. Setting 0.25 once more then differs from
    // nothing, so no old parameter set is kept.
    info.clearOldValues();
    info.setParamValue(ParamId::crossSectionRotation, 0.25);
    EXPECT_EQ(info.getOldParamSet(), nullptr);
    EXPECT_FALSE(info.hasChanged());
}

}  // namespace trabeon
