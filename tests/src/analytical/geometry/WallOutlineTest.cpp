/*
 * Tests how points are placed against the outline of a wall and how its curves are told apart as
 * base, top and ends. The placement tests list points with the expected zone and crossings and run
 * them through one helper. Crossings are counted at and above the point, so away from the base and
 * top an odd count goes with the inside and an even one with the outside.
 */
#include "analytical/geometry/WallOutline.h"

#include <gtest/gtest.h>

#include "Shapes.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon::AnalyticalUtil {
namespace {

using enum WallPlacement::Zone;

const Plane kWallPlane(kYAxis, kOrigin);
const Arr<XYZ> kRectangle{{0, 0, 0}, {10, 0, 0}, {10, 0, 4}, {0, 0, 4}};

struct Placed {
    XYZ point;
    WallPlacement::Zone zone;
    int crossings;
    bool offSurface = false;
};

void expectPlacements(const Surface& surface, const OwnerArr<GCurve>& outline, const Arr<Placed>& cases,
                      const Outline* box = nullptr) {
    for (const auto& [point, zone, crossings, offSurface] : cases) {
        const WallPlacement placement = determinePlacementOfPoints(surface, outline, kTol, {point}, box).value().at(0);
        EXPECT_EQ(placement.zone, zone) << point;
        EXPECT_EQ(placement.crossings, crossings) << point;
        EXPECT_EQ(placement.offSurface, offSurface) << point;
    }
}

// At x = 5 a point below the base has both edges above it and counts 2, one at height 2 counts
// only the top, and one at height 5 counts none. A point on the base counts its own edge as well
// as the top.
TEST(WallPlacement, InARectangle) {
    const Arr<Placed> cases{
        {{5, 0, 2}, Inside, 1},  {{5, 0, 0}, OnBase, 2},   {{5, 0, 0.05}, OnBase, 2},      {{5, 0, 4.05}, OnTop, 1},
        {{5, 0, 5}, Outside, 0}, {{5, 0, -1}, Outside, 2}, {{0, 0, 0}, OnBase, 2},         {{10, 0, 4}, OnTop, 1},
        {{10, 0, 2}, Inside, 1}, {{11, 0, 2}, Outside, 0}, {{5, 0.2, 2}, Inside, 1, true},
    };
    const Outline box{{0, 0, 0}, {10, 0, 4}};
    expectPlacements(kWallPlane, curvesOf(kRectangle), cases);
    expectPlacements(kWallPlane, curvesOf(kRectangle), cases, &box);

    // With the box the edges are lengthened, so the wall also reaches the tolerance beyond its ends.
    expectPlacements(kWallPlane, curvesOf(kRectangle), {{{10.05, 0, 2}, Outside, 0}});
    expectPlacements(kWallPlane, curvesOf(kRectangle), {{{10.05, 0, 2}, Inside, 1}}, &box);
}

// The peak at x = 5 counts once. Above (6, 0, 1) the tip of the notch counts twice and the top
// once, which makes 3; above (9, 0, 5) the upper side of the notch and the top make 2.
TEST(WallPlacement, AVertexCountsOnceWhereTheOutlinePassesAndTwiceWhereItTurnsBack) {
    expectPlacements(kWallPlane, curvesOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 4}, {5, 0, 7}, {0, 0, 4}}),
                     {{{5, 0, 2}, Inside, 1}, {{5, 0, 7}, OnTop, 1}});
    // A notch in the far end, with its tip at x = 6.
    expectPlacements(kWallPlane,
                     curvesOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {6, 0, 5}, {10, 0, 7}, {10, 0, 9}, {0, 0, 9}}),
                     {{{6, 0, 1}, Inside, 3}, {{9, 0, 5}, Outside, 2}});
}

TEST(WallPlacement, OnACurvedWall) {
    const GArc base(kOrigin, 10, 0, kHalfPi);
    OwnerArr<GCurve> outline;
    outline.push_back(base.copy());
    outline.push_back(GLine({0, 10, 0}, {0, 10, 10}).copy());
    outline.push_back(GArc({0, 0, 10}, 10, 0, kHalfPi).createReversed());
    outline.push_back(GLine({10, 0, 10}, {10, 0, 0}).copy());
    const CylSurf cylinder(base);
    // The point (3, 4, 0) is only 5 from the axis and so is off the surface, but it lies in the
    // same direction as (6, 8) and is still placed on the base.
    expectPlacements(
        cylinder, outline,
        {{{6, 8, 10}, OnTop, 1}, {{6, 8, 5}, Inside, 1}, {{-6, 8, 5}, Outside, 0}, {{3, 4, 0}, OnBase, 2, true}});

    const BaseAndTopCurves edges = *getBaseAndTopWallCurves(cylinder, outline, kTol);
    EXPECT_EQ(edges.base, Arr<const GCurve*>{outline[0].get()});
    EXPECT_EQ(edges.top, Arr<const GCurve*>{outline[2].get()});
}

TEST(WallPlacement, NeedsAnUprightSurface) {
    const OwnerArr<GCurve> outline = curvesOf(kRectangle);
    EXPECT_FALSE(determinePlacementOfPoints(Plane(), outline, kTol, {kOrigin}));
    EXPECT_FALSE(getBaseAndTopWallCurves(Plane(), outline, kTol));
    // A leaning plane is accepted, but even a point in it is reported as off the surface.
    EXPECT_TRUE(determinePlacementOfPoints(Plane({0, 1, 1}, kOrigin), outline, kTol, {kOrigin})->front().offSurface);
}

TEST(WallEnds, AreTheUprightCurvesNearestToTheEnds) {
    // The door has upright curves too, at x = 2 and x = 4, but those of the outer loop are nearer
    // to the ends.
    const OwnerArr<CurveLoop> withDoor = loopsOf({kRectangle, {{2, 0, 1}, {2, 0, 3}, {4, 0, 3}, {4, 0, 1}}});
    const WallEndCurves ends = findEndCurves(withDoor, kOrigin, {10, 0, 0}, kZAxis);
    EXPECT_EQ(ends.start, &(*withDoor[0])[3]);
    EXPECT_EQ(ends.end, &(*withDoor[0])[1]);

    const OwnerArr<CurveLoop> wedge = loopsOf({{{0, 0, 0}, {10, 0, 0}, {0, 0, 4}}});
    const GCurve* upright = wedge[0]->last();
    EXPECT_EQ(findEndCurves(wedge, kOrigin, {10, 0, 0}, kZAxis).start, upright);
    EXPECT_EQ(findEndCurves(wedge, kOrigin, {10, 0, 0}, kZAxis).end, nullptr);
    // The only upright is now halfway, 5 from either end; the end takes it and the start gets
    // none.
    EXPECT_EQ(findEndCurves(wedge, {-5, 0, 0}, {5, 0, 0}, kZAxis).end, upright);
    EXPECT_EQ(findEndCurves(wedge, {-5, 0, 0}, {5, 0, 0}, kZAxis).start, nullptr);
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
