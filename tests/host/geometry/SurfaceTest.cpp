/*
 * Checks where surfaces meet curves and each other, how curves and loops project onto planes and
 * cylinders, how a plane is fitted to points, and how curves are clipped to a box. The shapes are
 * chosen so that the answers come out in round numbers, mostly from 3-4-5 triangles. Several tests
 * feed one result into another operation: a curve found between two surfaces is tested against
 * both again, and a projected loop has to yield its cylinder.
 */
#include <gtest/gtest.h>

#include "SampleCurves.h"
#include "geometry/intersection/GNodeClipper.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Projection.h"
#include "support/Expectations.h"

namespace brelm::samples {
namespace {

// The circle sets the axis, parallel to Z, and the radius. Its height does not bound the surface:
// the ruling in the table below runs up to z = 9 and still counts as contained.
CylSurf upright(const XYZ& center, double radius) {
    return CylSurf(GArc::circle(center, radius));
}

// A touch counts as Crossing with one point, as does a polyline corner shared by two segments.
// Disjoint is expected where the curve keeps a constant distance, such as a parallel line or a
// concentric ring, and Failure where it merely does not reach. Points come in order along the
// curve: the secant rises 4 over 16, so it enters at x = -4 with z = 1 and leaves at x = 4 with z
// = 3.
TEST(Surfaces, MeetCurvesAtPointsOrSayWhyNot) {
    using enum SetComparisonResult;
    const Plane wall(kXAxis, {3, 0, 0});
    const CylSurf silo = upright({}, 5);
    const struct {
        const char* name;
        const Surface& surface;
        Curve curve;
        SetComparisonResult result;
        Arr<XYZ> points = {};
        Extent extent = Extent::Bounded;
    } cases[] = {
        {"line through", wall, line({0, 0, 0}, {6, 2, 0}), Crossing, {{3, 1, 0}}},
        {"line ends on it", wall, line({0, 0, 0}, {3, 2, 0}), Crossing, {{3, 2, 0}}},
        {"line stops short", wall, line({0, 0, 0}, {2, 0, 0}), Failure},
        {"line extended", wall, line({0, 0, 0}, {2, 0, 0}), Crossing, {{3, 0, 0}}, Extent::Unbounded},
        {"line beside", wall, line({0, 0, 0}, {0, 2, 0}), Disjoint},
        {"line in it", wall, line({3, 0, 0}, {3, 2, 1}), Contained},
        {"arc", wall, arc({}, 5, -90, 90), Crossing, {{3, -4, 0}, {3, 4, 0}}},
        {"arc touches", wall, arc({}, 3, -90, 90), Crossing, {{3, 0, 0}}},
        {"arc misses", wall, arc({}, 5, 90, 180), Failure},
        {"spline", wall, spline({{0, 0, 0}, {3, 1, 0}, {5, 4, 1}}), Crossing, {{3, 1, 0}}},
        {"polyline touches", wall, polyline({{0, 0, 0}, {3, 1, 0}, {1, 4, 1}}), Crossing, {{3, 1, 0}}},
        {"secant", silo, line({-8, 3, 0}, {8, 3, 4}), Crossing, {{-4, 3, 1}, {4, 3, 3}}},
        {"tangent", silo, line({-8, 5, 0}, {8, 5, 4}), Crossing, {{0, 5, 2}}},
        {"polyline", silo, polyline({{-8, 3, 0}, {8, 3, 0}, {6, 4, 0}}), Crossing, {{-4, 3, 0}, {4, 3, 0}}},
        {"passing", silo, line({-8, 6, 0}, {8, 6, 4}), Failure},
        {"ruling", silo, line({3, 4, 0}, {3, 4, 9}), Contained},
        {"ring", silo, arc({0, 0, 2}, 5, 0, 90), Contained},
        {"inner ring", silo, arc({0, 0, 2}, 4, 0, 90), Disjoint},
        {"crossing ring", silo, circle({8, 0, 1}, 5), Crossing, {{4, 3, 1}, {4, -3, 1}}},
    };
    for (const auto& c : cases) {
        // Moving surface and curve together must change nothing but the place of the points. The
        // mirror adds a placement that reverses handedness.
        for (const Trf& trf : {Trf{}, skewPlacement() * Trf::mirror({}, kXAxis)}) {
            SCOPED_TRACE(c.name);
            // The table holds references to the shared wall and silo, so a copy is transformed;
            // otherwise later cases would meet a moved surface.
            const Owner<Surface> surface = c.surface.copy();
            surface->transform(trf);
            const auto found = intersectSurfWithCurve(*surface, *c.curve->createTransformed(trf), c.extent);
            EXPECT_EQ(found.result, c.result);
            // Stops here on a wrong count, because the loop below indexes both lists.
            ASSERT_EQ(found.points.size(), c.points.size());
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                EXPECT_TRUE(isNear(found.points[i].point, trf.transformPoint(c.points[i])));
                EXPECT_TRUE(isNear(surface->evaluate(found.points[i].uv), found.points[i].point));
            }
        }
    }
}

// The wall at x = 3 cuts the silo of radius 5 in two rulings at y = -4 and 4, but only touches the
// slim one of radius 3, which gives a single line. The two silos 8 apart cross at x = 4. Coaxial
// cylinders of different radii and parallel planes give no curve.
TEST(Surfaces, MeetEachOtherInCurvesThatLieOnBoth) {
    const Plane wall(kXAxis, {3, 0, 0}), floor(kZAxis, {0, 0, 2}), roof({1, 2, 3}, {0, 0, 9});
    const CylSurf silo = upright({}, 5), next = upright({8, 0, 3}, 5), slim = upright({}, 3);
    const struct {
        const Surface& first;
        const Surface& second;
        Arr<CurveType> curves;
    } cases[] = {{wall, roof, {CurveType::Line}},
                 {wall, silo, {CurveType::Line, CurveType::Line}},
                 {slim, wall, {CurveType::Line}},
                 {floor, silo, {CurveType::Arc}},
                 {next, roof, {CurveType::Ellipse}},
                 {silo, next, {CurveType::Line, CurveType::Line}},
                 {silo, slim, {}},
                 {wall, Plane(-kXAxis, {}), {}}};
    for (const auto& c : cases) {
        Arr<CurveType> kinds;
        for (const Owner<GCurve>& curve : intersectSurfaces(c.first, c.second).curves) {
            kinds.push_back(curve->curveType());
            EXPECT_EQ(intersectSurfWithCurve(c.first, *curve).result, SetComparisonResult::Contained);
            EXPECT_EQ(intersectSurfWithCurve(c.second, *curve).result, SetComparisonResult::Contained);
        }
        EXPECT_EQ(kinds, c.curves);
    }
    // A plane and its reverse cover the same points, so the result is Contains although the
    // normals are opposed.
    EXPECT_EQ(intersectSurfaces(wall, wall.reversed()).result, SetComparisonResult::Contains);
}

TEST(Surfaces, TwoPlanesThatCrossMeetInOneUnboundLineAlongTheirNormalsCross) {
    const Plane wall(kXAxis, {3, 0, 0}), floor(kZAxis, {0, 0, 2}), roof({1, 2, 3}, {0, 0, 9});
    for (const auto& [first, second] : {std::pair{&wall, &floor}, std::pair{&floor, &wall}, std::pair{&wall, &roof}}) {
        const std::optional<GLine> line = lineWherePlanesMeet(*first, *second);
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->isBound());
        // The order of the planes matters: swapping them keeps the line but reverses its
        // direction, as the first two pairs show.
        EXPECT_TRUE(isNear(line->getDirVec(), first->getNorm().cross(second->getNorm()).unit()));
        EXPECT_EQ(intersectSurfWithCurve(*first, *line).result, SetComparisonResult::Contained);
        EXPECT_EQ(intersectSurfWithCurve(*second, *line).result, SetComparisonResult::Contained);
    }
    EXPECT_FALSE(lineWherePlanesMeet(wall, Plane(-kXAxis, {})));
}

