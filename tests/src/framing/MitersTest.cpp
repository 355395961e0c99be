// The solids of mitered beams, and how miters come and go with the edits around them.

#include <random>

#include "FramingTest.h"
#include "app/Settings.h"
#include "app/Splitting.h"
#include "database/regeneration/RegenObserver.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "geometry/curves/GLine.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

// Checks where mitered beams are cut and when a miter appears, moves or vanishes. This fixture
// joins two level beams at a right angle and asks for the miter by extending one end; the gable
// fixture further down gets its miter just by placing two rafters. Tests edit the beams, then
// compare flags and partner names with corners and volumes worked out by hand. One test replaces
// hand-picked cases with a long run of random edits and checks that the miters present are mutual
// and meet at one point.
class MiteredCorner : public FramingTest {
protected:
    // Runs after the field initializers, so both beams already exist. Extending the end of one
    // beam is enough to miter both.
    MiteredCorner() { setEndExtended(project, a, 1, true); }

    ElementId a = beam({0, 0, 0}, {10, 0, 0});
    ElementId b = beam({10, 0, 0}, {10, 8, 0});
};

TEST_F(MiteredCorner, BothSolidsEndOnOnePlaneUntilOneIsRetracted) {
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    for (const DetailLevel level : {DetailLevel::Medium, DetailLevel::Fine}) {
        EXPECT_NEAR(volumeOf(project, a, level), 10, kExact);
        EXPECT_NEAR(volumeOf(project, b, level), 8, kExact);
        // The plane runs from (10.5, -0.5) to (9.5, 0.5). It passes through the end of both center
        // lines, so each volume is still length times area, 10 and 8.
        for (const XYZ& corner : {XYZ{10.5, -0.5, 0.5}, XYZ{10.5, -0.5, -0.5}, XYZ{9.5, 0.5, 0.5}}) {
            EXPECT_TRUE(hasCorner(a, corner, level) && hasCorner(b, corner, level)) << corner;
        }
    }
    const std::array<XYZ, 2> line = miterLine(project, a, 1, b, 0).value();
    EXPECT_TRUE(isNear(line[0], {10.5, -0.5, 0}));
    EXPECT_TRUE(isNear(line[1], {9.5, 0.5, 0}));

    setEndExtended(project, a, 1, false);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    // Without the miter, a stops at the near side of b, x = 9.5, while b runs on to the far side
    // of a, y = -0.5. Hence 9.5 and 8.5.
    EXPECT_NEAR(volume(a), 9.5, kExact);
    EXPECT_NEAR(volume(b), 8.5, kExact);
    EXPECT_FALSE(instanceHasOwnGeometry(instance(a)));
}

TEST_F(MiteredCorner, FollowsAMoveOfThePartnersFarEndAndASwollenSection) {
    moveEnd(project, b, 1, {18, 8, 0});
    // The partner now turns off by 45 degrees and the plane halves that angle. At half a width of
    // 0.5 the corner lies 0.5 * tan(22.5 degrees), about 0.207, past the node.
    const double shift = std::tan(kPi / 8) / 2;
    EXPECT_TRUE(hasCorner(a, {10 + shift, -0.5, 0.5}) && hasCorner(b, {10 + shift, -0.5, 0.5}));
    // Doubling the width puts the side at y = -1 and doubles the shift, while the height, and so z
    // = 0.5, is unchanged.
    project.set(steel, familyParameter(project, steel, "b"), 2.0);
    EXPECT_TRUE(hasCorner(a, {10 + 2 * shift, -1, 0.5}) && hasCorner(b, {10 + 2 * shift, -1, 0.5}));
}

TEST_F(MiteredCorner, FollowsTheJustificationOfEitherBeam) {
    // The offset shifts b by 0.25 toward negative x, so its sides lie at 10.25 and 9.25 and the
    // plane moves along with them.
    project.set(b, ParamId::yOffset, 0.25);
    for (const XYZ& corner : {XYZ{10.25, -0.5, 0.5}, XYZ{9.25, 0.5, 0.5}}) {
        EXPECT_TRUE(hasCorner(a, corner) && hasCorner(b, corner)) << corner;
    }
}

TEST_F(MiteredCorner, APlaneCutsWhatTheMiterLeaves) {
    cutWithPlane(project, a, addLevel(project, "Through the beam", 0.25));
    // The level leaves the part from -0.5 to 0.25, three quarters of the height: 10 * 0.75 = 7.5.
    EXPECT_NEAR(volume(a), 7.5, kExact);
    // Dropping the miter and asking for it again must not lose the plane cut: the new corner has
    // to lie at the height of the level.
    setEndExtended(project, a, 1, false);
    setEndExtended(project, a, 1, true);
    EXPECT_TRUE(hasCorner(a, {10.5, -0.5, 0.25}));
}

