// Which ends are extended where beams meet, and what a request to extend one does to the others.

#include "FramingTest.h"
#include "app/Building.h"
#include "app/TrimExtend.h"
#include "app/Views.h"
#include "columns/ColumnExtension.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/RegenObserver.h"
#include "essentials/drivers/TrimExtendAdapter.h"
#include "families/FamilyFailures.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "foundation/Exceptions.h"
#include "framing/StructuralFramingUtils.h"
#include "framing/joins/BeamEndSteps.h"
#include "framing/joins/BeamFilterData.h"

namespace trabeon {

// The plain beams have a section of area 1, so a volume tells the length of the solid. At a corner
// a beam 10 long that is held back stops half a width short and measures 9.5, while one 8 long
// that runs on measures 8.5.
class BeamJoins : public FramingTest {};

// The steps of a beam's end answer a failure, and throw nothing, when what they stand on is no family instance.
TEST_F(BeamJoins, TheEndStepsOfAnElementThatIsNoBeamFail) {
    // The ground is a level, so the steps can be made for it but find no beam when they run.
    Owner<RegenStep> steps[] = {std::make_unique<BeamExtensionAdjustRegenStep>(ground, 0),
                                std::make_unique<BeamMiterLockRegenStep>(ground, 1)};
    for (Owner<RegenStep>& step : steps) {
        Arr<Atom> parents;
        EXPECT_EQ(step->executeOrGetParents(doc(), &parents), Err::Failed) << step->getAtom();
        EXPECT_TRUE(parents.empty()) << step->getAtom();
        // Run again without an array for the parents, which the step must not touch on its way to
        // the failure.
        EXPECT_EQ(step->executeOrGetParents(doc(), nullptr), Err::Failed) << step->getAtom();
    }
    // Has to be announced before the call that raises it.
    expectDebugWarning("invalid family instance");
    EXPECT_TRUE(steps[0]->isAboutToDoNothing(doc()));
}

TEST_F(BeamJoins, AtALevelCornerTheShorterBeamRunsOn) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    // As long as nothing else meets it, an end counts as extended.
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_NEAR(volume(a), 9.5, kExact);
    EXPECT_NEAR(volume(b), 8.5, kExact);
    // Running on changes the solid only; the length of the instance stays 8 and not 8.5.
    EXPECT_EQ(project.parameter(b, ParamId::instanceLength), 8.0);

    project.remove(b);
    // The end keeps its retracted flag when the neighbour goes. With nothing left to stop at, the
    // solid still has its full length of 10.
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_NEAR(volume(a), 10, kExact);
}

TEST_F(BeamJoins, OfEqualBeamsTheLaterRunsOn) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    // Both beams are 10 long, so length cannot decide. This one ends at the corner instead of
    // starting there, hence its end 1.
    const ElementId b = beam({10, 10, 0}, {10, 0, 0});
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_EQ(status(b, 1), kExtendedEnd);
}

TEST_F(BeamJoins, AnEndAtAGirderOrAVerticalColumnCannotBeExtended) {
    // The joist meets the girder in mid span and not at an end, so the girder's own ends stay free
    // and extended throughout.
    const ElementId girder = beam({10, -5, 0}, {10, 5, 0});
    placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 0, -10}, 0);
    const ElementId joist = beam({0, 0, 0}, {10, 0, 0});
    for (const int end : {0, 1}) {
        // The request is accepted without an exception but has no effect.
        setEndExtended(project, joist, end, true);
        EXPECT_EQ(status(joist, end), kRetractedEnd);
        EXPECT_EQ(status(girder, end), kExtendedEnd);
    }
    // Half the column and half the girder are taken off: 10 - 0.5 - 0.5 = 9.
    EXPECT_NEAR(volume(joist), 9, kExact);
}

TEST_F(BeamJoins, AnEndOnAWallKeepsItsFlagsAndLosesItsMiter) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 5});
    const ElementId b = beam({10, 0, 5}, {20, 0, 0});
    // The wall is placed last, across a join of two beams that lie in one vertical plane. It
    // removes the miter but leaves both ends extended, and the request to retract one of them
    // changes nothing.
    placeWall(project, addWallType(project, "Thick", 1), {10, -5, 0}, {10, 5, 0}, 5);
    setEndExtended(project, a, 1, false);
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
}

