/*
 * Puts one curve of each sample kind through the same rules: derivatives, reversal, boxes,
 * projection, walking a length, and saving and loading. Most checks compare two independent routes
 * to one result, such as a formula against a difference of nearby points, so they need no table of
 * values per kind. Single cases with known answers follow for offsets, bad bounds and arcs through
 * three points. The last test concerns the flags of a node.
 */
#include <gtest/gtest.h>

#include "SampleCurves.h"
#include "foundation/persistence/Archive.h"
#include "support/Expectations.h"

namespace brelm::samples {
namespace {

// Names the curve's class in any failure message. An ASSERT that fails in check returns from that
// callback alone, so the remaining kinds still run.
void forEachKind(const std::function<void(const GCurve&)>& check) {
    for (const Curve& curve : oneOfEachKind()) {
        SCOPED_TRACE(curve->debugGetClassName());
        check(*curve);
    }
}

TEST(Curves, DerivativesAreTheRatesOfChange) {
    forEachKind([](const GCurve& curve) {
        constexpr double kStep = 1e-4;
        // Central differences over twice the step stand in for the true rates. The fractions -0.1
        // and 1.1 lie past the ends, so a curve has to answer there as well.
        for (const double fraction : {-0.1, 0.13, 0.77, 1.1}) {
            const double param = curve.rawParam(fraction);
            const CurveDerivatives before = curve.evaluateDerivatives(param - kStep);
            const CurveDerivatives after = curve.evaluateDerivatives(param + kStep);
            EXPECT_TRUE(isNear(curve.evaluateDerivatives(param).first, (after.point - before.point) / (2 * kStep)));
            EXPECT_TRUE(isNear(curve.evaluateDerivatives(param).second, (after.first - before.first) / (2 * kStep)));
        }
    });
}

TEST(Curves, FlippingAndMirroringKeepEveryPoint) {
    forEachKind([](const GCurve& curve) {
        // The scaling makes the length check below expect twice the length, and the mirror
        // reverses handedness, which curves that keep a plane normal must survive.
        const Trf mirror = Trf::scaling(2) * Trf::mirror({1, 1, 1}, {1, -2, 0.5});
        const Owner<GCurve> reversed = curve.createReversed();
        const Owner<GCurve> mirrored = curve.copy();
        mirrored->transform(mirror);
        for (const double fraction : {0.0, 0.3, 1.0}) {
            const XYZ point = curve.evaluateNormalized(fraction);
            EXPECT_TRUE(isNear(reversed->evaluateNormalized(1 - fraction), point, 1e-10));
            EXPECT_TRUE(isNear(mirrored->evaluateNormalized(fraction), mirror.transformPoint(point), 1e-10));
        }
        EXPECT_NEAR(mirrored->length(), 2 * curve.length(), 1e-7);
        // Equality heeds direction: the same points run backwards make another curve, and only a
        // second reversal restores the first.
        EXPECT_FALSE(curvesAreAlmostEqual(curve, *reversed));
        EXPECT_TRUE(curvesAreAlmostEqual(curve, *reversed->createReversed()));
    });
    // The reversed arc starts at exactly 0, although the original ran from 90 to 180 degrees.
    EXPECT_EQ(arc({}, 2, 90, 180)->createReversed()->getEndParam(0), 0);
}

TEST(Curves, BoxesAreTightAndTessellationsClose) {
    forEachKind([](const GCurve& curve) {
        Outline sampled;
        const GPolyLine chords(tessellateCurve(curve).points);
        for (int i = 0; i <= 2000; ++i) {
            const XYZ point = curve.evaluateNormalized(i / 2000.0);
            sampled.addPoint(point);
            // The distance to the chords is measured at every 20th sample; the others compare 0
            // and pass.
            ASSERT_LE(i % 20 == 0 ? chords.distanceTo(point) : 0, TessellationTols{}.maxSag);
        }
        // The box may not cut off a sample, nor reach more than about 0.01 beyond them. The
        // samples can fall just short of an extreme point, hence the tolerance on one side.
        EXPECT_TRUE(curve.getOutline().containsOtherOutline(sampled));
        EXPECT_TRUE(curve.getOutline().isAlmostEqual(sampled, 0.01));
    });
    EXPECT_TRUE(GLine::unbound({}, kXAxis).getOutline().isEmpty());
}

TEST(Curves, ProjectionFindsTheFootAlsoBeyondTheEnds) {
    forEachKind([](const GCurve& curve) {
        for (const double fraction : {-0.08, 0.0, 0.41, 1.0, 1.08}) {
            const double param = curve.rawParam(fraction);
            // The step aside of 0.1 is well below the tightest radius of the oval, 2 * 2 / 5 =
            // 0.8, so the starting point stays the nearest one.
            const XYZ beside = curve.evaluate(param) + vecPerpendicular(curve.getTangent(param)) * 0.1;
            const CurveProjection foot = curve.projectPoint(beside);
            EXPECT_NEAR(foot.param, param, 1e-9) << fraction;
            EXPECT_NEAR(foot.distance, 0.1, 1e-9);
            // Both ends count as within. Beyond them projectPoint still reports the foot on the
            // extended curve, while closestPointWithinBounds falls back to the end itself.
            EXPECT_EQ(foot.within, fraction >= 0 && fraction <= 1) << fraction;
            EXPECT_EQ(foot.nearerEnd, fraction > 0.5 ? 1 : 0);
            EXPECT_NEAR(curve.closestPointWithinBounds(beside).param, curve.getEndParams().clamp(param), 1e-9);
        }
    });
}

TEST(Curves, WalkingADistanceAgreesWithTheLength) {
    forEachKind([](const GCurve& curve) {
        const Owner<GCurve> longer = curve.copy();
        // A negative distance walks backwards, so the start moves out by 0.5 and the end by 0.25,
        // 0.75 in all.
        ASSERT_TRUE(longer->boundCurve(curve.findNextParamGivenDist(curve.getEndParam(0), -0.5),
                                       curve.findNextParamGivenDist(curve.getEndParam(1), 0.25)));
        EXPECT_NEAR(longer->length(), curve.length() + 0.75, 1e-7);
    });
    EXPECT_NEAR(arc({}, 2, 0, 90)->length(), kPi, 1e-12);
    EXPECT_NEAR(ellipse(2, 1)->length(), 9.688448220547675, 1e-10);
}

TEST(Curves, ComeBackFromAFileAsTheyWere) {
    forEachKind([](const GCurve& curve) {
        const Owner<AObject> loaded = loadObject(saveObject(curve));
        // The cast to a reference throws if the loaded object is of another type, which also fails
        // the test.
        EXPECT_TRUE(curvesAreAlmostEqual(curve, dynamic_cast<const GCurve&>(*loaded), 1e-12));
    });
}

TEST(Curves, BadBoundsChangeNothing) {
    GArc quarter({}, 1, 0, kHalfPi);
    // Refused are a reversed range, a span of 7 that exceeds a full turn of about 6.28, and an end
    // that is not a number.
    EXPECT_FALSE(quarter.boundCurve(1, 0));
    EXPECT_FALSE(quarter.boundCurve(0, 7));
    EXPECT_FALSE(quarter.setEndParam(1, NAN));
    EXPECT_EQ(quarter.getEndParams(), (Interval{0, kHalfPi}));
}

// Right is meant along the direction of travel with the normal pointing at the viewer, so a
// reversed normal or a reversed arc swaps the side. The polyline's corner is carried out to (5,
// -1), which gives two legs of 5 with the corner as midpoint.
TEST(Curves, OffsetsLieToTheRight) {
    EXPECT_TRUE(isNear(line({0, 0, 0}, {5, 0, 0})->offset(1)->getEnd(1), {5, -1, 0}));
    EXPECT_TRUE(isNear(line({0, 0, 0}, {5, 0, 0})->offset(1, -kZAxis)->getEnd(1), {5, 1, 0}));
    EXPECT_TRUE(isNear(arc({}, 5, 0, 90)->offset(1)->getEnd(0), {6, 0, 0}));
    EXPECT_TRUE(isNear(arc({}, 5, 0, 90)->createReversed()->offset(1)->getEnd(1), {4, 0, 0}));
    EXPECT_TRUE(isNear(polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}})->offset(1)->getMidpoint(), {5, -1, 0}));
    EXPECT_NEAR(ellipse(5, 3)->distanceTo(ellipse(5, 3)->offset(1)->evaluate(0.77)), 1, 1e-6);

    // A line along the normal has no right side, and an arc of radius 5 moved in by 5 would shrink
    // to a point.
    EXPECT_FALSE(line({}, {0, 0, 5})->offset(1));
    EXPECT_FALSE(arc({}, 5, 0, 90)->offset(-5));
    EXPECT_FALSE(ellipse(5, 3)->offset(-2));  // its tips have a radius of 1.8
}