TEST_F(MiteredCorner, OnlyALockedEndKeepsItsStickApartFromItsExtension) {
    project.edit("Lock", [&] {
        for (const auto& [id, end] : {EndInfo{a, 1}, EndInfo{b, 0}}) {
            // The lock comes first, since an unlocked end doesn't keep a stick setting that
            // differs from its extension. Unlocking one end below brings its stick back in line.
            setBeamMiterLockedAtEnd(doc().require<FamilyInstance>(id), end, true);
            setBeamSymbolicExtendedAtEnd(doc().require<FamilyInstance>(id), end, false);
        }
    });
    EXPECT_EQ(status(a, 1), (BeamEndStatus{true, false, true, true}));
    project.edit("Unlock", [&] { setBeamMiterLockedAtEnd(doc().require<FamilyInstance>(a), 1, false); });
    EXPECT_EQ(status(a, 1), kMiteredEnd);

    project.edit("Refused", [&] {
        // Both ends addressed here are free. The lock finds no miter to hold, and a miter can't be
        // forced on the retracted end of b, so neither request leaves a trace.
        setBeamMiterLockedAtEnd(doc().require<FamilyInstance>(a), 0, true);
        setBeamExtendAtEnd(doc().require<FamilyInstance>(b), 1, false);
        setBeamMiterAtEnd(doc().require<FamilyInstance>(b), 1, true);
    });
    EXPECT_EQ(status(a, 0), kExtendedEnd);
    EXPECT_EQ(status(b, 1), kRetractedEnd);
}

TEST_F(MiteredCorner, GoesWithTheJoin) {
    setJoinAllowed(project, a, 1, false);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    // With the join disallowed neither beam is lengthened or shortened for the other: a ends
    // square at x = 10 and b at y = 0.
    EXPECT_NEAR(volume(a), 10, kExact);
    EXPECT_TRUE(hasCorner(b, {10.5, 0, 0.5}));
}

TEST_F(MiteredCorner, IsCopiedOnlyWithBothBeams) {
    const Map<ElementId, ElementId> copies = project.copy({a, b}, {0, 20, 0});
    EXPECT_TRUE(areMitered({copies.at(a), 1}, {copies.at(b), 0}));
    EXPECT_TRUE(hasCorner(copies.at(a), {10.5, 19.5, 0.5}));

    // A copy without its partner must not keep a step naming the original b, which is still
    // mitered with a.
    const ElementId alone = project.copy(a, {0, 40, 0});
    EXPECT_FALSE(miter(alone, 1));
    EXPECT_TRUE(hasCorner(alone, {10, 39.5, 0.5}));
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
}

TEST_F(MiteredCorner, SurvivesMovingAndMirroringBothBeams) {
    project.move({a, b}, {5, 0, 0});
    // The move brings the corner to (15.5, -0.5) and the mirror to (15.5, 0.5). Mirroring reverses
    // the direction of the turn, so the plane has to be on the right side afterwards too.
    project.mirror({a, b}, kOrigin, kYAxis);
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    EXPECT_TRUE(hasCorner(a, {15.5, 0.5, 0.5}) && hasCorner(b, {15.5, 0.5, 0.5}));
}

TEST_F(MiteredCorner, SplittingABeamHandsItsMiterToThePieceThatHoldsIt) {
    // The new piece takes the stretch from x = 4 to 10 and with it the mitered end, so b must now
    // name the piece as its partner.
    const ElementId piece = splitMember(project, a, {4, 0, 0});
    EXPECT_TRUE(areMitered({piece, 1}, {b, 0}));
    EXPECT_TRUE(hasCorner(piece, {10.5, -0.5, 0.5}));
    EXPECT_FALSE(miter(a, 1) || miter(piece, 0));
    EXPECT_TRUE(isNear(instance(a).getEnds()[1], {4, 0, 0}));
    // At the split the two new ends differ: the one of a is extended, the one of the piece is not.
    EXPECT_TRUE(isBeamExtendedAtEnd(instance(a), 1));
    EXPECT_FALSE(isBeamExtendedAtEnd(instance(piece), 0));
}

