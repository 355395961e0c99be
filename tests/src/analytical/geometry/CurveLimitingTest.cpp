/*
 * Covers the helpers that trim curves to a box, pick out the curves near it, and intersect a curve
 * with other curves or with a face. They share one pattern: the box is widened by the tolerance,
 * and what is kept is lengthened by the same amount, so that near misses still meet. The expected
 * figures follow from kTol being 0.1. Refusals are tested too, since an error, a missing result
 * and an empty result mean different things here.
 */
#include "analytical/geometry/CurveLimiting.h"

#include <gtest/gtest.h>

#include "Shapes.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GPolyLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "support/Expectations.h"

namespace trabeon::AnalyticalUtil {
namespace {

constexpr Outline kCube{{0, 0, 0}, {10, 10, 10}};

TEST(LimitCurve, KeepsWhatLiesInTheWidenedBoxAndTheToleranceMore) {
    // The widened box has its corner at 10.1 in each coordinate. Lengthening by kTol along the
    // diagonal adds only kTol / sqrt(3) to each, about 0.058, which gives 10.158. By symmetry the
    // start lies at 10 - 10.158 = -0.158.
    const double diagonal = 10.1 + kTol / std::sqrt(3.0);
    const struct {
        const char* what;
        GLine line;
        XYZ start, end;
    } cases[] = {
        {"endless", GLine::unbound({-50, 5, 5}, kXAxis), {-0.2, 5, 5}, {10.2, 5, 5}},
        {"endless, corner to corner", GLine::unbound(kOrigin, {1, 1, 1}), XYZ{1, 1, 1} * (10 - diagonal),
         XYZ{1, 1, 1} * diagonal},
        {"inside", {{1, 5, 5}, {10.05, 5, 5}}, {1, 5, 5}, {10.05, 5, 5}},
        {"leaving", {{5, 5, 5}, {5, 5, 50}}, {5, 5, 4.9}, {5, 5, 10.2}},
    };
    // The bindings are copies, because the call changes the line in place. A line wholly inside
    // the widened box keeps its ends; one that is clipped grows by kTol at both, so "leaving"
    // starts at 4.9 though only its far end was cut.
    for (auto [what, line, start, end] : cases) {
        ASSERT_EQ(analyticalLimitCurveWithBBox(line, kCube, kTol), Err::Ok) << what;
        EXPECT_TRUE(isNear(line.getEnd(0), start)) << what;
        EXPECT_TRUE(isNear(line.getEnd(1), end)) << what;
    }
}

TEST(LimitCurve, BoundsACircleBeforeClippingIt) {
    // The centre lies on the widened face at x = 10.1, so exactly half the circle is inside: 2 *
    // kPi for a radius of 2, plus kTol at either end.
    GArc circle = GArc::circle({10.1, 5, 5}, 2);
    ASSERT_EQ(analyticalLimitCurveWithBBox(circle, kCube, kTol), Err::Ok);
    EXPECT_NEAR(circle.length(), 2 * kPi + 2 * kTol, 1e-9);

    // Its seam lies inside, so both its ends are kept, and all between them.
    GArc acrossSeam = GArc::circle({-0.1, 5, 5}, 2);
    ASSERT_EQ(analyticalLimitCurveWithBBox(acrossSeam, kCube, kTol), Err::Ok);
    EXPECT_NEAR(acrossSeam.length(), 4 * kPi, 1e-9);
}

TEST(LimitCurve, SaysWhyItCannot) {
    GLine outside({0, 0, 11}, {10, 0, 11});
    EXPECT_EQ(analyticalLimitCurveWithBBox(outside, kCube, kTol), Err::ClippingFailed);
    // The same line as above, but an empty box is refused as an argument before any clipping.
    EXPECT_EQ(analyticalLimitCurveWithBBox(outside, {}, kTol), Err::BadArguments);

    GPolyLine endless({kOrigin, kXAxis, kYAxis});
    endless.makeUnbound();
    AString warning;
    // The sink writes to a local variable, so the former one has to be put back before this test
    // ends.
    const DebugWarningSink former = setDebugWarningSink([&](const DebugWarning& said) { warning = said.message; });
    EXPECT_EQ(analyticalLimitCurveWithBBox(endless, kCube, kTol), Err::UnboundedCurve);
    setDebugWarningSink(former);
    EXPECT_EQ(warning, "Unable to handle non-simple unbounded curves in analytical trim.");
    // The refused curve is left unbounded, as it was passed in.
    EXPECT_FALSE(endless.isBound());
}

TEST(FilterCurves, KeepsLengthenedCopiesOfTheNearOnes) {
    OwnerArr<GCurve> curves;
    EXPECT_FALSE(analyticalFilterAnalyticalCurves(kCube, curves, kTol));
    // At 10.2 this lies above the widened top of 10.1, while the one at 10.05 lies below it. The
    // last argument is a tag that tells which curve was kept.
    curves.push_back(GLine({0, 0, 10.2}, {10, 0, 10.2}, 1).copy());
    curves.push_back(nullptr);
    // Dropped although it passes through the middle of the cube, because it is unbounded. The null
    // entry before it is skipped.
    curves.push_back(GLine::unbound({5, 5, 5}, kXAxis, 2).copy());
    curves.push_back(GLine({0, 0, 10.05}, {10, 0, 10.05}, 3).copy());
    EXPECT_FALSE(analyticalFilterAnalyticalCurves({}, curves, kTol));

    const OwnerArr<GCurve> kept = *analyticalFilterAnalyticalCurves(kCube, curves, kTol);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->getTag(), 3);
    EXPECT_TRUE(isNear(kept[0]->getEnd(0), {-kTol, 0, 10.05}));
    EXPECT_TRUE(isNear(kept[0]->getEnd(1), {10 + kTol, 0, 10.05}));
}

TEST(CurveAndCurves, ACrossingIsInteriorWhenClearOfTheMembersEnds) {
    OwnerArr<GCurve> column;
    column.push_back(GLine({10, 0, 0}, {10, 0, 10}).copy());
    const Outline box = column[0]->getOutline();
    const struct {
        double endX;
        bool interior;
    } cases[] = {{9.95, false}, {10, false}, {20, true}};
    // The crossing is at the column's upper end in all three cases, so interior speaks of the line
    // passed first. Ending at 9.95 it reaches the column only by being lengthened, and at 10 it
    // just touches; only the line running on to 20 is clear of its own ends.
    for (const auto& [endX, interior] : cases) {
        const auto crossings =
            analyticalIntersectCurveAndCurveArray(GLine({0, 0, 10}, {endX, 0, 10}), box, column, kTol);
        ASSERT_TRUE(crossings && crossings->points.size() == 1) << endX;
        EXPECT_TRUE(isNear(crossings->points[0], {10, 0, 10}));
        EXPECT_EQ(crossings->interior, interior) << endX;
    }
    // At 9.8 the line is 0.2 short and gives no result at all. The next line passes 0.05 beside
    // the column: near enough to the box for a result, but one without a crossing.
    EXPECT_FALSE(analyticalIntersectCurveAndCurveArray(GLine({0, 0, 10}, {9.8, 0, 10}), box, column, kTol));
    EXPECT_FALSE(analyticalIntersectCurveAndCurveArray(GLine({0, 0.05, 5}, {20, 0.05, 5}), box, column, kTol)->found());
}

TEST(CurveWithinFace, MeetsTheSurfaceWhateverTheEdges) {
    Geometry geometry;
    const Face& face = *geometry.addFace(slabWithOpening(), Plane());
    const auto pointsOf = [&face](const GLine& line) { return analyticalIntersectCurveWithinFace(line, face, kTol); };

    // Starts 0.05 above the plane and runs away from it, so it meets the plane only once
    // lengthened by 0.1.
    const Arr<XYZ> throughOpening = pointsOf({{10, 10, 0.05}, {10, 10, 9}});
    ASSERT_EQ(throughOpening.size(), 1u);
    EXPECT_TRUE(isNear(throughOpening[0], {10, 10, 0}));

    const Arr<XYZ> along = pointsOf({{1, 1, 0.05}, {5, 1, 0.05}});
    ASSERT_EQ(along.size(), 2u);
    // A line running along the face within the tolerance yields its two lengthened ends. They keep
    // their height of 0.05 and are not dropped onto the plane.
    EXPECT_TRUE(isNear(along[0], {0.9, 1, 0.05}));
    EXPECT_TRUE(pointsOf({{1, 1, 0.2}, {5, 1, 0.2}}).empty());
}

TEST(RotateLoops, StartsEachWithItsSecondCurve) {
    OwnerArr<CurveLoop> loops = slabWithOpening();
    // A null loop is left out of the result, so two loops come back, not three.
    loops.insert(loops.begin(), nullptr);
    const OwnerArr<CurveLoop> rotated = rotateLoopsAfterRemovingGetCurveLoopsFromCurvesOLDMethod(loops);
    ASSERT_EQ(rotated.size(), 2u);
    EXPECT_TRUE(isNear(rotated[0]->first()->getEnd(0), {20, 0, 0}));
    // The former first curve, which starts at the origin, is now the last; the loop keeps its
    // curves and only its start moves on.
    EXPECT_TRUE(isNear(rotated[0]->last()->getEnd(0), {0, 0, 0}));
    EXPECT_FALSE(rotated[1]->isOpen());
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
