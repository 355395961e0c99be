// A 3D beam system whose sides rest on supports: the beams slope from one support to the other.
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/Members.h"
#include "app/Sketching.h"
#include "beam_systems/JoistSystemCurveData.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "graphics/GBitmap.h"
#include "graphics/GGroup.h"
#include "src/beam_systems/BeamSystemScenario.h"

namespace trabeon {
namespace {

// Follows a beam system from the supports set on its sketch's sides, through the slope setting and
// symbol of those sides, to the heights of its beams' ends. A sloped system is made 3D and given
// its supports within one edit, and the results are then read from the sides, the held beams and
// the beam elements. Beam ids are noted before a change and compared after it, so a system that
// replaced its beams instead of adjusting them would fail. Sides are looked up by end points at
// the level's height of 10, so this has to happen while the sketch still lies there.
class BeamSystemSlope : public BeamSystemScenario {
protected:
    /// The ends of every active held beam.
    Arr<HeldBeam::Ends> heldEnds(ElementId systemId) const {
        Arr<HeldBeam::Ends> ends;
        const JoistSystem& system = systemOf(systemId);
        for (int i = 0; i < system.numHeldBeams(); ++i) {
            // Held beams with an inactive grid line are left out, so the size of the result counts
            // active ones only.
            if (system.getHeldBeam(i).isGridLineActive()) {
                ends.push_back(system.getHeldBeam(i).getEndsOnSketch());
            }
        }
        return ends;
    }

