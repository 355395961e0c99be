// The free ends of a truss: they follow the walls and beams that they are joined to, also as those are turned round,
// and a wall that bears nothing is warned of.

#include "app/Building.h"
#include "app/Selecting.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "building/walls/VWall.h"
#include "database/failures/PostedWarnings.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "framing/controls/StructFramingFlipControl.h"
#include "src/trusses/TrussTest.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussEndJoins.h"

namespace trabeon {
namespace {

/// T off its sketch plane, its far end joined to a wall along y at x = 20 that reaches from -10 to 1 and bears nothing.
class TrussOnWall : public TrussTest {
protected:
    TrussOnWall() {
        detachTrussFromWorkPlane(project, truss);
        wall = placeWall(project, wallType, {20, -5, -10}, {20, 5, -10}, 1, Use::architectural);
    }

    XYZ end(int index) const { return theTruss().getTrussCurveDriver()->getControlPnt(index); }

    Arr<const TrussWallJoinWarning*> wallWarnings() const {
        Arr<const TrussWallJoinWarning*> found;
        for (const PostedWarning* warning :
             PostedWarnings::of(project.document()).getOfType(WarningType::trussWallJoin)) {
            found.push_back(dynamic_cast<const TrussWallJoinWarning*>(warning));
        }
        return found;
    }

