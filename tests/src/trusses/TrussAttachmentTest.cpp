#include "app/Building.h"
#include "app/CommandFailed.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "database/ids/ParamId.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "geometry/curves/GLine.h"
#include "src/trusses/TrussTest.h"
#include "support/DocumentSnapshot.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussFailures.h"

namespace trabeon {
namespace {

/// The truss, and a floor 1 thick whose top is at 9, over the truss and beyond both its ends.
class TrussAttachment : public TrussTest {
protected:
    ElementId floorType = addFloorType(project, "Slab", 1);
    ElementId floor = placeFloor(project, floorType, XYZ(-5, -5, 9), XYZ(25, 5, 9));
};

TEST(TrussChordLocationNames, OnlyTheBottomAndTheTopChordHaveAName) {
    EXPECT_STREQ(trussChordLocationName(static_cast<int>(TrussChordLocation::Bottom)), "Bottom");
    EXPECT_STREQ(trussChordLocationName(static_cast<int>(TrussChordLocation::Top)), "Top");
    EXPECT_EQ(trussChordLocationName(2), nullptr);
    EXPECT_EQ(trussChordLocationName(-1), nullptr);
}

TEST_F(TrussAttachment, ATopChordAttachedToAFloorFollowsItsUndersideAndItsMoves) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    ElementId host;
    EXPECT_TRUE(theTruss().isTopAttached(&host));
    EXPECT_EQ(host, floor);
    EXPECT_FALSE(theTruss().isBottomAttached());
    EXPECT_EQ(members().size(), 5);
    EXPECT_TRUE(hasMember({0, 0, 8}, {20, 0, 8}));
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 8}));
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussHeight));
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussRotationAngle));

    project.move(floor, {0, 0, 1});
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 9}));

    // Tilted about x = 0 by a quarter: the underside lies a quarter higher for each foot along the truss.
    slopeFloor(project, floor, {0, 0, 0}, {0.25, 0, 0});
    const TrussAttachToGStep* step = theTruss().getAttachToGStep(TrussAttachmentType::Top);
    ASSERT_TRUE(step);
    ASSERT_FALSE(step->getCurves().empty());
    const double rise = step->getCurves().back()->getEnd(1).z - step->getCurves().front()->getEnd(0).z;
    EXPECT_NEAR(std::abs(rise), 5, 1e-9);

    detachTrussChord(project, truss, TrussChordLocation::Top);
    EXPECT_FALSE(theTruss().isAttached());
    EXPECT_TRUE(hasMember({0, 0, 6}, {20, 0, 6}));
}

// Pasted alone into a project with a roof of its own at the same place, the truss follows that roof: the roof of lowest
// id whose underside holds the chord.
TEST_F(TrussAttachment, APastedTrussFollowsTheRoofAtItsNewPlaceThatHoldsItsChord) {
    const ElementId roofType = addRoofType(project, "Roof", 1);
    const ElementId roof = placeRoof(project, roofType, RoofShape::Gable, XYZ(-2, -5, 3), XYZ(22, 5, 3), 6);
    attachTrussChord(project, truss, roof, TrussChordLocation::Top);
    Project other = app.newProject();
    addLevel(other, "Ground", 0);
    const ElementId itsType = addRoofType(other, "Roof", 1);
    const ElementId flat = placeRoof(other, itsType, RoofShape::Flat, XYZ(-2, -5, 3), XYZ(22, 5, 3), 6);
    const ElementId itsRoof = placeRoof(other, itsType, RoofShape::Gable, XYZ(-2, -5, 3), XYZ(22, 5, 3), 6);
    const ElementId copy = other.paste(project, {truss}).at(truss);
    ElementId host;
    EXPECT_TRUE(other.get<TrussElement>(copy).isTopAttached(&host));
    EXPECT_EQ(host, itsRoof);
    EXPECT_NE(host, flat);
}

TEST_F(TrussAttachment, APastedTrussFollowsTheFloorAtItsNewPlace) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    const ElementId copy = project.paste(project, {truss}).at(truss);
    ElementId host;
    EXPECT_TRUE(project.get<TrussElement>(copy).isTopAttached(&host));
    EXPECT_EQ(host, floor);

    // So does one pasted into another project, onto the floor of lowest id there that holds its chord.
    Project other = app.newProject();
    addLevel(other, "Ground", 0);
    const ElementId itsType = addFloorType(other, "Slab", 1);
    const ElementId itsFloor = placeFloor(other, itsType, XYZ(-5, -5, 9), XYZ(25, 5, 9));
    const ElementId pasted = other.paste(project, {truss}).at(truss);
    EXPECT_TRUE(other.get<TrussElement>(pasted).isTopAttached(&host));
    EXPECT_EQ(host, itsFloor);
}

