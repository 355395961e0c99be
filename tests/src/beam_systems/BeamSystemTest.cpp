// Beam systems as a user makes and changes them: a rectangle x 0 to 20, y 0 to 12 on a level at height 10, beams
// along y, of a type 0.5 wide.
#include "app/BeamEnds.h"
#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "beam_systems/BeamWidthFitting.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemAttr.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "beam_systems/LineSystem.h"
#include "beam_systems/SlopeSupports.h"
#include "database/files/StoredDocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/CopyParams.h"
#include "database/parameters/ParamTable.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/CoverData.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "framing/miters/BeamMiterGStep.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "module/TrabeonFailures.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Builds beam systems through the same calls that the application offers, changes them by
// parameter, sketch or deletion, and compares where the beams stand with positions worked out by
// hand. The fixture makes a level, a plan and one framing type. From there a test goes through
// createBase, changes something in an edit, and reads the result back through maps from x or from
// a line's key to beam ids, so that it sees both where a beam went and whether it is still the
// same beam. Derived fixtures add clear spacing, sketch editing and files of the first version.
constexpr double kHeight = 10;

// With x0 below x1 and y0 below y1 the sides run counterclockwise, and tests rely on their order:
// side 3 is the one on x0 and runs against y, so it serves as a direction by its index, and
// dropping the last side leaves the loop open.
OwnerArr<GCurve> rectangle(double x0, double y0, double x1, double y1, double z = kHeight) {
    OwnerArr<GCurve> sides;
    sides.push_back(std::make_unique<GLine>(XYZ{x0, y0, z}, XYZ{x1, y0, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x1, y0, z}, XYZ{x1, y1, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x1, y1, z}, XYZ{x0, y1, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x0, y1, z}, XYZ{x0, y0, z}));
    return sides;
}

// The pointers own nothing, so the array of curves has to outlive them; the tests therefore keep
// the rectangle in a local variable until the system is made.
Arr<const GCurve*> pointersTo(const OwnerArr<GCurve>& curves) {
    Arr<const GCurve*> pointers;
    for (const Owner<GCurve>& curve : curves) {
        pointers.push_back(curve.get());
    }
    return pointers;
}

// Positions are compared exactly, ids included. The lines of the base system are 6 apart and
// centred on the bay: 10 in the middle of 20, then 4 and 16, while -2 and 22 would lie outside.
class BeamSystemTest : public ModelTest {
protected:
    // beamType is made here, before the members of a derived fixture, so it stays the first
    // framing type of the document, which is the one that a new system takes as long as no default
    // is set.
    BeamSystemTest() {
        levelId = addLevel(project, "Level 2", kHeight);
        addPlan(project, levelId);
        beamType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    }

    // A width other than 20 changes how many lines fit and where they stand, while the depth stays
    // 12 and the beams run along +y, from y 0 to y 12.
    ElementId createBase(double width = 20) {
        const OwnerArr<GCurve> sides = rectangle(0, 0, width, 12);
        return createBeamSystem(project, levelId, pointersTo(sides), XYZ{0, 1, 0});
    }

    const JoistSystem& systemOf(ElementId id) const { return project.get<JoistSystem>(id); }

    /// The beams of the system with their x, in the order of their held beams.
    Map<double, ElementId> beamsByX(ElementId systemId) const {
        // This reads where the beams themselves stand, so an unlocked beam appears at its own
        // place and not at that of its line. A map holds one entry per x: two pieces of a line
        // split by a hole would share one, and beams along x would not be told apart by it.
        Map<double, ElementId> beams;
        const JoistSystem& joistSystem = systemOf(systemId);
        for (int i = 0; i < joistSystem.numHeldBeams(); ++i) {
            const ElementId beamId = joistSystem.getHeldBeam(i).getBeamId();
            if (beamId.isValid()) {
                const auto& beam = project.get<FamilyInstance>(beamId);
                // Rounding to thousandths takes away the noise of the arithmetic, so that a
                // computed 2.75 equals the literal 2.75 both as a key for at() and in comparisons
                // of whole maps.
                beams.emplace(std::round(beam.getCurveDriver()->getEnds()[0].x * 1000) / 1000, beamId);
            }
        }
        return beams;
    }

    /// The beams by the x of their held beams, which the beams follow.
    Map<double, ElementId> heldByX(ElementId systemId) const {
        // This goes by the line and not by the beam: x comes from the ends on the sketch, and a
        // line that is inactive or has no beam is left out. It differs from beamsByX where a beam
        // no longer follows its line.
        Map<double, ElementId> beams;
        const JoistSystem& joistSystem = systemOf(systemId);
        for (int i = 0; i < joistSystem.numHeldBeams(); ++i) {
            const HeldBeam& held = joistSystem.getHeldBeam(i);
            if (held.isGridLineActive() && held.getBeamId().isValid()) {
                beams.emplace(std::round(held.getEndsOnSketch()[0].x * 1000) / 1000, held.getBeamId());
            }
        }
        return beams;
    }

    Arr<double> heldPositions(ElementId systemId) const {
        Arr<double> xs;
        for (const auto& [x, id] : heldByX(systemId)) {
            xs.push_back(x);
        }
        return xs;
    }

    // The ids come out in the order of x, so two such lists are equal only when the same beams
    // stand in the same sequence, however far they have moved.
    static Arr<ElementId> idsOf(const Map<double, ElementId>& beams) {
        Arr<ElementId> ids;
        for (const auto& [x, id] : beams) {
            ids.push_back(id);
        }
        return ids;
    }

    Arr<double> positions(ElementId systemId) const {
        Arr<double> xs;
        for (const auto& [x, id] : beamsByX(systemId)) {
            xs.push_back(x);
        }
        return xs;
    }

    ElementId levelId;
    ElementId beamType;
};

TEST_F(BeamSystemTest, createLaysThreeLockedBeamsHostedByTheSystem) {
    const ElementId id = createBase();
    EXPECT_EQ(positions(id), (Arr<double>{4, 10, 16}));
    for (const auto& [x, beamId] : beamsByX(id)) {
        const auto& beam = project.get<FamilyInstance>(beamId);
        EXPECT_TRUE(beam.isLocked());
        EXPECT_TRUE(project.get(beam.getAnalyticalModelId()).isLocked());
        const CoverDataCell* cover = CoverDataHelper::getCoverData(beam);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->getCover(), CoverSettings::kInitialCover);
        EXPECT_EQ(beam.getHostId(), id);
        const auto ends = beam.getCurveDriver()->getEnds();
        EXPECT_TRUE(vecAlmostEqual(ends[0], {x, 0, kHeight})) << ends[0];
        EXPECT_TRUE(vecAlmostEqual(ends[1], {x, 12, kHeight})) << ends[1];
    }
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemBeamsOfSameType), ParameterValue(3));
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemCenterlineSpacing), ParameterValue(6.0));
}

