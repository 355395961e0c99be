// How far a curve strays from a surface, and when that cannot be told.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/AnalyticalHelper.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {
namespace {

GLine unbound(const XYZ& start, const XYZ& end) {
    GLine line(start, end);
    line.makeUnbound();
    return line;
}

TEST(ProjectionTest, ACurveIsMeasuredAtItsFarthestPoint) {
    const Plane floor(kZAxis, {0, 0, 1});
    const auto sloped = AnalyticalHelper::testProjectionOutOfTolerance(GLine({0, 0, 1}, {4, 0, 1.5}), floor, 0.25);
    ASSERT_TRUE(sloped);
    EXPECT_TRUE(sloped->outOfTolerance);
    EXPECT_NEAR(sloped->distance, 0.5, 1e-12);
    const auto below = AnalyticalHelper::testProjectionOutOfTolerance(GLine({0, 0, 0.9}, {4, 0, 0.8}), floor, 0.25);
    ASSERT_TRUE(below);
    EXPECT_FALSE(below->outOfTolerance);
    EXPECT_NEAR(below->distance, 0.2, 1e-12);

    // The chord of a quarter of a round wall of radius 1 is farthest from it in its middle.
    const CylSurf wall(kOrigin, kXAxis, kYAxis, kZAxis, 1);
    const auto chord = AnalyticalHelper::testProjectionOutOfTolerance(GLine({1, 0, 0}, {0, 1, 0}), wall, 0.25);
    ASSERT_TRUE(chord);
    EXPECT_TRUE(chord->outOfTolerance);
    EXPECT_NEAR(chord->distance, 1 - std::sqrt(0.5), 1e-12);
}

TEST(ProjectionTest, ALineThatRunsToInfinityIsMeasuredButNoNumberIsNot) {
    const CylSurf wall(kOrigin, kXAxis, kYAxis, kZAxis, 1);
    const Plane floor(kZAxis, kOrigin);
    const auto alongWall = AnalyticalHelper::testProjectionOutOfTolerance(unbound({3, 0, 0}, {3, 0, 1}), wall, 0.25);
    ASSERT_TRUE(alongWall);
    EXPECT_NEAR(alongWall->distance, 2, 1e-9);
    const auto overFloor = AnalyticalHelper::testProjectionOutOfTolerance(unbound({0, 0, 2}, {1, 0, 2}), floor, 0.25);
    ASSERT_TRUE(overFloor);
    EXPECT_NEAR(overFloor->distance, 2, 1e-9);
    ASSERT_TRUE(AnalyticalHelper::testProjectionOutOfTolerance(unbound({0, 0, 0}, {1, 0, 1}), floor, 0.25));

    // No number is greater than the tolerance, so such a curve would otherwise pass as lying on the surface.
    const double none = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(AnalyticalHelper::testProjectionOutOfTolerance(GLine({none, 0, 0}, {1, 0, 0}), floor, 0.25));
    EXPECT_FALSE(AnalyticalHelper::testProjectionOutOfTolerance(GLine({0, 0, 1}, {0, 0, none}), wall, 0.25));
}

}  // namespace
}  // namespace brelm
