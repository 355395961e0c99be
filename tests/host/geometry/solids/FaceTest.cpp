/*
 * Checks single faces on open sheets: finding a point on a face, faces on a cylinder, and editing
 * by splitting, merging and rerouting edges. Each test adds faces to its own Geometry, which keeps
 * them, and then works through references into it. The editing tests are sequences, in which each
 * step uses the faces or edges left by the one before. Areas and loop counts after a step show
 * whether the edges were joined up properly.
 */
#include "geometry/solids/FaceEditing.h"
#include "geometry/surfaces/CylSurf.h"
#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

TEST(Face, LocatesPointsWithinATolerance) {
    Geometry sheet;
    // The hole is passed before the rectangle, yet the first loop of the face must be the outer
    // one.
    const Face& slab = *sheet.addFace(profile(CurveLoop::circle({5, 5}, 1), rectangle(0, 0, 10, 10)), Plane());
    EXPECT_NEAR(slab.area(), 100 - kPi, 1e-12);
    EXPECT_TRUE(slab.isOuterLoop(*slab.getFirstLoop()));
    EXPECT_EQ(sheet.volume(), 0);

    using enum FacePosition;
    // With a tolerance of 0.1 the rim counts from both sides: {5.95, 5} is 0.05 inside the hole,
    // {5.85, 5} is 0.15. {4, 2} and {6, 8} are in line with the hole's extreme points, where a ray
    // would graze it. {10.08, 10.08} is near both sides' lines but 0.113 from the corner.
    const std::pair<XYZ, FacePosition> cases[] = {
        {{2, 2}, Inside},          {{5, 5}, Outside},    {{4, 2}, Inside},       {{6, 8}, Inside},
        {{5.95, 5}, OnEdge},       {{5.85, 5}, Outside}, {{10.05, 3}, OnEdge},   {{10.15, 3}, Outside},
        {{0, -1}, Outside},        {{10, 11}, Outside},  {{2, 2, 0.05}, Inside}, {{2, 2, 0.15}, Outside},
        {{10.08, 10.08}, Outside},
    };
    for (const auto& [point, expected] : cases) {
        const FaceLocation found = slab.pntxyzWithinFace(point, 0.1);
        EXPECT_EQ(found.position, expected) << point;
        EXPECT_EQ(found.uv, (UV{point.x, point.y}));
    }

    const FaceLocation onEdge = slab.pntxyzWithinFace({10, 3});
    EXPECT_TRUE(vecAlmostEqual(onEdge.edge->evalxyz(onEdge.edgeFraction), {10, 3}));
    const Envelope besideHole = slab.isPntWithinFace({3, 3}).interior;
    EXPECT_TRUE(besideHole.pntInside({3, 3}));
    // The corner nearest the hole's centre must be at least the radius of 1 away, so that the box
    // found round the point stays clear of the hole.
    EXPECT_GE((besideHole.max - UV{5, 5}).length(), 1 - 1e-12);
}

TEST(Face, OnACylinderMayStraddleTheZeroAngle) {
    const auto patch = [](double from, double to, double bottom, double top) {
        // The four curves run head to tail: along the bottom, up at the end angle, back along the
        // top, and down at the start angle.
        const GArc lower({0, 0, bottom}, 2, from, to);
        const GArc upper({0, 0, top}, 2, from, to);
        CurveLoop loop;
        loop.append(lower);
        loop.append(GLine(lower.getEnd(1), upper.getEnd(1)));
        loop.append(upper.createReversed());
        loop.append(GLine(upper.getEnd(0), lower.getEnd(0)));
        return loop;
    };
    const auto at = [](double angle, double z) { return XYZ{2 * std::cos(angle), 2 * std::sin(angle), z}; };
    Geometry sheet;
    const Face& wall =
        *sheet.addFace(profile(patch(-2, 2, 0, 10), patch(0.5, 1, 3, 7)), CylSurf(GArc::circle(kOrigin, 2)));

    // Radius 2 times 4 radians times 10 gives 80, and the window takes 2 * 0.5 * 4. The envelope
    // must also span 4 radians, from -2 to 2, rather than break at angle zero.
    EXPECT_NEAR(wall.area(), 80 - 4, 1e-12);
    EXPECT_NEAR(wall.getEnvelope().span(0).length(), 4, 1e-12);
    EXPECT_TRUE(vecAlmostEqual(wall.evaluateAtCenterOfEnvelope().point, {2, 0, 5}));
    EXPECT_TRUE(wall.pntxyzWithinFace(at(0, 5)).isWithin());
    EXPECT_FALSE(wall.pntxyzWithinFace(at(0.7 - kPi, 5)).isWithin());
    EXPECT_TRUE(wall.pntxyzWithinFace(at(-1.9, 5)).isWithin());
    EXPECT_FALSE(wall.pntxyzWithinFace(at(0.7, 5)).isWithin());
    // Seen this way a whole cylinder has outlines at 0.7 and 0.7 - π radians. The second is off
    // the wall, and the window from z = 3 to 7 breaks the first in two.
    EXPECT_EQ(wall.silhouettes({-std::sin(0.7), std::cos(0.7), 0}).size(), 2u) << "one line, broken by the window";
    EXPECT_FALSE(sheet.addFace(profile(rectangle(0, 0, 1, 1)), wall.getSurface()));
}

