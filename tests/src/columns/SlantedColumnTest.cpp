#include "app/BeamEnds.h"
#include "app/Building.h"
#include "app/Columns.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "columns/slanted/MakeSCEndPerpendicular.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/failures/PostedWarnings.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/views/DBView.h"
#include "families/FamilyFailures.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "framing/joins/JoinStatusUtil.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "module/TrabeonFailures.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

class SlantedColumn : public ColumnTest {
protected:
    static constexpr XYZ kAxis{0.6, 0, 0.8};

    /// Of the faces that look this way and whose plane holds the point.
    double areaOfFace(const XYZ& normal, const XYZ& point) const { return areaOfFace(normal, point, id); }
    double areaOfFace(const XYZ& normal, const XYZ& point, ElementId column) const {
        double area = 0;
        for (const auto& placed :
             parseForGeometry(*instance(column).getGRep(), GFilterTestData::model(DetailLevel::Fine))) {
            const Owner<Geometry> solid = placed.copyInPlace();
            for (const Face* face : solid->getFaces()) {
                if (isNear(face->evaluateNormal(), normal) && distPointToPlane(point, *face->getPlane()) < 1e-6) {
                    area += face->area();
                }
            }
        }
        return area;
    }

    void cutLevelAndPlumb() {
        project.set(id, ParamId::baseCutStyle, SlantedColumnCutStyle::Horizontal);
        project.set(id, ParamId::topCutStyle, SlantedColumnCutStyle::Vertical);
    }

    const ElementId id = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
};

TEST_F(SlantedColumn, ASelectedColumnShowsItsLocationLine) {
    const ElementId view = add3dView(project);
    activateView(project, view);
    select(project, id);
    const Arr<const StructLocationLineControl*> lines = controlsOfClass<StructLocationLineControl>(project);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getTargetId(), id);
    const std::shared_ptr<const GRep> graphics = project.get<DBView>(view).getGRep(lines[0]->getId());
    ASSERT_TRUE(graphics);
    Arr<const GLine*> drawn;
    for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
        drawn.push_back(placed.node);
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(vecAlmostEqual(drawn[0]->getEnd(0), {0, 0, 0})) << drawn[0]->getEnd(0);
    EXPECT_TRUE(vecAlmostEqual(drawn[0]->getEnd(1), {3, 0, 4})) << drawn[0]->getEnd(1);
    clearSelection(project);
    EXPECT_TRUE(controlsOfClass<StructLocationLineControl>(project).empty());
}

TEST_F(SlantedColumn, EachEndIsCutByItsStyleAndExtension) {
    EXPECT_NEAR(areaOfFace(-kAxis, {0, 0, 0}), kSectionArea, 1e-9);
    EXPECT_NEAR(areaOfFace(kAxis, {3, 0, 4}), kSectionArea, 1e-9);

    cutLevelAndPlumb();
    EXPECT_NEAR(areaOfFace(-kZAxis, {0, 0, 0}), kSectionArea / 0.8, 1e-9);
    EXPECT_NEAR(areaOfFace(kXAxis, {3, 0, 4}), kSectionArea / 0.6, 1e-9);

    project.set(id, ParamId::baseCutExtension, 1.0);
    EXPECT_NEAR(areaOfFace(-kZAxis, {0, 0, -0.8}), kSectionArea / 0.8, 1e-9);
    EXPECT_NEAR(volumeOf(project, id), 6 * kSectionArea, 1e-9);
}

TEST_F(SlantedColumn, AnUprightAxisCannotBeCutPlumb) {
    cutLevelAndPlumb();
    const auto standUp = [&] { moveEnd(project, id, kTopEnd, {0, 0, 4}); };
    EXPECT_TRUE(failsWith(SlantedColumnFailures::CannotCutParallelToLocationCurve, standUp));
    EXPECT_EQ(reported(SlantedColumnFailures::CannotCutParallelToLocationCurve).at(0).getFailingElements(), IdSet{id});
    EXPECT_NEAR(areaOfFace(kXAxis, {3, 0, 4}), kSectionArea / 0.6, 1e-9);

    project.editResolving("Stand up", standUp);
    EXPECT_EQ(project.parameter(id, ParamId::topCutStyle), ParameterValue(SlantedColumnCutStyle::Perpendicular));
    EXPECT_EQ(project.parameter(id, ParamId::baseCutStyle), ParameterValue(SlantedColumnCutStyle::Horizontal));
    EXPECT_NEAR(areaOfFace(kZAxis, {0, 0, 4}), kSectionArea, 1e-9);
}

