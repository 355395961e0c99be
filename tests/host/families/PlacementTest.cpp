/*
 * Checks where members and other instances end up: on levels, work planes and faces, with
 * justifications and offsets, attached to beams and floors, or cut by planes. The tests place
 * elements, change levels, hosts or parameters through the project, and compare ends, bounding
 * boxes and volumes with values worked out by hand. The column tests run twice, with and without
 * vertical columns driven by a curve, and expect the same geometry from both. Others open a file
 * that was altered, and check that bad input is refused.
 */
#include <optional>

#include "MemberTest.h"
#include "app/Building.h"
#include "app/Openings.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/views/DBView.h"
#include "families/FamilyFailures.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "families/solids/SketchedFormGStep.h"
#include "geometry/curves/GLine.h"

namespace trabeon {
namespace {

using Placement = MemberTest;

/// The parents of the step that works out the instance's definition, in the order given; none where it has none.
std::optional<Arr<Atom>> definitionParentsOf(ADocument& doc, ElementId id) {
    // Collects the element's steps afresh and looks for the one that produces its definition. As a
    // list is passed to the step, it is asked for its parents and not run.
    OwnerArr<RegenStep> steps;
    doc.getElement(id)->getDetermRegenSteps(steps);
    for (const Owner<RegenStep>& step : steps) {
        if (step->getAtom() == Atom{AtomKind::definition, id}) {
            Arr<Atom> parents;
            EXPECT_EQ(step->executeOrGetParents(doc, &parents), Err::Ok);
            return parents;
        }
    }
    return std::nullopt;
}

TEST_F(Placement, ALevelBeamLiesOnItsLevelAndASlopedOneHasItsOwnPlane) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {12, 0, 12});
    // The beam uses the level's own sketch plane, so it rises with the roof and needs no computed
    // plane.
    const ElementId levelPlane = project.get<Level>(roof).getSketchPlaneId();
    EXPECT_EQ(instance(beam).getAssocSketchPlaneId(), levelPlane);
    project.move(roof, {0, 0, 3});
    EXPECT_TRUE(fills(beam, {0, -0.5, 14.5}, {12, 0.5, 15.5}));
    EXPECT_EQ(instance(beam).getAssocSketchPlaneId(), levelPlane);

    // The beam now climbs from 15 to 15 + 9 = 24 over a run of 12. It is 15 long and its normal is
    // (-9, 0, 12) / 15, which a level's plane cannot give.
    project.set(beam, ParamId::endLevelOffset, 9.0);
    EXPECT_TRUE(instance(beam).hasComputedSketchPlane());
    EXPECT_TRUE(isNear(driver(beam).getComputedSketchPlaneParams().getNorm(), {-0.6, 0, 0.8}));
    EXPECT_NEAR(number(beam, ParamId::instanceLength), 15, kExact);

    // Changing the reference level keeps the beam in place and works out its offset anew: 15 above
    // the ground. Removing that level later does not move the beam or take it along.
    project.set(beam, ParamId::referenceLevel, ground);
    EXPECT_NEAR(number(beam, ParamId::startLevelOffset), 15, kExact);
    project.remove(ground);
    EXPECT_TRUE(isNear(endOf(beam, 1), {12, 0, 24}));
}

TEST_F(Placement, MembersKeepTheirLevelsThroughAFlipAndAMoveInPlan) {
    const ElementId brace = placeBrace(project, beamType, {0, 0, 0}, {9, 0, 12});
    const ElementId beam = placeBeam(project, beamType, {0, 5, 12}, {9, 5, 12});
    const ElementId column = placeColumn(project, columnType, {0, 10, 0}, 12);
    // Reversing the curve makes the upper end of the brace end 0, so the level that each end
    // follows must swap along with it.
    project.edit("Flip",
                 [&] { CDUtil::setElemCurve(doc().require(brace), driver(brace).getDriveCurve()->createReversed()); });
    // One edit changes both what places the members and the members themselves. Each end must get
    // the 3 up only if it hangs on the roof, and the 1 along x in either case.
    project.edit("Raise and shift", [&] {
        project.move(roof, {0, 0, 3});
        project.move({brace, beam, column}, {1, 0, 0});
    });
    EXPECT_TRUE(isNear(endOf(brace, 0), {10, 0, 15}));
    EXPECT_TRUE(isNear(endOf(brace, 1), {1, 0, 0}));
    EXPECT_TRUE(isNear(endOf(beam, 0), {1, 5, 15}));
    // A move in plan leaves the beam on its level, so no plane of its own may appear.
    EXPECT_FALSE(instance(beam).hasComputedSketchPlane());
    EXPECT_TRUE(isNear(endOf(column, kTopEnd), {1, 10, 15}));
}