    // Accepts the symbol either as the whole graphics of the side or as a direct child of a group;
    // deeper groups are not searched. The side must carry user data, which is used without a
    // check.
    static bool showsSlopeSymbol(const CurveElem& side) {
        const Owner<GNode> graphics = side.getUserData()->getSpecialGraphics(side);
        const auto isSlope = [](const GNode* node) {
            // Casting a null node gives null, so a side without graphics counts as showing no
            // symbol.
            const auto* bitmap = dynamic_cast<const GBitmap*>(node);
            return bitmap && bitmap->getBitmapType() == BitmapType::Slope;
        };
        if (const auto* group = dynamic_cast<const GGroup*>(graphics.get())) {
            return std::ranges::any_of(group->getSubNodes(),
                                       [&](const Owner<GNode>& node) { return isSlope(node.get()); });
        }
        return isSlope(graphics.get());
    }
};

TEST_F(BeamSystemSlope, SidesOnBeamsSetTheSlopeAndShowIt) {
    const ElementId system = baseSystem();
    const ElementId low = placeBeam(project, beamType, {0, 0, 13}, {20, 0, 13});
    // The two supports differ by 4 in height over the 12 between the sides, and both lie above the
    // sketch at 10.
    const ElementId high = placeBeam(project, beamType, {0, 12, 17}, {20, 12, 17});
    const ElementId front = sideOf(system, {0, 0, 10}, {20, 0, 10});
    const ElementId back = sideOf(system, {20, 12, 10}, {0, 12, 10});
    project.edit("Slope", [&] {
        project.set(system, ParamId::beamSystemIs3D, 1);
        editSketch(project, system, [&](SketchEditor& editor) {
            editor.setSupport(front, low);
            editor.setSupport(back, high);
        });
    });
    for (const ElementId side : {front, back}) {
        const auto& curve = project.get<CurveElem>(side);
        EXPECT_TRUE(JoistSystemCurveData::getDefinesSlope(&curve));
        EXPECT_TRUE(showsSlopeSymbol(curve));
        // Only on a wall may the user choose.
        EXPECT_FALSE(curve.isParameterModifiable(ParamId::definesSlope));
        EXPECT_EQ(project.parameter(side, ParamId::definesSlope), ParameterValue(1));
    }
    // This side rests on nothing, so it shows no symbol although the system is 3D and slopes.
    EXPECT_FALSE(showsSlopeSymbol(project.get<CurveElem>(sideOf(system, {20, 0, 10}, {20, 12, 10}))));
    // What the host asks of the module about the system and its type.
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const Element& element = project.get(system);
    // The system is tied to this beam only through the support of its back side.
    EXPECT_TRUE(module.isJoistSystemAssociatedWithElem(&element, high));
    // The framing type does not count as associated, though the system's beams are of that type.
    EXPECT_FALSE(module.isJoistSystemAssociatedWithElem(&element, beamType));
    // The first element must be a beam system: a beam in its place, or null as below, gives false.
    EXPECT_FALSE(module.isJoistSystemAssociatedWithElem(&project.get(low), high));
    EXPECT_FALSE(module.isJoistSystemAssociatedWithElem(nullptr, high));
    const auto isBeamSystemType = module.createJoistSystemAttrPredicate();
    // The predicate is asked about type elements: the system's own type passes and a framing type
    // does not.
    EXPECT_TRUE(isBeamSystemType(project.get(element.getTypeId())));
    EXPECT_FALSE(isBeamSystemType(project.get(beamType)));

    // Without its support a side no longer sets the slope.
    editSketch(project, system, [&](SketchEditor& editor) { editor.setSupport(front, {}); });
    EXPECT_FALSE(JoistSystemCurveData::getDefinesSlope(&project.get<CurveElem>(front)));
}

TEST_F(BeamSystemSlope, BeamsRunFromOneSupportToTheOther) {
    const ElementId system = baseSystem();
    const ElementId low = placeBeam(project, beamType, {0, 0, 13}, {20, 0, 13});
    const ElementId high = placeBeam(project, beamType, {0, 12, 17}, {20, 12, 17});
    // Noted while the system is still flat, to show later that sloping keeps the same beams.
    const Arr<ElementId> beams = beamsOf(system);
    project.edit("Slope", [&] {
        project.set(system, ParamId::beamSystemIs3D, 1);
        editSketch(project, system, [&](SketchEditor& editor) {
            editor.setSupport(sideOf(system, {0, 0, 10}, {20, 0, 10}), low);
            editor.setSupport(sideOf(system, {20, 12, 10}, {0, 12, 10}), high);
        });
    });
    EXPECT_EQ(beamsOf(system), beams);
    // Asserted before the loop, which would check nothing if the list were empty.
    ASSERT_EQ(heldEnds(system).size(), 3u);
    for (const HeldBeam::Ends& ends : heldEnds(system)) {
        // The expected points borrow the beam's own x, so this checks y and z, and for the far end
        // also that the beam still runs along Y.
        EXPECT_TRUE(isNear(ends[0], {ends[0].x, 0, 13}));
        EXPECT_TRUE(isNear(ends[1], {ends[0].x, 12, 17}));
    }

    // Only the support is moved; the far ends must follow from 17 to 19 while the near ones stay
    // at 13.
    project.move(high, {0, 0, 2});
    EXPECT_EQ(beamsOf(system), beams);
    for (const ElementId beam : beams) {
        EXPECT_NEAR(endOf(beam, 0).z, 13, 1e-6);
        EXPECT_NEAR(endOf(beam, 1).z, 19, 1e-6);
    }

    // With the high support gone, the sides that rest on nothing take the plane through the low support's ends,
    // which is level at 13; undoing brings the slope back.
    project.remove(high);
    EXPECT_EQ(beamsOf(system), beams);
    for (const ElementId beam : beams) {
        EXPECT_NEAR(endOf(beam, 0).z, 13, 1e-6);
        EXPECT_NEAR(endOf(beam, 1).z, 13, 1e-6);
    }
    project.undo();
    EXPECT_EQ(beamsOf(system), beams);
    for (const ElementId beam : beams) {
        EXPECT_NEAR(endOf(beam, 0).z, 13, 1e-6);
        // The height is 19 and not 17, because the undo takes back the removal alone and the
        // earlier move of the support stands.
        EXPECT_NEAR(endOf(beam, 1).z, 19, 1e-6);
    }
}

TEST_F(BeamSystemSlope, AFlatSystemListsNoSlopeAndDrawsNoSymbol) {
    const ElementId system = baseSystem();
    const ElementId front = sideOf(system, {0, 0, 10}, {20, 0, 10});
    const ElementId support = placeBeam(project, beamType, {0, 0, 13}, {20, 0, 13});
    // The support is set as for a sloped system, but the system is never made 3D, and that alone
    // keeps the side from setting the slope.
    editSketch(project, system, [&](SketchEditor& editor) { editor.setSupport(front, support); });
    const auto& curve = project.get<CurveElem>(front);
    EXPECT_FALSE(JoistSystemCurveData::getDefinesSlope(&curve));
    EXPECT_FALSE(showsSlopeSymbol(curve));
    // The parameter is missing from the list altogether, unlike on a beam support in a 3D system,
    // where it is there but cannot be changed.
    EXPECT_EQ(std::ranges::count(curve.getParameterIds(), ParamId::definesSlope), 0);
}

TEST_F(BeamSystemSlope, OnAWallTheUserChoosesWhetherASideSetsTheSlope) {
    const ElementId system = baseSystem();
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {0, 0, 0}, {20, 0, 0}, 13);
    const ElementId front = sideOf(system, {0, 0, 10}, {20, 0, 10});
    project.edit("Slope", [&] {
        project.set(system, ParamId::beamSystemIs3D, 1);
        editSketch(project, system, [&](SketchEditor& editor) { editor.setSupport(front, wall); });
    });
    const auto& curve = project.get<CurveElem>(front);
    EXPECT_TRUE(curve.isParameterModifiable(ParamId::definesSlope));
    // A side on a wall sets the slope until the user turns it off.
    EXPECT_TRUE(JoistSystemCurveData::getDefinesSlope(&curve));