// A sketch is given its direction line through the middle of all that it holds, across the whole of it; a direction
// that the sketch's plane cannot hold gives none.
TEST_F(BeamSystemTest, aDirectionLineAddedToTheSketchRunsAcrossItsWholeExtentThroughItsMiddle) {
    const ElementId id = createBase();
    ElementId along;
    for (const CurveElem* curve : systemOf(id).getSketch()->getCurveElems()) {
        // The search keeps the last curve that counts as a direction, and the id stays invalid if
        // there is none, which the assertion below catches.
        along = LineSystem::isDirectionCurve(curve) ? curve->getId() : along;
    }
    ASSERT_TRUE(along.isValid());
    // The count leaves out the direction line that is about to be deleted, so it is the number of
    // curves that the sketch must still have after the two refused directions.
    const std::size_t curves = systemOf(id).getSketch()->getCurveElems().size() - 1;
    ElementId added;
    project.edit("Direction", [&] {
        doc().deleteElements(IdSet{along});
        Sketch& sketch = *doc().require<JoistSystem>(id).getSketchForWrite();
        // The sketch lies in a horizontal plane, so a vector along z has no part in it, and a zero
        // vector has no direction at all. Both give an invalid id and must add no curve.
        EXPECT_EQ(LineSystem::addDirectionCurve(doc(), sketch, XYZ{0, 0, 1}), kInvalidId);
        EXPECT_EQ(LineSystem::addDirectionCurve(doc(), sketch, XYZ{0, 0, 0}), kInvalidId);
        EXPECT_EQ(sketch.getCurveElems().size(), curves);
        // The vector gives only the direction; its length of 2 has no effect. The line goes from x
        // 0 to x 20, the whole extent, at y 6, the middle of 12.
        added = LineSystem::addDirectionCurve(doc(), sketch, XYZ{2, 0, 0});
    });
    ASSERT_TRUE(added.isValid());
    const std::array<XYZ, 2> ends = project.get<CurveElem>(added).getGeomCurve().getEnds();
    EXPECT_TRUE(vecAlmostEqual(ends[0], {0, 6, kHeight})) << ends[0];
    EXPECT_TRUE(vecAlmostEqual(ends[1], {20, 6, kHeight})) << ends[1];
    EXPECT_TRUE(LineSystem::isDirectionCurve(&project.get(added)));
    EXPECT_FALSE(LineSystem::isDirectionCurve(systemOf(id).getSketch()->getCurveElems().front()));
    EXPECT_TRUE(LineSystem::isALineSystem(&systemOf(id)));
    EXPECT_FALSE(LineSystem::isALineSystem(nullptr));
}

TEST_F(BeamSystemTest, itsParametersFollowItsRuleAndPlane) {
    const ElementId id = createBase();
    const JoistSystem& system = systemOf(id);
    EXPECT_EQ(project.parameter(id, ParamId::workPlaneElevation), ParameterValue(kHeight));
    EXPECT_TRUE(system.isParameterModifiable(ParamId::beamSystemIs3D));
    const Arr<ElementId> listed = system.getParameterIds();
    // The lambda searches the list copied above, so it answers for the fixed distance rule only;
    // after a change of rule the ids have to be asked for again.
    const auto lists = [&](ElementId paramId) { return std::ranges::count(listed, paramId) == 1; };
    EXPECT_TRUE(lists(ParamId::beamSystemFixedSpacing));
    EXPECT_FALSE(lists(ParamId::beamSystemMaximumSpacing));
    EXPECT_TRUE(lists(ParamId::beamSystemElevation));
    EXPECT_TRUE(lists(ParamId::beamSystemTaggingView));
    project.set(id, ParamId::beamSystemLayoutRule, JoistSystem::MaximumSpacing);
    EXPECT_TRUE(std::ranges::count(system.getParameterIds(), ParamId::beamSystemMaximumSpacing) == 1);
    // Equal bays fill the whole width, which leaves nothing to justify; with a fixed distance
    // there is a remainder that can go to either side, so the parameter can be changed again.
    EXPECT_FALSE(system.isParameterModifiable(ParamId::beamSystemJustification));
    project.set(id, ParamId::beamSystemLayoutRule, JoistSystem::FixedDistance);
    EXPECT_TRUE(system.isParameterModifiable(ParamId::beamSystemJustification));
}

TEST_F(BeamSystemTest, itHasTheNameOfItsBeamTypeAndTheHeightOfItsPlaneWithoutShowingThem) {
    const JoistSystem& system = systemOf(createBase());
    for (const ElementId hidden : {ParamId::beamSystemBeamTypeName, ParamId::workPlaneElevation}) {
        EXPECT_EQ(std::ranges::count(system.getParameterIds(), hidden), 0);
        EXPECT_EQ(std::ranges::count(system.getAllParameterIds(), hidden), 1);
    }
}

TEST_F(BeamSystemTest, aCopyOfItsValuesKeepsTheSettingsOfTheRulesNotInUse) {
    const ElementId from = createBase();
    const ElementId to = createBase();
    // The system lays its beams out by fixed spacing, so the other three values have no effect on
    // its layout and would be easy to lose in a copy. All four differ, so that a value copied into
    // the wrong setting shows up.
    project.edit("Settings", [&] {
        Element& element = doc().require(from);
        element.editParameter(ParamId::beamSystemMaximumSpacing, 4.0);
        element.editParameter(ParamId::beamSystemClearSpacing, 2.0);
        element.editParameter(ParamId::beamSystemNumberOfLines, 3);
        element.editParameter(ParamId::beamSystemFixedSpacing, 5.0);
    });
    project.edit("Copy values", [&] { copyParams(doc().require(from), doc().require(to)); });
    const JoistSystem& copy = systemOf(to);
    EXPECT_DOUBLE_EQ(copy.getFixedSpacing(), 5);
    EXPECT_DOUBLE_EQ(copy.getMaximumSpacing(), 4);
    EXPECT_DOUBLE_EQ(copy.getClearSpacing(), 2);
    EXPECT_EQ(copy.getNumberOfLines(), 3);
}

TEST_F(BeamSystemTest, aNewSystemTakesTheDefaultFramingTypeOrElseTheFirst) {
    const ElementId second = addRectangularType(project, MemberKind::Framing, 0.4, 1);
    // Two framing types exist by now and neither is the default, so the system falls back on the
    // one that the fixture made first.
    EXPECT_EQ(systemOf(createBase()).getNewBeamType(), beamType);
    setDefaultType(project, second);
    const ElementId id = createBase();
    EXPECT_EQ(systemOf(id).getNewBeamType(), second);
    for (const auto& [x, beamId] : beamsByX(id)) {
        EXPECT_EQ(project.get(beamId).getTypeId(), second) << x;
    }
    // A level is no element type, so it cannot become the default of anything.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setDefaultType(project, levelId); }));
}

TEST_F(BeamSystemTest, aSystemLikeAnotherTakesItsType) {
    const ElementId first = createBase();
    const ElementId other = project.edit("Type", [&] {
        return doc().require<ElementType>(systemOf(first).getTypeId()).duplicate("Beam System 2")->getId();
    });
    project.changeType(first, other);
    // createSimilar places nothing here: it returns the command to go on with and makes the type
    // of the given system the default. The next system made in the ordinary way then picks that
    // type up.
    EXPECT_EQ(createSimilar(project, first), CoreId::PlaceBeamSystem);
    EXPECT_EQ(JoistSystemAttr::getDefaultTypeId(doc()), other);
    EXPECT_EQ(systemOf(createBase()).getTypeId(), other);
}

TEST_F(BeamSystemTest, undoLeavesNothingAndOpeningKeepsIdsAndPlaces) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    const ElementId sketchId = systemOf(id).getSketchId();
    project.undo();
    EXPECT_FALSE(project.contains(id));
    EXPECT_FALSE(project.contains(sketchId));
    for (const auto& [x, beamId] : beams) {
        EXPECT_FALSE(project.contains(beamId));
    }
    // The sides and the direction line belong to the sketch of the system, so undoing the creation
    // has to take them away too, and not just the system, its sketch and its beams.
    EXPECT_TRUE(doc().getAll<CurveElem>().empty());
    project.redo();
    reopen();
    // The map is compared with the one from before the undo, so redoing and opening must bring
    // back the very same ids at the same x and not merely beams of equal shape.
    EXPECT_EQ(beamsByX(id), beams);
    EXPECT_EQ(systemOf(id).getSketchId(), sketchId);
}