TEST_F(Placement, JustificationOffsetsAndRotationPlaceTheSection) {
    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 2), {0, 0, 0}, {10, 0, 0});
    // Justified to the top and the left, the section of 1 x 2 lies below and to the right of the
    // line: y from -1 to 0 and z from -2 to 0, then 0.25 lower.
    project.set(beam, ParamId::zJustification, ZJustification::Top);
    project.set(beam, ParamId::yJustification, YJustification::Left);
    project.set(beam, ParamId::zOffset, -0.25);
    // The extension lengthens the solid and the cut length, 10 + 1.5, but the member's own end
    // stays at the origin.
    project.set(beam, ParamId::startExtension, 1.5);
    EXPECT_TRUE(fills(beam, {-1.5, -1, -2.25}, {10, 0, -0.25}));
    EXPECT_TRUE(isNear(endOf(beam, 0), kOrigin));
    EXPECT_NEAR(number(beam, ParamId::cutLength), 11.5, kExact);
    // The extended curve moved to the right and top faces starts at one corner of the solid.
    const Owner<GCurve> extended = GeomPosUtil::computeExtendedInsertionCurve(instance(beam));
    EXPECT_TRUE(isNear(
        GeomPosUtil::getCurveShifted(instance(beam), *extended, OffsetYReferenceType::Right, OffsetZReferenceType::Top)
            ->getEnd(0),
        {-1.5, -1, -0.25}));

    project.mirror({beam}, kOrigin, kYAxis);
    // The mirror turns left into right, so the section now lies on the other side of the line at
    // the same height.
    EXPECT_TRUE(fills(beam, {-1.5, 0, -2.25}, {10, 1, -0.25}));
    project.undo();
    // The turn is about the member's line and not about the middle of the section, so the depth
    // below the line becomes a distance beside it.
    project.set(beam, ParamId::crossSectionRotation, kHalfPi);
    EXPECT_TRUE(fills(beam, {-1.5, -2.25, 0}, {10, -0.25, 1}));
    project.undo();

    // Each end now has an offset of its own. The insertion curve runs through the middle of the
    // section, 1 below its top, so it starts at -0.25 - 1 and ends at 0.75 - 1.
    project.set(beam, ParamId::yzJustification, YZJustification::Independent);
    project.set(beam, ParamId::endZOffset, 0.75);
    EXPECT_TRUE(isNear(driver(beam).getInsertionCurve().getEnd(0), {0, -0.5, -1.25}));
    EXPECT_TRUE(isNear(driver(beam).getInsertionCurve().getEnd(1), {10, -0.5, -0.25}));
}

TEST_F(Placement, CurvedBeamsStandUprightInPlanAndAsArches) {
    const ElementId type = addRectangularType(project, MemberKind::Framing, 1, 2);
    // A half circle of radius 10 in plan: the width of 1 puts its outer face at 10.5, and the
    // depth of 2 stands upright.
    const ElementId flat = placeArcBeam(project, type, {10, 0, 0}, {0, -10, 0}, {-10, 0, 0});
    EXPECT_TRUE(fills(flat, {-10.5, -10.5, -1}, {10.5, 0, 1}));
    project.set(flat, ParamId::yOffset, 1.0);
    // The offset points away from the centre, so the radius becomes 11 and the axis 11 * pi long.
    EXPECT_NEAR(volume(flat), 2 * 11 * kPi, kExact);

    // Here the curve stands in a vertical plane. The depth of 2 follows the radius, which gives 11
    // outside, and the width of 1 lies across the plane.
    const ElementId arch = placeArcBeam(project, type, {10, 20, 0}, {0, 20, 10}, {-10, 20, 0});
    EXPECT_TRUE(driver(arch).isVerticalCurvedBeam());
    EXPECT_TRUE(fills(arch, {-11, 19.5, 0}, {11, 20.5, 11}));
}