TEST_F(BeamJoins, OverASlantedColumnOneBeamRunsOnAndNoneIsMitered) {
    const ElementId column =
        placeSlantedColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {14, 0, -10}, {10, 0, 0});
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    // Starts from an extended column, so that the request for the beam has something to take over.
    setEndExtended(project, column, kTopEnd, true);
    ASSERT_TRUE(isColumnExtendedAtEnd(instance(column), kTopEnd));
    // Taken before the beam is extended, for the comparison at the end.
    const double retracted = volume(a);
    setEndExtended(project, a, 1, true);
    // Extending the beam takes the extension away from the column, while the second beam stays
    // retracted.
    EXPECT_FALSE(isColumnExtendedAtEnd(instance(column), kTopEnd));
    EXPECT_TRUE(status(a, 1).extended);
    EXPECT_FALSE(miter(a, 1));
    EXPECT_EQ(status(b, 0), kRetractedEnd);
    EXPECT_GT(volume(a), retracted);
}

// What the join utilities answer at a free end, and at a join of two beams over a slanted column: the beams' and
// the column's extended ends are counted apart.
TEST_F(BeamJoins, TheJoinUtilitiesCountBeamsAndColumnsApart) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(JoinStatusUtil::isOnlyOneBeamAtEnd(instance(a), 0));
    // At a free end the beam that is asked counts itself.
    EXPECT_EQ(JoinStatusUtil::getExtendedBeamsAtJoin(instance(a), 0), (Set<EndInfo>{{a, 0}}));
    EXPECT_TRUE(JoinStatusUtil::isJoinSupportExtension(instance(a), 0));

    const ElementId column =
        placeSlantedColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {14, 0, -10}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    setEndExtended(project, column, kTopEnd, true);
    // Taken after the last edit, so that the reference is to the beam as it now stands.
    const FamilyInstance& atJoin = instance(a);
    EXPECT_FALSE(JoinStatusUtil::isOnlyOneBeamAtEnd(atJoin, 1));
    EXPECT_TRUE(JoinStatusUtil::hasSlantedColumnAtJoin(atJoin, 1));
    EXPECT_EQ(JoinStatusUtil::getExtendedColumnsAtJoin(atJoin, 1), (Set<EndInfo>{{column, kTopEnd}}));
    // Of the two beams only the shorter one, b, is extended. The column's extended top does not
    // appear here, just as b does not appear among the columns.
    EXPECT_EQ(JoinStatusUtil::getExtendedBeamsAtJoin(atJoin, 1), (Set<EndInfo>{{b, 0}}));
    // The beam that is asked is left out of the others but listed among all.
    EXPECT_EQ(JoinStatusUtil::getOtherBeamsAtJoin(atJoin, 1), (Arr<ElementId>{b}));
    EXPECT_EQ(JoinStatusUtil::getAllBeamsAtJoin(atJoin, 1), (Arr<ElementId>{a, b}));
}

TEST_F(BeamJoins, AChangeOfCurveTypeOffsetOrRotationHasTheNeighboursEndJudgedAgain) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    const ElementId deeper = addRectangularType(project, MemberKind::Framing, 1, 2);
    const std::function<void()> edits[] = {
        [&] {
            // Moves the far end of the beam, from x = 0 to -1, and not the end at the join.
            moveEnd(project, a, 0, {-1, 0, 0});
        },
        [&] { project.changeType(a, deeper); }, [&] { project.set(a, ParamId::startLevelOffset, 1.0); },
        [&] { project.set(a, ParamId::zOffset, 0.25); }, [&] { project.set(a, ParamId::crossSectionRotation, 0.1); }};
    // The edits build on one another and touch only the first beam. What is counted is the
    // extension step at end 0 of its neighbour.
    for (const auto& edit : edits) {
        // Has to exist before the edit, since it records the steps that run while it lives.
        const StepTrace trace(doc());
        edit();
        // The difference of the pointers gives the index of the edit that failed.
        EXPECT_GT(trace.countRuns({AtomKind::endExtensionStep, b, 0}), 0) << &edit - edits;
    }
}

TEST_F(BeamJoins, BesideConcreteOnlyConcreteIsExtended) {
    const ElementId concrete = addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Concrete);
    const ElementId a = placeBeam(project, concrete, {0, 0, 0}, {10, 0, 5});
    const ElementId b = placeBeam(project, concrete, {10, 0, 5}, {20, 0, 0});
    // At 3 long this is the shortest beam at the join and would run on among its like. Beside
    // concrete it is held back.
    const ElementId shortSteel = beam({10, 0, 5}, {10, 3, 5});
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    // The two concrete beams rise and fall in one vertical plane, where steel ones would be
    // mitered. They are both extended without a miter.
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    EXPECT_EQ(status(shortSteel, 0), kRetractedEnd);
    EXPECT_TRUE(BeamFilterData::getInstance().isBeamFiltered(StructuralMaterialType::Concrete));
    EXPECT_FALSE(BeamFilterData::getInstance().isBeamFiltered(StructuralMaterialType::Steel));
}

