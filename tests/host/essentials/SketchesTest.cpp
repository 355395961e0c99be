/*
 * Exercises sketches through the pad that owns one: editing its curves, moving, copying and
 * pasting it, and tying its lines to datums and to other elements. The fixture puts a pad of 20 by
 * 10 on a level at 10, so its solid lies between 9 and 10, and most expected boxes follow from
 * that. Curves are passed in at height 0 and land on the plane of the level. Edits go through
 * editSketch or a project edit, and the results are read back from the regenerated elements.
 */
#include "Pad.h"
#include "app/Datums.h"
#include "app/Selecting.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "database/failures/HostFailures.h"
#include "database/files/DocumentFile.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/RefPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "geometry/curves/GLine.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class Sketches : public ModelTest {
protected:
    const Sketch& sketchOf(ElementId id) { return project.get<Pad>(id).getSketch(); }
    Outline boxOf(ElementId id) { return project.get(id).getBoundingBox(); }

    // Members are initialised in the order they are declared, so the level must stay above the pad
    // that is built on it.
    const ElementId level = addLevel(project, "First", 10);
    const ElementId pad = Pad::add(project, level, rectangle(0, 0, 20, 10));
};

TEST_F(Sketches, CurvesKeepTheirTagsAndHolesRunClockwise) {
    const Arr<ElementId> sides = sketchCurves(project, pad);
    editSketch(project, pad, [&](SketchEditor& editor) {
        editor.removeCurve(sides[0]);
        // This replaces the removed side but runs the other way, from 20 to 0, so the loop has to
        // be put together whatever the direction of its curves.
        editor.addCurve(GLine({20, 0, 0}, {0, 0, 0}));
        for (const GCurve& curve : rectangle(2, 2, 4, 5)) {
            editor.addCurve(curve);
        }
    });
    EXPECT_EQ(selection(project), IdSet{pad});
    reopen();

    OwnerArr<CurveLoop> loops;
    ASSERT_EQ(sketchOf(pad).getCurveLoops(loops), Err::Ok);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NEAR(loops[0]->getSignedArea(), 200, 1e-9);
    // The hole of 2 by 3 was entered counterclockwise, like the outline, and comes back as -6
    // because holes are turned round.
    EXPECT_NEAR(loops[1]->getSignedArea(), -6, 1e-9);
    // The new side does not take over tag 0 of the removed one, and the untouched side keeps tag
    // 2, even after the document was saved and loaded.
    EXPECT_EQ(sketchOf(pad).getCurveElementIdFromTag(0), kInvalidId);
    EXPECT_EQ(sketchOf(pad).getCurveElementIdFromTag(2), sides[2]);
    // The area is 200 less 6, at a thickness of one foot.
    EXPECT_NEAR(volumeOf(project.get(pad).getGRep()), 194, 1e-9);
}

TEST_F(Sketches, AFaultySketchCannotBeFinished) {
    const Arr<ElementId> sides = sketchCurves(project, pad);
    const auto edit = [&](std::function<void(SketchEditor&)> changes) {
        // The changes are captured by value because the returned closure runs after edit has
        // returned, when its parameter is gone.
        return [=, this] { editSketch(project, pad, changes); };
    };
    EXPECT_TRUE(failsWith(SketchFailures::OpenLoop, edit([&](SketchEditor& editor) { editor.removeCurve(sides[1]); })));
    EXPECT_TRUE(failsWith(SketchFailures::LoopIntersect, edit([](SketchEditor& editor) {
                              // This rectangle spans x from 18 to 24 and so crosses the side of
                              // the pad at x 20.
                              for (const GCurve& curve : rectangle(18, 2, 24, 5)) {
                                  editor.addCurve(curve);
                              }
                          })));
    EXPECT_TRUE(failsWith(SketchFailures::NoLoops, edit([&](SketchEditor& editor) {
                              for (const ElementId side : sides) {
                                  editor.removeCurve(side);
                              }
                          })));
    EXPECT_TRUE(refuses<ArgumentException>(edit([](SketchEditor& editor) {
        // The ends differ in height by 1, so the line cannot lie in the level's plane, while one
        // at a constant height of 0 is accepted elsewhere.
        editor.addCurve(GLine({0, 0, 0}, {5, 0, 1}));
    })));
    // The level is not a curve of this sketch.
    EXPECT_TRUE(refuses<ArgumentException>(edit([&](SketchEditor& editor) { editor.removeCurve(level); })));
    // None of the refused edits may leave the document in sketch mode or the sketch with other
    // curves.
    EXPECT_FALSE(doc().inSketchMode());
    EXPECT_EQ(sketchCurves(project, pad), sides);
}

