// The outlines that recognition works on, in section coordinates: x across, y up and z along the member. Each corner
// keeps the rounding that the fine detail level shows there and the slope of the edge that arrives at it.
#pragma once

#include "geometry/Trf.h"
#include "shared/Trabeon.h"

namespace brelm {
class GCurve;
}

namespace trabeon {

struct ShapePoint {
    XYZ point;
    /// Of the fillet arc at this corner; 0 where the corner is sharp.
    double radius = 0;
    /// How far the edge from the previous point turns away from the nearest axis, never negative.
    double angle = 0;
    /// The ends of the fillet arc; the corner itself where it is sharp.
    XYZ roundingStart;
    XYZ roundingEnd;
};

/// Of a group of corners or edges that a pattern requires to agree.
using GroupValues = Map<int, double>;

/// One closed outline. Edge k runs from point k to point k + 1, the last back to point 0.
class Shape {
public:
    Arr<ShapePoint> points;
    /// Written by a successful match: the rounding radius and the slope that each group of the pattern has.
    GroupValues radiusByGroup;
    GroupValues angleByGroup;

    int size() const { return static_cast<int>(points.size()); }
    const XYZ& at(int index) const { return points[index].point; }

    /// Drops points that lie on the line of their neighbours, turns the outline counter-clockwise, and starts it at
    /// its lowest point, of those the leftmost.
    void normalize();
    bool isClockwise() const;
    void reverse();
    /// Point `start` becomes point 0; the cyclic order stays.
    void rotateToStart(int start);
    void transform(const Trf& trf);

    /// By the even-odd rule on x and y; a point on the outline may fall either way.
    bool isPointInside(const ShapePoint* shapePoint) const;
    /// True for an outline without points.
    bool isContourInside(const Shape* other) const;
    /// The same points, from any start, in either order.
    bool isContourTheSame(const Shape* other) const;
    /// Whether its points lie on one circle, which it then gives.
    bool validateCircle(double* rad, XYZ* center) const;
};

struct Envelope2D {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

/// Around the points; a point moves a bound only when it passes it by more than 1e-9.
Envelope2D boundingBoxOf(const Arr<ShapePoint>& points, const Trf& trf = {});

/// One end of a member: its outline and the outlines of its holes.
struct Section {
    Shape outer;
    Arr<Shape> holes;

    void transform(const Trf& trf);
    void clear() {
        outer = {};
        holes.clear();
    }
};

/// The start end first, then the far end.
struct ElementSections {
    std::array<Section, 2> ends;
};

/// What a pattern's segment asks of an edge of the outline and of the corner at its end.
struct ShapePatternSegment {
    double dx = 0;
    double dy = 0;
    /// -1: the corner at the end must be sharp. Otherwise the corners of a group share one radius.
    int radiusGroup = -1;
    /// -1: the edge must run exactly in the direction. Otherwise the edges of a group slope alike.
    int angleGroup = -1;
};

/// Read cyclically.
class ShapePattern {
public:
    Arr<ShapePatternSegment> segments;

    int size() const { return static_cast<int>(segments.size()); }
    void addSegment(double dx, double dy) { segments.push_back({dx, dy}); }
    void setRadiusGroup(int group);
    void setAngleGroup(int group);
};

struct SectionPattern {
    ShapePattern outer;
    Arr<ShapePattern> holes;
};

/// The measurement of one end. Slot 0 is the overall height and slot 11 the overall width; the analyser that measures
/// gives the others their meaning.
struct SectionDimensions {
    std::array<double, 26> slots{};
    GroupValues radiusByGroup;
    GroupValues angleByGroup;

    double getRadius(int group) const;
    double getAngle(int group) const;
};

struct ElementSectionsDimensions {
    std::array<SectionDimensions, 2> ends;
};

namespace SectionGeometry {

/// Relatively equal: both next to zero, or apart by at most 1e-9 of their size.
bool areEqual(double a, double b);
bool areEqual(const XYZ& a, const XYZ& b);
/// Whether the point lies on the segment from `a` to `b`, within 0.0005 along it.
bool isPointOnSegment(const XYZ& point, const XYZ& a, const XYZ& b);

}  // namespace SectionGeometry

namespace StructuralSectionsAnalysisUtils {

/// Whether the point, at the curve's height, lies within 0.0005233832795 of the curve itself.
bool isPointOnShapeSegment2D(XYZ point, const GCurve* curve);

}  // namespace StructuralSectionsAnalysisUtils

}  // namespace trabeon