// A driven member's definition changes with its type, its insertion curve and what places it: a beam's work plane.
TEST_F(Placement, ADrivenBeamsDefinitionFollowsItsTypeItsCurveAndItsWorkPlane) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {12, 0, 12});
    EXPECT_EQ(
        definitionParentsOf(doc(), beam),
        (Arr<Atom>{{AtomKind::instanceType, beam}, {AtomKind::insertionCurve, beam}, {AtomKind::workPlane, beam}}));
}

// The mode is set when the fixture is built, after the levels and types of the base class and
// before a test places its first column.
class Columns : public MemberTest, public testing::WithParamInterface<bool> {
    ScopedDebugMode m_curveDriven{DebugModes::EnableCurveDrivenVerticalColumns, GetParam()};
};
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCurve, Columns, testing::Bool());

TEST_P(Columns, SpanTheirLevels) {
    const ElementId type = addRectangularType(project, MemberKind::Column, 2, 1);
    // The height of 99 is not used: the column runs from 1 below the ground to 0.5 above the roof.
    const ElementId column = placeColumn(project, type, {5, 5, 99}, {ground, roof, -1, 0.5});
    EXPECT_EQ(instance(column).isCurveDrivenColumn(), GetParam());
    project.move(roof, {0, 0, 3});
    project.rotate({column}, {5, 5, 0}, kHalfPi);
    // With the roof at 15 the top is at 15.5. The quarter turn swaps the sides of 2 and 1 in plan.
    EXPECT_TRUE(fills(column, {4.5, 4, -1}, {5.5, 6, 15.5}));
    EXPECT_TRUE(isNear(instance(column).getRefDir(), kYAxis));
    EXPECT_NEAR(instance(column).getRefPlane(RefFace::Top)->getOrigin().z, 15.5, kExact);
    // The reference plane turns with the column, so its right side now faces along y, at 5 + 1.
    EXPECT_NEAR(instance(column).getRefPlane(RefFace::Right)->getOrigin().y, 6, kExact);

    // A vertical move goes into the offsets, -1 + 2 = 1 at the base and likewise at the top, and
    // the length of 16.5 stays.
    project.move(column, {1, 0, 2});
    EXPECT_NEAR(number(column, ParamId::baseOffset), 1, kExact);
    EXPECT_NEAR(number(column, ParamId::instanceLength), 16.5, kExact);
    // A base at 30 lies above the top at 17.5, which fails when it is set alone.
    EXPECT_TRUE(failsWith(FamilyFailures::ColumnTooShort, [&] { project.set(column, ParamId::baseOffset, 30.0); }));
    // Set in one edit with a top at 15 + 20 = 35, the same base is accepted, so the height is
    // judged on the result and not between the two settings.
    project.edit("Raise", [&] {
        project.set(column, ParamId::baseOffset, 30.0);
        project.set(column, ParamId::topOffset, 20.0);
    });
    EXPECT_TRUE(fills(column, {5.5, 4, 30}, {6.5, 6, 35}));
}

// A column driven by its curve follows its vertical position in place of a work plane; one that stands on its point has
// no such step.
TEST_P(Columns, ADrivenColumnsDefinitionFollowsItsVerticalPosition) {
    const ElementId column = placeColumn(project, columnType, kOrigin, 4);
    const std::optional<Arr<Atom>> parents = definitionParentsOf(doc(), column);
    // Without a curve the column has no definition step to look at, which is all there is to check
    // in that run.
    if (!GetParam()) {
        EXPECT_EQ(parents, std::nullopt);
        return;
    }
    EXPECT_EQ(parents, (Arr<Atom>{{AtomKind::instanceType, column},
                                  {AtomKind::insertionCurve, column},
                                  {AtomKind::verticalPosition, column}}));
}