TEST_F(BeamJoins, ExtendingBesideAnotherTypeTakesItsPlace) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 2, 1), {10, 0, 0}, {10, 8, 0});
    setEndExtended(project, a, 1, true);
    // The end has the status of a mitered one, though no miter joins it to the other beam, whose
    // type differs. Status and miter therefore have to be checked apart.
    EXPECT_EQ(status(a, 1), kMiteredEnd);
    EXPECT_FALSE(miter(a, 1));
    EXPECT_EQ(status(b, 0), kRetractedEnd);
    // The other beam is 2 wide, so running on to its far side adds 1: 10 + 1 = 11. That beam stops
    // half a width of the first short and measures 2 * (8 - 0.5) = 15.
    EXPECT_NEAR(volume(a), 11, kExact);
    EXPECT_NEAR(volume(b), 15, kExact);
}

TEST_F(BeamJoins, AThirdBeamLeavesAMiterAlone) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    // Two beams of one type are mitered by this request, whereas beams of different types only
    // change places.
    setEndExtended(project, a, 1, true);
    const ElementId c = beam({10, 0, 0}, {12, -2, 0});
    // The request for the third beam is dropped, and the miter of the first two stays.
    setEndExtended(project, c, 0, true);
    EXPECT_EQ(status(c, 0), kRetractedEnd);
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
}

TEST_F(BeamJoins, OfThreeNewBeamsTheOnePairInAVerticalPlaneIsMitered) {
    // The three are placed in one edit, so the join is first judged with all of them present. The
    // first two share the plane y = 0; the ridge stands across it and is retracted, though it is
    // the shortest.
    const auto [a, b, ridge] = project.edit("Roof", [&] {
        return std::array{beam({0, 0, 0}, {10, 0, 5}), beam({10, 0, 5}, {20, 0, 0}), beam({10, 0, 5}, {10, 2, 5})};
    });
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    EXPECT_EQ(status(ridge, 0), kRetractedEnd);
}

TEST_F(BeamJoins, ABeamThatLiesOnAnotherTakesNoPartInItsJoin) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    // Lies exactly on the first beam. The ends of both stay extended, as they would if free,
    // instead of one yielding to the other.
    const ElementId twin = beam({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    EXPECT_EQ(status(twin, 1), kExtendedEnd);
}

TEST_F(BeamJoins, ExtendingDropsAReferenceToTheOtherBeam) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 8, 0});
    // Ties the end to the near face of the other beam. The extension asked for next cannot keep
    // that reference, so it is removed with a single warning and the ends are mitered.
    setEndReference(project, a, 1, pickFace(project, b, -kXAxis));
    setEndExtended(project, a, 1, true);
    EXPECT_EQ(reported(FamilyFailures::EndReferenceRemovedWarning).size(), 1u);
    EXPECT_FALSE(StructuralFramingUtils::getEndReference(&instance(a), 1));
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
}

TEST_F(BeamJoins, MatchedEndsAreJudgedAtTheirOwnJoins) {
    const ElementId free = beam({0, 20, 0}, {10, 20, 0});
    const ElementId longer = beam({0, 0, 0}, {10, 0, 0});
    const ElementId shorter = beam({10, 0, 0}, {10, 8, 0});
    // Sets the start: the free end and the shorter beam are retracted, and the longer beam is
    // extended.
    setEndExtended(project, free, 0, false);
    setEndExtended(project, shorter, 0, false);
    setEndExtended(project, longer, 1, true);

    // The first beam is the model and the second is changed to match it. Here both are retracted
    // already, so nothing changes.
    matchBeamEnds(project, free, shorter);
    EXPECT_EQ(status(shorter, 0), kRetractedEnd);
    setEndExtended(project, free, 0, true);
    // The shorter beam now takes over the extension. At its own join that makes the longer one
    // yield, which the free beam has no part in.
    matchBeamEnds(project, free, shorter);
    EXPECT_EQ(status(shorter, 0), kExtendedEnd);
    EXPECT_EQ(status(longer, 1), kRetractedEnd);
}

TEST_F(BeamJoins, ABraceHasNoExtensionsOrMiters) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 5});
    const ElementId b = beam({10, 0, 5}, {20, 0, 0});
    // As a brace the beam loses its extension and the miter with its neighbour. Turned back into a
    // beam, it is extended again without being asked to.
    setFramingKind(project, b, StructType::Brace);
    EXPECT_EQ(status(b, 0), kRetractedEnd);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    setFramingKind(project, b, StructType::Beam);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_EQ(status(placeBrace(project, steel, {0, 9, 0}, {9, 9, 9}), 0), kRetractedEnd);
}