TEST_F(BeamSystemTest, aSideOfTheProfileCanGiveTheDirection) {
    const OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12);
    // Side 3 runs from (0, 12) down to (0, 0). Its line is parallel to y, so the beams are spaced
    // across x just as they are for the vector (0, 1, 0).
    const ElementId id = createBeamSystem(project, levelId, pointersTo(sides), 3);
    EXPECT_EQ(positions(id), (Arr<double>{4, 10, 16}));
    // The side stays one of the loops: no direction line is drawn, and nothing is repaired.
    EXPECT_EQ(systemOf(id).getSketch()->getCurveElemIds().size(), 4u);
}

TEST_F(BeamSystemTest, aWorkPlaneCanHoldTheSystemInPlaceOfALevel) {
    constexpr double kPlaneHeight = 14;
    const ElementId planeId = addSketchPlane(project, {0, 0, kPlaneHeight}, {0, 0, 1});
    const OwnerArr<GCurve> first = rectangle(0, 0, 20, 12, kPlaneHeight);
    const OwnerArr<GCurve> second = rectangle(30, 0, 50, 12, kPlaneHeight);
    const ElementId byVector = createBeamSystemOnPlane(project, planeId, pointersTo(first), XYZ{0, 1, 0});
    const ElementId bySide = createBeamSystemOnPlane(project, planeId, pointersTo(second), 3);
    EXPECT_EQ(positions(byVector), (Arr<double>{4, 10, 16}));
    EXPECT_EQ(positions(bySide), (Arr<double>{34, 40, 46}));
    // The side runs against y, and so do the beams that it lays out.
    for (const auto& [id, start] : {std::pair{byVector, 0.0}, std::pair{bySide, 12.0}}) {
        for (const auto& [x, beamId] : beamsByX(id)) {
            const auto ends = project.get<FamilyInstance>(beamId).getCurveDriver()->getEnds();
            // With start 0 the beam goes from y 0 to y 12, and with start 12 from y 12 to 12 - 12
            // = 0, so one pair of checks covers both directions.
            EXPECT_TRUE(vecAlmostEqual(ends[0], {x, start, kPlaneHeight})) << ends[0];
            EXPECT_TRUE(vecAlmostEqual(ends[1], {x, 12 - start, kPlaneHeight})) << ends[1];
        }
    }
}

TEST_F(BeamSystemTest, aWorkPlaneRefusesAProfileOffItAndA3DSystemAndLeavesNothing) {
    const ElementId planeId = addSketchPlane(project, {0, 0, 14}, {0, 0, 1});
    // These curves lie at height 10, four below the plane at 14. The second rectangle lies in the
    // plane, so that the last case fails for its 3D flag alone.
    const OwnerArr<GCurve> below = rectangle(0, 0, 20, 12);
    const OwnerArr<GCurve> inPlane = rectangle(0, 0, 20, 12, 14);
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            createBeamSystemOnPlane(project, planeId, pointersTo(below), XYZ{0, 1, 0});
        },
        "The profile curves must be in the sketch plane."));
    EXPECT_TRUE(refuses<ArgumentException>([&] { createBeamSystemOnPlane(project, planeId, pointersTo(below), 3); },
                                           "The profile curves must be in the sketch plane."));
    EXPECT_TRUE(refuses<InvalidOperationException>(
        [&] {
            createBeamSystemOnPlane(project, planeId, pointersTo(inPlane), XYZ{0, 1, 0}, true);
        },
        "The sketch plane for 3D BeamSystem must be a level."));
    // These checks come after all three refusals, so none of them may leave a system, a sketch or
    // a curve behind, whichever step it failed at.
    EXPECT_TRUE(doc().getAll<JoistSystem>().empty());
    EXPECT_TRUE(doc().getAll<Sketch>().empty());
    EXPECT_TRUE(doc().getAll<CurveElem>().empty());
}

TEST_F(BeamSystemTest, anOpenProfileIsRefusedAndLeavesNothing) {
    OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12);
    // Taking away the last side opens the loop between (0, 12) and (0, 0). The curves and the
    // direction are valid by themselves, so it is the sketch as a whole that is refused.
    sides.pop_back();
    EXPECT_TRUE(refuses<InvalidOperationException>(
        [&] {
            createBeamSystem(project, levelId, pointersTo(sides), XYZ{0, 1, 0});
        },
        "Sketch is not valid."));
    EXPECT_TRUE(doc().getAll<JoistSystem>().empty());
    EXPECT_TRUE(doc().getAll<Sketch>().empty());
    EXPECT_TRUE(doc().getAll<CurveElem>().empty());
}

TEST_F(BeamSystemTest, aProfileThatCannotMakeASystemIsRefusedBeforeAnythingIsMade) {
    const OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12);
    Arr<const GCurve*> withNull = pointersTo(sides);
    // Four good sides come before the null, so the whole list has to be looked through and not
    // just its first entry.
    withNull.push_back(nullptr);
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            createBeamSystem(project, levelId, withNull, XYZ{0, 1, 0});
        },
        "null curve"));
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            createBeamSystem(project, levelId, {}, XYZ{0, 1, 0});
        },
        "Fail to set direction."));
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            createBeamSystem(project, levelId, pointersTo(sides), XYZ{0, 0, 1});
        },
        "Fail to set direction."));
    // The four sides have the indices 0 to 3, so 7 points past the end of the list.
    EXPECT_TRUE(refuses<ArgumentException>([&] { createBeamSystem(project, levelId, pointersTo(sides), 7); },
                                           "The curve index must be valid"));
}

TEST_F(BeamSystemTest, justificationMovesTheSameBeams) {
    const ElementId id = createBase();
    const Arr<ElementId> ids = idsOf(heldByX(id));
    // From the beginning the lines are counted from x 0: 6, 12, 18. From the end they are counted
    // back from x 20: 14, 8, 2. There are three lines either way, so the three beams are moved and
    // none is made or deleted.
    project.set(id, ParamId::beamSystemJustification, JoistSystem::Begin);
    EXPECT_EQ(positions(id), (Arr<double>{6, 12, 18}));
    EXPECT_EQ(idsOf(beamsByX(id)), ids);
    project.set(id, ParamId::beamSystemJustification, JoistSystem::End);
    EXPECT_EQ(positions(id), (Arr<double>{2, 8, 14}));
    EXPECT_EQ(idsOf(beamsByX(id)), ids);
}

TEST_F(BeamSystemTest, aFixedNumberOfLinesAddsOneBeamAndFixesTheJustification) {
    const ElementId id = createBase();
    const Arr<ElementId> ids = idsOf(heldByX(id));
    project.edit("Four beams", [&] {
        doc().require(id).editParameter(ParamId::beamSystemLayoutRule, JoistSystem::FixedNumber);
        doc().require(id).editParameter(ParamId::beamSystemNumberOfLines, 4);
    });
    // Four lines cut the 20 into five bays of 20 / 5 = 4. The first three lines keep their beams
    // and the new line gets the one new beam, so exactly one id is missing from the earlier list.
    EXPECT_EQ(positions(id), (Arr<double>{4, 8, 12, 16}));
    const Arr<ElementId> after = idsOf(heldByX(id));
    EXPECT_EQ(std::ranges::count_if(after, [&](ElementId beamId) { return std::ranges::count(ids, beamId) == 0; }), 1);
    EXPECT_FALSE(systemOf(id).isParameterModifiable(ParamId::beamSystemJustification));
}