TEST_P(Columns, TurnSlantedAndBack) {
    const ElementId column = placeColumn(project, columnType, kOrigin, 4);
    project.set(column, ParamId::columnStyle, SlantedOrVericalColumnType::SlantedByEnds);
    // The top moves by 3 while the height stays 4, so the length is 5 and the direction (3, 0, 4)
    // / 5.
    moveEnd(project, column, kTopEnd, {3, 0, 4});
    EXPECT_TRUE(isNear(instance(column).getPlacementNormal(), {0.6, 0, 0.8}));
    EXPECT_NEAR(volume(column), 5, kExact);

    // By angle the slope is kept: doubling the height to 8 takes the top out to x = 6.
    project.set(column, ParamId::columnStyle, SlantedOrVericalColumnType::SlantedByAngle);
    project.set(column, ParamId::topOffset, 8.0);
    EXPECT_TRUE(isNear(endOf(column, kTopEnd), {6, 0, 8}));
    // Made vertical again, the column stands over its base at the height it had reached, and is
    // driven by a curve only if the mode asks for it.
    project.set(column, ParamId::columnStyle, SlantedOrVericalColumnType::Vertical);
    EXPECT_EQ(instance(column).isCurveDrivenColumn(), GetParam());
    EXPECT_TRUE(fills(column, {-0.5, -0.5, 0}, {0.5, 0.5, 8}));
}

TEST_P(Columns, FollowWhatTheyAreAttachedTo) {
    const ElementId column = placeColumn(project, columnType, kOrigin, 10);
    const ElementId beam = placeBeam(project, beamType, {-10, 0, 12}, {10, 0, 12});
    attachColumn(project, column, kTopEnd, beam, {.offset = 0.25});
    // The beam's underside is at 11.5, and the offset keeps the top 0.25 below it.
    EXPECT_NEAR(volume(column), 11.25, kExact);
    // The cut that the beam makes in the column is marked as made by the attachment.
    EXPECT_TRUE(CutPairGStep::getCutPairStep(instance(column), beam)->getFlags().byAttachment);
    // The beam lies on the roof, so the column follows at 13.5 - 0.25.
    project.move(roof, {0, 0, 2});
    EXPECT_NEAR(volume(column), 13.25, kExact);

    // The column no longer stands under the beam. It warns once and falls back to its own top, 2
    // below the roof that is now at 14.
    project.move(beam, {0, 5, 0});
    EXPECT_EQ(reported(FamilyFailures::ColumnMissesTarget).size(), 1);
    EXPECT_NEAR(volume(column), 12, kExact);
    // Undo attaches it again, so that the removal of the target is tested on an attached column.
    // Neither the attachment nor its cut may be left behind.
    project.undo();
    project.remove(beam);
    EXPECT_FALSE(instance(column).topIsAttachedAndActive(true));
    EXPECT_TRUE(CutPairGStep::getAllCutPairSteps(instance(column)).empty());
    EXPECT_NEAR(volume(column), 12, kExact);
}

TEST_P(Columns, MeetASlopedTargetAsTheyAreJustified) {
    const ElementId column = placeColumn(project, columnType, kOrigin, 5);
    // Its underside passes through z = 10 - 0.625 on the axis, and rises by 0.75 in one foot.
    const ElementId rafter = placeBeam(project, beamType, {-4, 0, 7}, {4, 0, 13});
    const std::pair<ColumnJustification, double> tops[] = {
        {ColumnJustification::Minimum, 9}, {ColumnJustification::Midline, 9.375}, {ColumnJustification::Maximum, 9.75}};
    // The section reaches 0.5 to each side of the axis, where the underside is 0.5 * 0.75 = 0.375
    // lower or higher than 9.375. Attaching again replaces the attachment from the pass before.
    for (const auto& [justification, top] : tops) {
        attachColumn(project, column, kTopEnd, rafter, {.justification = justification});
        EXPECT_NEAR(volume(column), top, kExact);
    }
    // A tangent top follows the slope, so the volume is that of the height on the axis while the
    // box reaches the higher edge at 9.75.
    attachColumn(project, column, kTopEnd, rafter, {.justification = ColumnJustification::Tangent});
    EXPECT_NEAR(volume(column), 9.375, kExact);
    EXPECT_TRUE(fills(column, {-0.5, -0.5, 0}, {0.5, 0.5, 9.75}));
    detachColumn(project, column, kTopEnd);
    // A sloped top needs geometry of the instance's own; a detached column uses its symbol's
    // again.
    EXPECT_FALSE(instanceHasOwnGeometry(instance(column)));
}