TEST_F(SlantedColumn, AnAttachedEndGoesByItsAttachment) {
    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 0.5), XYZ{-5, -5, 8.5}, XYZ{15, 5, 8.5});
    attachColumn(project, id, kTopEnd, floor, {.justification = ColumnJustification::Tangent});
    EXPECT_NEAR(areaOfFace(kZAxis, {6, 0, 8}), kSectionArea / 0.8, 1e-9);
    for (const ElementId paramId : {ParamId::topCutStyle, ParamId::topCutExtension}) {
        EXPECT_FALSE(instance(id).isParameterModifiable(paramId));
    }
    for (const ElementId paramId : {ParamId::baseCutStyle, ParamId::baseCutExtension}) {
        EXPECT_TRUE(instance(id).isParameterModifiable(paramId));
    }

    attachColumn(project, id, kTopEnd, floor, {.justification = ColumnJustification::Midline});
    EXPECT_NEAR(areaOfFace(kAxis, {6, 0, 8}), kSectionArea, 1e-9);
}

// The axis, run on below the base, meets the side of a beam at H. A square end stops where its section first touches
// the beam, or where all of it that meets the beam has reached it, or with its axis on it; an end cut along the face
// lies in it.
TEST_F(SlantedColumn, AnEndAttachedToTheSideOfABeamStopsByItsJustification) {
    // The section is 0.5 across in the plane of the slant: across the axis it runs from w = -0.25, up and out towards
    // the beam, to 0.25, along (0.8, 0, -0.6). A line of it at w meets the plane of the side x = -2.75 at 4w/3 along
    // the way out from H, and at height -11/3 - 5w/3 there. A point q of the beam is reached (H - q).kAxis after H.
    // Both beams' sides face x = -2.75; the axis comes down to it from (3, 0, 4) at x = 3 - 9.5833 * 0.6.
    const XYZ hit{-2.75, 0, 4 - (5.75 / 0.6) * 0.8};
    const struct {
        double centre;
        /// How far up the axis from H a square end stops for the least and for the most.
        double minimum;
        double maximum;
    } beams[] = {
        // The side runs from -4.5 up to -3.5. The upper corner of the section (w = -0.25) would reach its plane at
        // -3.25, over the beam: the beam's upper edge, a tenth of a foot across the axis and a sixth above H, is met
        // first, 2/15 before H. The lower corner meets the side itself, at -4.083, a third after H.
        {-4, 2.0 / 15, -1.0 / 3},
        // The side runs from -3.75 up to -2.75: the upper corner meets it at -3.25, a third before H. Lines with w
        // above 0.05 pass under the beam, so what meets it has all reached it at the lower edge, 1/12 below H, which
        // is 1/15 after H.
        {-3.25, 1.0 / 3, -1.0 / 15},
    };
    for (const auto& beamCase : beams) {
        SCOPED_TRACE(beamCase.centre);
        // Each pair stands apart from the others along y.
        const XYZ apart{0, 20 * (beamCase.centre + 5), 0};
        const ElementId girder = beam(XYZ{-3, -5, beamCase.centre} + apart, XYZ{-3, 5, beamCase.centre} + apart);
        const ElementId column = placeSlantedColumn(project, columnType, apart, XYZ{3, 0, 4} + apart);
        const struct {
            ColumnJustification justification;
            XYZ base;
            XYZ faceNormal;
            double area;
        } cases[] = {
            {ColumnJustification::Minimum, hit + apart + kAxis * beamCase.minimum, -kAxis, kSectionArea},
            {ColumnJustification::Midline, hit + apart, -kAxis, kSectionArea},
            {ColumnJustification::Maximum, hit + apart + kAxis * beamCase.maximum, -kAxis, kSectionArea},
            {ColumnJustification::Tangent, hit + apart, -kXAxis, kSectionArea / 0.6},
        };
        for (const auto& expected : cases) {
            SCOPED_TRACE(static_cast<int>(expected.justification));
            attachColumn(project, column, kBaseEnd, girder, {.justification = expected.justification});
            const XYZ base = instance(column).getStructColumnCurveDriver()->getStart();
            EXPECT_TRUE(isNear(base, expected.base)) << base;
            EXPECT_NEAR(areaOfFace(expected.faceNormal, expected.base, column), expected.area, 1e-9);
        }
    }
}