TEST_F(BeamSystemTest, aMaximumSpacingDeletesTheBeamThatNoLineNeeds) {
    const ElementId id = createBase();
    project.edit("Four beams", [&] {
        doc().require(id).editParameter(ParamId::beamSystemLayoutRule, JoistSystem::FixedNumber);
        doc().require(id).editParameter(ParamId::beamSystemNumberOfLines, 4);
    });
    const ElementId fourth = heldByX(id).at(16);
    // Three bays would be 20 / 3 = 6.67 wide, above the maximum, so there are four of 5 with lines
    // at 5, 10 and 15. That is one line fewer than the four before, and the beam of the last one
    // goes.
    project.set(id, ParamId::beamSystemLayoutRule, JoistSystem::MaximumSpacing);
    EXPECT_EQ(positions(id), (Arr<double>{5, 10, 15}));
    EXPECT_FALSE(project.contains(fourth));
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemCenterlineSpacing), ParameterValue(5.0));
}

TEST_F(BeamSystemTest, tooManyLinesAreRefusedBeforeAnyIsMade) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = heldByX(id);
    // The largest int is tried because the number of bays is one more than the number of lines and
    // would overflow if it were worked out before the number is checked.
    for (const int lines : {501, std::numeric_limits<int>::max()}) {
        EXPECT_TRUE(failsWith(BeamSystemFailures::BeamSystemHasTooManyBeams, [&] {
            project.edit("Many beams", [&] {
                doc().require(id).editParameter(ParamId::beamSystemLayoutRule, JoistSystem::FixedNumber);
                doc().require(id).editParameter(ParamId::beamSystemNumberOfLines, lines);
            });
        }));
        // A refused edit must leave the earlier beams with their ids and places, so the next round
        // starts from the same system.
        EXPECT_EQ(heldByX(id), beams);
    }
    // The limit holds for a spacing as well as for a given number: 20 / 1e-8 would be two thousand
    // million lines.
    EXPECT_TRUE(failsWith(BeamSystemFailures::BeamSystemHasTooManyBeams,
                          [&] { project.set(id, ParamId::beamSystemFixedSpacing, 1e-8); }));
}

TEST_F(BeamSystemTest, theSpacingOfTheBeamsAndAFixedSpacingOfZeroAreRefused) {
    const ElementId id = createBase();
    // The centerline spacing is a result that is read from the layout, so it cannot be set; the
    // fixed spacing can, but steps of zero would never cross the bay.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(id, ParamId::beamSystemCenterlineSpacing, 3.0); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(id, ParamId::beamSystemFixedSpacing, 0.0); }));
}

class BeamSystemEditsTest : public BeamSystemTest {
protected:
    // Asked of a beam, this parameter tells the elevation that the beam itself has, which for an
    // unlocked beam may differ from that of its system.
    double zOffset(ElementId beamId) const {
        return project.parameter(beamId, ParamId::beamSystemElevation).asDouble();
    }
};

TEST_F(BeamSystemEditsTest, aDeletedBeamStaysDeletedAndAnUnlockedOneStaysPut) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    project.remove(beams.at(10));
    project.setPinned(beams.at(4), false);
    // At a spacing of 8 the lines go to 2, 10 and 18. The locked beam follows from 16 to 18, the
    // unlocked one stays at 4 although its line is now at 2, and the line at 10 stays without a
    // beam.
    project.set(id, ParamId::beamSystemFixedSpacing, 8.0);
    project.set(id, ParamId::beamSystemElevation, -0.5);
    // The first pass looks at the document as edited and the second at the same document opened
    // again, so the deletion and the unlocking must both be kept in the file.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(beamsByX(id), (Map<double, ElementId>{{4, beams.at(4)}, {18, beams.at(16)}}));
        EXPECT_DOUBLE_EQ(zOffset(beams.at(4)), 0);
        EXPECT_DOUBLE_EQ(zOffset(beams.at(16)), -0.5);
        reopen();
    }
}

TEST_F(BeamSystemEditsTest, resettingTwiceMakesEveryBeamAgain) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    project.remove(beams.at(10));
    project.setPinned(beams.at(4), false);
    project.set(id, ParamId::beamSystemFixedSpacing, 8.0);
    // The second reset comes within the same edit, so it has to cope with what the first one left.
    // Together they must still yield one locked beam on each of the lines at 2, 10 and 18, with
    // none of the three earlier beams remaining.
    project.edit("Reset twice", [&] {
        doc().require<JoistSystem>(id).resetBeams();
        doc().require<JoistSystem>(id).resetBeams();
    });
    const Map<double, ElementId> remade = beamsByX(id);
    EXPECT_EQ(positions(id), (Arr<double>{2, 10, 18}));
    for (const auto& [x, beamId] : beams) {
        EXPECT_FALSE(project.contains(beamId)) << x;
    }
    for (const auto& [x, beamId] : remade) {
        EXPECT_TRUE(project.get<FamilyInstance>(beamId).isLocked()) << x;
    }
}

TEST_F(BeamSystemEditsTest, resettingABeamMiteredToOthersLeavesThemWithoutTheirMiters) {
    const ElementId id = createBase();
    const ElementId old = beamsByX(id).at(4);
    const std::array<XYZ, 2> ends = project.get<FamilyInstance>(old).getCurveDriver()->getEnds();
    // Going on in line from the far end, and round the corner from the near one.
    const ElementId onward = placeBeam(project, beamType, ends[1], ends[1] + XYZ{0, 8, 0});
    const ElementId across = placeBeam(project, beamType, ends[0], ends[0] + XYZ{8, 0, 0});
    // A miter needs both of the beams that meet to be extended at their shared end: the old beam's
    // far end with the start of the one going on to (4, 20), and its near end with the start of
    // the one going to (12, 0).
    for (const auto& [beam, end] : {std::pair{old, 0}, {old, 1}, {onward, 0}, {across, 0}}) {
        setEndExtended(project, beam, end, true);
    }
    const auto miterPartner = [&](ElementId beam, int end) {
        // An end without a miter step gives an invalid id, so the same helper shows the partner
        // before the reset and its absence afterwards.
        const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(project.get<FamilyInstance>(beam), end);
        return step ? step->getOtherInfoAtMiter().id : kInvalidId;
    };
    // Without these assertions the test would also pass if no miter had come about in the first
    // place.
    ASSERT_EQ(miterPartner(onward, 0), old);
    ASSERT_EQ(miterPartner(across, 0), old);

    // The old beam asks for its join to be judged again after the pass in which its replacement is made; by then
    // it has been deleted.
    expectDebugWarning("invalid family instance");
    resetBeamSystem(project, id);
    EXPECT_FALSE(project.contains(old));
    EXPECT_TRUE(beamsByX(id).contains(4));
    for (const ElementId beam : {onward, across}) {
        EXPECT_EQ(miterPartner(beam, 0), kInvalidId) << beam;
        // Losing the partner takes away the miter only; the wish to extend the end belongs to the
        // remaining beam and must outlast the beam it met.
        EXPECT_TRUE(isBeamExtendedAtEnd(project.get<FamilyInstance>(beam), 0)) << beam;
    }
}