TEST(FaceEditing, SplitsAndMergesAlongSharedEdges) {
    Geometry sheet;
    Face& face = *sheet.addFace(profile(rectangle(0, 0, 10, 4), CurveLoop::circle({5, 2}, 1)), Plane());
    EXPECT_EQ(splitFaceWithSurface(sheet, face, Plane(kXAxis, kOrigin)).front, &face) << "the plane only touches it";

    // The result binds the part behind the plane first, here y < 2, and the original face object
    // keeps that part.
    const auto [lower, upper] = splitFaceWithSurface(sheet, face, Plane(kYAxis, {0, 2, 0}));
    ASSERT_TRUE(lower == &face && upper);
    EXPECT_NEAR(upper->area(), 20 - kHalfPi, 1e-12);
    const auto [left, right] = splitFaceWithSurface(sheet, *upper, Plane(kXAxis, {2, 0, 0}));
    EXPECT_NEAR(left->area(), 4, 1e-12);

    // The two faces share an edge on each side of the hole. Both must go, or the two half circles
    // would not close into one inner loop.
    ASSERT_TRUE(mergeFaces(sheet, face, *right));
    EXPECT_NEAR(face.area(), 36 - kPi, 1e-12);
    EXPECT_EQ(face.getLoops().size(), 2u) << "the hole is whole again";
    EXPECT_FALSE(right->isActive());
    ASSERT_TRUE(mergeFaces(sheet, face, *left));
    EXPECT_NEAR(convertEdgeLoopToCurveLoop(*face.getFirstLoop()).length(), 28, 1e-12);
    EXPECT_EQ(sheet.getFaces().size(), 1u);

    CurveLoop raised = rectangle(0, 0, 1, 1);
    raised.move(kZAxis);
    EXPECT_FALSE(mergeFaces(sheet, face, *createFaceByCurveLoop(sheet, raised)));
}

TEST(FaceEditing, ReplacesAStretchOfTheBoundary) {
    Geometry sheet;
    Face& face = *sheet.addFace(profile(rectangle(0, 0, 10, 4)), Plane());
    Edge& before = *face.getEdges()[0];
    // splitEdge returns the far part: x = 2 to 10 here, of which a quarter is then kept as the
    // stretch from 2 to 4.
    Edge& stretch = sheet.splitEdge(before, 0.2);
    Edge& after = sheet.splitEdge(stretch, 0.25);

    Edge& rise = sheet.addEdge(EdgeCurve::line({2, 0}, {3, 4}));
    Edge& fall = sheet.addEdge(EdgeCurve::line({3, 4}, {4, 0}));
    ASSERT_TRUE(rise.insertAfter(before, face) && fall.insertAfter(rise, face));
    // The refused call must leave the loop as it was: the checks below still find rise after
    // before, and fall leading to after.
    EXPECT_FALSE(rise.insertAfter(after, face)) << "that side is taken";
    stretch.removeFromLoop(face);
    face.updateEnvelope();

    EXPECT_EQ(fall.next(face), &after);
    EXPECT_EQ(rise.prev(face), &before);
    EXPECT_FALSE(stretch.isActive());
    EXPECT_NEAR(face.area(), 36, 1e-12);
    // The detour cuts a triangle of 4 out of 40 and touches the top side at {3, 4}. Left of x = 3
    // there remains 12 - 2 = 10.
    EXPECT_NEAR(splitFaceWithSurface(sheet, face, Plane(kXAxis, {3, 0, 0})).behind->area(), 10, 1e-12)
        << "through the point at which the face touches itself";
}

}  // namespace
}  // namespace brelm::samples