TEST_F(SlantedColumn, AnEndMovedOffItsTargetIsLetGoAndCutByItsStyle) {
    // The axis, run on below the base, meets the beam.
    const ElementId girder = beam({-3, -5, -4}, {-3, 5, -4});
    project.set(id, ParamId::baseCutStyle, SlantedColumnCutStyle::Horizontal);
    attachColumn(project, id, kBaseEnd, girder);
    ASSERT_TRUE(instance(id).bottomIsAttachedAndActive(true));

    project.move(id, {20, 0, 0});
    EXPECT_EQ(reported(FamilyFailures::ColumnMissesTarget).size(), 1);
    EXPECT_EQ(ColumnAttachment::getColumnAttachment(instance(id), kBaseEnd), nullptr);
    // A level cut meets the section at the slant of the axis as it now stands.
    const StructColumnCurveDriver& driver = *instance(id).getStructColumnCurveDriver();
    const XYZ base = driver.getStart();
    const double levelCutArea = kSectionArea * (driver.getEnd() - base).length() / (driver.getEnd() - base).z;
    EXPECT_NEAR(areaOfFace(-kZAxis, base), levelCutArea, 1e-9);

    project.move(id, {1, 0, 0});
    EXPECT_TRUE(reported(FamilyFailures::ColumnMissesTarget).empty());
    EXPECT_NEAR(areaOfFace(-kZAxis, base + XYZ{1, 0, 0}), levelCutArea, 1e-9);
}

TEST_F(SlantedColumn, ABeamCutsTheEndThatItDrives) {
    const ElementId girder = beam({3, -5, 4}, {3, 5, 4});
    const double underside = instance(girder).getBoundingBox().min.z;
    EXPECT_NEAR(areaOfFace(kZAxis, {0, 0, underside}), kSectionArea / 0.8, 1e-9);

    project.remove(girder);
    EXPECT_NEAR(areaOfFace(kAxis, {3, 0, 4}), kSectionArea, 1e-9);
}

TEST_F(SlantedColumn, AnUncutEndStaysSquare) {
    cutLevelAndPlumb();
    setColumnEndUncut(project, id, kTopEnd, true);
    EXPECT_NEAR(areaOfFace(kAxis, {3, 0, 4}), kSectionArea, 1e-9);
    EXPECT_TRUE(isColumnEndUncut(project, id, kTopEnd));
    EXPECT_FALSE(isColumnEndUncut(project, id, kBaseEnd));

    // Neither of these touches the column, so they need no transaction.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    bool unchanged = false;
    EXPECT_EQ(module.setSlantedColumnEndUncut(doc().require<FamilyInstance>(id), kTopEnd, true, &unchanged), Err::Ok);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(module.setSlantedColumnEndUncut(doc().require<FamilyInstance>(id), 2, true, nullptr), Err::NotFound);
}

TEST_F(SlantedColumn, ItGivesWayToABeamThatIsExtendedOverIt) {
    const ElementId girder = beam({3, 0, 4}, {13, 0, 4});
    setEndExtended(project, girder, 0, false);
    setEndExtended(project, id, kTopEnd, true);
    EXPECT_EQ(JoinStatusUtil::getExtendedColumnsAtJoin(instance(girder), 0).size(), 1u);

    setEndExtended(project, girder, 0, true);
    EXPECT_FALSE(data(id).isExtendedAtEnd(kTopEnd));
    EXPECT_TRUE(data(id).isExtendedAtEnd(kBaseEnd));
}

TEST_F(SlantedColumn, AWarningStandsWhileAnEndCannotBeCut) {
    project.set(id, ParamId::topCutExtension, -9.0);
    EXPECT_EQ(reported(SlantedColumnFailures::SlantedColumnCannotCutEndWarn).size(), 1u);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 1u);
    project.set(id, ParamId::topCutExtension, 0.0);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
}