TEST_F(Sketches, OnALevelASketchRisesWithTheLevelAndNotByItself) {
    project.move(pad, {5, 0, 3});
    // The move by 3 upwards is dropped, since the level sets the height.
    EXPECT_TRUE(isNear(boxOf(pad).max, {25, 10, 10}));
    project.move({pad, level}, {0, 1, 2});
    // The level carries the pad from 10 to 12. Moving both together must not raise the pad twice,
    // which would give 14.
    EXPECT_TRUE(isNear(boxOf(pad).max, {25, 11, 12}));
    project.mirror({pad}, {}, kXAxis);
    // Mirroring turns x from 5 to 25 into -25 to -5. The normal still points up afterwards, so the
    // solid stays below its level, from 11 to 12.
    EXPECT_TRUE(isNear(boxOf(pad).min, {-25, 1, 11}));
    EXPECT_TRUE(isNear(sketchOf(pad).getNorm(), kZAxis));

    setWorkPlane(project, pad, addLevel(project, "Second", 30));
    EXPECT_TRUE(isNear(boxOf(pad).min, {-25, 1, 29}));
    const ElementId upright = addSketchPlane(project, {}, kXAxis);
    // A level's plane can be exchanged for another at a different height, but not for one standing
    // at a right angle to it.
    EXPECT_TRUE(refuses<ArgumentException>([&] { setWorkPlane(project, pad, upright); }, "parallel"));
}

TEST_F(Sketches, ACopyHasASketchOfItsOwnThatIsMovedOnce) {
    const ElementId onFixedPlane =
        Pad::add(project, addSketchPlane(project, {0, 0, 3}, kZAxis), rectangle(0, 0, 20, 10));
    // On the level the copy keeps its top at 10, while on the fixed plane at 3 the lift by 4
    // counts and gives 7. An x of 120 shows that the copied sketch moved once; moved with the pad
    // and again by itself it would reach 220.
    for (const auto& [source, top] : {std::pair{pad, 10.0}, {onFixedPlane, 7.0}}) {
        const Outline before = boxOf(source);
        const std::size_t count = doc().getElementCount();
        const ElementId copy = project.copy(source, {100, 0, 4});
        EXPECT_TRUE(isNear(boxOf(copy).max, {120, 10, top}));
        EXPECT_EQ(boxOf(source), before);
        project.remove(copy);
        // The copy's sketch and curves must go with it, or the count would stay higher than
        // before.
        EXPECT_EQ(doc().getElementCount(), count);
    }
}

TEST_F(Sketches, APastedSketchFindsTheLevelOfTheSameName) {
    Project other = app.newProject();
    const ElementId otherLevel = addLevel(other, "First", 25);
    const ElementId copy = other.paste(project, {pad}).at(pad);
    EXPECT_EQ(other.get<Pad>(copy).getSketch().getAssocLevelId(), otherLevel);
    // The pasted pad follows the level it found, so its top is at 25 and not at the 10 it had at
    // home.
    EXPECT_TRUE(isNear(other.get(copy).getBoundingBox().max, {20, 10, 25}));
}

TEST_F(Sketches, AnAlignedEndStaysOnItsDatumUntilThatIsDeleted) {
    const ElementId line = addModelCurve(project, level, GLine({0, 0, 0}, {8, 4, 0}));
    const ElementId grid = addGrid(project, "1", {10, 0, 0}, {10, 9, 0});
    const auto end = [&] { return project.get<CurveElem>(line).getGeomCurve().getEnd(1); };
    project.edit("Align", [&] { Alignment::create(doc().require<CurveElem>(line), 1, project.get<Grid>(grid)); });
    // The line is lengthened in its own direction, which rises 1 in 2, so at x 10 its end is at y
    // 5, and at x 14 it is at y 7.
    EXPECT_TRUE(isNear(end(), {10, 5, 10}));
    project.move(grid, {4, 0, 0});
    EXPECT_TRUE(isNear(end(), {14, 7, 10}));

    project.remove(grid);
    project.move(line, {1, 0, 0});
    // With the grid gone the end simply moves along by 1. An end still held at x 14 would not
    // reach 15.
    EXPECT_TRUE(isNear(end(), {15, 7, 10}));
}

