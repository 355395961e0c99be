// A beam system that is mirrored, moved, copied, dropped and deleted, and beams that are taken out of its control.
#include "analysis/AnalyticalModel.h"
#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Members.h"
#include "app/Selecting.h"
#include "app/Sketching.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/SketchPlane.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"
#include "src/beam_systems/BeamSystemScenario.h"

namespace trabeon {
namespace {

class BeamSystemEditing : public BeamSystemScenario {
protected:
    double zOffsetOf(ElementId beamId) const {
        return project.parameter(beamId, ParamId::beamSystemElevation).asDouble();
    }
    double sketchHeightOf(ElementId systemId) const {
        return systemOf(systemId).getSketch()->getSketchPlane().getOrigin().z;
    }
};

// The beams of a system share its phases: they change with the system's, and not on their own.
TEST_F(BeamSystemEditing, ItsBeamsTakeItsPhasesAndHaveNoneOfTheirOwn) {
    const ElementId systemId = baseSystem();
    const Arr<ElementId> beams = beamsOf(systemId);
    ASSERT_FALSE(beams.empty());
    const ElementId existing = phases(project)[0];
    const ElementId later = addPhase(project, "Later");
    setPhases(project, systemId, existing, later);
    for (const ElementId beamId : beams) {
        EXPECT_EQ(project.get(beamId).getCreatedPhaseId(), existing);
        EXPECT_EQ(project.get(beamId).getDemolishedPhaseId(), later);
    }
    EXPECT_THROW(setPhases(project, beams[0], later), ArgumentException);
    EXPECT_EQ(project.get(beams[0]).getCreatedPhaseId(), existing);
}

TEST_F(BeamSystemEditing, DrawsItsBoundaryAndThePiecesOfItsGridLines) {
    const ElementId system = baseSystem();
    const GRep* drawn = project.get(system).getGRep();
    ASSERT_NE(drawn, nullptr);
    // Four sides, then one piece for each of the three beams, raised by the elevation like the beams.
    EXPECT_EQ(drawn->getSubNodes().size(), 7u);
    EXPECT_TRUE(drawn->getBBox().isAlmostEqual({{0, 0, 10}, {20, 12, 10}}, 1e-9)) << drawn->getBBox();
    project.set(system, ParamId::beamSystemElevation, 1.5);
    EXPECT_TRUE(project.get(system).getGRep()->getBBox().isAlmostEqual({{0, 0, 11.5}, {20, 12, 11.5}}, 1e-9));
}

// A level plane may face down (a plane picked on the underside of a slab): the elevation is still a height, so the
// drawn lines go up with the beams and not along the plane's normal. A plane of its own, on no level, takes a vertical
// move itself, and the lines and beams go up with it.
TEST_F(BeamSystemEditing, OnAPlaneFacingDownItsLinesAreDrawnAtItsBeams) {
    const ElementId planeId = addSketchPlane(project, {0, 0, 10}, {0, 0, -1});
    const OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12);
    const Arr<const GCurve*> profile{sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
    const ElementId system = createBeamSystemOnPlane(project, planeId, profile, XYZ{0, 1, 0});
    ASSERT_TRUE(systemOf(system).canChangeJoistSystemHeight());
    const auto expectAt = [&](double top) {
        EXPECT_TRUE(project.get(system).getGRep()->getBBox().isAlmostEqual({{0, 0, top}, {20, 12, top}}, 1e-9))
            << project.get(system).getGRep()->getBBox();
        ASSERT_FALSE(beamsOf(system).empty());
        for (const ElementId beam : beamsOf(system)) {
            EXPECT_NEAR(project.get(beam).getBoundingBox().max.z, top, 1e-9);
        }
    };
    expectAt(10);
    project.set(system, ParamId::beamSystemElevation, 1.5);
    expectAt(11.5);
    project.move(system, {0, 0, 2});
    EXPECT_DOUBLE_EQ(systemOf(system).getElevation(), 1.5);
    EXPECT_DOUBLE_EQ(sketchHeightOf(system), 12);
    expectAt(13.5);
}

// A plane may face down also where it follows something, as the underside of a beam, or where it is tilted. The
// elevation raises the beams by their tops, and the drawn lines with them, on the plane's upper side: on a level plane
// straight up, on a tilted one, whose beams run up its slope, along its normal turned up. A vertical move raises the
// elevation of a level plane that follows something, and moves a tilted one, lines and beams together. The analytical
// models stay on the beams' location lines in the plane, as on a plane that faces up.
TEST_F(BeamSystemEditing, OnAPlaneFacingDownThatFollowsSomethingOrIsTiltedItsLinesAreDrawnAtItsBeams) {
    const XYZ tiltedUp = XYZ{-1, 0, 4}.unit();
    const auto onTilted = [](double x, double y) { return XYZ{x, y, 10 + x / 4}; };
    const ElementId carrier = placeBeam(project, beamType, {-5, -3, 11}, {30, -3, 11});
    const ElementId underside = addSketchPlane(project, GeomRef(pickFace(project, carrier, {0, 0, -1})));
    const double undersideHeight = project.get<SketchPlane>(underside).getOrigin().z;
    ASSERT_NEAR(project.get<SketchPlane>(underside).getPlane().getNorm().z, -1, 1e-9);
    struct Case {
        const char* name;
        ElementId plane;
        std::array<XYZ, 4> corners;
        XYZ direction;
        XYZ up;
        /// What a vertical move of 2 adds to the elevation, and how far it moves the plane.
        double raisedElevation;
        XYZ movedPlane;
    };
    const double u = undersideHeight;
    for (const Case& c : {
             Case{"the underside of a beam",
                  underside,
                  {XYZ{0, 0, u}, {20, 0, u}, {20, 12, u}, {0, 12, u}},
                  XYZ{0, 1, 0},
                  kZAxis,
                  2,
                  {}},
             Case{"a tilted plane",
                  addSketchPlane(project, onTilted(0, 0), -tiltedUp),
                  {onTilted(0, 0), onTilted(20, 0), onTilted(20, 12), onTilted(0, 12)},
                  tiltedUp.cross(kYAxis),
                  tiltedUp,
                  0,
                  {0, 0, 2}},
         }) {
        SCOPED_TRACE(c.name);
        OwnerArr<GCurve> sides;
        for (int i = 0; i < 4; ++i) {
            sides.push_back(std::make_unique<GLine>(c.corners[i], c.corners[(i + 1) % 4]));
        }
        const Arr<const GCurve*> profile{sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
        const ElementId system = createBeamSystemOnPlane(project, c.plane, profile, c.direction);
        const Outline sketched{{0, 0, c.corners[0].z}, {20, 12, c.corners[2].z}};
        const auto expectRaisedBy = [&](double elevation, const XYZ& moved) {
            const Outline drawn = project.get(system).getGRep()->getBBox();
            const Outline expected{sketched.min + moved + c.up * elevation, sketched.max + moved + c.up * elevation};
            EXPECT_TRUE(drawn.isAlmostEqual(expected, 1e-9)) << drawn << " for " << expected;
            ASSERT_FALSE(beamsOf(system).empty());
            for (const ElementId beam : beamsOf(system)) {
                // A beam up the slope is cut square, so its top edge is its highest point.
                const double highEnd = std::max(endOf(beam, 0).z, endOf(beam, 1).z);
                EXPECT_NEAR(project.get(beam).getBoundingBox().max.z, highEnd + c.up.z * elevation, 1e-9);
                EXPECT_NEAR(highEnd, c.corners[2].z + moved.z, 1e-9);
                const GCurve* model =
                    project.document()
                        .get<AnalyticalModel>(project.get<FamilyInstance>(beam).getAnalyticalModelId())
                        ->getCurve();
                ASSERT_NE(model, nullptr);
                for (const int end : {0, 1}) {
                    EXPECT_TRUE(vecAlmostEqual(model->getEnd(end), endOf(beam, end))) << model->getEnd(end);
                }
            }
        };
        expectRaisedBy(0, {});
        project.set(system, ParamId::beamSystemElevation, 1.5);
        expectRaisedBy(1.5, {});
        project.move(system, {0, 0, 2});
        EXPECT_DOUBLE_EQ(systemOf(system).getElevation(), 1.5 + c.raisedElevation);
        expectRaisedBy(1.5 + c.raisedElevation, c.movedPlane);
        project.remove(system);
    }
}

TEST_F(BeamSystemEditing, HangsItsBeamsByTheirTopsAtItsElevation) {
    const ElementId system = baseSystem();
    for (const double elevation : {0.0, 1.5}) {
        project.set(system, ParamId::beamSystemElevation, elevation);
        for (const ElementId beam : beamsOf(system)) {
            EXPECT_EQ(project.parameter(beam, ParamId::zJustification).asEnum<ZJustification>(), ZJustification::Top);
            EXPECT_NEAR(project.get(beam).getBoundingBox().max.z, 10 + elevation, 1e-9) << elevation;
        }
    }
}

TEST_F(BeamSystemEditing, AMirroredSystemKeepsItsBeamsOnTheirSide) {
    const ElementId system = baseSystem();
    project.set(system, ParamId::beamSystemJustification, 3);
    const Arr<ElementId> beams = beamsOf(system);
    ASSERT_TRUE(areAlmost(positionsOf(system), {6, 12, 18}));

    project.mirror({system}, kOrigin, kXAxis);
    EXPECT_TRUE(areAlmost(positionsOf(system), {-18, -12, -6}));
    EXPECT_EQ(beamsOf(system), (Arr<ElementId>{beams[2], beams[1], beams[0]}));
    EXPECT_EQ(systemOf(system).getFlipShiftDir(), -1);
}

TEST_F(BeamSystemEditing, AVerticalMoveRaisesTheBeamsAndLeavesTheSketchOnItsLevel) {
    const ElementId system = baseSystem();
    project.move(system, {0, 0, 2});
    EXPECT_DOUBLE_EQ(systemOf(system).getElevation(), 2);
    for (const ElementId beam : beamsOf(system)) {
        EXPECT_DOUBLE_EQ(zOffsetOf(beam), 2);
    }
    EXPECT_DOUBLE_EQ(sketchHeightOf(system), 10);
    EXPECT_TRUE(areAlmost(positionsOf(system), {4, 10, 16}));
}

TEST_F(BeamSystemEditing, DraggedInA3dViewItMovesInThePlaneOfItsSketch) {
    const ElementId system = baseSystem();
    const Arr<ElementId> beams = beamsOf(system);
    const ElementId view = add3dView(project, "Corner", {-1, 1, -1});
    // The cursor goes up the screen by (-1, 1, 2). Seen along (-1, 1, -1), the point of the level plane under it moves
    // by (-1, 1, 2) + 2 * (-1, 1, -1) = (-3, 3, 0): the system stays on its level, where a move with the cursor would
    // have lifted it by 2.
    dragInView(project, view, system, kOrigin, {-1, 1, 2});
    EXPECT_DOUBLE_EQ(systemOf(system).getElevation(), 0);
    EXPECT_DOUBLE_EQ(sketchHeightOf(system), 10);
    EXPECT_EQ(beamsOf(system), beams);
    EXPECT_TRUE(areAlmost(positionsOf(system), {1, 7, 13}));
    for (const ElementId beam : beams) {
        EXPECT_TRUE(vecAlmostEqual(endOf(beam, 0), {endOf(beam, 0).x, 3, 10})) << endOf(beam, 0);
        EXPECT_TRUE(vecAlmostEqual(endOf(beam, 1), {endOf(beam, 1).x, 15, 10})) << endOf(beam, 1);
    }
}

TEST_F(BeamSystemEditing, OnAnotherWorkPlaneTheBeamsGoAlong) {
    const ElementId system = baseSystem();
    const Arr<ElementId> beams = beamsOf(system);
    const ElementId upper = addLevel(project, "Level 2", 20);
    setWorkPlane(project, system, upper);
    EXPECT_DOUBLE_EQ(sketchHeightOf(system), 20);
    EXPECT_EQ(beamsOf(system), beams);
    for (const ElementId beam : beams) {
        EXPECT_NEAR(endOf(beam, 0).z, 20, 1e-9);
        EXPECT_NEAR(endOf(beam, 1).z, 20, 1e-9);
    }
}

// Level 1 is at 10, Level 2 4.0 higher. The beams' lines lie on the sketch, so a system taken to Level 2 takes them
// along: going with the plane, its beams rise by 4.0 and leave the girders under its sides, their lines on the new
// plane, which they take as theirs. Asked to stay in place it cannot, since its beams would leave the girders all the
// same: it refuses, and the beams, their joins and their plane stay as they were.
TEST_F(BeamSystemEditing, OnAnotherLevelItGoesAlongAndCannotStayInPlace) {
    const ElementId upper = addLevel(project, "Level 2", 14);
    for (const bool keepInPlace : {true, false}) {
        SCOPED_TRACE(keepInPlace);
        const ElementId system = baseSystem();
        project.set(system, ParamId::beamSystemElevation, 0.3);
        const Arr<ElementId> girders{placeBeam(project, beamType, {-1, 0, 10}, {21, 0, 10}),
                                     placeBeam(project, beamType, {-1, 12, 10}, {21, 12, 10})};
        const Arr<ElementId> beams = beamsOf(system);
        ASSERT_EQ(beams.size(), 3u);
        const ElementId lowerPlane = systemOf(system).getSketch()->getSketchPlaneId();
        const auto supportsOf = [&](ElementId beam) {
            const auto* driver = project.get<FamilyInstance>(beam).getStructCurveDriverBase();
            return Arr<ElementId>{driver->getStructRef(0), driver->getStructRef(1)};
        };
        Arr<Outline> boxes;
        for (const ElementId beam : beams) {
            ASSERT_EQ(supportsOf(beam), girders);
            ASSERT_NEAR(endOf(beam, 0).z, 10, 1e-9);
            boxes.push_back(solidBoxOf(beam));
        }
        const auto standAsBefore = [&] {
            EXPECT_EQ(systemOf(system).getSketch()->getSketchPlaneId(), lowerPlane);
            EXPECT_EQ(systemOf(system).getLevelOfSketch(), level);
            EXPECT_NEAR(systemOf(system).getElevation(), 0.3, 1e-9);
            EXPECT_EQ(beamsOf(system), beams);
            for (size_t i = 0; i < beams.size(); ++i) {
                EXPECT_TRUE(solidBoxOf(beams[i]).isAlmostEqual(boxes[i], 1e-9));
                EXPECT_NEAR(endOf(beams[i], 0).z, 10, 1e-9);
                EXPECT_NEAR(endOf(beams[i], 1).z, 10, 1e-9);
                EXPECT_EQ(project.get<FamilyInstance>(beams[i]).getAssocSketchPlaneId(), lowerPlane);
                EXPECT_EQ(project.get<FamilyInstance>(beams[i]).getHostId(), system);
                EXPECT_EQ(supportsOf(beams[i]), girders);
            }
        };

        if (keepInPlace) {
            EXPECT_TRUE(refuses<ArgumentException>([&] { setWorkPlane(project, system, upper, true); },
                                                   "cannot stay where it stands on that plane"));
            standAsBefore();
        } else {
            setWorkPlane(project, system, upper);
            const ElementId newPlane = systemOf(system).getSketch()->getSketchPlaneId();
            EXPECT_EQ(systemOf(system).getLevelOfSketch(), upper);
            EXPECT_DOUBLE_EQ(sketchHeightOf(system), 14);
            EXPECT_NEAR(systemOf(system).getElevation(), 0.3, 1e-9);
            EXPECT_EQ(beamsOf(system), beams);
            for (size_t i = 0; i < beams.size(); ++i) {
                const Outline box = solidBoxOf(beams[i]);
                EXPECT_TRUE(box.isAlmostEqual({boxes[i].min + XYZ{0, 0, 4}, boxes[i].max + XYZ{0, 0, 4}}, 1e-9)) << box;
                EXPECT_NEAR(endOf(beams[i], 0).z, 14, 1e-9);
                EXPECT_NEAR(zOffsetOf(beams[i]), 0.3, 1e-9);
                EXPECT_EQ(project.get<FamilyInstance>(beams[i]).getAssocSketchPlaneId(), newPlane);
                EXPECT_EQ(supportsOf(beams[i]), (Arr<ElementId>{kInvalidId, kInvalidId}));
            }
            project.undo();
            standAsBefore();
            project.redo();
            EXPECT_NEAR(sketchHeightOf(system), 14, 1e-9);
            for (size_t i = 0; i < beams.size(); ++i) {
                EXPECT_NEAR(solidBoxOf(beams[i]).max.z, boxes[i].max.z + 4, 1e-9);
                EXPECT_NEAR(endOf(beams[i], 0).z, 14, 1e-9);
                EXPECT_EQ(project.get<FamilyInstance>(beams[i]).getAssocSketchPlaneId(), newPlane);
            }
        }
        project.remove(system);
        for (const ElementId girder : girders) {
            project.remove(girder);
        }
    }
}

// From a plain work plane at Level 1's height onto Level 1, the system kept in place needs not move: it takes the level
// as its plane and keeps its beams, their lines and their joins, and undo gives it its plane back. From a plane at 14
// it would have to take its beams' lines down with it, so it refuses.
TEST_F(BeamSystemEditing, OnAPlaneAtTheSameHeightItStaysInPlace) {
    const Arr<ElementId> girders{placeBeam(project, beamType, {-1, 0, 10}, {21, 0, 10}),
                                 placeBeam(project, beamType, {-1, 12, 10}, {21, 12, 10})};
    for (const double height : {10.0, 14.0}) {
        SCOPED_TRACE(height);
        const ElementId planeId = addSketchPlane(project, {0, 0, height}, {0, 0, 1});
        const OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12, height);
        const Arr<const GCurve*> profile{sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
        const ElementId system = createBeamSystemOnPlane(project, planeId, profile, XYZ{0, 1, 0});
        const ElementId ownPlane = systemOf(system).getSketch()->getSketchPlaneId();
        const Arr<ElementId> beams = beamsOf(system);
        ASSERT_EQ(beams.size(), 3u);
        Arr<Outline> boxes;
        Arr<Arr<ElementId>> joined;
        for (const ElementId beam : beams) {
            boxes.push_back(solidBoxOf(beam));
            const auto* driver = project.get<FamilyInstance>(beam).getStructCurveDriverBase();
            joined.push_back({driver->getStructRef(0), driver->getStructRef(1)});
        }
        if (height == 10) {
            ASSERT_EQ(joined.front(), girders);
            setWorkPlane(project, system, level, true);
            EXPECT_EQ(systemOf(system).getLevelOfSketch(), level);
        } else {
            EXPECT_TRUE(refuses<ArgumentException>([&] { setWorkPlane(project, system, level, true); },
                                                   "cannot stay where it stands on that plane"));
            EXPECT_EQ(systemOf(system).getSketch()->getSketchPlaneId(), ownPlane);
        }
        EXPECT_DOUBLE_EQ(sketchHeightOf(system), height);
        EXPECT_NEAR(systemOf(system).getElevation(), 0, 1e-9);
        EXPECT_EQ(beamsOf(system), beams);
        const ElementId planeNow = systemOf(system).getSketch()->getSketchPlaneId();
        for (size_t i = 0; i < beams.size(); ++i) {
            const auto& beam = project.get<FamilyInstance>(beams[i]);
            EXPECT_TRUE(solidBoxOf(beams[i]).isAlmostEqual(boxes[i], 1e-9)) << solidBoxOf(beams[i]) << boxes[i];
            EXPECT_NEAR(endOf(beams[i], 0).z, height, 1e-9);
            EXPECT_EQ(beam.getAssocSketchPlaneId(), planeNow);
            const auto* driver = beam.getStructCurveDriverBase();
            EXPECT_EQ((Arr<ElementId>{driver->getStructRef(0), driver->getStructRef(1)}), joined[i]);
        }
        if (height == 10) {
            project.undo();
            EXPECT_EQ(systemOf(system).getSketch()->getSketchPlaneId(), ownPlane);
            EXPECT_EQ(project.get<FamilyInstance>(beams.front()).getAssocSketchPlaneId(), ownPlane);
        }
        project.remove(system);
    }
}

// On a sloped plane the sketch can only be taken across the slope, and the system has no height to take that up:
// asked to stay in place, it refuses and nothing changes; asked to go along, it goes.
TEST_F(BeamSystemEditing, OnASlopedPlaneItCannotStayInPlaceAndSaysSo) {
    const XYZ normal = XYZ{-1, 0, 4}.unit();
    const auto onPlane = [](double x, double y) { return XYZ{x, y, 10 + x / 4}; };
    OwnerArr<GCurve> sides;
    const XYZ corners[] = {onPlane(0, 0), onPlane(20, 0), onPlane(20, 12), onPlane(0, 12)};
    for (int i = 0; i < 4; ++i) {
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
    }
    const Arr<const GCurve*> profile{sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
    const ElementId system =
        createBeamSystemOnPlane(project, addSketchPlane(project, onPlane(0, 0), normal), profile, XYZ{0, 1, 0});
    const ElementId planeId = systemOf(system).getSketch()->getSketchPlaneId();
    const Arr<ElementId> beams = beamsOf(system);
    const XYZ firstEnd = endOf(beams.front(), 0);
    const ElementId parallel = addSketchPlane(project, onPlane(0, 0) + normal * 2, normal);

    EXPECT_TRUE(refuses<ArgumentException>([&] { setWorkPlane(project, system, parallel, true); },
                                           "cannot stay where it stands on that plane"));
    EXPECT_EQ(systemOf(system).getSketch()->getSketchPlaneId(), planeId);
    EXPECT_DOUBLE_EQ(systemOf(system).getElevation(), 0);
    EXPECT_EQ(beamsOf(system), beams);
    EXPECT_TRUE(vecAlmostEqual(endOf(beams.front(), 0), firstEnd));

    // The same plane again leaves everything where it stands, kept in place or not.
    setWorkPlane(project, system, planeId, true);
    EXPECT_TRUE(vecAlmostEqual(endOf(beams.front(), 0), firstEnd));

    setWorkPlane(project, system, parallel);
    EXPECT_EQ(beamsOf(system), beams);
    EXPECT_TRUE(vecAlmostEqual(endOf(beams.front(), 0), firstEnd + normal * 2)) << endOf(beams.front(), 0);
}

TEST_F(BeamSystemEditing, ABeamNamesTheWorkPlaneOfItsSystem) {
    const ElementId system = baseSystem();
    const AString planeName = systemOf(system).getSketch()->getSketchPlane().getName();
    ASSERT_FALSE(planeName.empty());
    EXPECT_EQ(project.parameter(system, ParamId::workPlaneName), ParameterValue(planeName));
    for (const ElementId beam : beamsOf(system)) {
        EXPECT_EQ(project.parameter(beam, ParamId::workPlaneName), ParameterValue(planeName));
    }
}

TEST_F(BeamSystemEditing, ACopyHasBeamsOfItsOwnAndADroppedSystemLeavesItsBeams) {
    const ElementId system = baseSystem();
    const Arr<ElementId> beams = beamsOf(system);
    const ElementId copy = project.copy(system, {0, 30, 0});
    const Arr<ElementId> copiedBeams = beamsOf(copy);
    ASSERT_EQ(copiedBeams.size(), 3u);
    for (const ElementId beam : copiedBeams) {
        EXPECT_EQ(std::ranges::count(beams, beam), 0);
        EXPECT_NEAR(endOf(beam, 0).y, 30, 1e-9);
    }

    project.set(copy, ParamId::beamSystemFixedSpacing, 8.0);
    EXPECT_TRUE(areAlmost(positionsOf(copy), {2, 10, 18}));
    EXPECT_TRUE(areAlmost(positionsOf(system), {4, 10, 16}));
    EXPECT_EQ(beamsOf(system), beams);

    dropBeamSystem(project, system);
    EXPECT_FALSE(project.contains(system));
    for (const ElementId beam : beams) {
        ASSERT_TRUE(project.contains(beam));
        EXPECT_FALSE(project.get(beam).getHostId().isValid());
        EXPECT_FALSE(project.get(beam).isLocked());
    }

    project.remove(copy);
    for (const ElementId beam : copiedBeams) {
        EXPECT_FALSE(project.contains(beam));
    }
}

TEST_F(BeamSystemEditing, AnUnlockedBeamStaysWhereTheUserLeftIt) {
    const ElementId system = baseSystem();
    const Arr<ElementId> beams = beamsOf(system);
    ASSERT_TRUE(areAlmost(positionsOf(system), {4, 10, 16}));
    EXPECT_TRUE(project.get(beams[0]).isLocked());

    project.remove(beams[1]);
    lockBeamToSystem(project, beams[0], false);
    project.set(system, ParamId::beamSystemFixedSpacing, 8.0);
    project.set(system, ParamId::beamSystemElevation, -0.5);

    const auto expectLayout = [&] {
        EXPECT_EQ(beamsOf(system), (Arr<ElementId>{beams[0], beams[2]}));
        EXPECT_TRUE(areAlmost(positionsOf(system), {4, 18}));
        EXPECT_DOUBLE_EQ(zOffsetOf(beams[0]), 0);
        EXPECT_DOUBLE_EQ(zOffsetOf(beams[2]), -0.5);
        EXPECT_FALSE(project.get(beams[0]).isLocked());
        EXPECT_TRUE(project.get(beams[2]).isLocked());
    };
    expectLayout();
    reopen();
    expectLayout();
    // Other libraries of the host ask the same through the interface.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const auto driven = [&](ElementId beam) {
        return module.isJoistSystemDrivenBeam(project.get<FamilyInstance>(beam));
    };
    EXPECT_FALSE(driven(beams[0]));
    EXPECT_TRUE(driven(beams[2]));
    EXPECT_TRUE(module.isJoistSystemBase(&project.get(system)));
    EXPECT_FALSE(module.isJoistSystemBase(&project.get(beams[2])));

    // Locked again, it goes back to its piece.
    lockBeamToSystem(project, beams[0], true);
    EXPECT_TRUE(areAlmost(positionsOf(system), {2, 18}));
    EXPECT_TRUE(systemOf(system).getHeldBeamByBeamId(beams[0])->isBeamDriven());
    EXPECT_TRUE(driven(beams[0]));
}

TEST_F(BeamSystemEditing, ASketchWithASecondOuterLoopIsRefusedWhileSketching) {
    const ElementId system = baseSystem();
    const OwnerArr<GCurve> second = rectangle(30, 0, 40, 12);
    EXPECT_TRUE(failsWith(SketchFailures::ManyCCWLoops, [&] {
        editSketch(project, system, [&](SketchEditor& editor) {
            for (const Owner<GCurve>& side : second) {
                editor.addCurve(*side);
            }
        });
    }));
    EXPECT_TRUE(areAlmost(positionsOf(system), {4, 10, 16}));
}

}  // namespace
}  // namespace trabeon
