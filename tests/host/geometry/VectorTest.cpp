/*
 * Checks vector angles, intervals, transforms, outlines and point-in-polygon queries against
 * results worked out by hand. Each test builds its own small inputs and keeps no state, so the
 * order of the tests does not matter. Many checks come in pairs that lie on either side of a
 * tolerance, so a changed limit shows up as one failing line.
 */
#include <gtest/gtest.h>

#include "geometry/Outline.h"
#include "geometry/Polygon.h"
#include "geometry/Trf.h"
#include "support/Expectations.h"

namespace brelm {
namespace {

TEST(Vectors, AnglesAreUnsignedUnlessTakenAboutAnAxis) {
    const struct {
        XYZ to;
        double plain;
        // Counted counter-clockwise from x, after the part along the axis is dropped: {0, -1, 5}
        // gives 270. A hair below x must give 0, not almost 360, and so must a vector along the
        // axis, which leaves nothing to measure.
        double aboutZ;
    } cases[] = {{{2, 0, 0}, 0, 0},      {{0, 3, 0}, 90, 90}, {{-1, 0, 0}, 180, 180}, {{0, -1, 0}, 90, 270},
                 {{1, -1e-15, 0}, 0, 0}, {{1, 0, 1}, 45, 0},  {{0, -1, 5}, 90, 270},  {{0, 0, 1}, 90, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(radiansToDegrees(vecAngle(kXAxis, c.to)), c.plain, 1e-9) << c.to;
        EXPECT_NEAR(radiansToDegrees(vecAngle(kXAxis, c.to, {0, 0, 4})), c.aboutZ, 1e-9) << c.to;
    }
}

TEST(Vectors, ParallelismTellsTheSenseAndIgnoresLength) {
    EXPECT_EQ(vecsAreParallel({1e-6, 0, 0}, {1e6, 1e-4, 0}), 1);
    EXPECT_EQ(vecsAreParallel({1, 2, 3}, {-2, -4, -6}), -1);
    EXPECT_EQ(vecsAreParallel(kXAxis, {1, 1e-4, 0}), 0);
    EXPECT_EQ(vecsAreParallelApprox(kXAxis, {1, 1e-4, 0}), 1);
    EXPECT_EQ(vecsAreParallel(kXAxis, {}), 0);
    EXPECT_FALSE(vecUnit({NAN, 0, 0}));
}

TEST(Intervals, TouchingOnesMeetOnlyAtANegativeTolerance) {
    EXPECT_TRUE(intersectTwoIntervals({0, 1}, {1, 2}, -kEpsilon));
    EXPECT_FALSE(intersectTwoIntervals({0, 1}, {1, 2}, kEpsilon));
    EXPECT_FALSE(intersectTwoIntervals({0, 1}, {1.1, 2}, -kEpsilon));
}

TEST(Transforms, TurnRightHandedMirrorAndCompose) {
    const Trf quarter = Trf::rotation(kZAxis, kHalfPi, {1, 0, 0});
    EXPECT_EQ(quarter.transformPoint({3, 0, 5}), (XYZ{1, 2, 5}));
    const Trf mirror = Trf::mirror({0, 5, 0}, {0, -2, 0});
    EXPECT_TRUE(mirror.hasReflection() && mirror.isConformal());
    // The right-hand factor acts first: the turn gives {1, 2, 5}, then the mirror at y = 5 takes y
    // to 8. The other order would give {-9, 2, 5}.
    EXPECT_TRUE(isNear((mirror * quarter).transformPoint({3, 0, 5}), {1, 8, 5}));
    EXPECT_TRUE(isNear(mirror.transformNormal(kYAxis), -kYAxis));

    const Trf sheared = Trf::frame({1, 2, 3}, {2, 0, 0}, {1, 1, 0}, {0, 3, -1});
    EXPECT_FALSE(sheared.isConformal());
    EXPECT_TRUE((*sheared.invert() * sheared).isIdentity());
    EXPECT_FALSE(Trf::frame({}, kXAxis, kYAxis, {1, 1, 0}).invert());
}

TEST(Transforms, TheMinimalOneTurnsAboutTheCommonNormal) {
    // Turning x onto z leaves y alone, so the offset {1, 1, 0} becomes {0, 1, 1} from {5, 5, 5}.
    // The target direction's length of 2 must not scale it.
    const Trf motion = *Trf::minimalTransform({1, 0, 0}, kXAxis, {5, 5, 5}, {0, 0, 2});
    EXPECT_TRUE(isNear(motion.transformPoint({2, 1, 0}), {5, 6, 6}));
    EXPECT_TRUE(Trf::minimalTransform({}, kXAxis, {1, 1, 1}, kXAxis)->isTranslation());
    // Opposite directions have no single common normal to turn about, so there is no result.
    EXPECT_FALSE(Trf::minimalTransform({}, kXAxis, {}, -kXAxis));
}

TEST(Transforms, DriftIsSquaredUpButAShearIsNot) {
    Trf drifted = Trf::frame({}, {1, 1e-5, 0}, {0, 1.00001, 0}, {0, 0, -1});
    ASSERT_TRUE(drifted.conformalize());
    EXPECT_TRUE(drifted.isConformal() && drifted.hasReflection());
    EXPECT_FALSE(Trf::frame({}, {1, 0.2, 0}, kYAxis, kZAxis).conformalize());
}

TEST(Outlines, FlatOnesAreNotEmptyAndEmptyOnesMeetNothing) {
    const Outline flat = Outline::around({4, 2, 0}, {0, 0, 0});
    EXPECT_FALSE(flat.isEmpty());
    EXPECT_TRUE(flat.intersects({{4, 2, 0}, {5, 5, 5}}, 0));
    EXPECT_FALSE(flat.intersects({{4.1, 0, 0}, {5, 5, 5}}, 0.05));
    EXPECT_TRUE(flat.containsOtherOutline(flat, 0));
    EXPECT_FALSE(flat.containsOtherOutline(flat, -kEpsilon));
    EXPECT_FALSE(flat.intersects(Outline{}, 10 * kHuge));
    EXPECT_TRUE(Outline{}.withMargin(10 * kHuge).isEmpty());

    Outline box = flat;
    // Scales about the centre {2, 1, 0}: the half sizes 2 and 1 become 3 and 1.5, and the flat
    // side stays flat.
    box.inflate(1.5);
    EXPECT_EQ(box, (Outline{{-1, -0.5, 0}, {5, 2.5, 0}}));
    EXPECT_FALSE(box.setToIntersection({{0, 0, 1}, {1, 1, 2}}));
    EXPECT_TRUE(box.isEmpty());
}

TEST(Polygons, ARayThroughACornerIsCountedOnce) {
    const UV notched[] = {{0, 0}, {6, 0}, {6, 4}, {3, 2}, {0, 4}};
    EXPECT_DOUBLE_EQ(polygonArea(notched), 18);
    // A ray from here towards larger x passes the notch's corner {3, 2}, from which both edges
    // rise. Were that one crossing, the side x = 6 would make two and the point would seem to be
    // outside.
    EXPECT_TRUE(pntInsidePolygon({1, 2}, notched));
    EXPECT_FALSE(pntInsidePolygon({-1, 2}, notched));
    EXPECT_FALSE(pntInsidePolygon({3, 3}, notched));
    EXPECT_TRUE(pntOnPolygon({-0.05, 1}, notched, 0.1));
    EXPECT_FALSE(pntOnPolygon({0, 4.2}, notched, 0.1));
}

}  // namespace
}  // namespace brelm