TEST_F(MiteredCorner, SteelIsNotCutWhileBoundarySetbacksAreOff) {
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setBoundarySetbackDisabledForSteelElements(true); });
    // The miter stays on record while the setting is on and only the cut is left out, so turning
    // the setting off restores the corner without a new request.
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    EXPECT_TRUE(hasCorner(a, {10, -0.5, 0.5}));
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setBoundarySetbackDisabledForSteelElements(false); });
    EXPECT_TRUE(hasCorner(a, {10.5, -0.5, 0.5}));
}

// Places no beams itself, so its tests choose their own directions, sections and curves.
class Miters : public FramingTest {};

// Two mitered corners brought onto one point: of the four mitered ends only those of the two shortest beams, b (8)
// and d (8.49), stay mitered, with each other; a (10) and c (11.18) take back their square ends.
TEST_F(MiteredCorner, TwoCornersBroughtTogetherKeepTheMiterOfTheirTwoShortestBeams) {
    const ElementId c = beam({20, 10, 0}, {30, 5, 0});
    const ElementId d = beam({30, 5, 0}, {36, -1, 0});
    setEndExtended(project, c, 1, true);
    ASSERT_TRUE(areMitered({c, 1}, {d, 0}));

    // Takes the corner at (30, 5, 0) to (10, 0, 0), where a and b already meet.
    project.move({c, d}, {-20, -5, 0});
    EXPECT_TRUE(areMitered({b, 0}, {d, 0}));
    EXPECT_TRUE(areMitered({d, 0}, {b, 0}));
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_EQ(status(c, 1), kRetractedEnd);
    EXPECT_FALSE(miter(a, 1) || miter(c, 1));
}

TEST_F(Miters, EveryPairingOfEndsAndTurnsGivesTheSamePlane) {
    double z = 0;
    for (const double turn : {1, -1}) {
        for (const int endA : {0, 1}) {
            for (const int endB : {0, 1}) {
                // Each of the eight cases gets its own height, so that beams of one case don't
                // join those of another.
                z += 5;
                const XYZ corner{10, 0, z}, farA{0, 0, z}, farB{10, 8 * turn, z};
                const ElementId a = endA == 0 ? beam(corner, farA) : beam(farA, corner);
                const ElementId b = endB == 0 ? beam(corner, farB) : beam(farB, corner);
                setEndExtended(project, a, endA, true);
                const XYZ tip{10.5, -0.5 * turn, z + 0.5};
                EXPECT_TRUE(hasCorner(a, tip) && hasCorner(b, tip)) << turn << ' ' << endA << endB;
                // A square joint would also add up to 18, as 9.5 + 8.5. The sum shows there is no
                // gap or overlap, and the shared tip shows the miter.
                EXPECT_NEAR(volume(a) + volume(b), 18, kExact);
            }
        }
    }
}

TEST_F(Miters, AFrameOfIShapesIsCutAtBothEndsOfEveryBeam) {
    const ElementId type = addIShapedType(project, MemberKind::Framing, "I", {1, 2, 0.25, 0.5});
    const XYZ corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    Arr<ElementId> sides;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(placeBeam(project, type, corners[i], corners[(i + 1) % 4]));
    }
    // Opposite sides together touch all four corners, and one extended end per corner is enough to
    // miter it.
    for (const ElementId side : {sides[0], sides[2]}) {
        setEndExtended(project, side, 0, true);
        setEndExtended(project, side, 1, true);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(areMitered({sides[i], 1}, {sides[(i + 1) % 4], 0}));
        // The section's area is 1.25, so the sides hold 12.5 and 7.5, their center line lengths
        // times the area.
        EXPECT_NEAR(volume(sides[i]), (i % 2 == 0 ? 10 : 6) * 1.25, kExact);
    }
    EXPECT_TRUE(hasCorner(sides[0], {-0.5, -0.5, 1}) && hasCorner(sides[0], {10.5, -0.5, 1}));
}

TEST_F(Miters, BeamsInOneLineKeepSquareEnds) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    const ElementId b = beam({10, 0, 0}, {18, 0, 0});
    setEndExtended(project, a, 1, true);
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    // Two beams in one line have no slanted line to report, though their ends count as mitered.
    // Both simply stop square at x = 10.
    EXPECT_FALSE(miterLine(project, a, 1, b, 0));
    EXPECT_TRUE(hasCorner(a, {10, 0.5, 0.5}) && hasCorner(b, {10, 0.5, 0.5}));
}