    project.set(front, ParamId::definesSlope, 0);
    // The side is fetched again after the edit instead of being read through the earlier
    // reference.
    EXPECT_FALSE(JoistSystemCurveData::getDefinesSlope(&project.get<CurveElem>(front)));
    EXPECT_FALSE(showsSlopeSymbol(project.get<CurveElem>(front)));
    EXPECT_EQ(project.parameter(front, ParamId::definesSlope), ParameterValue(0));
}

// Moved from Level 1 at 10 to Level 2 at 14 and kept in place: the beams of a system whose sides rest on supports
// take their heights from those, wherever the sketch lies, so they stay with their joins to the supports, through undo
// and redo, and the elevation with them. A 3D system that rests on nothing stands at its sketch's height, like a flat
// one: it would go up with it, so it refuses.
TEST_F(BeamSystemSlope, KeptInPlaceOnAnotherLevelTheBeamsStayOnTheirSupports) {
    const ElementId supported = baseSystem();
    const ElementId low = placeBeam(project, beamType, {0, 0, 13}, {20, 0, 13});
    const ElementId high = placeBeam(project, beamType, {0, 12, 17}, {20, 12, 17});
    project.edit("Slope", [&] {
        project.set(supported, ParamId::beamSystemIs3D, 1);
        editSketch(project, supported, [&](SketchEditor& editor) {
            editor.setSupport(sideOf(supported, {0, 0, 10}, {20, 0, 10}), low);
            editor.setSupport(sideOf(supported, {20, 12, 10}, {0, 12, 10}), high);
        });
    });
    // Made 3D from the start but given no supports, and placed at x 30 to 50, clear of the other
    // system's 0 to 20.
    const ElementId resting = createSystem(rectangle(30, 0, 50, 12), {0, 1, 0}, true);
    const ElementId upper = addLevel(project, "Level 2", 14);
    for (const ElementId system : {supported, resting}) {
        const Arr<ElementId> beams = beamsOf(system);
        ASSERT_EQ(beams.size(), 3u);
        // What the beam is joined to at its two ends, start first.
        const auto joinsOf = [&](ElementId beam) {
            const auto* driver = project.get<FamilyInstance>(beam).getStructCurveDriverBase();
            return Arr<ElementId>{driver->getStructRef(0), driver->getStructRef(1)};
        };
        // The state before the move. Entry i of each array belongs to beams[i], so the three must
        // be filled in the same loop.
        Arr<Outline> boxes;
        Arr<std::array<XYZ, 2>> ends;
        Arr<Arr<ElementId>> joins;
        for (const ElementId beam : beams) {
            boxes.push_back(solidBoxOf(beam));
            ends.push_back({endOf(beam, 0), endOf(beam, 1)});
            joins.push_back(joinsOf(beam));
        }
        // Compares the system with the noted state. Only the height of the sketch may differ
        // between calls, so it is passed in.
        const auto standAsBefore = [&](double sketchHeight) {
            EXPECT_NEAR(systemOf(system).getSketch()->getSketchPlane().getOrigin().z, sketchHeight, 1e-9);
            // The elevation is 0 with the sketch at 10 and at 14 alike: it does not take up the
            // difference of 4.
            EXPECT_NEAR(systemOf(system).getElevation(), 0, 1e-9);
            EXPECT_EQ(beamsOf(system), beams);
            for (size_t i = 0; i < beams.size(); ++i) {
                EXPECT_TRUE(solidBoxOf(beams[i]).isAlmostEqual(boxes[i], 1e-6))
                    << solidBoxOf(beams[i]) << boxes[i] << system;
                EXPECT_TRUE(vecAlmostEqual(endOf(beams[i], 0), ends[i][0]) &&
                            vecAlmostEqual(endOf(beams[i], 1), ends[i][1]))
                    << endOf(beams[i], 0) << endOf(beams[i], 1);
                EXPECT_EQ(joinsOf(beams[i]), joins[i]);
                // The beams must also still belong to this system.
                EXPECT_EQ(project.get<FamilyInstance>(beams[i]).getHostId(), system);
            }
        };
        if (system == supported) {
            setWorkPlane(project, system, upper, true);
            EXPECT_EQ(systemOf(system).getLevelOfSketch(), upper);
            // The sketch is now at 14, between the supports at 13 and 17, and the beams have not
            // moved.
            standAsBefore(14);
            project.undo();
            EXPECT_EQ(systemOf(system).getLevelOfSketch(), level);
            standAsBefore(10);
            project.redo();
            standAsBefore(14);
        } else {
            // These beams would rise by 4 with the sketch, from 10 to 14, so the call must throw.
            EXPECT_TRUE(refuses<ArgumentException>([&] { setWorkPlane(project, system, upper, true); },
                                                   "cannot stay where it stands on that plane"));
            // The refused call must leave the sketch at 10 and the beams untouched.
            standAsBefore(10);
        }
    }
    // The checks above compare the beams only with their own earlier state. This one pins the
    // heights to the supports, 13 and 17, after the redo has left the sketch at 14.
    for (const ElementId beam : beamsOf(supported)) {
        EXPECT_NEAR(endOf(beam, 0).z, 13, 1e-6);
        EXPECT_NEAR(endOf(beam, 1).z, 17, 1e-6);
    }
}

}  // namespace
}  // namespace trabeon
