/*
 * Checks how loose curves are chained into loops and how those loops are measured, classified,
 * checked, turned and trimmed. The helpers build tagged sides and pour them into one flat list, so
 * the loop builder has to find the groups again from the curves alone. The tests then compare its
 * loops with areas, lengths and tags worked out by hand. Tags carry identity throughout: they show
 * which curves a fault names and which ones a trim kept, dropped or added.
 */
#include <gtest/gtest.h>

#include "SampleCurves.h"
#include "geometry/loops/CurveLoops.h"
#include "support/Expectations.h"

namespace brelm::samples {
namespace {

// Joins each corner to the next and, through the modulo, the last back to the first, so n corners
// give n sides. Side i gets the tag firstTag + i, which the tables below rely on.
Arr<Curve> sides(const Arr<XYZ>& corners, int firstTag = 0) {
    Arr<Curve> lines;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        lines.push_back(line(corners[i], corners[(i + 1) % corners.size()], firstTag++));
    }
    return lines;
}

// Runs counter-clockwise seen from +Z: firstTag is the bottom side, then come right, top and left.
// A positive offset, being to the right, moves a side outwards.
Arr<Curve> square(double low, double high, int firstTag = 0) {
    return sides({{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}}, firstTag);
}

// The pointers borrow from groups, which lives until the call is over. Callers pass temporaries
// and go on using the loops afterwards, so the loops must not lean on these curves.
OwnerArr<CurveLoop> chained(const Arr<Arr<Curve>>& groups) {
    Arr<const GCurve*> curves;
    for (const Arr<Curve>& group : groups) {
        for (const Curve& curve : group) {
            curves.push_back(curve.get());
        }
    }
    return getCurveLoopsFromCurvesOLD(curves);
}

// A 20 by 12 bay whose far side is an outward half circle, drawn out of order and partly backwards.
Arr<Curve> apse() {
    return {line({0, 0, 0}, {20, 0, 0}), line({0, 0, 0}, {0, 12, 0}), arc({10, 12, 0}, 10, 0, 180),
            line({20, 12, 0}, {20, 0, 0})};
}

TEST(CurveLoops, ChainInAnyOrderAndMeasureExactly) {
    const OwnerArr<CurveLoop> loops = chained({apse()});
    ASSERT_EQ(loops.size(), 1u);
    CurveLoop& loop = *loops[0];
    EXPECT_TRUE(loop.isContinuous() && !loop.isOpen());
    // The bay gives 20 * 12 = 240 and the half disc of radius 10 gives 50 pi. The positive sign
    // shows that the loop runs the way of its first line, towards +X.
    EXPECT_NEAR(loop.getSignedArea(), 240 + 50 * kPi, 1e-10);
    EXPECT_NEAR(loop.length(), 44 + 10 * kPi, 1e-10);
    EXPECT_EQ(loop.getPlane()->getNorm(), kZAxis);
    loop.flip();
    EXPECT_TRUE(loop.isContinuous() && loop.isCCW(-kZAxis));

    // The chain has to grow at both ends of its first line: the second line is turned round to
    // lead into (1, 0, 0), the third to lead away from (2, 0, 0).
    const auto open = chained({{line({1, 0, 0}, {2, 0, 0}), line({1, 0, 0}, {0, 1, 0}), line({3, 1, 0}, {2, 0, 0})}});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(isNear(open[0]->getEnd(0), {0, 1, 0}));
    EXPECT_TRUE(isNear(open[0]->getEnd(1), {3, 1, 0}));
    EXPECT_FALSE(CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}}).getPlane());
}

TEST(CurveLoops, ContainmentFollowsTheTrueCurves) {
    using enum Containment;
    // (16, 20) lies (6, 8) from the arc's centre, so exactly 10 away, while (3, 22) is within the
    // arc's box but beyond the curve. (5, 5) is outside because it is in the round hole. Heights
    // such as 5 show that a point is judged along the normal.
    const std::pair<XYZ, Containment> cases[] = {
        {{10, 12, 0}, Inside},     {{-1, 12, 0}, Outside}, {{10, 21.99999, 5}, Inside}, {{10, 22, 0}, OnBoundary},
        {{16, 20, 3}, OnBoundary}, {{3, 22, 0}, Outside},  {{16.0001, 20, 0}, Outside}, {{-5, 0, 0}, Outside},
        {{7, 0, 0}, OnBoundary},   {{5, 5, 0}, Outside},   {{3, 4, 0}, Inside}};
    for (const Trf& trf : {Trf{}, skewPlacement()}) {
        // Built afresh for each placement, because transformLoop changes the loops in place.
        OwnerArr<CurveLoop> loops = chained({apse(), {circle({5, 5, 0}, 1)}});
        for (const Owner<CurveLoop>& loop : loops) {
            loop->transformLoop(trf);
        }
        for (const auto& [point, where] : cases) {
            EXPECT_EQ(classifyPointInLoops(loops, trf.transformPoint(point), trf.basis[2]), where) << point;
        }
    }
}