TEST_F(BeamSystemEditsTest, aNewBeamTypeLeavesTheBeamsThatWereRetypedByHand) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    const ElementId second = addRectangularType(project, MemberKind::Framing, 0.4, 1);
    const ElementId third = addRectangularType(project, MemberKind::Framing, 0.3, 1);
    // The beam at 10 no longer has the system's old type when the new one is set, and that is how
    // a beam retyped by hand is told from the others, which change from the old type to the third.
    project.changeType(beams.at(10), second);
    project.set(id, ParamId::beamSystemBeamType, third);
    EXPECT_EQ(project.get<FamilyInstance>(beams.at(4)).getTypeId(), third);
    EXPECT_EQ(project.get<FamilyInstance>(beams.at(10)).getTypeId(), second);
    EXPECT_EQ(project.get<FamilyInstance>(beams.at(16)).getTypeId(), third);
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemBeamsOfSameType), ParameterValue(2));
    EXPECT_EQ(beamsByX(id), beams);
    // The old type is held only until the beams have been changed over; kept any longer, it would
    // make a later change look for the wrong beams.
    EXPECT_FALSE(systemOf(id).getOldBeamType().isValid());
}

TEST_F(BeamSystemEditsTest, aSeriesOfNewBeamTypesRemembersTheFirstOldOne) {
    const ElementId id = createBase();
    const ElementId second = addRectangularType(project, MemberKind::Framing, 0.4, 1);
    const ElementId third = addRectangularType(project, MemberKind::Framing, 0.3, 1);
    project.edit("Retype twice", [&] {
        JoistSystem& system = doc().require<JoistSystem>(id);
        system.setNewBeamType(second);
        system.setNewBeamType(third);
        // Both changes come before the beams are updated, so the beams still have the first type.
        // Were the second type remembered as the old one, no beam would match it, and all would
        // pass for beams retyped by hand.
        EXPECT_EQ(system.getOldBeamType(), beamType);
    });
    for (const auto& [x, beamId] : beamsByX(id)) {
        EXPECT_EQ(project.get<FamilyInstance>(beamId).getTypeId(), third) << x;
    }
}

TEST_F(BeamSystemEditsTest, aBeamOfADroppedTypeIsNotMade) {
    const ElementId id = createBase();
    // The change of type alone is not the case in question: the reset that follows has to make
    // beams anew and has no type to make them from, so it marks the held beams as deleted.
    project.edit("No type", [&] { doc().require<JoistSystem>(id).setNewBeamType(kInvalidId); });
    resetBeamSystem(project, id);
    EXPECT_TRUE(beamsByX(id).empty());
    const JoistSystem& system = systemOf(id);
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        EXPECT_TRUE(system.getHeldBeam(i).isBeamDeleted());
    }
}

// Under this rule the gap between faces is fixed, so the distance between centres depends on the
// widths on both sides of it: half of one beam, the gap of 1 and half of the next.
class ClearSpacingTest : public BeamSystemTest {
protected:
    // With beams 0.5 wide the lines stand 0.25 + 1 + 0.25 = 1.5 apart in a bay of 10. From the
    // beginning the first is at 1 + 0.25 = 1.25 and the last at 8.75, since 10.25 would lie
    // outside.
    ElementId createClear(int justification) {
        const ElementId id = createBase(10);
        project.edit("Clear spacing", [&] {
            Element& element = doc().require(id);
            element.editParameter(ParamId::beamSystemLayoutRule, JoistSystem::ClearSpacing);
            element.editParameter(ParamId::beamSystemClearSpacing, 1.0);
            element.editParameter(ParamId::beamSystemJustification, justification);
        });
        return id;
    }

    // These types are made after the base fixture's own, so new systems still take the type that
    // is 0.5 wide, and the wider ones come in only where a test changes a beam to them.
    ElementId wide = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId wider = addRectangularType(project, MemberKind::Framing, 1.5, 1);
};

TEST_F(ClearSpacingTest, aWiderBeamPushesTheOthersAlongAndKeepsTheGap) {
    const ElementId id = createClear(JoistSystem::Begin);
    EXPECT_EQ(positions(id), (Arr<double>{1.25, 2.75, 4.25, 5.75, 7.25, 8.75}));
    const Map<double, ElementId> beams = beamsByX(id);

    // The first beam ends at 1.5 and the gap at 2.5, so a beam 1 wide is centred at 3 and ends at
    // 3.5. The next one stands at 3.5 + 1 + 0.25 = 4.75, and the rest follow 1.5 apart up to 9.25.
    // With steps of both 1.75 and 1.5 there is no single centerline spacing to report.
    project.changeType(beams.at(2.75), wide);
    EXPECT_EQ(positions(id), (Arr<double>{1.25, 3, 4.75, 6.25, 7.75, 9.25}));
    EXPECT_EQ(idsOf(beamsByX(id)), idsOf(beams));
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemCenterlineSpacing), ParameterValue(Err::NotFound));

    // The last beam no longer fits: one of the type's width takes its place.
    const ElementId last = beamsByX(id).at(9.25);
    // The beam before it ends at 7.75 + 0.25 = 8, so one 1.5 wide would reach from 9 to 10.5, past
    // the edge at 10. Its replacement has another id, and the user is told by a single message.
    project.changeType(last, wider);
    EXPECT_EQ(project.messages().size(), 1u);
    EXPECT_EQ(reported(BeamSystemFailures::BeamSystemEdgeBeamTooWide).size(), 1u);
    EXPECT_FALSE(project.contains(last));
    const ElementId replacement = beamsByX(id).at(9.25);
    EXPECT_EQ(project.get<FamilyInstance>(replacement).getTypeId(), beamType);
    EXPECT_EQ(positions(id), (Arr<double>{1.25, 3, 4.75, 6.25, 7.75, 9.25}));
}

TEST_F(ClearSpacingTest, resizingTheBeamTypeLaysTheBeamsAnew) {
    const ElementId id = createClear(JoistSystem::Begin);
    const Arr<ElementId> ids = idsOf(beamsByX(id));
    // Beams 1 wide with a gap of 1 stand 2 apart, from 1.5; the last one's face may touch the far edge.
    project.set(beamType, familyParameter(project, beamType, "b"), 1.0);
    EXPECT_EQ(positions(id), (Arr<double>{1.5, 3.5, 5.5, 7.5, 9.5}));
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemCenterlineSpacing), ParameterValue(2.0));
    // Six beams stood here at the smaller width and five fit now. Each of the five must be one of
    // the six, moved into place, and not a new one.
    for (const ElementId beamId : idsOf(beamsByX(id))) {
        EXPECT_EQ(std::ranges::count(ids, beamId), 1);
    }
}

TEST_F(ClearSpacingTest, aWideBeamOffTheMiddleStaysPutWhenNothingChanges) {
    const ElementId id = createClear(JoistSystem::Center);
    EXPECT_EQ(positions(id), (Arr<double>{0.5, 2, 3.5, 5, 6.5, 8, 9.5}));
    project.changeType(beamsByX(id).at(3.5), wider);
    // The beam at 5 keeps its place and the others are fitted outwards from it. Its left face is
    // at 4.75, so the wide beam goes from 3.75 to 2.25, centred at 3, and the next is centred at
    // 1. One more would lie outside, so the line that stood at 0.5 is gone; the right side is
    // unchanged.
    EXPECT_EQ(positions(id), (Arr<double>{1, 3, 5, 6.5, 8, 9.5}));
    const Map<double, ElementId> beams = beamsByX(id);
    // The elevation has no part in the spacing but makes the layout run again. It changes twice,
    // because a layout that took its own shifted lines for a new start could drift a little
    // further each time.
    project.set(id, ParamId::beamSystemElevation, 1.0);
    project.set(id, ParamId::beamSystemElevation, 2.0);
    EXPECT_EQ(beamsByX(id), beams);
}