TEST_F(Sketches, ASketchOnAnElementsLineGoesAlongAndStretchesBetweenItsEndPlanes) {
    const ElementId base = addModelCurve(project, level, GLine({0, 0, 0}, {10, 0, 0}));
    const ElementId chord = project.edit("Sketch", [&] {
        Sketch& sketch = createSketch(doc(), std::make_unique<DummyCurveDriverPlaneRef>(base));
        // The sketch plane stands upright along the base line, so height 14 is a place within it,
        // 4 above the base at 10.
        CurveElem& line = sketch.addCurve(GLine({0, 0, 14}, {10, 0, 14}));
        for (const int end : {0, 1}) {
            const XYZ foot{10.0 * end, 0, 10};
            RefPlane& plane =
                doc().addElement(std::make_unique<RefPlane>(doc(), kYAxis, foot, foot + kZAxis, sketch.getId()));
            // Each reference plane takes its place from one end of the base, and the alignment
            // below ties the matching end of the chord to it.
            plane.setParentRef(std::make_unique<OffsetCurveDriverPlaneRef>(base, end));
            sketch.addCustomDatumPlane(plane);
            Alignment::create(line, end, plane);
        }
        return line.getId();
    });
    project.edit("Turn and stretch", [&] {
        doc().require<CurveElem>(base).setGeomCurve(GLine({3, 1, 0}, {3, 26, 0}));
    });
    // The base now runs along y at x 3 and is 25 long instead of 10. The chord turns and stretches
    // with it and keeps its height of 14.
    EXPECT_TRUE(isNear(project.get<CurveElem>(chord).getGeomCurve().getEnd(0), {3, 1, 14}));
    EXPECT_TRUE(isNear(project.get<CurveElem>(chord).getGeomCurve().getEnd(1), {3, 26, 14}));
    EXPECT_TRUE(project.remove(base).contains(chord));
}

TEST_F(Sketches, ItsCurvesShowOnlyWhileItIsEditedAndTheModelThenFades) {
    const ElementId plan = addPlan(project, level);
    const ElementId side = sketchCurves(project, pad)[0];
    constexpr const char* kGrey = "#b0b0b0";
    EXPECT_FALSE(project.get<DBView>(plan).isElementVisible(side));
    EXPECT_EQ(drawSvg(project, plan).find(kGrey), AString::npos);
    editSketch(project, pad, [&](SketchEditor&) {
        EXPECT_TRUE(project.get<DBView>(plan).isElementVisible(side));
        EXPECT_NE(drawSvg(project, plan).find(kGrey), AString::npos);
    });
}

TEST_F(Sketches, ACurveLosesItsSupportWhenThatIsDeleted) {
    const ElementId support = addModelCurve(project, level, GLine({0, 0, 0}, {20, 0, 0}));
    const ElementId side = sketchCurves(project, pad)[0];
    editSketch(project, pad, [&](SketchEditor& editor) { editor.setSupport(side, support); });
    EXPECT_EQ(project.get<CurveElem>(side).getCurveAssocProp()->getElementId(), support);
    // The curve outlives its support: the support alone is deleted, and the curve just loses the
    // association.
    EXPECT_EQ(project.remove(support), IdSet{support});
    EXPECT_EQ(project.get<CurveElem>(side).getCurveAssocProp(), nullptr);
}

TEST_F(Sketches, ControlsComeWithTheSelectionAndAreNeitherSavedNorUndoSteps) {
    const ElementId line = addModelCurve(project, level, GLine({0, 0, 0}, {8, 0, 0}));
    const ElementId plan = addPlan(project, level);
    activateView(project, plan);
    project.clearUndoHistory();
    waive(Check::undoAndRedo, "the history was cleared");
    // This copy is loaded before anything is selected, so saving it later gives the bytes to
    // expect if the controls stay out of the file.
    const Project unselected(openDocumentFromBytes(saveDocumentToBytes(doc())));
    const AString plain = drawSvg(project, plan);

    select(project, line);
    ASSERT_EQ(controls(project, CoreId::DragEnd).size(), 2u);
    EXPECT_FALSE(project.canUndo());
    EXPECT_EQ(saveDocumentToBytes(doc()), saveDocumentToBytes(unselected.document()));
    EXPECT_NE(drawSvg(project, plan), plain);

    drag(project, controls(project)[1], {8, 6, 99});
    // The height of 99 is ignored, because the line stays in the plane of its level at 10.
    EXPECT_TRUE(isNear(project.get<CurveElem>(line).getGeomCurve().getEnd(1), {8, 6, 10}));
    // Dropping this end on the other one would leave a line of no length.
    EXPECT_TRUE(refuses<ArgumentException>([&] { drag(project, controls(project)[1], {0, 0, 10}); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { click(project, controls(project)[1], CoreId::FlipEnds); }));
    project.undo();
    // The drag was the one step to undo; selecting the line has added none.
    EXPECT_FALSE(project.canUndo());

    const Arr<ElementId> shown = controls(project);
    ASSERT_EQ(shown.size(), 2u);
    clearSelection(project);
    // Controls are elements of the project while shown, and clearing the selection takes them out
    // again.
    EXPECT_FALSE(project.contains(shown[0]));
    EXPECT_EQ(drawSvg(project, plan), plain);

    select(project, line);
    project.remove(line);
    EXPECT_TRUE(controls(project).empty());
    EXPECT_TRUE(selection(project).empty());
}

}  // namespace
}  // namespace trabeon
