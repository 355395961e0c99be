/*
 * Sets cantilevers on the edges of sketched floors and checks the slab's extent, the loops that
 * come out and the failures raised. The concrete value moves the outline of the slab itself, while
 * the steel value shows in the loops that loopsOf works out from the same sketch. The default
 * rectangle is 20 by 10 and 0.5 thick.
 */
#include "app/Sketching.h"
#include "essentials/sketches/Sketch.h"
#include "floors/SketchCantilevers.h"
#include "geometry/curves/GLine.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class Cantilevers : public BuildingTest {
protected:
    Err loopsOf(ElementId floorId, Cantilever cantilever, OwnerArr<CurveLoop>& loops) const {
        return applySketchCantilevers(*project.get<Floor>(floorId).getSketch(), loops, cantilever,
                                      OnCantileverFailure::Quiet);
    }
};

TEST_F(Cantilevers, ConcreteShapesTheSlabAndSteelTheDeck) {
    const ElementId floor = rectangularFloor();
    setCantilevers(project, sketchCurves(project, floor)[1], 1, -2);
    EXPECT_TRUE(fills(floor, {{0, 0, -0.5}, {21, 10, 0}}));

    OwnerArr<CurveLoop> deck;
    ASSERT_EQ(loopsOf(floor, Cantilever::Steel, deck), Err::Ok);
    EXPECT_NEAR(deck.at(0)->getSignedArea(), 180, 1e-9);

    // Mirroring turns x into -x, and the overhang of 1 must stay on the outside, at -21.
    project.mirror({floor}, {}, kXAxis);
    EXPECT_TRUE(fills(floor, {{-21, 0, -0.5}, {0, 10, 0}}));
}

TEST_F(Cantilevers, LieToTheRightOfTheCurveAsDrawn) {
    const ElementId floor = rectangularFloor();
    const ElementId east = sketchCurves(project, floor)[1];
    // Drawn from north to south, the curve has the inside of the floor on its right, so a value of
    // 1 moves the edge inwards from 20 to 19.
    editSketch(project, floor, [&](SketchEditor& editor) { editor.setCurve(east, GLine({20, 10, 0}, {20, 0, 0})); });
    setCantilevers(project, east, 1, 0);
    EXPECT_TRUE(fills(floor, {{0, 0, -0.5}, {19, 10, 0}}));
}

TEST_F(Cantilevers, AGapIsClosedByALineWithTheNextTag) {
    const ElementId floor = placeFloor(
        project, floorType, {CurveLoop::polygon({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}})});
    // The two bottom lines run in one direction, so once the first moves out by 2 they no longer
    // meet. The overhang adds 10 by 2 to the area: 220 * 0.5 = 110.
    setCantilevers(project, sketchCurves(project, floor)[0], 2, 0);
    EXPECT_NEAR(volume(floor), 110, 1e-9);

    OwnerArr<CurveLoop> loops;
    ASSERT_EQ(loopsOf(floor, Cantilever::Concrete, loops), Err::Ok);
    Arr<int> tags;
    for (const GCurve& curve : *loops.at(0)) {
        tags.push_back(curve.getTag());
    }
    EXPECT_EQ(tags, (Arr<int>{0, 5, 1, 2, 3, 4}));
}

TEST_F(Cantilevers, OneBeyondTheRadiusFailsAndItsResolutionRemovesAll) {
    const ElementId floor = placeFloor(project, floorType, {CurveLoop::circle({}, 5)});
    const Arr<ElementId> halves = sketchCurves(project, floor);
    setCantilevers(project, halves[1], 0, 0.5);
    // A value of -6 reaches past the radius of 5. The 0.5 on the other half is there to show that
    // the resolution clears it too.
    const auto overdo = [&] { setCantilevers(project, halves[0], -6, 1); };

    EXPECT_TRUE(failsWith(SlabFailures::CantileverValueTooBig, overdo));
    EXPECT_EQ(reported(SlabFailures::CantileverValueTooBig).at(0).getFailingElements(), (IdSet{floor, halves[0]}));

    project.editResolving("Set cantilevers", overdo);
    for (const ElementId half : halves) {
        EXPECT_EQ(project.parameter(half, ParamId::concreteCantilever), ParameterValue(0.0));
        EXPECT_EQ(project.parameter(half, ParamId::steelCantilever), ParameterValue(0.0));
    }
    EXPECT_NEAR(volume(floor), 12.5 * kPi, 1e-9);
}

TEST_F(Cantilevers, OneThatPassesTheFarEdgeFailsTheTrim) {
    const ElementId floor = rectangularFloor();
    const ElementId east = sketchCurves(project, floor)[1];
    EXPECT_TRUE(failsWith(SlabFailures::CantileverValueTooBig, [&] { setCantilevers(project, east, -25, 0); }));
    EXPECT_EQ(reported(SlabFailures::CantileverValueTooBig).at(0).getFailingElements(), IdSet{floor});

    // The slab follows the concrete value, here 0, so this edit goes through; the error appears
    // when the deck's loops are asked for.
    setCantilevers(project, east, 0, -25);
    OwnerArr<CurveLoop> deck;
    EXPECT_EQ(loopsOf(floor, Cantilever::Steel, deck), kCantileverTooBig);
    EXPECT_TRUE(deck.empty());
}

}  // namespace
}  // namespace trabeon