TEST_F(SlantedColumn, TheCutsComeAndGoWithTheColumnType) {
    cutLevelAndPlumb();
    project.set(id, ParamId::columnStyle, SlantedOrVericalColumnType::Vertical);
    EXPECT_FALSE(instance(id).getCell<SlantedColumnEndGeometryCell>());
    EXPECT_FALSE(instanceHasOwnGeometry(instance(id)));
    EXPECT_FALSE(lists(id, ParamId::topCutStyle));

    project.set(id, ParamId::columnStyle, SlantedOrVericalColumnType::SlantedByEnds);
    EXPECT_TRUE(lists(id, ParamId::topCutStyle));
    EXPECT_EQ(project.parameter(id, ParamId::topCutStyle), ParameterValue(SlantedColumnCutStyle::Perpendicular));
}

TEST_F(SlantedColumn, ABeamTurnedOnItsSideStillCutsTheEndThatItDrives) {
    // An upright column that stands on a beam runs along the faces that stand beside it once the beam is turned
    // over: it is cut at whichever face is then the beam's underside.
    const ElementId upright = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const ElementId girder = beam({10, -5, 4}, {10, 5, 4});
    const auto underside = [&] { return instance(girder).getBoundingBox().min.z; };
    const double onEdge = underside();
    EXPECT_NEAR(areaOfFace(kZAxis, {10, 0, onEdge}, upright), kSectionArea, 1e-9);

    project.set(girder, ParamId::crossSectionRotation, kPi / 2);
    EXPECT_GT(underside(), onEdge + 0.1);
    EXPECT_NEAR(areaOfFace(kZAxis, {10, 0, underside()}, upright), kSectionArea, 1e-9);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
}

TEST_F(SlantedColumn, ABeamStoodAlongTheAxisOfAColumnThatItDrivesLeavesTheEndUncutAndSaysSo) {
    // A beam above an upright column is stood on end along the column's axis, so that the column's top lies inside
    // it and the beam drives it. Every face along the beam then runs along the axis and none crosses it: the cut has
    // no plane, the top keeps its square end and the user is told that it cannot be cut, until the beam is laid
    // down again.
    expectDebugWarning("Undefined Cutter's Plane");
    const ElementId upright = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const ElementId girder = beam({10, 0, 8}, {10, -5, 8});
    moveEnd(project, girder, 1, {10, 0, 0});
    ElementId driving;
    ASSERT_TRUE(instance(upright).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd, &driving));
    EXPECT_EQ(driving, girder);
    EXPECT_NEAR(areaOfFace(kZAxis, {10, 0, 4}, upright), kSectionArea, 1e-9);
    const Arr<FailureMessage> cannotCut = reported(SlantedColumnFailures::SlantedColumnCannotCutEndWarn);
    ASSERT_EQ(cannotCut.size(), 1u);
    EXPECT_EQ(cannotCut[0].getFailingElements(), IdSet{upright});
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 1u);

    moveEnd(project, girder, 1, {10, -5, 8});
    EXPECT_NEAR(areaOfFace(kZAxis, {10, 0, 4}, upright), kSectionArea, 1e-9);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
}

TEST_F(SlantedColumn, ABeamCutsTheEndsThatItDrivesAtTheFacesThatLieLowestAndHighestHoweverItIsTurned) {
    // The beam is 0.5 wide and 1 deep, centred on its location line at height 4. One column hangs from its underside
    // and one stands on its top. Turned over, the section's own top lies below: the columns are cut at the faces
    // that lie lowest and highest, never at those on the far side of the beam.
    const ElementId below = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const ElementId above = placeSlantedColumn(project, columnType, {10, 0, 4}, {10, 0, 8});
    const ElementId girder = beam({10, -5, 4}, {10, 5, 4});
    const struct {
        double rotation;
        double underside;
        double top;
    } turns[]{{0, 3.5, 4.5}, {kPi, 3.5, 4.5}, {kPi / 2, 3.75, 4.25}, {3 * kPi / 2, 3.75, 4.25}, {0, 3.5, 4.5}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.rotation);
        project.set(girder, ParamId::crossSectionRotation, turn.rotation);
        EXPECT_NEAR(areaOfFace(kZAxis, {10, 0, turn.underside}, below), kSectionArea, 1e-9);
        EXPECT_NEAR(areaOfFace(-kZAxis, {10, 0, turn.top}, above), kSectionArea, 1e-9);
        EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
    }
}