TEST_F(Miters, AnArcIsCutWhereTheSidesCross) {
    // A half circle of radius 5 about the origin, whose ends both look the same way, and a beam along its diameter.
    const ElementId arc = placeArcBeam(project, steel, {5, 0, 0}, {0, 5, 0}, {-5, 0, 0});
    const ElementId line = beam({5, 0, 0}, {2, 0, 0});
    setEndExtended(project, arc, 0, true);
    ASSERT_TRUE(areMitered({arc, 0}, {line, 0}));
    // The arc's sides have radii 4.5 and 5.5, the beam's sides lie at y = 0.5 and -0.5. Where they
    // cross, x is the root of the radius squared less 0.25, about 4.47 inside and 5.48 outside.
    const XYZ inner{std::sqrt(4.5 * 4.5 - 0.25), 0.5, 0.5};
    const XYZ outer{std::sqrt(5.5 * 5.5 - 0.25), -0.5, 0.5};
    // The third point belongs to the far end of the arc, which has no partner and must stay
    // square.
    for (const XYZ& corner : {inner, outer, XYZ{-5.5, 0, 0.5}}) {
        EXPECT_TRUE(hasCorner(arc, corner)) << corner;
    }
    EXPECT_TRUE(hasCorner(line, inner) && hasCorner(line, outer));
}

TEST_F(Miters, TheFamilysLinesAreTrimmedAndLengthenedToThePlane) {
    FamilyDefinition family = rectangularFamily(MemberKind::Framing);
    family.name = "Lined";
    for (const double y : {0.25, -0.25}) {
        family.geometry.curves.push_back({{0, y, 0}, {memberLength(), y, 0}});
    }
    const ElementId type = addType(project, family);
    const ElementId a = placeBeam(project, type, {0, 0, 0}, {10, 0, 0});
    placeBeam(project, type, {10, 0, 0}, {10, 8, 0});
    setEndExtended(project, a, 1, true);
    const auto lines = parseForGNodes<GLine>(*instance(a).getGRep()->getSubNode(0));
    ASSERT_EQ(lines.size(), 2u);
    // The plane is where x + y = 10. The line at y = 0.25 is trimmed to 9.75, and the one at y =
    // -0.25 grows to 10.25. The order is that in which the family added them.
    EXPECT_TRUE(isNear(lines[0].node->getEnd(1), {9.75, 0.25, 0}));
    EXPECT_TRUE(isNear(lines[1].node->getEnd(1), {10.25, -0.25, 0}));
}

TEST_F(Miters, WhateverTheEditsEveryMiterHasTwoSidesThatMeet) {
    // Steel is listed three times, so that many neighbors share a type and can be mitered.
    const ElementId types[] = {
        steel, steel, steel, addIShapedType(project, MemberKind::Framing, "I", {1, 2, 0.25, 0.5}),
        addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Concrete)};
    const XYZ nodes[] = {{0, 0, 0}, {20, 0, 10}, {40, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {20, 20, 10}};
    // The fixed seed repeats the same edits on the next run, so the round named in a failure can
    // be found again.
    std::mt19937 random(1);
    const auto any = [&](const auto& items) { return items[random() % std::size(items)]; };
    Arr<ElementId> beams;
    // No beam may lie on another: the later one would copy the miter of the earlier.
    const auto anyNodeBut = [&](const XYZ& from) {
        for (;;) {
            const XYZ node = any(nodes);
            // Equal sums of end points mean equal midpoints, which catches the same pair of nodes
            // in either direction. When an end is moved, it also rules out the node where that end
            // already is.
            if (!vecAlmostEqual(node, from) && std::ranges::none_of(beams, [&](ElementId id) {
                    return vecAlmostEqual(instance(id).getEnds()[0] + instance(id).getEnds()[1], from + node);
                })) {
                return node;
            }
        }
    };
    for (int round = 0; round < 150; ++round) {
        const int end = random() % 2;
        // Picking from an empty list would divide by zero, so the first round goes without a beam.
        const ElementId id = beams.empty() ? kInvalidId : any(beams);
        // Below five beams the round adds one; otherwise it draws 1 to 7. The count thus never
        // passes five, and 5, 6 and 7 all fall to the default, making extension the most frequent
        // edit.
        switch (beams.size() < 5 ? 0 : 1 + random() % 7) {
            case 0: {
                const XYZ start = any(nodes);
                beams.push_back(placeBeam(project, any(types), start, anyNodeBut(start)));
                break;
            }
            // The id has to leave the list as well, or later rounds would look up a removed beam.
            case 1: project.remove(id), std::erase(beams, id); break;
            case 2: project.changeType(id, any(types)); break;
            case 3: moveEnd(project, id, end, anyNodeBut(instance(id).getEnds()[1 - end])); break;
            case 4: setJoinAllowed(project, id, end, random() % 4 != 0); break;
            default: setEndExtended(project, id, end, random() % 4 != 0);
        }
        // All beams are checked after each edit, since changing one can leave a stale step on a
        // former partner.
        for (const ElementId each : beams) {
            for (const int side : {0, 1}) {
                if (const BeamMiterGStep* step = miter(each, side)) {
                    const EndInfo other = step->getOtherInfoAtMiter();
                    ASSERT_TRUE(areMitered({each, side}, other)) << "round " << round;
                    ASSERT_TRUE(isNear(instance(each).getEnds()[side], instance(other.id).getEnds()[other.end]))
                        << "round " << round;
                }
            }
        }
    }
}