TEST_P(Columns, LetGoOnOpeningOfWhatTheyNoLongerMeetAndStayWhereTheyStood) {
    const ElementId slabType = addFloorType(project, "Slab", 0.5);
    const ElementId over = placeFloor(project, slabType, XYZ{-5, -5, 12}, XYZ{5, 5, 12});
    const ElementId aside = placeFloor(project, slabType, XYZ{20, -5, 12}, XYZ{30, 5, 12});
    const ElementId column = placeColumn(project, columnType, kOrigin, 10);
    attachColumn(project, column, kTopEnd, over);
    // While the top is attached its offset from the roof does not place it; this one would put it below the base.
    project.set(column, ParamId::topOffset, -20.0);
    ASSERT_TRUE(isNear(endOf(column, kTopEnd), {0, 0, 11.5}));
    StoredDocument file(doc());
    // Points the stored attachment at the floor that does not stand over the column, so that only
    // opening the file can find out.
    file.objectIn<ColumnAttachment>(column).set("m_targetId", aside);
    continueWith(file.open());

    EXPECT_EQ(reported(FamilyFailures::ColumnMissesTarget).size(), 1u);
    EXPECT_FALSE(instance(column).topIsAttachedAndActive(true));
    EXPECT_TRUE(isNear(endOf(column, kTopEnd), {0, 0, 11.5}));
    // The offset of -20 is replaced by the one that matches where the top stood, 11.5 - 12. From
    // there the column follows the roof again.
    EXPECT_NEAR(number(column, ParamId::topOffset), -0.5, kExact);
    project.move(roof, {0, 0, 1});
    EXPECT_TRUE(isNear(endOf(column, kTopEnd), {0, 0, 12.5}));
}

// A floor sloped along x ends at x = 0.25, halfway across the top of a column one foot square; the part of the section
// east of it passes beside the floor. Its underside lies 0.5 * sqrt(1.25) below its top, which is 14 + 0.5x or 14 -
// 0.5x.
TEST_P(Columns, MeetASlopedFaceOnlyWhereItStands) {
    // Measured upright, the thickness of 0.5 grows by the square root of 1 + 0.5 * 0.5.
    const double onAxis = 14 - 0.5 * std::sqrt(1.25);
    const ElementId slabType = addFloorType(project, "Slab", 0.5);
    const struct {
        double gradient;
        /// How far above the underside on the axis the top stops for the least and for the most.
        double minimum;
        double maximum;
    } floors[] = {
        // Rising east: the west corners touch first, a quarter lower; the highest underside over the section is at the
        // edge, an eighth higher, and not at the east corners, a quarter higher, where no floor stands.
        {0.5, -0.25, 0.125},
        // Rising west: the lowest underside over the section is at the edge, an eighth lower, where the east corners,
        // a quarter lower, would stop short of the floor; the west corners reach it last, a quarter higher.
        {-0.5, -0.125, 0.25},
    };
    for (const auto& slope : floors) {
        SCOPED_TRACE(slope.gradient);
        // The second pair stands 20 away along y, so that neither column finds the other's floor.
        const XYZ apart{0, slope.gradient > 0 ? 0.0 : 20.0, 0};
        const ElementId column = placeColumn(project, columnType, apart, 5);
        const ElementId floor = placeFloor(project, slabType, XYZ{-10, -5, 14} + apart, XYZ{0.25, 5, 14} + apart);
        // The floor turns about the column's axis, so its top stays at 14 there for both slopes.
        slopeFloor(project, floor, apart, {slope.gradient, 0, 0});
        const std::pair<ColumnJustification, double> tops[] = {{ColumnJustification::Minimum, slope.minimum},
                                                               {ColumnJustification::Midline, 0},
                                                               {ColumnJustification::Maximum, slope.maximum},
                                                               {ColumnJustification::Tangent, 0}};
        for (const auto& [justification, above] : tops) {
            SCOPED_TRACE(static_cast<int>(justification));
            attachColumn(project, column, kTopEnd, floor, {.justification = justification});
            EXPECT_TRUE(isNear(endOf(column, kTopEnd), apart + XYZ{0, 0, onAxis + above})) << endOf(column, kTopEnd);
        }
    }
}

