// How a step tells a new analytical shape from the one that it made before: which way it changed, and whether it is
// the same, tags and all.
#include <gtest/gtest.h>

#include "analysis/AnalyticalOutline.h"
#include "analysis/AnalyticalShape.h"
#include "geometry/curves/GLine.h"

namespace brelm {
namespace {

AnalyticalShape stick(const XYZ& start, const XYZ& end, int tag = 0) {
    AnalyticalShape shape;
    shape.curves.push_back(std::make_unique<GLine>(start, end, tag));
    return shape;
}

/// A line, then each loop: an empty one where the corners are none.
AnalyticalShape lineAndLoops(const Arr<Arr<XYZ>>& loops) {
    // The line goes in first, and getMainCurves lists it ahead of the loops' curves, so index 0 is
    // this line below.
    AnalyticalShape shape = stick({0, 0, 0}, {0, 0, 10});
    for (const Arr<XYZ>& corners : loops) {
        shape.loops.push_back(corners.empty() ? std::make_unique<CurveLoop>() : CurveLoop::polygon(corners).copy());
    }
    return shape;
}

TEST(AnalyticalShape, TellsWhichWayItsCurvesMovedAndWhetherTheirTagsStayed) {
    const AnalyticalShape before = stick({0, 0, 10}, {20, 0, 10});
    struct Case {
        const char* what;
        AnalyticalShape after;
        // Bits of kChangedInPlan and kChangedInHeight, or 0 where the geometry stayed.
        int changes;
        bool same;
    };
    // A tag counts for isSameAs alone: tag 3 on the same line gives no change bits, yet not the
    // same shape. With no curve to pair with, both bits are set.
    Case cases[] = {
        {"the same line", stick({0, 0, 10}, {20, 0, 10}), 0, true},
        {"another tag", stick({0, 0, 10}, {20, 0, 10}, 3), 0, false},
        {"one end higher", stick({0, 0, 10}, {20, 0, 11}), AnalyticalOutline::kChangedInHeight, false},
        {"moved across", stick({0, 1, 10}, {20, 1, 10}), AnalyticalOutline::kChangedInPlan, false},
        {"no curve", AnalyticalShape(), AnalyticalOutline::kChangedInPlan | AnalyticalOutline::kChangedInHeight, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.after.getChangesFrom(before), each.changes) << each.what;
        EXPECT_EQ(each.after.isSameAs(before), each.same) << each.what;
    }
}

TEST(AnalyticalShape, PairsTheCurvesOfItsLoopsInTurnPastAnEmptyLoop) {
    const Arr<XYZ> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The empty loop is first here and last in the other shape, so matching loops by index would
    // set the square against nothing. Counted in turn, both give the line and four edges, 5
    // curves.
    const AnalyticalShape before = lineAndLoops({{}, square});
    const AnalyticalShape after = lineAndLoops({square, {}});
    EXPECT_EQ(after.getMainCurves().size(), 5u);
    EXPECT_EQ(after.getChangesFrom(before), 0);
    EXPECT_TRUE(after.isSameAs(before));

    // The square's corners one edge on: each edge meets another.
    const AnalyticalShape turned = lineAndLoops({{}, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}});
    // The first edge was (0, 0) to (10, 0) and is now (10, 0) to (10, 10). Every corner stays at z
    // = 0, so height is unchanged.
    EXPECT_EQ(turned.getChangesFrom(before), AnalyticalOutline::kChangedInPlan);
    // The same five curves, but one loop against two: a different number of loops counts as both
    // changes.
    EXPECT_EQ(lineAndLoops({square}).getChangesFrom(before),
              AnalyticalOutline::kChangedInPlan | AnalyticalOutline::kChangedInHeight);
}

TEST(AnalyticalShape, TagsAndMovesEachOfItsCurvesOnce) {
    AnalyticalShape shape = lineAndLoops({{}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}});
    int tag = 0;
    // The counter gives the line and three edges tags 0 to 3; a curve visited twice would end with
    // a higher one.
    shape.forEachMainCurveForWrite([&](GCurve& curve) { curve.setTag(tag++); });
    shape.move({0, 0, 2});
    const Arr<const GCurve*> curves = shape.getMainCurves();
    ASSERT_EQ(curves.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curves[i]->getTag(), i);
    }
    EXPECT_EQ(curves[0], shape.curves.front().get());
    // A curve moved twice would be at z = 4.
    EXPECT_DOUBLE_EQ(curves[0]->getEnd(0).z, 2);
    EXPECT_DOUBLE_EQ(curves[3]->getEnd(1).z, 2);
}

}  // namespace
}  // namespace brelm