    ElementId wallType = addWallType(project, "Wall", 1);
    ElementId wall;
};

TEST_F(TrussOnWall, TheEndIsJoinedToTheWallAndAWallThatBearsNothingIsWarnedOf) {
    EXPECT_TRUE(theTruss().hasComputedSketchPlane());
    EXPECT_TRUE(theTruss().getTrussCurveDriver()->isAttachedAtEndTo(1, wall));
    // What another library of the host asks of the truss's ends.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_TRUE(module.isReferencedByTrussEnd(project.get(wall), truss));
    EXPECT_FALSE(module.isReferencedByTrussEnd(project.get(ground), truss));
    EXPECT_FALSE(module.isReferencedByTrussEnd(project.get(wall), wall));
    const Arr<const TrussWallJoinWarning*> warnings = wallWarnings();
    ASSERT_EQ(warnings.size(), 1);
    ASSERT_TRUE(warnings[0]);
    EXPECT_EQ(warnings[0]->getTrussId(), truss);
    EXPECT_EQ(warnings[0]->getWallId(), wall);
    const std::optional<FailureMessage> message = warnings[0]->createBasicFailureMessage(project.document());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getFailingElements(), (IdSet{truss, wall}));
    EXPECT_EQ(message->getMessageStrings(), Arr<AString>{"Non-bearing"});
}

TEST_F(TrussOnWall, TheEndFollowsTheWall) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6})->getId();
    project.move(wall, {-2, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(end(1), {18, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(end(0), {0, 0, 0}, kPlaced));
    EXPECT_EQ(memberAt({9, 0, 0}, {9, 0, 6}), &project.get<FamilyInstance>(post));

    project.move(wall, {5, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(end(1), {23, 0, 0}, kPlaced));
}

TEST_F(TrussOnWall, MakingTheWallBearingWithdrawsTheWarning) {
    const std::optional<FailureMessage> message = wallWarnings().at(0)->createBasicFailureMessage(project.document());
    ASSERT_TRUE(message && message->getResolution());
    project.edit("Make the wall bearing", [&] { message->getResolution()->execute(project.document()); });
    EXPECT_EQ(project.get<VWall>(wall).getWallStructuralUsage(), StructuralWallUsage::Bearing);
    EXPECT_TRUE(wallWarnings().empty());

    // A shear wall is warned of too.
    project.edit("Shear wall",
                 [&] { project.document().require<VWall>(wall).setWallStructuralUsage(StructuralWallUsage::Shear); });
    ASSERT_EQ(wallWarnings().size(), 1);
    EXPECT_EQ(wallWarnings()[0]->createBasicFailureMessage(project.document())->getMessageStrings(),
              Arr<AString>{"Shear"});
}

// Two trusses on the wall, and a second wall that bears nothing under the first: each pair has its own warning.
TEST_F(TrussOnWall, EachTrussIsWarnedOfEachWallThatBearsNothing) {
    const ElementId second = placeTruss(project, trussType, ground, {0, 3, 0}, {20, 3, 0});
    detachTrussFromWorkPlane(project, second);
    const ElementId other = placeWall(project, wallType, {0, -5, -10}, {0, 5, -10}, 1, Use::architectural);
    Set<std::pair<ElementId, ElementId>> warned;
    for (const TrussWallJoinWarning* warning : wallWarnings()) {
        ASSERT_TRUE(warning);
        warned.insert({warning->getTrussId(), warning->getWallId()});
    }
    EXPECT_EQ(warned,
              (Set<std::pair<ElementId, ElementId>>{{truss, wall}, {truss, other}, {second, wall}, {second, other}}));
    project.remove(other);
    EXPECT_EQ(wallWarnings().size(), 2u);
}

// With no beam off its plane to follow, the end is only slid along the base line to the wall.
TEST_F(TrussOnWall, OnItsSketchPlaneTheEndSlidesAlongItsLineToTheWall) {
    project.edit("Back onto the level", [&] {
        TrussElement& writable = project.document().require<TrussElement>(truss);
        writable.setAssocSketchPlaneId(project.get<Level>(ground).getSketchPlaneId());
    });
    EXPECT_FALSE(hasJoinedBeamOffTrussPlane(theTruss(), -1));
    project.move(wall, {-2, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(end(1), {18, 0, 0}, kPlaced));
    EXPECT_FALSE(theTruss().hasComputedSketchPlane());
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

/// T off its sketch plane, its far end joined to the end of a beam that runs away from it along y.
class TrussOnBeam : public TrussTest {
protected:
    TrussOnBeam() {
        detachTrussFromWorkPlane(project, truss);
        beam = placeBeam(project, chordType, {20, 0, 0}, {20, 10, 0});
    }

    XYZ end(int index) const { return theTruss().getTrussCurveDriver()->getControlPnt(index); }

    ElementId beam;
};

// A beam that runs on along the truss's line meets it all along that line: the end keeps its place.
TEST_F(TrussOnBeam, AnEndJoinedToABeamOnItsOwnLineKeepsItsPlace) {
    const ElementId along = placeBeam(project, chordType, {0, 0, 0}, {-10, 0, 0});
    ASSERT_TRUE(theTruss().getTrussCurveDriver()->isAttachedAtEndTo(0, along));
    project.move(along, {-2, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(end(0), {0, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(end(1), {20, 0, 0}, kPlaced));
}

TEST_F(TrussOnBeam, TheEndFollowsTheBeamAcrossTheTrussesPlaneAndToTheHeightOfItsEnd) {
    ASSERT_TRUE(theTruss().getTrussCurveDriver()->isAttachedAtEndTo(1, beam));
    project.move(beam, {-2, 0, 1});
    EXPECT_TRUE(vecAlmostEqual(end(1), {18, 0, 1}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(end(0), {0, 0, 0}, kPlaced));
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

// A truss on its level, its far end joined to the foot of a sloped beam, which lies in no plane of the truss's.
class TrussOnSlopedBeam : public TrussTest {
protected:
    TrussOnSlopedBeam() { beam = placeBeam(project, chordType, {20, 0, 0}, {20, 10, 3}); }

    XYZ end(int index) const { return theTruss().getTrussCurveDriver()->getControlPnt(index); }

    ElementId beam;
};

TEST_F(TrussOnSlopedBeam, AnEndThatFollowsTheBeamOffTheSketchPlaneTakesTheTrussOffIt) {
    ASSERT_TRUE(theTruss().getTrussCurveDriver()->isAttachedAtEndTo(1, beam));
    ASSERT_TRUE(hasJoinedBeamOffTrussPlane(theTruss(), 1));
    const ElementId sketchPlane = theTruss().getAssocSketchPlaneId();
    project.move(beam, {0, 0, 1});
    EXPECT_TRUE(vecAlmostEqual(end(1), {20, 0, 1}, kPlaced));
    EXPECT_TRUE(theTruss().hasComputedSketchPlane());
    const Arr<const PostedWarning*> detached =
        PostedWarnings::of(project.document()).getOfType(WarningType::trussDetachedFromSketchPlane);
    ASSERT_EQ(detached.size(), 1);
    EXPECT_EQ(detached[0]->createBasicFailureMessage(project.document())->getFailingElements(),
              (IdSet{truss, sketchPlane}));
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

/// T off its sketch plane, its far end joined to the far end of a beam that comes to it along y. The truss's end is
/// kept by its own steps on what it is joined to, so that no regeneration joins it afresh: what is done to the beam's
/// ends must keep the truss's join true.
class TrussOnBeamEnd : public TrussTest {
protected:
    TrussOnBeamEnd() {
        detachTrussFromWorkPlane(project, truss);
        beam = placeBeam(project, chordType, {20, 10, 0}, {20, 0, 0});
    }

    XYZ end(int index) const { return theTruss().getTrussCurveDriver()->getControlPnt(index); }
    /// What meets the end of the truss or of a member there, itself included: the truss's end meets the ends of its
    /// chords too.
    Map<ElementId, int> joinOf(ElementId id, int index) const {
        Map<ElementId, int> ends;
        for (const EndInfo& met : project.get(id).getCurveDriver()->getElemsAtControlJoin(index)) {
            ends.emplace(met.id, met.end);
        }
        return ends;
    }

    ElementId beam;
};

// Turned round, the beam lets go of what its ends were joined to, and joins it again at the same places, the truss's
// end at its new start.
TEST_F(TrussOnBeamEnd, ABeamTurnedRoundIsJoinedToTheTrussAtItsOtherEnd) {
    activateView(project, addPlan(project, ground));
    select(project, beam);
    const Arr<const StructFramingFlipControl*> flips = controlsOfClass<StructFramingFlipControl>(project);
    ASSERT_EQ(flips.size(), 1u);
    click(project, flips[0]->getId(), CoreId::FlipEnds);
    EXPECT_EQ(joinOf(truss, 1), (Map<ElementId, int>{{truss, 1}, {beam, 0}}));
    EXPECT_EQ(joinOf(beam, 0).at(truss), 1);
    EXPECT_TRUE(joinOf(beam, 1).empty());
    project.move(beam, {-2, 0, 1});
    EXPECT_TRUE(vecAlmostEqual(end(1), {18, 0, 1}, kPlaced));
}

}  // namespace
}  // namespace trabeon