TEST_F(Placement, APlaneCutFollowsItsDatumAndGoesWithIt) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    // The plane crosses the beam's axis at x = 8 at 45 degrees. The cut averages out to a length
    // of 8, but one edge reaches 8.5.
    const ElementId plane = addReferencePlane(project, {7, -1, 0}, {9, 1, 0});
    cutWithPlane(project, beam, plane);
    EXPECT_NEAR(volume(beam), 8, kExact);
    EXPECT_TRUE(fills(beam, {0, -0.5, -0.5}, {8.5, 0.5, 0.5}));

    reopen();
    project.move(plane, {-1, 0, 0});
    EXPECT_NEAR(volume(beam), 7, kExact);
    // The curve passed in is trimmed itself, to where the moved plane crosses it.
    GLine stick({0, 0, 0}, {10, 0, 0});
    CutStructureWithPlaneGStep::cutCurveWithAllPlanes(instance(beam), stick);
    EXPECT_TRUE(isNear(stick.getEnd(1), {7, 0, 0}));
    // The cut belongs to this beam and not to its shape, so a copy is whole.
    EXPECT_NEAR(volume(project.copy(beam, {0, 5, 0})), 10, kExact);

    project.remove(plane);
    EXPECT_NEAR(volume(beam), 10, kExact);
    EXPECT_FALSE(instanceHasOwnGeometry(instance(beam)));
}

TEST_F(Placement, AnInstanceOnAFaceFollowsItsHostAndGoesWithIt) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId top = addSketchPlane(project, GeomRef(pickFace(project, beam, kZAxis)));
    // The plane is tied to the beam's top face. The pad is placed at z = 7 but lands on the face
    // at 0.5, and it follows to 2.5.
    const ElementId pad = placeInstance(project, addFootingType(project, 1, 1, 0.1), {3, 0, 7}, top);
    EXPECT_EQ(instance(pad).getHostId(), beam);
    project.move(beam, {0, 0, 2});
    EXPECT_TRUE(isNear(instance(pad).getInstanceOrigin(), {3, 0, 2.5}));
    project.remove(beam);
    EXPECT_FALSE(project.contains(pad));
}

TEST_F(Placement, AnElementModelledInPlaceFollowsItsFaceMovesWithItsSketchAndGoesWithTheFace) {
    FamilyDefinition family{"Plinth", CategoryId::genericModels};
    family.traits.inPlace = true;
    const ElementId plinths = addType(project, family);
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const GeomRef top(pickFace(project, beam, kZAxis));
    // An outline of 2 x 1 on the face, raised by 0.25, gives a volume of 0.5.
    const ElementId plinth =
        modelInPlace(project, plinths, top, {{2, -0.5, 0}, {4, -0.5, 0}, {4, 0.5, 0}, {2, 0.5, 0}}, 0.25);
    EXPECT_TRUE(fills(plinth, {2, -0.5, 0.5}, {4, 0.5, 0.75}));
    EXPECT_NEAR(volume(plinth), 0.5, 1e-9);
    EXPECT_TRUE(isNear(instance(plinth).getInstanceOrigin(), kOrigin));

    project.move(beam, {0, 0, 2});
    EXPECT_TRUE(fills(plinth, {2, -0.5, 2.5}, {4, 0.5, 2.75}));
    // A move shifts the sketch and with it the solid, while the instance's origin stays where it
    // was.
    project.move(plinth, {3, 0, 0});
    EXPECT_TRUE(fills(plinth, {5, -0.5, 2.5}, {7, 0.5, 2.75}));
    EXPECT_TRUE(isNear(instance(plinth).getInstanceOrigin(), kOrigin));
    // Its sketch follows a face of the beam, which a copy cannot take along.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.copy(plinth, {0, 0, 0}); }));

    // The first type is not one for modelling in place, and the second call has no height.
    EXPECT_TRUE(refuses<ArgumentException>([&] {
        modelInPlace(project, beamType, top, {{2, -0.5, 0}, {4, -0.5, 0}, {4, 0.5, 0}}, 0.25);
    }));
    EXPECT_TRUE(refuses<ArgumentException>([&] {
        modelInPlace(project, plinths, top, {{2, -0.5, 0}, {4, -0.5, 0}, {4, 0.5, 0}}, 0);
    }));
    // The plinth's sketch lies on a face of the beam and goes with it.
    project.remove(beam);
    EXPECT_FALSE(project.contains(plinth));
}