TEST_F(ClearSpacingTest, beamsFromADirectionLineOffTheMiddleStayPutWhenNothingChanges) {
    // The lines start at the direction line, 1.2 from one side and 8.8 from the other, so the line that stands on it
    // is the first (or the last) although it lies 12% of the way across the bay.
    const ElementId id = createClear(JoistSystem::DirectionCurve);
    editSketch(project, id, [&](SketchEditor& editor) {
        editor.setCurve(editor.getDirection(), GLine({1.2, 0, kHeight}, {1.2, 12, kHeight}));
    });
    // The line at 1.2 has its centre and not its face on the direction line. From there the lines
    // go up by 1.5 to 8.7; the next on either side, -0.3 and 10.2, lie outside the bay.
    EXPECT_EQ(positions(id), (Arr<double>{1.2, 2.7, 4.2, 5.7, 7.2, 8.7}));
    const Map<double, ElementId> beams = beamsByX(id);
    // Two different values are needed, since each must be a real change for the layout to run
    // again on what the one before it left.
    for (const double elevation : {1.0, 2.0}) {
        project.set(id, ParamId::beamSystemElevation, elevation);
        EXPECT_EQ(beamsByX(id), beams) << elevation;
    }
}

TEST_F(ClearSpacingTest, aReferenceLineOutsideTheLayoutLeavesTheLinesAndBeamsAlone) {
    // Fitting from a reference line that is not there would move a line past either end of the list.
    expectDebugWarning("Illegal param");
    const ElementId id = createClear(JoistSystem::Begin);
    auto& system = static_cast<JoistSystem&>(doc().require(id));
    // Fitting can give the held beams other keys as well as move the lines, so the keys are noted
    // first and compared after both runs.
    Arr<Arr<int>> keys;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        keys.push_back(system.getHeldBeam(i).getIdx());
    }
    const Map<int, double> noLines;
    // The three lines have the indices 0 to 2, so these are the nearest values outside them, one
    // on each side.
    for (const int refIndex : {-1, 3}) {
        OwnerArr<GCurve> lines;
        for (const double x : {1.25, 2.75, 4.25}) {
            lines.push_back(std::make_unique<GLine>(XYZ{x, 0, 0}, XYZ{x, 12, 0}));
        }
        BeamWidthFitting fitting{.system = system,
                                 .clearSpacing = 1,
                                 .origin = kOrigin,
                                 .spacingDir = kXAxis,
                                 .span = 10,
                                 .width = 0.75,
                                 .previousLineCount = 6,
                                 .refIndex = refIndex,
                                 .shift = 0,
                                 .activeLinePositions = noLines};
        fitting.fit(lines);
        // This is an assertion because the next line reads the third curve, which would be out of
        // range if a line had been dropped.
        ASSERT_EQ(lines.size(), 3u) << refIndex;
        EXPECT_EQ(lines[2]->getEnd(0), (XYZ{4.25, 0, 0})) << refIndex;
    }
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        EXPECT_EQ(system.getHeldBeam(i).getIdx(), keys[i]);
    }
}

class BeamSystemSketchTest : public BeamSystemTest {
protected:
    /// The side of the base system's sketch that runs along y = 12.
    ElementId topSide(ElementId systemId) const {
        for (const ElementId curveId : sketchCurves(project, systemId)) {
            const GCurve& curve = project.get<CurveElem>(curveId).getGeomCurve();
            // The midpoint alone would do for a rectangle, but this search also asks for a
            // straight line; once an arc has taken the place of the side, it finds nothing and
            // returns an invalid id.
            if (curve.curveType() == CurveType::Line && vecAlmostEqual(curve.getMidpoint(), {10, 12, kHeight})) {
                return curveId;
            }
        }
        return kInvalidId;
    }

    /// The side of the base system's sketch whose middle is at (10, y).
    ElementId sideAt(ElementId systemId, double y) const {
        // Sides are found by place and not by id or index, so a test can ask for one after others
        // have been redrawn. Only the sides along x can be found, as the middle is looked for at x
        // 10.
        for (const ElementId curveId : sketchCurves(project, systemId)) {
            if (vecAlmostEqual(project.get<CurveElem>(curveId).getGeomCurve().getMidpoint(), {10, y, kHeight})) {
                return curveId;
            }
        }
        return kInvalidId;
    }

    // The same order of corners is used for a hole and for a second outer loop, so it is the place
    // of the loop and not the sense in which it is drawn that tells the two apart.
    void addRectangle(SketchEditor& editor, double x0, double y0, double x1, double y1) {
        for (const Owner<GCurve>& side : rectangle(x0, y0, x1, y1)) {
            editor.addCurve(*side);
        }
    }

    /// The y extents of the pieces of each beam, by its held beam's key.
    Map<Arr<int>, Interval> piecesByKey(ElementId systemId) const {
        // The key has the index of the line first and that of the piece on it second. It tells
        // apart the pieces of a split line, which have the same x and would fall together in
        // beamsByX.
        Map<Arr<int>, Interval> pieces;
        const JoistSystem& joistSystem = systemOf(systemId);
        for (int i = 0; i < joistSystem.numHeldBeams(); ++i) {
            const HeldBeam& held = joistSystem.getHeldBeam(i);
            if (held.isGridLineActive() && held.getBeamId().isValid()) {
                const auto ends = project.get<FamilyInstance>(held.getBeamId()).getCurveDriver()->getEnds();
                pieces.emplace(held.getIdx(),
                               Interval::between(std::round(ends[0].y * 1e6) / 1e6, std::round(ends[1].y * 1e6) / 1e6));
            }
        }
        return pieces;
    }
};

TEST_F(BeamSystemSketchTest, aHoleSplitsTheBeamThatCrossesIt) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    editSketch(project, id, [&](SketchEditor& editor) { addRectangle(editor, 8, 4, 12, 8); });
    // The hole covers x 8 to 12, so of the lines at 4, 10 and 16 it meets only the middle one.
    // That line is cut from y 4 to y 8, which leaves piece 0 below the hole and piece 1 above it.
    EXPECT_EQ(piecesByKey(id),
              (Map<Arr<int>, Interval>{{{0, 0}, {0, 12}}, {{1, 0}, {0, 4}}, {{1, 1}, {8, 12}}, {{2, 0}, {0, 12}}}));
    const Map<double, ElementId> after = beamsByX(id);
    EXPECT_EQ(after.at(4), beams.at(4));
    EXPECT_EQ(after.at(16), beams.at(16));
    // Neither piece inherits the beam of the whole line: the old one is deleted, while the beams
    // of the lines beside the hole keep their ids.
    EXPECT_FALSE(project.contains(beams.at(10)));
}

TEST_F(BeamSystemSketchTest, eachCurveOfTheLayoutHasATagOfItsOwnAfterSidesAreRedrawn) {
    // The sides drawn last have tags above the number of sides, where the pieces of the beam lines would begin were
    // they counted from there.
    const ElementId id = createBase();
    editSketch(project, id, [&](SketchEditor& editor) {
        editor.removeCurve(sideAt(id, 0));
        editor.addCurve(GLine({0, 0, kHeight}, {10, 0, kHeight}));
        editor.addCurve(GLine({10, 0, kHeight}, {20, 0, kHeight}));
    });
    const JoistSystemGridLinesGStep& step = *systemOf(id).getGridLinesGStep();
    // The front side is now two halves, which with the three remaining sides makes five, and each
    // of the three beam lines adds one piece. The direction line is not counted among them.
    ASSERT_EQ(step.getGridLines().size(), 5u + 3u);
    Set<int> tags;
    for (const Owner<GCurve>& curve : step.getGridLines()) {
        EXPECT_TRUE(tags.insert(curve->getTag()).second) << curve->getTag();
    }
}