// An island within a hole counts as an outer loop again, and a fault leaves the count at 0. "open"
// lacks side 3, so the sides next to the gap, 2 and 0, are named. In "crossing", sides 1 and 4
// meet as well, but the pair expected is 2 and 7. The line in "doubled" joins no corner and so is
// open too, yet the overlap is what gets reported.
TEST(CurveLoops, TheCheckNamesTheFaultAndItsCurves) {
    Arr<Curve> threeSides = square(0, 10);
    threeSides.pop_back();
    const struct {
        const char* name;
        Arr<Arr<Curve>> curves;
        Err error;
        int outerLoops;
        Arr<int> tags = {};
    } cases[] = {
        {"hole", {square(4, 6), apse()}, Err::Ok, 1},
        {"side by side", {square(0, 10), square(20, 30)}, Err::Ok, 2},
        {"island", {square(0, 10), square(2, 8), square(4, 6)}, Err::Ok, 2},
        {"two half circles", {{arc({}, 5, 0, 180), arc({}, 5, 180, 360)}}, Err::Ok, 1},
        {"open", {threeSides}, Err::OpenLoop, 0, {2, 0}},
        {"bow tie", {sides({{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}})}, Err::LoopsIntersect, 0, {0, 2}},
        {"crossing", {square(0, 10), square(5, 15, 4)}, Err::LoopsIntersect, 0, {2, 7}},
        {"hole touches", {square(0, 10), {circle({5, 1, 0}, 1)}}, Err::LoopsIntersect, 0, {kNoTag, 0}},
        {"doubled", {square(0, 10), {line({2, 0, 0}, {8, 0, 0}, 9)}}, Err::LinesOverlap, 0, {0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerArr<CurveLoop> loops = chained(c.curves);
        const CurveLoopCheck check = checkAndFlipCurveLoops(loops, kZAxis);
        EXPECT_EQ(check.error, c.error);
        EXPECT_EQ(check.outerLoopCount, c.outerLoops);
        EXPECT_EQ(check.offendingTags, c.tags);
    }
}

TEST(CurveLoops, TheCheckTurnsOuterLoopsOneWayAndHolesTheOther) {
    OwnerArr<CurveLoop> loops = chained({square(2, 8), square(0, 10), square(4, 6)});
    ASSERT_EQ(checkAndFlipCurveLoops(loops, -kZAxis).error, Err::Ok);
    // The squares start counter-clockwise about +Z, so about -Z the outer loops have to be turned,
    // while the hole already runs against them. The order of the loops stays, and a hole is named
    // by its index in it.
    EXPECT_DOUBLE_EQ(loops[0]->getSignedArea(-kZAxis), -36);
    EXPECT_DOUBLE_EQ(loops[1]->getSignedArea(-kZAxis), 100);
    EXPECT_DOUBLE_EQ(loops[2]->getSignedArea(-kZAxis), 4);
    EXPECT_EQ(nestCurveLoops(loops)[0].holes, Arr<int>{0});
}

TEST(CurveLoops, ARectangleMayHaveASplitSide) {
    EXPECT_TRUE(
        CurveLoop::polygon({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 3, 0}, {-1, 1, 0}}).isCurveLoopRectangular({}));
    EXPECT_FALSE(CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {5, 2, 0}, {1, 2, 0}}).isCurveLoopRectangular({}));
    // An L has nothing but right angles, so those alone do not make a rectangle.
    EXPECT_FALSE(CurveLoop::polygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}})
                     .isCurveLoopRectangular({}));
}

// Parallel neighbours that no longer meet get a joining line with a new tag: "a step" adds 5 * 1
// to 100. The chord raised to y = 3 cuts the arc at x = -4 and 4, which leaves 25 acos(0.6) - 3 *
// 4. With all sides in by 6 the square turns inside out but still has an area of +4, so the sign
// of the area would not reveal it.
TEST(CurveLoops, TrimmingClosesALoopWhoseCurvesWereOffset) {
    struct TagsFrom100 : GapTagHelper {
        int next = 100;
        int newTag() override { return next++; }
    };
    const Arr<Curve> splitSide = sides({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const Arr<Curve> chamfered = sides({{0, 0, 0}, {9, 0, 0}, {10, 1, 0}, {10, 10, 0}, {0, 10, 0}});
    const struct {
        const char* name;
        Arr<Curve> curves;
        Arr<double> offsets;
        Arr<int> tags;  // none when the trim fails
        double area = 0;
    } cases[] = {
        {"one edge out", square(0, 10), {0, 1, 0, 0}, {0, 1, 2, 3}, 110},
        {"all in", square(0, 10), {-1, -1, -1, -1}, {0, 1, 2, 3}, 64},
        {"a step", splitSide, {1, 0, 0, 0, 0}, {0, 100, 1, 2, 3, 4}, 105},
        {"a chamfer vanishes", chamfered, {-2, 0, -2, 0, 0}, {0, 2, 3, 4}, 64},
        {"half a disc grows", {arc({}, 5, 0, 180), arc({}, 5, 180, 360)}, {1, 0}, {-1, 100, -1, 101}, 30.5 * kPi},
        {"a chord moves in",
         {arc({}, 5, 0, 180), line({-5, 0, 0}, {5, 0, 0}, 1)},
         {0, -3},
         {-1, 1},
         25 * std::acos(0.6) - 12},
        {"an edge passes its opposite", square(0, 10), {0, -12, 0, 0}, {}},
        {"all pass each other", square(0, 10), {-6, -6, -6, -6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurveLoop loop;
        for (std::size_t i = 0; i < c.curves.size(); ++i) {
            loop.append(c.curves[i]->offset(c.offsets[i]));
        }
        // Made anew for each case, so that the first joining line is always 100.
        TagsFrom100 gapTags;
        ASSERT_EQ(loop.trimCurvesToNbrs({.gapTagHelper = &gapTags}), !c.tags.empty());
        if (!c.tags.empty()) {
            Arr<int> tags;
            for (const GCurve& curve : loop) {
                tags.push_back(curve.getTag());
            }
            EXPECT_EQ(tags, c.tags);
            EXPECT_TRUE(loop.isContinuous() && !loop.isOpen());
            EXPECT_NEAR(loop.getSignedArea(), c.area, 1e-9);
        }
    }
}

}  // namespace
}  // namespace brelm::samples