// Pasted with its floor, further along in the project, into another project or into a family document, the truss
// follows the copy of the floor at its new place, and the original goes on following the original.
TEST_F(TrussAttachment, ATrussPastedWithItsFloorFollowsTheCopyOfTheFloor) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    Project other = app.newProject();
    addLevel(other, "Ground", 0);
    Project family = app.newFamilyDocument();
    const struct {
        const char* where;
        Project& target;
        XYZ delta;
    } cases[] = {
        {"further along in the project", project, {0, 30, 0}},
        {"in another project", other, {}},
        {"in a family document", family, {}},
    };
    for (const auto& [where, target, delta] : cases) {
        SCOPED_TRACE(where);
        const Map<ElementId, ElementId> copies = target.paste(project, {truss, floor}, delta);
        const auto& pasted = target.get<TrussElement>(copies.at(truss));
        ElementId host;
        EXPECT_TRUE(pasted.isTopAttached(&host));
        EXPECT_EQ(host, copies.at(floor));
        // The chord runs under the copy, 8 high along the pasted truss's line.
        const TrussAttachToGStep* step = pasted.getAttachToGStep(TrussAttachmentType::Top);
        ASSERT_TRUE(step);
        ASSERT_FALSE(step->getCurves().empty());
        double from = 1e30;
        double to = -1e30;
        for (const Owner<GCurve>& curve : step->getCurves()) {
            for (const XYZ& end : curve->getEnds()) {
                EXPECT_NEAR(end.y, delta.y, 1e-9);
                EXPECT_NEAR(end.z, 8, 1e-9);
                from = std::min(from, end.x);
                to = std::max(to, end.x);
            }
        }
        EXPECT_NEAR(from, 0, 1e-9);
        EXPECT_NEAR(to, 20, 1e-9);
    }
    ElementId host;
    EXPECT_TRUE(theTruss().isTopAttached(&host));
    EXPECT_EQ(host, floor);
}

// Pasted without its floor where no floor holds its chord (further along in the project, into another project with no
// floor or one whose floor lies lower, or into a family document), the truss can no longer follow what its chord is
// attached to: the paste is refused, with the failure that offers to detach the chord, and nothing is pasted. Taking
// that offer pastes a truss whose chord is attached to nothing.
TEST_F(TrussAttachment, ATrussPastedWhereNoFloorHoldsItsChordOffersToDetachIt) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    allowDebugWarning("No AttachTo Element exist");
    allowDebugWarning("Attached to an invalid element id");
    Project other = app.newProject();
    addLevel(other, "Ground", 0);
    // Its underside at 6.5 lies within the pasted truss's box, but below the chord at 8.
    Project lower = app.newProject();
    addLevel(lower, "Ground", 0);
    placeFloor(lower, addFloorType(lower, "Slab", 1), XYZ(-5, -5, 7.5), XYZ(25, 5, 7.5));
    Project family = app.newFamilyDocument();
    const struct {
        const char* where;
        Project& target;
        XYZ delta;
    } cases[] = {
        {"further along in the project", project, {0, 30, 0}},
        {"in another project", other, {}},
        {"over a lower floor", lower, {}},
        {"in a family document", family, {}},
    };
    for (const auto& [where, target, delta] : cases) {
        SCOPED_TRACE(where);
        const DocumentSnapshot before(target.document());
        try {
            target.paste(project, {truss}, delta);
            ADD_FAILURE() << "the paste was not refused";
        } catch (const CommandFailed& failed) {
            EXPECT_TRUE(std::ranges::any_of(failed.getMessages(), [](const FailureMessage& message) {
                return &message.getDefinition() == &TrussFailures::TrussIsAttachedTo;
            }));
        }
        EXPECT_TRUE(before.matches(target.document()));

        Map<ElementId, ElementId> copies;
        target.editResolving("Paste", [&] { copies = target.paste(project, {truss}, delta); });
        const auto& pasted = target.get<TrussElement>(copies.at(truss));
        EXPECT_FALSE(pasted.isAttached());
        EXPECT_TRUE(pasted.getAllAttachToGSteps().empty());
    }
}

/// A gable roof 1 thick over x from -2 to 22, whose underside rises by a half for each foot from 3 at the eaves: 4 over
/// the truss's ends and 9 at its ridge over x = 10.
TEST_F(TrussAttachment, ATopChordAttachedToAGableRoofRunsUpToTheRidgeAndDown) {
    const ElementId roofType = addRoofType(project, "Roof", 1);
    const ElementId roof = placeRoof(project, roofType, RoofShape::Gable, XYZ(-2, -5, 3), XYZ(22, 5, 3), 6);
    attachTrussChord(project, truss, roof, TrussChordLocation::Top);
    EXPECT_EQ(members().size(), 6);
    EXPECT_TRUE(hasMember({0, 0, 4}, {10, 0, 9}));
    EXPECT_TRUE(hasMember({10, 0, 9}, {20, 0, 4}));
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 9}));
    const ElementId justification =
        GeomPos::isGeomJustificationEnabled() ? ParamId::zJustification : ParamId::beamZJustification;
    for (const FamilyInstance* chord : {memberAt({0, 0, 4}, {10, 0, 9}), memberAt({10, 0, 9}, {20, 0, 4})}) {
        EXPECT_EQ(chord->getParameterValue(justification), ParameterValue(0));
    }
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussHeight));
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussRotationAngle));

    project.move(roof, {0, 0, 1});
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 10}));

    allowDebugWarning("No AttachTo Element exist");
    allowDebugWarning("Attached to an invalid element id");
    allowDebugWarning("invalid family instance");
    EXPECT_TRUE(failsWith(TrussFailures::TrussIsAttachedTo, [&] { project.remove(roof); }));
    ASSERT_FALSE(reported(TrussFailures::TrussIsAttachedTo).empty());
    EXPECT_TRUE(reported(TrussFailures::TrussIsAttachedTo).front().getFailingElements().contains(truss));
    project.editResolving("Delete", [&] { project.document().deleteElementAndChildren(roof); });
    EXPECT_EQ(members().size(), 5);
    EXPECT_TRUE(hasMember({0, 0, 6}, {20, 0, 6}));
}