TEST_F(SlantedColumn, ABeamTurnedHalfwayOnItsSideCutsAtTheFacesOfItsOwnDepthWhicheverWayItIsTurned) {
    // Turned by 45 degrees, the faces of the beam's depth and of its width slope alike. The columns' ends follow the
    // faces of its depth, 0.5 from its middle: they cross the columns' axes 0.5 / cos 45 below and above the location
    // line at height 4, and the cut faces are 0.5 / cos 45 in area. Turned by r, the section's up is (-sin r, 0,
    // cos r); the face under the beam looks that way or the opposite one, whichever rises.
    const ElementId below = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const ElementId above = placeSlantedColumn(project, columnType, {10, 0, 4}, {10, 0, 8});
    const ElementId girder = beam({10, -5, 4}, {10, 5, 4});
    const double half = std::numbers::sqrt2 / 2;
    const struct {
        double rotation;
        double x;
    } turns[]{{kPi / 4, -half}, {3 * kPi / 4, half}, {5 * kPi / 4, -half}, {7 * kPi / 4, half}, {-kPi / 4, half}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.rotation);
        project.set(girder, ParamId::crossSectionRotation, turn.rotation);
        const XYZ rising{turn.x, 0, half};
        EXPECT_NEAR(areaOfFace(rising, {10, 0, 4 - 2 * half * 0.5}, below), kSectionArea * 2 * half, 1e-9);
        EXPECT_NEAR(areaOfFace(-rising, {10, 0, 4 + 2 * half * 0.5}, above), kSectionArea * 2 * half, 1e-9);
        EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
    }
}

TEST_F(SlantedColumn, EachAlignmentCutsAtTheTopCentreOrBottomOfATurnedOrSlopedBeam) {
    // The beam is 0.5 wide and 1 deep and hangs from its location line, which crosses the columns' axis at height 4.
    // Turned by r about its axis, the section's depth runs along (-sin r, 0, cos r) and its width along
    // (cos r, 0, sin r): the faces of its depth lie at 0 and -1 along the first, those of its width at +-0.25 along
    // the second, and the pair that lies nearer to level is its top and bottom. A plane at distance d along a
    // direction whose height is h crosses the axis d / h above 4, and cuts the column in its area / |h|. Sloped by 2
    // in 10, the section's depth runs along (0, -2, 10) / sqrt 104 and its width stays level.
    const ElementId below = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const ElementId above = placeSlantedColumn(project, columnType, {10, 0, 4}, {10, 0, 8});
    const ElementId girder = beam({10, -5, 4}, {10, 5, 4});
    project.set(girder, ParamId::zJustification, static_cast<int>(ZJustification::Top));
    const auto align = [&](EndGeometryAlignment alignment) {
        project.edit("Align", [&] {
            doc()
                .require<FamilyInstance>(below)
                .getStructColumnCurveDriverForWrite()
                ->columnAttachmentData()
                .setEndGeometryAlignment(1, alignment);
            doc()
                .require<FamilyInstance>(above)
                .getStructColumnCurveDriverForWrite()
                ->columnAttachmentData()
                .setEndGeometryAlignment(0, alignment);
        });
    };
    /// The area of the end face of the column whose plane holds the point on its axis at that height.
    const auto endFace = [&](ElementId column, double z, bool facingUp) {
        double area = 0;
        for (const auto& placed :
             parseForGeometry(*instance(column).getGRep(), GFilterTestData::model(DetailLevel::Fine))) {
            const Owner<Geometry> solid = placed.copyInPlace();
            for (const Face* face : solid->getFaces()) {
                const double rise = face->evaluateNormal().z;
                if ((facingUp ? rise > 0.1 : rise < -0.1) && distPointToPlane({10, 0, z}, *face->getPlane()) < 1e-6) {
                    area += face->area();
                }
            }
        }
        return area;
    };
    const double c30 = std::sqrt(3) / 2;
    const double c45 = std::numbers::sqrt2 / 2;
    const double sloped = 10 / std::sqrt(104);
    const struct {
        double rotation;
        bool slopes;
        double top;
        double centre;
        double bottom;
        double rise;
    } cases[]{
        {0, false, 4, 3.5, 3, 1},
        {kPi / 6, false, 4, 4 - 0.5 / c30, 4 - 1 / c30, c30},
        {kPi / 3, false, 4 + 0.25 / c30, 4, 4 - 0.25 / c30, c30},
        {kPi / 2, false, 4.25, 4, 3.75, 1},
        {3 * kPi / 4, false, 4 + 1 / c45, 4 + 0.5 / c45, 4, c45},
        {kPi, false, 5, 4.5, 4, 1},
        {0, true, 4, 4 - 0.5 / sloped, 4 - 1 / sloped, sloped},
        {kPi / 2, true, 4 + 0.25 / sloped, 4, 4 - 0.25 / sloped, sloped},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.rotation << (each.slopes ? " sloped" : ""));
        project.set(girder, ParamId::crossSectionRotation, each.rotation);
        moveEnd(project, girder, 0, {10, -5, each.slopes ? 3.0 : 4.0});
        moveEnd(project, girder, 1, {10, 5, each.slopes ? 5.0 : 4.0});
        const double area = kSectionArea / each.rise;
        for (const auto& [alignment, height] : {std::pair{EndGeometryAlignment::TopOfBeam, each.top},
                                                {EndGeometryAlignment::CenterOfBeam, each.centre},
                                                {EndGeometryAlignment::BottomOfBeam, each.bottom}}) {
            SCOPED_TRACE(static_cast<int>(alignment));
            align(alignment);
            EXPECT_NEAR(endFace(below, height, true), area, 1e-9);
            EXPECT_NEAR(endFace(above, height, false), area, 1e-9);
        }
        EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
    }
}