TEST_F(BeamJoins, AJoinIsHiddenOutsideTheCropAndWhereNoneOfItsBeamsShows) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId high = beam({0, 0, 50}, {10, 0, 50});
    const ElementId plan = addPlan(project, ground);
    setDetailLevel(project, plan, DetailLevel::Medium);
    // The crop ends at x = 5, so the beam's end at x = 0 lies inside and the one at x = 10
    // outside.
    cropView(project, plan, {-1, -1, 0}, {5, 5, 0});
    const auto isHidden = [&](ElementId id, int end) {
        return JoinStatusUtil::isJoinHiddenInSpecificView(instance(id), end, project.get<DBView>(plan));
    };
    EXPECT_FALSE(isHidden(a, 0));
    EXPECT_TRUE(isHidden(a, 1));
    // This end lies within the crop in plan, but its beam is 50 above the ground and does not
    // show, so the join is hidden for the other reason.
    EXPECT_TRUE(isHidden(high, 0));
}

TEST_F(BeamJoins, FadingChangesOnlyHowTheOthersAreDrawn) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId view = add3dView(project);
    // Collected after the view is made, so that the set holds every element of the document at the
    // time of drawing.
    const IdSet all = [&] {
        const Arr<ElementId> ids = doc().getAllElementIds();
        return IdSet(ids.begin(), ids.end());
    }();
    const AString plain = drawSvg(project, view);
    // With every element exempt, nothing is faded and the drawing has to match the plain one
    // exactly.
    fadeAllBut(all);
    EXPECT_EQ(drawSvg(project, view), plain);
    fadeAllBut([&] {
        IdSet others = all;
        others.erase(a);
        return others;
    }());
    EXPECT_NE(drawSvg(project, view), plain);
    // An empty set turns fading off; it does not fade everything.
    fadeAllBut({});
    EXPECT_EQ(drawSvg(project, view), plain);
}

}  // namespace trabeon

namespace trabeon {

TEST_F(BeamJoins, TrimmingOrExtendingABeamMovesItsEndToTheBoundary) {
    const ElementId boundary = beam({20, -10, 0}, {20, 10, 0});
    const ElementId b = beam({0, 0, 0}, {10, 0, 0});
    // Lengthens the beam from x = 10 to the boundary at x = 20. The next call shortens the other
    // end, from x = 0 to 5.
    trimOrExtend(project, b, 1, boundary);
    EXPECT_TRUE(isNear(instance(b).getEnds()[1], {20, 0, 0}));
    trimOrExtend(project, b, 0, beam({5, -10, 0}, {5, 10, 0}));
    EXPECT_TRUE(isNear(instance(b).getEnds()[0], {5, 0, 0}));
    // The end is joined anew where it now lies.
    ElementId rested;
    // The query fills in the id of the beam that the end rests on, so it has to come before the
    // comparison.
    EXPECT_TRUE(instance(b).getStructCurveDriverBase()->isAttachedToBeam(1, &rested) && rested == boundary);
    // A parallel beam is never met, so there is no point to move the end to and the call throws.
    const ElementId parallel = beam({0, 5, 0}, {10, 5, 0});
    EXPECT_THROW(trimOrExtend(project, b, 1, parallel), ArgumentException);
}

// The tool measures a member that it only reads, as the boundary, along its centre line as well.
TEST_F(BeamJoins, ABoundaryMemberIsMeasuredAlongItsCentreLine) {
    const ElementId boundary = beam({20, -10, 0}, {20, 10, 0});
    // Shifts the centre line by 1 off the curve the beam was placed on. Without the shift the two
    // would coincide, and the test could not tell which one was measured.
    project.set(boundary, ParamId::yOffset, 1.0);
    const Owner<GCurve> centre = instance(boundary).getStructCurveDriverBase()->getCenterCurve();
    ASSERT_NEAR(std::abs(centre->getEnd(0).x - 20), 1.0, 1e-9);
    const ElementId b = beam({0, 0, 0}, {10, 0, 0});
    trimOrExtend(project, b, 1, boundary);
    // The end lands on the shifted centre line and not on x = 20. Its x is read from the curve,
    // since the side of the shift does not matter here.
    EXPECT_TRUE(isNear(instance(b).getEnds()[1], {centre->getEnd(0).x, 0, 0})) << instance(b).getEnds()[1];

    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    // A constant reference, so the adapter can measure the member but not change it.
    const Element& reader = project.get<Element>(boundary);
    const Owner<TrimExtendAdapter> adapter = module.createTrimExtendAdapter(reader);
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(adapter->allowElementForTrimExtend());
    // It cannot free the boundary's ends.
    EXPECT_EQ(adapter->unjoinForTrimExtend(0), Err::BadArguments);
    // A level is no member to trim or extend to, so no adapter is made for it.
    EXPECT_FALSE(module.createTrimExtendAdapter(project.get<Element>(ground)));
}

}  // namespace trabeon