TEST(Projection, OntoAPlaneKeepsNormalisedParametersAndTheTag) {
    const Plane slope({1, 2, 4}, {0, 0, 3});
    for (const Curve& sample : oneOfEachKind()) {
        // The samples are shared and const, so the tag is set on a copy.
        const Owner<GCurve> curve = sample->copy();
        curve->setTag(7);
        const Owner<GCurve> image = projectCurveOnToPlane(*curve, slope);
        // A polyline is compared at its end alone, the other kinds partway along.
        const double fraction = curve->curveType() == CurveType::PolyLine ? 1 : 0.3;
        EXPECT_TRUE(
            isNear(image->evaluateNormalized(fraction), slope.projectPntToPlane(curve->evaluateNormalized(fraction))));
        EXPECT_TRUE(curveLiesInPlane(*image, slope));
        EXPECT_EQ(image->getTag(), 7);
    }
}

TEST(Projection, AnArcStaysOneOnlyInAParallelPlane) {
    EXPECT_EQ(projectCurveOnToPlane(*arc({0, 0, 4}, 5, 0, 90), Plane())->curveType(), CurveType::Arc);
    // This arc stands upright in the plane y = 2, so its image is a straight line. It starts at
    // -30 degrees, where x is about 5.33, but passes x = 6 at 0 degrees on its way to -4, so the
    // line has to reach from the extreme and not from the arc's own start.
    const Owner<GCurve> edgeOn = projectCurveOnToPlane(*arc({1, 2, 4}, 5, -30, 180, kZAxis), Plane());
    EXPECT_TRUE(curvesAreAlmostEqual(*edgeOn, GLine({6, 2, 0}, {-4, 2, 0})));
    // A line along the normal would shrink to a point, so there is no image.
    EXPECT_FALSE(projectCurveOnToPlane(*line({1, 1, 0}, {1, 1, 5}), Plane()));
}