TEST(Curves, AnArcThroughThreePointsMayExceedAHalfTurn) {
    // The middle argument is the point passed on the way. From (1, 0) by (-1, 0) to (0, 1) the arc
    // runs clockwise for three quarters of a turn, hence the normal -Z.
    const GArc wide = *GArc::throughPoints({1, 0, 2}, {-1, 0, 2}, {0, 1, 2});
    EXPECT_TRUE(isNear(wide.getCenter(), {0, 0, 2}));
    EXPECT_TRUE(isNear(wide.getPlaneNormal(), -kZAxis));
    EXPECT_NEAR(wide.length(), 3 * kHalfPi, 1e-12);
    EXPECT_FALSE(GArc::throughPoints({}, {1, 1, 1}, {2, 2, 2}));
}

TEST(Nodes, TheVisibleTypeLeavesTheOtherFlagsAlone) {
    GLine node({}, kXAxis);
    node.setFlag(NodeFlag::Referenceable);
    node.setVisibleType(VisibleType::Hidden);
    // The second type must replace the first, not be merged with it; comparing the whole word also
    // shows that the flag set before is still there.
    node.setVisibleType(VisibleType::SnapOnly);
    EXPECT_EQ(node.getFlags(), 0x1000304u);
    EXPECT_FALSE(node.isDrawn());
}

}  // namespace
}  // namespace brelm::samples