class Gable : public FramingTest {
protected:
    /// Half the depth of the section, measured along the vertical.
    static inline const double kRise = std::sqrt(125.0) / 20;

    bool isCutOnTheRidgePlane(ElementId id) const {
        // One top and one bottom corner on opposite sides, both at x = 10, show that the cut is
        // vertical.
        return hasCorner(id, {10, 0.5, 5 + kRise}) && hasCorner(id, {10, -0.5, 5 - kRise});
    }
    // The vector (-1, 0, 2) is perpendicular to the rafter. Half its unit vector leads from the
    // center line to the top edge of an uncut end.
    bool hasSquareTop() const { return hasCorner(a, XYZ{10, 0.5, 5} + XYZ{-1, 0, 2}.unit() / 2); }

    ElementId a = beam({0, 0, 0}, {10, 0, 5});
    ElementId b = beam({10, 0, 5}, {20, 0, 0});
};

TEST_F(Gable, IsMiteredUnaskedAlsoAfterOpening) {
    // The first pass checks the model as built, the second the same model after it was opened
    // again.
    for (int opening = 0; opening < 2; ++opening) {
        EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
        EXPECT_TRUE(isCutOnTheRidgePlane(a) && isCutOnTheRidgePlane(b));
        EXPECT_NEAR(volume(a), std::sqrt(125.0), kExact);
        reopen();
    }
}

TEST_F(Gable, LosesItsMiterWithItsPartnerAndDisturbsNoDistantBeam) {
    // Has the same slope as a but lies far away, so the trace can show that its steps don't run
    // again.
    const ElementId distant = beam({0, 100, 0}, {10, 100, 5});
    const std::function<void()> edits[] = {[&] { project.remove(b); },
                                           [&] {
                                               project.move(b, {0, 30, 0});
                                           },
                                           [&] {
                                               project.move(b, {30, 0, 0});
                                           }};
    for (const auto& edit : edits) {
        const StepTrace trace(doc());
        edit();
        // The first edit removes b, so its existence is checked before its miter is read.
        EXPECT_FALSE(miter(a, 1) || (project.contains(b) && miter(b, 0)));
        EXPECT_TRUE(hasSquareTop());
        EXPECT_TRUE(trace.ranStepOf(a));
        EXPECT_FALSE(trace.ranStepOf(distant));
        // Each edit has to start from the intact gable, so the undo must bring back partner, miter
        // and cut.
        project.undo();
        EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
        EXPECT_TRUE(isCutOnTheRidgePlane(a) && isCutOnTheRidgePlane(b));
    }
}

TEST_F(Gable, AnEndMovedToAnotherRafterIsMiteredWithThat) {
    // Seen from above, this beam continues the line of the moved a, which now rises 4 to the
    // shared point. It falls 4 over twice the run, so the slopes needn't be equal.
    const ElementId next = beam({5, 9, 4}, {15, 27, 0});
    moveEnd(project, a, 1, {5, 9, 4});
    EXPECT_TRUE(areMitered({a, 1}, {next, 0}));
    EXPECT_FALSE(miter(b, 0));
}

TEST_F(Gable, AnotherTypeEndsTheMiterSilently) {
    project.changeType(b, addRectangularType(project, MemberKind::Framing, 1, 2));
    EXPECT_TRUE(project.messages().empty());
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    // The ends part unequally: the beam whose type changed stays extended, while the other is
    // retracted.
    EXPECT_TRUE(status(b, 0).extended);
    EXPECT_EQ(status(a, 1), kRetractedEnd);
}

TEST_F(Gable, InConcreteBothEndsAreExtendedAndUncut) {
    const ElementId concrete = addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Concrete);
    // Both beams have to change before the check, because concrete ends on both sides are what is
    // tested: each is extended, and neither is cut.
    project.changeType(a, concrete);
    project.changeType(b, concrete);
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
}

}  // namespace trabeon