TEST_F(BeamSystemSketchTest, anArcSideEndsEachBeamWhereItMeetsTheArc) {
    const ElementId id = createBase();
    editSketch(project, id, [&](SketchEditor& editor) { addRectangle(editor, 8, 4, 12, 8); });
    // The arc is centred at (10, 12) with radius 10 and runs from (20, 12) over to (0, 12), as the
    // side did. At x 4 and x 16 it is sqrt(100 - 36) = 8 above y 12, so those beams end at 20; at
    // x 10 the beam ends at 22. The hole still cuts the middle line.
    const GArc halfCircle({10, 12, kHeight}, 10, 0, kPi);
    editSketch(project, id, [&](SketchEditor& editor) { editor.setCurve(topSide(id), halfCircle); });
    EXPECT_EQ(piecesByKey(id),
              (Map<Arr<int>, Interval>{{{0, 0}, {0, 20}}, {{1, 0}, {0, 4}}, {{1, 1}, {8, 22}}, {{2, 0}, {0, 20}}}));
}

TEST_F(BeamSystemSketchTest, aSideCanBecomeTheDirectionInPlaceOfTheDirectionLine) {
    const ElementId id = createBase();
    const Map<double, ElementId> beams = beamsByX(id);
    editSketch(project, id, [&](SketchEditor& editor) {
        const ElementId line = editor.getDirection();
        ASSERT_TRUE(line.isValid());
        // The drawn direction line goes first, so that the side chosen next is the one curve that
        // gives the direction.
        editor.removeCurve(line);
        const ElementId front = sideAt(id, 0);
        editor.setDirection(front);
        EXPECT_EQ(editor.getDirection(), front);
    });
    // The beams now run along x, spaced across the 12 of the bay: one stands in its middle.
    const JoistSystem& system = systemOf(id);
    // The ends on the sketch are read directly, because the maps by x tell nothing about beams
    // that run along x. Held beams whose line is not active are passed over, as they are not part
    // of the present layout.
    Arr<HeldBeam::Ends> laid;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        if (system.getHeldBeam(i).isGridLineActive()) {
            laid.push_back(system.getHeldBeam(i).getEndsOnSketch());
        }
    }
    // The spacing of 6 still holds: the centred line is at y 6, and the next ones would fall on
    // the sides at 0 and 12, where no beam is laid.
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_NEAR(laid[0][0].y, 6, 1e-9);
    EXPECT_NEAR(std::abs(laid[0][1].x - laid[0][0].x), 20, 1e-9);
    for (const auto& [x, beamId] : beams) {
        EXPECT_FALSE(project.contains(beamId)) << x;
    }
}

TEST_F(BeamSystemSketchTest, aSecondOuterLoopIsRefused) {
    const ElementId id = createBase();
    // The rectangle from x 30 to 40 lies clear of the one that ends at 20, so it can be no hole in
    // it but only a second outline.
    EXPECT_TRUE(failsWith(SketchFailures::ManyCCWLoops, [&] {
        editSketch(project, id, [&](SketchEditor& editor) { addRectangle(editor, 30, 0, 40, 12); });
    }));
}

TEST_F(BeamSystemSketchTest, theEndsOfA3dSystemRestOnTheSupportsOfItsSides) {
    const ElementId id = createBase();
    const ElementId low = placeBeam(project, beamType, {0, 0, 13}, {20, 0, 13});
    const ElementId high = placeBeam(project, beamType, {0, 12, 17}, {20, 12, 17});
    const auto sideAt = [&](double y) {
        for (const ElementId curveId : sketchCurves(project, id)) {
            const GCurve& curve = project.get<CurveElem>(curveId).getGeomCurve();
            if (vecAlmostEqual(curve.getMidpoint(), {10, y, kHeight})) {
                return curveId;
            }
        }
        return kInvalidId;
    };
    project.edit("Slope", [&] {
        project.set(id, ParamId::beamSystemIs3D, 1);
        // The sides are drawn at height 10 and stay there; it is the supports that give the ends
        // of the beams their heights, 13 at y 0 and 17 at y 12.
        editSketch(project, id, [&](SketchEditor& editor) {
            editor.setSupport(sideAt(0), low);
            editor.setSupport(sideAt(12), high);
        });
    });
    // The ends on the sketch and the end of the beam itself are both checked, so a layout that is
    // right but not passed on to its beam fails too. An assertion that fails in here leaves the
    // lambda only, and the test goes on.
    const auto expectEnds = [&](double highZ) {
        const JoistSystem& system = systemOf(id);
        ASSERT_EQ(heldPositions(id), (Arr<double>{4, 10, 16}));
        for (int i = 0; i < system.numHeldBeams(); ++i) {
            const HeldBeam& held = system.getHeldBeam(i);
            const double x = held.getEndsOnSketch()[0].x;
            EXPECT_TRUE(vecAlmostEqual(held.getEndsOnSketch()[0], {x, 0, 13})) << held.getEndsOnSketch()[0];
            EXPECT_TRUE(vecAlmostEqual(held.getEndsOnSketch()[1], {x, 12, highZ})) << held.getEndsOnSketch()[1];
            const auto ends = project.get<FamilyInstance>(held.getBeamId()).getCurveDriver()->getEnds();
            EXPECT_TRUE(vecAlmostEqual(ends[1], {x, 12, highZ})) << ends[1];
        }
    };
    expectEnds(17);
    const Map<double, ElementId> beams = heldByX(id);
    // Raising the support by 2 takes its ends from 17 to 19 with no edit to the system itself, and
    // the beams are moved and not replaced.
    project.move(high, {0, 0, 2});
    expectEnds(19);
    EXPECT_EQ(heldByX(id), beams);
}

TEST(SlopePlane, TwoPointsOneAboveTheOtherGiveTheLevelPlane) {
    // The points have the same place in plan, so they give no direction to rise in. The result
    // falls back on the level plane through the first of them.
    const Plane level = makeSlopePlane({1, 2, 3}, {1, 2, 5});
    EXPECT_TRUE(vecAlmostEqual(level.getNorm(), kZAxis));
    EXPECT_TRUE(vecAlmostEqual(level.getOrigin(), {1, 2, 3}));
    // Two points at different heights and places in plan: the plane rises between them and is level across.
    const Plane sloped = makeSlopePlane({0, 0, 0}, {0, 10, 5});
    EXPECT_NEAR(sloped.getNorm().dot(XYZ{1, 0, 0}), 0, 1e-12);
    // A normal square to the line from one point to the other means that the plane holds both.
    // Neither product depends on which way the normal points.
    EXPECT_NEAR(sloped.getNorm().dot(XYZ{0, 10, 5}), 0, 1e-12);
}

class LegacyLayoutTest : public BeamSystemTest {
protected:
    /// The system as a file of the first version keeps it; the layout runs again at the next change.
    void makeFirstVersion(ElementId id) {
        // The fixture goes on with the document that is opened from the changed record. A
        // reference taken before this call belongs to the earlier document, so systems have to be
        // looked up again by id.
        StoredDocument file(doc());
        file.element(id).set("m_version", 1);
        continueWith(file.open());
    }

