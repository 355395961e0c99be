/*
 * Checks how pairs of curves meet, come close, overlap or lie in one line or plane, against
 * answers that can be worked out by hand. A table of cases is run in both orders of the curves and
 * in two placements, so an answer cannot depend on the axes or on which curve comes first. Points
 * and curve parameters are checked together: a parameter has to lead back to its point when the
 * curve is evaluated. Whether curves count as bounded or as extended beyond their ends is part of
 * each question and often decides the answer.
 */
#include "geometry/intersection/CurveIntersection.h"

#include <gtest/gtest.h>

#include "SampleCurves.h"
#include "geometry/intersection/CurveRelations.h"
#include "support/Expectations.h"

namespace brelm::samples {
namespace {

// The points stand in the order in which the search from first to second lists them, as they are
// compared by index. The list stays empty where the curves share no single points, as when they
// overlap, and the extent applies to both curves.
struct CurveMeeting {
    const char* name;
    Curve first;
    Curve second;
    SetComparisonResult result;
    Arr<XYZ> points = {};
    Extent extent = Extent::Bounded;
};

Arr<CurveMeeting> curveMeetings() {
    using enum SetComparisonResult;
    const Curve base = line({0, 0, 0}, {10, 0, 0});
    const Curve upper = arc({}, 5, 0, 180);
    // On the line y = x the ellipse x²/4 + y² = 1 gives 5/4 x² = 1, so x² = 0.8. The two crossed
    // ellipses meet at the same distance in all four quadrants.
    const double diagonal = std::sqrt(0.8);
    // Overlap needs a shared length: two lines in line that share just an end give one crossing. A
    // height of 1e-6 is enough to keep the skew lines apart. The chord at y = 3 meets the circle
    // of radius 5 at x = ±4, since 9 + 16 = 25.
    return {
        {"lines cross", base, line({4, -1, 0}, {4, 1, 0}), Crossing, {{4, 0, 0}}},
        {"an end touches", base, line({4, 0, 0}, {4, 1, 7}), Crossing, {{4, 0, 0}}},
        {"one stops short", base, line({4, 1, 0}, {4, 2, 0}), Disjoint},
        {"but meets when extended", base, line({14, 1, 0}, {14, 2, 0}), Crossing, {{14, 0, 0}}, Extent::Unbounded},
        {"skew", base, line({4, -1, 1e-6}, {4, 1, 1e-6}), Disjoint},
        {"parallel", base, line({0, 1, 0}, {10, 1, 0}), Disjoint, {}, Extent::Unbounded},
        {"end to end", base, line({15, 0, 0}, {10, 0, 0}), Crossing, {{10, 0, 0}}},
        {"end to end with a hair's bend", base, line({10, 0, 0}, {20, 1e-7, 0}), Crossing, {{10, 0, 0}}},
        {"in line and apart", base, line({11, 0, 0}, {15, 0, 0}), Disjoint},
        {"overlapping", base, line({15, 0, 0}, {9, 0, 0}), Overlap},
        {"one line", base, line({11, 0, 0}, {15, 0, 0}), Contains, {}, Extent::Unbounded},
        {"a line without length", base, line({3, 0, 0}, {3, 0, 0}), Crossing, {{3, 0, 0}}},
        {"chord", line({-9, 3, 0}, {9, 3, 0}), upper, Crossing, {{-4, 3, 0}, {4, 3, 0}}},
        {"tangent", line({-9, 5, 0}, {9, 5, 0}), upper, Crossing, {{0, 5, 0}}},
        {"chord of the other half", line({-9, -3, 0}, {9, -3, 0}), upper, Disjoint},
        {"piercing an arc", line({3, 4, -1}, {3, 4, 1}), upper, Crossing, {{3, 4, 0}}},
        {"through the seam", base, circle({}, 5), Crossing, {{5, 0, 0}}},
        {"circles", circle({}, 5), circle({8, 0, 0}, 5), Crossing, {{4, 3, 0}, {4, -3, 0}}},
        {"circles touch inside", circle({}, 5), circle({0, 3, 0}, 2), Crossing, {{0, 5, 0}}},
        {"concentric", circle({}, 5), circle({}, 4), Disjoint},
        {"two halves", upper, arc({}, 5, 180, 360), Crossing, {{5, 0, 0}, {-5, 0, 0}}},
        {"arcs overlap across the seam", upper, arc({}, 5, 300, 370), Overlap},
        {"arcs in two planes", upper, arc({}, 5, -90, 90, kZAxis), Crossing, {{5, 0, 0}}},
        {"ellipse and line",
         line({-3, -3, 0}, {3, 3, 0}),
         ellipse(2, 1),
         Crossing,
         {{-diagonal, -diagonal, 0}, {diagonal, diagonal, 0}}},
        {"two ellipses",
         ellipse(2, 1),
         ellipse(1, 2),
         Crossing,
         {{diagonal, diagonal, 0}, {-diagonal, diagonal, 0}, {-diagonal, -diagonal, 0}, {diagonal, -diagonal, 0}}},
        {"spline",
         base,
         spline({{1, -1, 0}, {2, 0, 0}, {4, 2, 0}, {6, 0, 0}, {7, -1, 0}}),
         Crossing,
         {{2, 0, 0}, {6, 0, 0}}},
        {"polyline", base, polyline({{1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {5, -1, 0}}), Crossing, {{2, 0, 0}, {4, 0, 0}}},
        {"polyline runs along", base, polyline({{1, 1, 0}, {2, 0, 0}, {3, 0, 0}}), Overlap},
    };
}

TEST(CurveIntersection, GivesTheSameAnswerInAnyPositionAndOrder) {
    for (const CurveMeeting& c : curveMeetings()) {
        // The second placement turns and moves both curves together, so the expected points only
        // need the same transformation.
        for (const Trf& trf : {Trf{}, skewPlacement()}) {
            SCOPED_TRACE(c.name + AString(trf.isIdentity() ? "" : ", turned"));
            const Curve first = c.first->createTransformed(trf);
            const Curve second = c.second->createTransformed(trf);
            const CurveIntersection found = intersectCurves(*first, *second, c.extent, c.extent);
            const CurveIntersection reverse = intersectCurves(*second, *first, c.extent, c.extent);
            EXPECT_EQ(found.result, c.result);
            EXPECT_EQ(reverse.result, c.result);
            // With the curves swapped only the number of points is compared, as their order may
            // differ.
            EXPECT_EQ(reverse.points.size(), c.points.size());
            EXPECT_EQ(found.points.size(), c.points.size());
            // The count checks above let the test go on after a failure, so the smaller count
            // keeps the index inside both lists.
            for (std::size_t i = 0; i < std::min(c.points.size(), found.points.size()); ++i) {
                const CurveCrossing& crossing = found.points[i];
                // The point may be 1e-5 away from the expected one, but both parameters have to
                // lead to the point found within 1e-8.
                EXPECT_TRUE(isNear(crossing.point, trf.transformPoint(c.points[i]), 1e-5));
                EXPECT_TRUE(isNear(first->evaluate(crossing.firstParam), crossing.point, 1e-8));
                EXPECT_TRUE(isNear(second->evaluate(crossing.secondParam), crossing.point, 1e-8));
            }
            // curvesOverlap is given no extent, so its answer is only compared for curves taken
            // with their ends.
            if (c.extent == Extent::Bounded) {
                EXPECT_EQ(curvesOverlap(*first, *second), c.result == SetComparisonResult::Overlap);
            }
        }
    }
}

TEST(CurveIntersection, NearAPointExtendsBothCurves) {
    const Curve chord = line({0, -3, 0}, {1, -3, 0});
    // Neither curve reaches the answer by itself. Extended, the line at y = -3 meets the full
    // circle at x = -4 and x = 4, and seen from (-1, 0, 0) the squared distances are 18 and 34, so
    // the first is chosen.
    EXPECT_TRUE(isNear(intersectCurvesNearPnt(*chord, *arc({}, 5, 0, 90), {-1, 0, 0})->point, {-4, -3, 0}));
    // The second line runs along x as well, so even extended the two never meet and there is no
    // result.
    EXPECT_FALSE(intersectCurvesNearPnt(*chord, *line({}, kXAxis), {}));
}

TEST(ClosestPoints, ListsTheNearestPairFirst) {
    const Curve base = line({0, 0, 0}, {10, 0, 0});
    // The line from (12, 1) to (14, 3) is asked about twice. With its ends, the nearest places are
    // the two ends at 10 and 12. Extended, it follows y = x - 11 and passes over the x axis at 11,
    // which base reaches only when it is extended too.
    const struct {
        Curve second;
        Extent extent;
        XYZ onFirst;
        XYZ onSecond;
    } cases[] = {
        {line({4, -1, 2}, {4, 1, 2}), Extent::Bounded, {4, 0, 0}, {4, 0, 2}},
        {line({12, 1, 2}, {14, 3, 2}), Extent::Bounded, {10, 0, 0}, {12, 1, 2}},
        {line({12, 1, 2}, {14, 3, 2}), Extent::Unbounded, {11, 0, 0}, {11, 0, 2}},
        {line({8, 1, 2}, {20, 2, 2}), Extent::Bounded, {8, 0, 0}, {8, 1, 2}},
        {arc({5, 7, 0}, 5, 180, 360), Extent::Bounded, {5, 0, 0}, {5, 2, 0}},
        {arc({5, 7, 0}, 5, 0, 90), Extent::Bounded, {10, 0, 0}, {10, 7, 0}},
        // Both ends of the arc are nearest to the same end of the line, and the second is the nearer.
        {arc({16, 1, 0}, 5, -90, 180), Extent::Bounded, {10, 0, 0}, {11, 1, 0}},
        {polyline({{2, -4, 1}, {2, 4, 1}, {6, 3, 1}}), Extent::Bounded, {2, 0, 0}, {2, 0, 1}},
        // The circle passes over the line twice; the place that lies on the arc itself wins.
        {arc({5, 0, 1}, 3, 90, 270), Extent::Unbounded, {2, 0, 0}, {2, 0, 1}},
        {arc({5, 0, 1}, 3, -90, 90), Extent::Unbounded, {8, 0, 0}, {8, 0, 1}},
    };
    for (const auto& c : cases) {
        const ClosestPoints closest = closestPointsOnCurves(*base, *c.second, c.extent, c.extent);
        // The assertion stops the test before front is called on an empty list.
        ASSERT_FALSE(closest.pairs.empty()) << c.onSecond;
        EXPECT_TRUE(isNear(closest.pairs.front().firstPoint, c.onFirst));
        EXPECT_TRUE(isNear(closest.pairs.front().secondPoint, c.onSecond));
    }
    // Parallel lines have no single nearest pair, so the status tells them apart. Lines in line
    // are Collinear even when, as from 20 to 12, they lie apart and run the other way.
    EXPECT_EQ(closestPointsOnCurves(*base, *line({0, 1, 0}, {3, 1, 0})).status, ClosestPoints::Status::Parallel);
    EXPECT_EQ(closestPointsOnCurves(*base, *line({20, 0, 0}, {12, 0, 0})).status, ClosestPoints::Status::Collinear);
}

TEST(CurveIntersection, GivesTheParametersOfEachCurveRawOrNormalised) {
    // A line from 2 to 12 along x, crossed at x = 11 by one from y -2 to 2: at 9 of its 10 and at 2 of the other's 4.
    const Curve base = line({2, 0, 0}, {12, 0, 0});
    const Curve across = line({11, -2, 0}, {11, 2, 0});
    const auto crossing = [&](ParamScale firstScale, ParamScale secondScale) {
        const CurveIntersection met =
            intersectCurves(*base, *across, Extent::Bounded, Extent::Bounded, firstScale, secondScale);
        EXPECT_EQ(met.points.size(), 1u);
        // A lambda that returns a value cannot use the asserting macros that leave the function,
        // so a missing point gives a default crossing and the checks below fail without reading
        // past the end.
        return met.points.empty() ? CurveCrossing{} : met.points[0];
    };
    const CurveCrossing raw = crossing(ParamScale::Raw, ParamScale::Raw);
    const CurveCrossing normalised = crossing(ParamScale::Normalized, ParamScale::Normalized);
    EXPECT_NEAR(normalised.firstParam, 0.9, 1e-12);
    EXPECT_NEAR(normalised.secondParam, 0.5, 1e-12);
    EXPECT_NEAR(normalised.firstParam, base->normalizeParam(raw.firstParam), 1e-12);
    // Each scale applies to its own curve alone, so changing the second must leave the first
    // parameter exactly as it was.
    EXPECT_EQ(crossing(ParamScale::Raw, ParamScale::Normalized).firstParam, raw.firstParam);

    // Beyond the end of an unbounded curve the normalised parameter passes 1.
    const Curve beyond = line({14, -2, 0}, {14, 2, 0});
    const ClosestPoints closest = closestPointsOnCurves(*base, *beyond, Extent::Unbounded, Extent::Bounded,
                                                        ParamScale::Normalized, ParamScale::Normalized);
    ASSERT_FALSE(closest.pairs.empty());
    // At x = 14 the point lies 12 along a line of length 10 that starts at 2, hence 1.2.
    EXPECT_NEAR(closest.pairs.front().firstParam, 1.2, 1e-12);
    EXPECT_NEAR(closest.pairs.front().secondParam, 0.5, 1e-12);
}

TEST(CurveRelations, CoincidenceIgnoresEndsAndHonoursItsTolerance) {
    const Curve base = line({0, 0, 0}, {10, 0, 0});
    // The second line lies beyond the first and runs backwards; both belong to one endless line,
    // which is all that coincidence asks.
    EXPECT_TRUE(curvesAreCoincident(*base, *line({30, 0, 0}, {20, 0, 0})));
    EXPECT_FALSE(curvesAreCoincident(*base, *line({0, 0.1, 0}, {5, 0.1, 0})));
    // The lines are 0.1 apart: too far for the default tolerance, but within 0.2.
    EXPECT_TRUE(curvesAreCoincident(*base, *line({0, 0.1, 0}, {5, 0.1, 0}), 0.2));
    // These arcs share a circle but no piece of it, and one is reversed. Below, the radius and
    // centre agree, but the plane does not.
    EXPECT_TRUE(curvesAreCoincident(*arc({}, 5, 0, 10), *arc({}, 5, 90, 180)->createReversed()));
    EXPECT_FALSE(curvesAreCoincident(*arc({}, 5, 0, 10), *arc({}, 5, 0, 10, kZAxis)));

    // Both lines lie in the plane y = 0, so its normal points along y and has no z part.
    EXPECT_EQ(curvesAreCoplanar(*base, *line({3, 0, 1}, {4, 0, 9}))->plane.getNorm().z, 0);
    // Two lines in line fit many planes, so the result is also marked as collinear.
    EXPECT_TRUE(curvesAreCoplanar(*base, *line({12, 0, 0}, {14, 0, 0}))->collinear);
    // This line runs along y at height 1 and base along x at height 0: they neither meet nor run
    // parallel, so no plane holds both.
    EXPECT_FALSE(curvesAreCoplanar(*base, *line({3, 0, 1}, {3, 1, 1})));
}

}  // namespace
}  // namespace brelm::samples