TEST_F(Placement, MembersAreDrawn) {
    const ElementId column =
        placeColumn(project, addIShapedType(project, MemberKind::Column, "W", {1, 1, 0.1, 0.1}), kOrigin, 12);
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId plan = addPlan(project, ground);
    const ElementId view = add3dView(project);
    setDetailLevel(project, view, DetailLevel::Medium);

    // The plan shows the column cut below its full height of 12, and the beam at the roof does not
    // appear in it.
    EXPECT_LT(project.get<DBView>(plan).getGRep(column)->getSubNode(0)->getOutline().max.z, 12);
    EXPECT_FALSE(project.get<DBView>(plan).isElementVisible(beam));
    // The size of the drawing stands in for its content: without the beam there must be less of
    // it.
    const std::size_t withBeam = drawSvg(project, view).size();
    project.remove(beam);
    EXPECT_LT(drawSvg(project, view).size(), withBeam);
}

TEST_F(Placement, BadInputIsRefused) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId column = placeColumn(project, columnType, {0, 20, 0}, 12);
    const double nan = std::nan("");
    const std::function<void()> commands[] = {
        [&] {
            // Both ends coincide, so there is no direction and no length.
            placeBeam(project, beamType, {1, 1, 1}, {1, 1, 1});
        },
        [&] {
            // A coordinate that is not a number must be refused at the input, as comparisons with
            // it would all come out false.
            placeBeam(project, beamType, kOrigin, {nan, 0, 0});
        },
        [&] { placeBeam(project, columnType, kOrigin, kXAxis); },
        [&] { placeBeam(project, ground, kOrigin, kXAxis); },
        [&] { placeBeam(project, ElementId(987654), kOrigin, kXAxis); },
        [&] { placeBeam(project, instance(beam).getComputedSymbol().getId(), kOrigin, kXAxis); },
        [&] { placeArcBeam(project, beamType, kOrigin, kXAxis, kXAxis * 2); },
        [&] {
            // The levels are the wrong way round, which puts the top below the base.
            placeColumn(project, columnType, kOrigin, {roof, ground});
        },
        [&] {
            // The id exists but belongs to a beam and not to a level.
            placeColumn(project, columnType, kOrigin, {ground, beam});
        },
        [&] { placeColumn(project, columnType, kOrigin, nan); },
        [&] {
            // Its ends are at the same height, so the column would not rise at all.
            placeSlantedColumn(project, columnType, kOrigin, {3, 0, 0});
        },
        [&] { placeFooting(project, beamType, kOrigin); },
        [&] { moveEnd(project, beam, 1, kOrigin); },
        [&] { moveEnd(project, beam, 2, kYAxis); },
        [&] { moveEnd(project, column, 1, kYAxis); },
        [&] { attachColumn(project, column, kTopEnd, beam); },
        [&] { project.set(beam, ParamId::instanceLength, 5.0); },
    };
    for (const std::function<void()>& command : commands) {
        EXPECT_TRUE(refuses<ArgumentException>(command)) << &command - commands;
    }
}

}  // namespace
}  // namespace trabeon