TEST_F(TrussAttachment, ABottomChordAttachedToAFloorBelowFollowsItsTop) {
    const ElementId below = placeFloor(project, floorType, XYZ(-5, -5, -1), XYZ(25, 5, -1));
    attachTrussChord(project, truss, below, TrussChordLocation::Bottom);
    EXPECT_TRUE(theTruss().isBottomAttached());
    EXPECT_TRUE(hasMember({0, 0, -1}, {20, 0, -1}));
    EXPECT_TRUE(hasMember({0, 0, 6}, {20, 0, 6}));
}

TEST_F(TrussAttachment, AnOffsetTrussIsCutInItsOwnPlaneAndKeepsItsChordOnItsLine) {
    project.set(truss, ParamId::trussHorizontalOffset, 2.0);
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    const TrussAttachToGStep* step = theTruss().getAttachToGStep(TrussAttachmentType::Top);
    ASSERT_TRUE(step);
    for (const Owner<GCurve>& curve : step->getCurves()) {
        EXPECT_NEAR(curve->getEnd(0).y, 0, 1e-9);
        EXPECT_NEAR(curve->getEnd(1).y, 0, 1e-9);
        EXPECT_NEAR(curve->getEnd(0).z, 8, 1e-9);
    }
}

TEST_F(TrussAttachment, OnlyRoofsAndFloorsCanBeAttachedTo) {
    EXPECT_TRUE(refuses<ArgumentException>([&] { attachTrussChord(project, truss, ground, TrussChordLocation::Top); }));
    EXPECT_FALSE(theTruss().isAttached());
}

TEST_F(TrussAttachment, AFloorThatEndsShortOfTheTrussCannotBeFollowed) {
    const ElementId shortFloor = placeFloor(project, floorType, XYZ(5, -5, 9), XYZ(25, 5, 9));
    EXPECT_TRUE(failsWith(TrussFailures::TrussIsAttachedTo,
                          [&] { attachTrussChord(project, truss, shortFloor, TrussChordLocation::Top); }));
}

// A top chord held under a floor that lies below the truss's line makes no truss with the bottom chord: the layout
// names the floor and offers to detach the top chord.
TEST_F(TrussAttachment, ATopChordHeldBelowTheBottomChordIsReportedWithWhatItIsAttachedTo) {
    const ElementId below = placeFloor(project, floorType, XYZ(-5, -5, -1), XYZ(25, 5, -1));
    EXPECT_TRUE(failsWith(TrussFailures::TrussIsAttachedTo,
                          [&] { attachTrussChord(project, truss, below, TrussChordLocation::Top); }));
    const Arr<FailureMessage> messages = reported(TrussFailures::TrussIsAttachedTo);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.front().getFailingElements().contains(below));
}

TEST_F(TrussAttachment, DeletingTheFloorOffersToDetachTheChord) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    allowDebugWarning("No AttachTo Element exist");
    allowDebugWarning("Attached to an invalid element id");
    EXPECT_TRUE(failsWith(TrussFailures::TrussIsAttachedTo, [&] { project.remove(floor); }));
    allowDebugWarning("invalid family instance");
    project.editResolving("Delete", [&] { project.document().deleteElementAndChildren(floor); });
    EXPECT_FALSE(theTruss().isAttached());
    EXPECT_TRUE(hasMember({0, 0, 6}, {20, 0, 6}));
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 6}));
}

TEST_F(TrussAttachment, AProfileOfTheUsersOwnReplacesTheAttachment) {
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    const GLine top({0, 0, 6}, {20, 0, 6});
    const GLine bottom({0, 0, 0}, {20, 0, 0});
    setTrussProfile(project, truss, {&top}, {&bottom});
    EXPECT_FALSE(theTruss().isAttached());
    EXPECT_TRUE(theTruss().hasProfileSketch());
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    EXPECT_FALSE(theTruss().hasProfileSketch());
    EXPECT_TRUE(hasMember({0, 0, 8}, {20, 0, 8}));
}

}  // namespace
}  // namespace trabeon
