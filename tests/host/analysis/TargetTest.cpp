// How points and sheets move onto a target, and how far.
#include <gtest/gtest.h>

#include "analysis/steps/SheetMoves.h"
#include "support/Expectations.h"

namespace brelm {
namespace {

// The tolerance is 1 in both ways, which the distances in the tests below are chosen around.
AnalyticalAutodetectTarget planeTarget(bool xy, const XYZ& normal, const XYZ& origin, int end = 0) {
    auto target = xy ? AnalyticalAutodetectTarget::inPlan(end, 1) : AnalyticalAutodetectTarget::inHeight(end, 1);
    target.setSurface(std::make_unique<Plane>(normal, origin));
    return target;
}

AnalyticalShape sheet(const Arr<XYZ>& corners) {
    AnalyticalShape shape;
    shape.loops.push_back(CurveLoop::polygon(corners).copy());
    // The plane comes from the loop, so its normal follows the turn of the corners.
    shape.surface = shape.loops.front()->getPlane()->copy();
    return shape;
}

TEST(AutodetectTarget, APointMovesOneWayAndNeverBeyondTheTolerance) {
    const auto wall = planeTarget(true, kXAxis, kOrigin);
    // From x = 0.5 back along (1, 1, 0) to x = 0 is a move of 0.71, within 1. Along (1, 9, 0) it
    // would be 4.53.
    EXPECT_TRUE(isNear(*wall.reach({0.5, 3, 7}, {1, 1, 0}), {0, 2.5, 7}));
    // Along so flat a direction the wall is too far, so the point goes straight across.
    EXPECT_TRUE(isNear(*wall.reach({0.5, 3, 7}, {1, 9, 0}), {0, 3, 7}));
    EXPECT_FALSE(wall.reach({1.1, 3, 7}));
    // The plane is z = x / 2, so at x = 1 the point rises to 0.5 and keeps its x and y.
    EXPECT_TRUE(isNear(*planeTarget(false, {-1, 0, 2}, kOrigin).reach({1, 3, 0}), {1, 3, 0.5}));

    auto column = AnalyticalAutodetectTarget::inPlan(0, 1);
    column.setLine(GLine({0, 0, 0}, {1, 0, 10}));
    // The line leans 1 in 10 and is reached past its end: at z = 20 it is at x = 2. The point
    // keeps its height.
    EXPECT_TRUE(isNear(*column.reach({1.5, 0.5, 20}), {2, 0, 20}));
    auto beam = AnalyticalAutodetectTarget::inHeight(1, 1);
    beam.setLine(GLine({1, 0, 10.5}, {11, 0, 11.5}));
    // At x = 0, before the beam's start, its line is at 10.5 - 0.1 = 10.4.
    EXPECT_TRUE(isNear(*beam.reach({0, 0, 10}), {0, 0, 10.4}));
}

TEST(AutodetectTarget, TheCurveOrLineGivenLastIsTheOneReached) {
    auto target = AnalyticalAutodetectTarget::inPlan(0, 1);
    target.setLine(GLine({0, 0, 0}, {0, 0, 10}));
    target.setCurve(std::make_unique<GLine>(XYZ{2, 0, 0}, XYZ{2, 0, 10}));
    // The line at x = 0 is 1.5 away, out of reach, so an answer must come from the curve at x = 2.
    // If there is none, value_or gives the origin and the comparison fails cleanly.
    EXPECT_TRUE(isNear(target.reach({1.5, 0, 5}).value_or(XYZ{}), {2, 0, 5}));
    EXPECT_TRUE(isNear(target.getLine()->getOrigin(), {2, 0, 0}));
    target.setLine(GLine({0, 0, 0}, {0, 0, 10}));
    EXPECT_TRUE(isNear(target.reach({0.5, 0, 5}).value_or(XYZ{}), {0, 0, 5}));
    // Setting a line replaces the earlier curve, and both getters then give the same object.
    EXPECT_EQ(target.getCurve(), target.getLine());
    target.clearTarget();
    EXPECT_EQ(target.getCurve(), nullptr);
    EXPECT_FALSE(target.reach({0, 0, 5}));
}

TEST(AutodetectTarget, AWallMovesWholeInPlanAndByItsEdgesInHeight) {
    AnalyticalShape wall = sheet({{0, 0.8, 0}, {20, 0.8, 0}, {20, 0.8, 10}, {0, 0.8, 10}});
    // The wall is at y = 0.8, so y = 2 is 1.2 away and leaves it in place, while y = 0 is 0.8 away
    // and takes it. In height, the top goes from 10 to 10.3, and the base stays at 0 because -2 is
    // too far.
    moveWallOnto(wall, planeTarget(true, kYAxis, {0, 2, 0}));
    moveWallOnto(wall, planeTarget(true, kYAxis, kOrigin));
    moveWallOnto(wall, planeTarget(false, kZAxis, {0, 0, 10.3}, 1));
    moveWallOnto(wall, planeTarget(false, kZAxis, {0, 0, -2}, 0));
    EXPECT_TRUE(wall.getOutline().isAlmostEqual({{0, 0, 0}, {20, 0, 10.3}}));
    // The corners run along x and then up, which gives -y. The target's own normal, +y, is not
    // taken over.
    EXPECT_TRUE(isNear(wall.surface->evaluateNormal({}), -kYAxis));
    EXPECT_NE(wall.getFace(), nullptr);
}

TEST(AutodetectTarget, AFloorTakesItsLeadersPlaneWithItsNormalUpward) {
    AnalyticalShape floor = sheet({{0, 0, 10.4}, {10, 0, 10.4}, {10, 10, 10.4}, {0, 10, 10.4}});
    // 12 is 1.6 above the floor and is ignored; 10 is 0.4 below and is taken, though that plane
    // faces down.
    moveFloorOnto(floor, planeTarget(false, kZAxis, {0, 0, 12}));
    moveFloorOnto(floor, planeTarget(false, -kZAxis, {0, 0, 10}));
    EXPECT_TRUE(floor.getOutline().isAlmostEqual({{0, 0, 10}, {10, 10, 10}}));
    EXPECT_TRUE(isNear(floor.surface->evaluateNormal({}), kZAxis));
}

}  // namespace
}  // namespace brelm