TEST(Projection, OntoACylinderGivesAJoinedLoopOnItsNearSide) {
    // The closing side is swapped for an arc, so that the window has a level, an upright and a
    // slanted line as well as a curve. Projected along Y these become, in this order, an arc, a
    // line, an ellipse and a spline.
    CurveLoop window = CurveLoop::polygon({{-3, -9, 0}, {3, -9, 0}, {3, -9, 2}, {0, -9, 5}});
    window.remove(3);
    window.append(*GArc::throughPoints({0, -9, 5}, {-3, -9, 3}, {-3, -9, 0}));
    const CylSurf silo = upright({}, 5);
    const Owner<CurveLoop> image = projectCurveLoopOntoSurface(silo, window, kYAxis);
    ASSERT_TRUE(image && image->isContinuous() && !image->isOpen());
    Arr<CurveType> kinds;
    for (const GCurve& curve : *image) {
        kinds.push_back(curve.curveType());
        EXPECT_NEAR(silo.signedDistance(curve.evaluateNormalized(0.37)), 0, 1e-6);
    }
    EXPECT_EQ(kinds, (Arr<CurveType>{CurveType::Arc, CurveType::Line, CurveType::Ellipse, CurveType::HermiteSpline}));
    // The direction meets the cylinder twice, at y = -5 and y = 5. The window stands at y = -9, so
    // the near side is -5.
    EXPECT_TRUE(isNear((*image)[0].getMidpoint(), {0, -5, 0}));
    EXPECT_EQ(image->makeSurface()->surfaceType(), SurfaceType::Cylinder);
    // The window reaches out to x = 3, past a cylinder of radius 2, so part of it would hit
    // nothing.
    EXPECT_FALSE(projectCurveLoopOntoSurface(upright({}, 2), window, kYAxis));
}

TEST(BestFitPlane, IsExactlyUprightForASkewTruss) {
    const XYZ along{std::cos(0.7), std::sin(0.7), 0};
    // Pushes the points off their upright plane by 5e-10 to either side. The normal must still
    // have a z of exactly 0, which is why it is compared without a tolerance.
    const XYZ across = kZAxis.cross(along) * 5e-10;
    const XYZ start{100, 200, 10};
    const XYZ truss[] = {start + across, start + along * 40 - across, start + along * 20 + kZAxis * 6 + across,
                         start + along * 5 + kZAxis};
    EXPECT_EQ(computeBestFitPlane(truss)->getNorm().z, 0);
    EXPECT_TRUE(vecsAreOrthogonal(computeBestFitPlane(truss)->getNorm(), along));

    // The corners lie alternately 1 above and 1 below z = 0, so the tilts cancel and the normal is
    // upright.
    const XYZ saddle[] = {{0, 0, 1}, {10, 0, -1}, {10, 8, 1}, {0, 8, -1}};
    EXPECT_TRUE(isNear(computeBestFitPlane(saddle)->getNorm(), kZAxis));
    // Points on one line fix no plane.
    EXPECT_FALSE(computeBestFitPlane(std::array{kOrigin, kXAxis, kXAxis * 3}));
}

// The box is flat, with no height at z = 0, yet curves in that plane count as inside, also along
// its border. Touching it at one corner alone is Outside. The circle of radius 5 leaves two
// pieces, from (4, 3) to (3, 4) and from (-3, 4) to (-4, 3), while the arc of radius 4 just
// touches the border and stays whole.
TEST(Clipping, KeepsWhatLiesInTheBox) {
    const GNodeClipper clipper(Outline{{-4, 0, 0}, {4, 4, 0}});
    const struct {
        Curve curve;
        NodeClipStatus status;
        Arr<XYZ> ends = {};
    } cases[] = {
        {line({-4, 0, 0}, {4, 0, 0}), NodeClipStatus::Untouched},
        {line({1, 1, 0}, {1, 1, 0}), NodeClipStatus::Untouched},
        {line({4, 4, 0}, {9, 9, 0}), NodeClipStatus::Outside},
        {line({0, 1, 1}, {1, 1, 1}), NodeClipStatus::Outside},
        {line({0, 1, 0}, {9, 1, 0}), NodeClipStatus::Clipped, {{0, 1, 0}, {4, 1, 0}}},
        {GLine::unbound({}, {1, 1, 0}).copy(), NodeClipStatus::Clipped, {{0, 0, 0}, {4, 4, 0}}},
        {circle({}, 5), NodeClipStatus::Clipped, {{4, 3, 0}, {3, 4, 0}, {-3, 4, 0}, {-4, 3, 0}}},
        {arc({}, 4, 0, 180), NodeClipStatus::Untouched},
    };
    for (const auto& c : cases) {
        const ClippedCurve clipped = clipper.clipGNode(*c.curve);
        EXPECT_EQ(clipped.status, c.status) << c.curve->getMidpoint();
        // Pieces are expected for Clipped alone; an untouched curve comes back with none. The ends
        // are listed in pairs, so entry i belongs to piece i / 2 and is its start or end by i % 2.
        ASSERT_EQ(clipped.pieces.size() * 2, c.ends.size());
        for (std::size_t i = 0; i < c.ends.size(); ++i) {
            EXPECT_TRUE(isNear(clipped.pieces[i / 2]->getEnd(i % 2), c.ends[i]));
        }
    }
}

}  // namespace
}  // namespace brelm::samples