TEST_F(SlantedColumn, AColumnAlongTheFacesOfABeamTurnedByHalfARightAngleIsLeftUncutAndSaysSo) {
    // A column slanted at 45 degrees hangs into the beam, its top on the location line at height 4. Turned by r, the
    // section's depth runs along (-sin r, 0, cos r) and its width along (cos r, 0, sin r): turned by 45 or 135
    // degrees both slope alike, and the faces of the beam's own depth, 0.5 from its middle, are its top and bottom.
    // By 135 degrees they look along the column's axis and cut it square 0.5 short of the location line. By 45
    // degrees they run along the axis and neither crosses it: the cut has no plane, the top keeps its square end on
    // the location line, and the user is told that it cannot be cut, until the beam is turned again.
    expectDebugWarning("Undefined Cutter's Plane");
    const XYZ axis{std::numbers::sqrt2 / 2, 0, std::numbers::sqrt2 / 2};
    const ElementId across = placeSlantedColumn(project, columnType, {6, 0, 0}, {10, 0, 4});
    const ElementId girder = beam({10, -5, 4}, {10, 5, 4});
    ElementId driving;
    ASSERT_TRUE(instance(across).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd, &driving));
    ASSERT_EQ(driving, girder);
    const XYZ top{10, 0, 4};
    project.set(girder, ParamId::crossSectionRotation, 3 * kPi / 4);
    EXPECT_NEAR(areaOfFace(axis, top - axis * 0.5, across), kSectionArea, 1e-9);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);

    project.set(girder, ParamId::crossSectionRotation, kPi / 4);
    EXPECT_NEAR(areaOfFace(axis, top, across), kSectionArea, 1e-9);
    const Arr<FailureMessage> cannotCut = reported(SlantedColumnFailures::SlantedColumnCannotCutEndWarn);
    ASSERT_EQ(cannotCut.size(), 1u);
    EXPECT_EQ(cannotCut[0].getFailingElements(), IdSet{across});
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 1u);

    project.set(girder, ParamId::crossSectionRotation, 3 * kPi / 4);
    EXPECT_NEAR(areaOfFace(axis, top - axis * 0.5, across), kSectionArea, 1e-9);
    EXPECT_EQ(PostedWarnings::of(doc()).size(), 0u);
}

}  // namespace
}  // namespace trabeon