    Map<double, Arr<int>> keysByX(ElementId systemId) const {
        Map<double, Arr<int>> keys;
        const JoistSystem& joistSystem = systemOf(systemId);
        for (int i = 0; i < joistSystem.numHeldBeams(); ++i) {
            const HeldBeam& held = joistSystem.getHeldBeam(i);
            // A line counts here even if it has no beam, unlike in heldByX, because these tests
            // are about the numbering of the lines.
            if (held.isGridLineActive()) {
                keys.emplace(std::round(held.getEndsOnSketch()[0].x * 1000) / 1000, held.getIdx());
            }
        }
        return keys;
    }
};

TEST_F(LegacyLayoutTest, LinesGoOutFromTheStartLineToOneSideThenTheOther) {
    const ElementId id = createBase(9);
    project.set(id, ParamId::beamSystemFixedSpacing, 2.0);
    makeFirstVersion(id);
    project.set(id, ParamId::beamSystemJustification, JoistSystem::DirectionCurve);
    // The line that left the sketch at 10.5 still took an index.
    EXPECT_EQ(keysByX(id),
              (Map<double, Arr<int>>{{0.5, {5, 0}}, {2.5, {4, 0}}, {4.5, {0, 0}}, {6.5, {1, 0}}, {8.5, {2, 0}}}));
    EXPECT_EQ(positions(id), (Arr<double>{0.5, 2.5, 4.5, 6.5, 8.5}));
}

TEST_F(LegacyLayoutTest, EachRuleHasItsOwnArithmetic) {
    const ElementId id = createBase(8);
    makeFirstVersion(id);
    project.edit("Maximum", [&] {
        doc().require(id).editParameter(ParamId::beamSystemLayoutRule, JoistSystem::MaximumSpacing);
        doc().require(id).editParameter(ParamId::beamSystemMaximumSpacing, 3.0);
    });
    // Three bays of 8 / 3 = 2.67 would already keep within the maximum of 3, yet the layout of the
    // first version makes four bays of 2.
    EXPECT_EQ(heldPositions(id), (Arr<double>{2, 4, 6}));
    project.edit("Number", [&] {
        doc().require(id).editParameter(ParamId::beamSystemLayoutRule, JoistSystem::FixedNumber);
        doc().require(id).editParameter(ParamId::beamSystemNumberOfLines, 3);
    });
    // Three lines cut the 8 into four bays of 2, the same places that the rule before reached by
    // another way.
    EXPECT_EQ(heldPositions(id), (Arr<double>{2, 4, 6}));
    project.set(id, ParamId::beamSystemLayoutRule, JoistSystem::ClearSpacing);
    // Under clear spacing a system of the first version gets no beams, so the list is empty and
    // not an error.
    EXPECT_TRUE(heldPositions(id).empty());
}

TEST_F(LegacyLayoutTest, ALineThatLostAPieceKeepsItsBeamAfterwards) {
    const ElementId id = createBase();
    makeFirstVersion(id);
    const auto addHole = [&](SketchEditor& editor) {
        for (const Owner<GCurve>& side : rectangle(8, 4, 12, 8)) {
            editor.addCurve(*side);
        }
    };
    editSketch(project, id, addHole);
    const Arr<ElementId> curves = sketchCurves(project, id);
    // The curves drawn last are listed last, so the final four ids are the sides of the hole.
    const Arr<ElementId> hole(curves.end() - 4, curves.end());
    editSketch(project, id, [&](SketchEditor& editor) {
        for (const ElementId curveId : hole) {
            editor.removeCurve(curveId);
        }
    });
    // The middle line once had two pieces; now that it has one again its beam stays through other changes.
    const Map<double, ElementId> beams = beamsByX(id);
    // A change of elevation makes the layout run again. The middle line must then be matched as
    // one with a single piece, or its beam would be deleted and made anew.
    project.set(id, ParamId::beamSystemElevation, 1.0);
    EXPECT_EQ(beamsByX(id), beams);
}

TEST_F(BeamSystemTest, recordsOfOlderFilesBecomeHeldBeams) {
    const ElementId id = createBase();
    project.setPinned(beamsByX(id).at(4), false);
    const JoistSystem& system = systemOf(id);
    // The old records are filled from the present held beams, so the opened system can be compared
    // with the one it came from. The first offset is set to 0.25 to show that offsets are taken
    // over, and the unlocked beam at 4 shows the same for the driven flag.
    Arr<CreateBeam> oldBeams;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        const HeldBeam& held = system.getHeldBeam(i);
        oldBeams.push_back({.m_end1 = held.getEndsOnSketch()[0],
                            .m_end2 = held.getEndsOnSketch()[1],
                            .m_offset1 = {0, 0, 0.25},
                            .m_gridIdx1 = held.getIdx()[0],
                            .m_gridIdx2 = held.getIdx()[1],
                            .m_existingBeamId = held.getBeamId(),
                            .m_gridLineActive = held.isGridLineActive(),
                            .m_beamDriven = held.isBeamDriven()});
    }
    const Map<double, ElementId> beams = beamsByX(id);
    StoredDocument file(doc());
    // The list of held beams is emptied, so the three that turn up after opening can have come
    // only from the old records.
    file.element(id).set("m_heldBeams", StoredValue::List{}).set("m_createBeams", oldBeams);
    continueWith(file.open());

    const JoistSystem& opened = systemOf(id);
    ASSERT_EQ(opened.numHeldBeams(), 3);
    EXPECT_EQ(opened.getHeldBeamByIdx({0, 0})->getBeamId(), beams.at(4));
    EXPECT_FALSE(opened.getHeldBeamByIdx({0, 0})->isBeamDriven());
    EXPECT_DOUBLE_EQ(opened.getHeldBeamByIdx({0, 0})->getOffsets()[0].z, 0.25);
    // At a spacing of 8 the lines are at 2, 10 and 18. The beam at 4 is not driven and stays, and
    // the one at 16 moves to 18, which shows that the converted records take part in the layout
    // like any others.
    project.set(id, ParamId::beamSystemFixedSpacing, 8.0);
    EXPECT_EQ(beamsByX(id), (Map<double, ElementId>{{4, beams.at(4)}, {10, beams.at(10)}, {18, beams.at(16)}}));
}

TEST(BeamSystemParameterDefinitions, EachParameterHasItsKind) {
    const ParamTable& table = ParamTable::get();
    for (const ElementId id : {ParamId::beamSystemNumberOfLines, ParamId::beamSystemBeamsOfSameType}) {
        // The cast gives null when the parameter is missing or of another kind, so the check for
        // null covers both.
        const auto* def = dynamic_cast<const ParamDefInt*>(table.findParamDef(id));
        ASSERT_NE(def, nullptr);
        // The comparison works both ways: the number of lines must be open to change, while the
        // count of beams of the same type is worked out by the system and must not be.
        EXPECT_EQ(def->isReadOnly(), id == ParamId::beamSystemBeamsOfSameType);
    }
    for (const ElementId id : {ParamId::beamSystemIs3D, ParamId::definesSlope}) {
        EXPECT_NE(dynamic_cast<const ParamDefYesNo*>(table.findParamDef(id)), nullptr);
    }
    for (const ElementId id :
         {ParamId::beamSystemCenterlineSpacing, ParamId::beamSystemMaximumSpacing, ParamId::beamSystemFixedSpacing,
          ParamId::beamSystemClearSpacing, ParamId::beamSystemTagAngle}) {
        const auto* def = dynamic_cast<const ParamDefValue*>(table.findParamDef(id));
        ASSERT_NE(def, nullptr);
        // Of these five only the centerline spacing is a result of the layout; the others must not
        // be marked as read only.
        EXPECT_EQ(def->isReadOnly(), id == ParamId::beamSystemCenterlineSpacing);
    }
}

}  // namespace
}  // namespace trabeon
