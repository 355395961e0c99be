/*
 * Checks whether and where analytical lines, curves, planes, points and loops meet, mostly with a
 * tolerance of 0.1. Many cases come in pairs, one just inside the tolerance and one just outside.
 * The face tests use the slab with an opening, so that hitting the plane of a face can be told
 * from hitting the face itself. The last test compares curves and points instead.
 */
#include "analytical/geometry/Intersections.h"

#include <gtest/gtest.h>

#include "Shapes.h"
#include "analytical/geometry/CurveComparison.h"
#include "geometry/curves/GHermiteSpline.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "support/Expectations.h"

namespace trabeon::AnalyticalUtil {
namespace {

const GLine kAlongX({0, 0, 0}, {10, 0, 0});

TEST(AnalyticalLines, MeetOnTheFirstLineWithinTheTolerance) {
    const struct {
        const char* what;
        GLine second;
        std::optional<XYZ> point;
    } cases[] = {
        {"crossing", {{4, -5, 0}, {4, 5, 0}}, XYZ{4, 0, 0}},
        {"half the tolerance past the first", {{10.05, -5, 0}, {10.05, 5, 0}}, XYZ{10.05, 0, 0}},
        {"too far past the first", {{10.15, -5, 0}, {10.15, 5, 0}}, {}},
        {"the second stops just short", {{4, 0.05, 0}, {4, 5, 0}}, XYZ{4, 0, 0}},
        {"the second stops well short", {{4, 0.15, 0}, {4, 5, 0}}, {}},
        {"skew by the tolerance", {{4, -5, kTol}, {4, 5, kTol}}, XYZ{4, 0, 0}},
        {"skew by twice that", {{4, -5, 2 * kTol}, {4, 5, 2 * kTol}}, {}},
        {"on one line", {{5, 0, 0}, {15, 0, 0}}, {}},
    };
    for (const auto& [what, second, point] : cases) {
        const std::optional<XYZ> found = intersectAnalyticalLines(kAlongX, second, kTol);
        // Two empty results both turn into the origin below and would compare as near, so presence
        // is settled first.
        ASSERT_EQ(found.has_value(), point.has_value()) << what;
        EXPECT_TRUE(isNear(found.value_or(XYZ{}), point.value_or(XYZ{}))) << what;
        EXPECT_EQ(intersectAnalyticalCurves(kAlongX, second, kTol), found) << what;
    }
    EXPECT_FALSE(intersectAnalyticalLines(kAlongX, cases[0].second, 1e-10));
}

TEST(AnalyticalLines, ParallelOnesMeetThroughAnEndOfTheFirst) {
    EXPECT_TRUE(analyticalLinesMeet(kAlongX, {{5, 0.1, 0}, {15, 0.1, 0}}, kTol));
    EXPECT_TRUE(analyticalLinesMeet(kAlongX, {{20, 0, 0}, {10.1, 0, 0}}, kTol));
    EXPECT_FALSE(analyticalLinesMeet(kAlongX, {{10.2, 0, 0}, {20, 0, 0}}, kTol));
    EXPECT_FALSE(analyticalLinesMeet(kAlongX, {{5, 0.2, 0}, {15, 0.2, 0}}, kTol));

    // The order of the arguments matters. Both ends of the short line lie on the long one, but the
    // ends of the long one are 3 and 4 away from the short one.
    const GLine within({3, 0, 0}, {6, 0, 0});
    EXPECT_TRUE(analyticalLinesMeet(within, kAlongX, kTol));
    EXPECT_FALSE(analyticalLinesMeet(kAlongX, within, kTol));
}

TEST(AnalyticalCurves, OfTwoCrossingsTheOneNearerToAnEndCounts) {
    const GArc upperHalf(kOrigin, 10, 0, kPi);
    for (const double tol : {1.0, 1e-4}) {
        // The line crosses at x = -8 and x = 8.
        const auto nearStart = intersectAnalyticalCurves(upperHalf, GLine({-9, 6, 0}, {30, 6, 0}), tol);
        // This line ends 1 past x = 8 and starts 22 before x = -8, so the crossing at 8 wins; the
        // line above has its near end at -8.
        const auto nearEnd = intersectAnalyticalCurves(upperHalf, GLine({-30, 6, 0}, {9, 6, 0}), tol);
        ASSERT_TRUE(nearStart && nearEnd) << tol;
        EXPECT_TRUE(isNear(*nearStart, {-8, 6, 0}, tol));
        EXPECT_TRUE(isNear(*nearEnd, {8, 6, 0}, tol));
        EXPECT_NEAR(nearEnd->y, 6, 1e-9);
    }
}

// The top of the arc is at y = 10. A line that stops at 5 is 5 short, one that stops at 9.5 is
// within the tolerance of 1, and the last one runs 2 above the plane of the arc.
TEST(AnalyticalCurves, ALineThatOnlyPointsAtAnArcMissesIt) {
    const GArc upperHalf(kOrigin, 10, 0, kPi);
    EXPECT_FALSE(intersectAnalyticalCurves(upperHalf, GLine({0, 0, 0}, {0, 5, 0}), 1));
    EXPECT_TRUE(intersectAnalyticalCurves(upperHalf, GLine({0, 0, 0}, {0, 9.5, 0}), 1));
    EXPECT_FALSE(intersectAnalyticalCurves(upperHalf, GLine({0, 0, 2}, {0, 20, 2}), 1));
}

// The two results are independent: found tells whether the face is met or its plane is shared,
// while point is where the line pierces the plane, even beside the outline or in the opening.
TEST(AnalyticalLineAndPlane, PiercesTheFaceOrRunsAlongItsPlane) {
    const struct {
        const char* what;
        GLine line;
        bool found;
        std::optional<XYZ> point;
    } cases[] = {
        {"ends just above", {{2, 2, 0.05}, {2, 2, 9}}, true, XYZ{2, 2, 0}},
        {"ends well above", {{2, 2, 0.2}, {2, 2, 9}}, false, {}},
        {"beside the outline", {{30, 2, 0.05}, {30, 2, 9}}, false, XYZ{30, 2, 0}},
        {"through the opening", {{10, 10, -1}, {10, 10, 9}}, false, XYZ{10, 10, 0}},
        {"in the plane, outside", {{30, 0, 0}, {40, 0, 0}}, true, {}},
    };
    for (const auto& [what, line, found, point] : cases) {
        const LineAndPlaneMeeting meeting = intersectAnalyticalLineAndPlane(line, slabWithOpening(), kTol);
        EXPECT_EQ(meeting.found, found) << what;
        EXPECT_EQ(meeting.point.has_value(), point.has_value()) << what;
        EXPECT_TRUE(isNear(meeting.point.value_or(XYZ{}), point.value_or(XYZ{}))) << what;
    }
    EXPECT_FALSE(intersectAnalyticalLineAndPlane(cases[0].line, {}, kTol).found);
}

TEST(AnalyticalLineAndCurves, CrossesTheCurvesAndNotTheirExtensions) {
    const OwnerArr<GCurve> square = curvesOf({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const CurveCrossings through = intersectAnalyticalLineAndCurveArray({{-5, 5, 0}, {15, 5, 0}}, square, kTol);
    EXPECT_EQ(through.points.size(), 2u);
    EXPECT_TRUE(through.interior);

    const CurveCrossings touching = intersectAnalyticalLineAndCurveArray({{-5, 5, 0}, {0, 5, 0}}, square, kTol);
    EXPECT_TRUE(touching.found());
    EXPECT_FALSE(touching.interior);

    EXPECT_TRUE(intersectAnalyticalLineAndCurveArray({{-5, 10.05, 0}, {15, 10.05, 0}}, square, kTol).found());
    EXPECT_FALSE(intersectAnalyticalLineAndCurveArray({{-5, 20, 0}, {15, 20, 0}}, square, kTol).found());
}

TEST(AnalyticalPointAndFace, KnownEnvelopesSpareTheTestAndNeverCoverAnOpening) {
    Geometry geometry;
    const Face& face = *geometry.addFace(slabWithOpening(), Plane());
    // Filled by the calls below: a miss adds nothing, the first hit adds an envelope, and the hit
    // 0.01 beside it adds no second one.
    Arr<Envelope> known;
    EXPECT_FALSE(intersectAnalyticalPointAndFace({2, 2, 0.2}, face, known, kTol));
    EXPECT_FALSE(intersectAnalyticalPointAndFace({-0.2, 2, 0}, face, known, kTol));
    EXPECT_TRUE(known.empty());
    EXPECT_TRUE(intersectAnalyticalPointAndFace({2, 2, kTol}, face, known, kTol));
    EXPECT_TRUE(intersectAnalyticalPointAndFace({2.01, 2, 0}, face, known, kTol));
    EXPECT_EQ(known.size(), 1u);

    // The sweep shares the envelopes gathered so far, so one that reached into the opening would
    // give a false hit. The face extends 0.1 past its edges: x = -0.05 hits and x = -0.55 misses,
    // and beside the opening x = 6.95 hits and x = 7.45 misses.
    for (double x = -1.05; x < 21; x += 0.5) {
        for (double y = 0.25; y < 20; y += 0.5) {
            const bool inOpening = x > 7.1 && x < 12.9 && y > 7.1 && y < 12.9;
            EXPECT_EQ(intersectAnalyticalPointAndFace({x, y, 0}, face, known, kTol), x > -0.1 && x < 20.1 && !inOpening)
                << x << ", " << y;
        }
    }
}

TEST(AnalyticalPointAndCurve, ReachesTheToleranceBeyondAnEnd) {
    EXPECT_TRUE(checkPointCoincidenceWithCurve(kAlongX, {5, kTol, 0}, kTol));
    EXPECT_FALSE(checkPointCoincidenceWithCurve(kAlongX, {5, 0.11, 0}, kTol));
    // This point is about 0.127 from the end, more than the tolerance, and still counts: 0.09
    // along and 0.09 across are each within it.
    EXPECT_TRUE(checkPointCoincidenceWithCurve(kAlongX, {10.09, 0.09, 0}, kTol));
    EXPECT_FALSE(checkPointCoincidenceWithCurve(kAlongX, {-0.11, 0, 0}, kTol));

    const GArc quarter(kOrigin, 10, 0, kHalfPi);
    EXPECT_TRUE(checkPointCoincidenceWithCurve(quarter, {10.05, -0.05, 0}, kTol));
    EXPECT_FALSE(checkPointCoincidenceWithCurve(quarter, {10, -0.2, 0}, kTol));
}

TEST(AnalyticalCurveAndLoop, OverlapWhenTheProjectionCrossesTheLoop) {
    const CurveLoop loop = *slabWithOpening().front();
    EXPECT_TRUE(isOverlapWithCurveLoopOnPlane(GLine({-5, 5, 3}, {5, 5, 9}), loop, Plane()));
    // Lying wholly inside the loop is no overlap, and neither is an upright line that projects to
    // a single point on the edge.
    EXPECT_FALSE(isOverlapWithCurveLoopOnPlane(GLine({1, 5, 3}, {5, 5, 3}), loop, Plane()));
    EXPECT_FALSE(isOverlapWithCurveLoopOnPlane(GLine({0, 5, 0}, {0, 5, 9}), loop, Plane()));
}

TEST(AnalyticalCurveComparison, TellsCurvesAndPointsApart) {
    const GLine same({0, 0, 0}, {10, 0, 0}, 7);
    const GLine reversed({10, 0, 0}, {0, 0, 0});
    const GArc sameEnds = *GArc::throughPoints({0, 0, 0}, {5, 2, 0}, {10, 0, 0});
    EXPECT_TRUE(analyticalModelCurvesEqual(&kAlongX, &same));
    EXPECT_FALSE(analyticalModelCurvesEqual(&kAlongX, &reversed));
    EXPECT_FALSE(analyticalModelCurvesEqual(&kAlongX, &sameEnds));
    EXPECT_FALSE(analyticalModelCurvesEqual(nullptr, nullptr));

    const GHermiteSpline ring({kOrigin, kXAxis, kYAxis}, GHermiteSpline::Closure::Periodic);
    const GHermiteSpline open({kOrigin, kXAxis, kYAxis});
    // An arc counts as periodic even when it is open, while a spline does so only when it is
    // closed periodically.
    EXPECT_TRUE(analyticalIsCurvePeriodic(&sameEnds) && analyticalIsCurvePeriodic(&ring));
    EXPECT_FALSE(analyticalIsCurvePeriodic(&same) || analyticalIsCurvePeriodic(&open));

    EXPECT_TRUE(analyticalDuplicatePoint({kZAxis, kOrigin}, {kTol, 0, 0}, kTol));
    EXPECT_FALSE(analyticalDuplicatePoint({kZAxis, kOrigin}, {0.11, 0, 0}, kTol));
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
