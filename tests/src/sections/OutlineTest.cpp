#include <gtest/gtest.h>

#include "sections/recognition/AnalyzerMeasures.h"
#include "sections/recognition/SectionTypeAnalyzers.h"

namespace trabeon {
namespace {

Shape shapeOf(const Arr<XYZ>& points, const Arr<double>& radii = {}) {
    Shape shape;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double radius = i < radii.size() ? radii[i] : 0;
        shape.points.push_back({points[i], radius, 0, points[i], points[i]});
    }
    return shape;
}

ShapePattern patternOf(std::initializer_list<ShapePatternSegment> segments) {
    ShapePattern pattern;
    appendPattern(pattern, Arr<ShapePatternSegment>(segments));
    return pattern;
}

const ShapePattern kRectangle = patternOf({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});

TEST(Outlines, NormalisingTurnsAnOutlineCounterClockwiseFromItsLowestCorner) {
    Shape clockwise = shapeOf({{2, 1, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    clockwise.normalize();
    EXPECT_EQ(clockwise.at(0), (XYZ{0, 0, 0}));
    EXPECT_EQ(clockwise.at(1), (XYZ{2, 0, 0}));
    EXPECT_EQ(clockwise.at(2), (XYZ{2, 1, 0}));

    // The middle of three points in line goes, and its rounding passes to the next corner.
    Shape collinear = shapeOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 0.1, 0, 0, 0});
    collinear.normalize();
    ASSERT_EQ(collinear.size(), 4);
    EXPECT_EQ(collinear.at(1), (XYZ{2, 0, 0}));
    EXPECT_EQ(collinear.points[1].radius, 0.1);
}

TEST(Outlines, APatternMatchesUnderRotationOnly) {
    const Trf turned = Trf::rotation(kZAxis, kPi / 6);
    Shape rectangle = shapeOf({turned.transformPoint({0, 0, 0}), turned.transformPoint({2, 0, 0}),
                               turned.transformPoint({2, 1, 0}), turned.transformPoint({0, 1, 0})});
    SectionTransformation placement;
    int start = -1;
    ASSERT_TRUE(SectionTypeAnalyzer::isShapeCompatible(rectangle, kRectangle, &placement, &start));
    EXPECT_NEAR(placement.getRotationAngle(), kPi / 6, 1e-12);

    Shape pentagon = shapeOf({{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(pentagon, kRectangle, &placement, &start));
    EXPECT_EQ(start, -1);

    // A Z and its mirror image, bent at the same corners: only the first follows the pattern.
    const Arr<XYZ> z{{0, 0, 0},      {0.06, 0, 0},   {0.06, 0.19, 0}, {0.11, 0.19, 0},
                     {0.11, 0.2, 0}, {0.05, 0.2, 0}, {0.05, 0.01, 0}, {0, 0.01, 0}};
    const SectionTypeAnalyzer_Z analyzer;
    SectionPattern pattern;
    analyzer.fillShapePattern(&pattern);
    const Arr<double> bends{0, 0.02, 0.01, 0, 0, 0.02, 0.01, 0};
    Shape straight = shapeOf(z, bends);
    EXPECT_TRUE(SectionTypeAnalyzer::isShapeCompatible(straight, pattern.outer, &placement, &start));
    Arr<XYZ> mirrored;
    Arr<double> mirroredBends;
    for (std::size_t i = z.size(); i-- > 0;) {
        mirrored.push_back({-z[i].x, z[i].y, 0});
        mirroredBends.push_back(bends[i]);
    }
    Shape mirror = shapeOf(mirrored, mirroredBends);
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(mirror, pattern.outer, &placement, &start));
}

TEST(Outlines, RoundingsOfAGroupMustAgree) {
    const ShapePattern grouped = patternOf({{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}});
    const Arr<XYZ> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    SectionTransformation placement;
    int start = 0;
    Shape close = shapeOf(square, {0.1, 0.10005, 0.1, 0.1});
    EXPECT_TRUE(SectionTypeAnalyzer::isShapeCompatible(close, grouped, &placement, &start));
    EXPECT_NEAR(close.radiusByGroup.at(1), 0.1, 1e-4);
    Shape apart = shapeOf(square, {0.1, 0.1002, 0.1, 0.1});
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(apart, grouped, &placement, &start));
    Shape halfSharp = shapeOf(square, {0.1, 0, 0.1, 0.1});
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(halfSharp, grouped, &placement, &start));
    Shape rounded = shapeOf(square, {0.1, 0, 0, 0});
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(rounded, kRectangle, &placement, &start));
}

TEST(Outlines, ACircleNeedsNinePoints) {
    const auto ring = [](int count) {
        Arr<XYZ> points;
        for (int i = 0; i < count; ++i) {
            points.push_back({0.5 * std::cos(2 * kPi * i / count), 0.5 * std::sin(2 * kPi * i / count), 0});
        }
        return shapeOf(points);
    };
    double radius = 0;
    XYZ center;
    EXPECT_FALSE(ring(8).validateCircle(&radius, &center));
    EXPECT_TRUE(ring(9).validateCircle(&radius, &center));
    EXPECT_NEAR(radius, 0.5, 1e-12);
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

TEST(Outlines, AnEdgeOfNoLengthMatchesNoSegment) {
    // A square whose second corner is given twice; the edge between the two copies has no direction, and the pattern
    // segment that stands for it would take any slope of its group.
    ShapePattern pattern;
    appendPattern(pattern, Arr<ShapePatternSegment>{{1, 0}, {0, 1, -1, 1}, {0, 1}, {-1, 0}, {0, -1}});
    Shape doubled = shapeOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    SectionTransformation placement;
    int start = 0;
    EXPECT_FALSE(SectionTypeAnalyzer::isShapeCompatible(doubled, pattern, &placement, &start));
    EXPECT_EQ(start, -1);
    EXPECT_TRUE(doubled.angleByGroup.empty());
}

}  // namespace
}  // namespace trabeon
