// The analysers of rolled shapes, bars and tubes: I, channel, angle, tee, solid and hollow rectangle, round bar and
// round tube.

#include <algorithm>

#include "sections/recognition/AnalyzerMeasures.h"
#include "sections/recognition/SectionTypeAnalyzers.h"
#include "sections/shapes/StructuralSectionShapes.h"

namespace trabeon {

namespace {

// Each segment: its direction, then its radius group and its angle group, -1 for none.
constexpr ShapePatternSegment kIPattern[]{
    {1, 0},  {0, 1, 2},  {-1, 0, 1, 1}, {0, 1, 1},  {1, 0, 2, 1},  {0, 1},
    {-1, 0}, {0, -1, 2}, {1, 0, 1, 1},  {0, -1, 1}, {-1, 0, 2, 1}, {0, -1},
};
constexpr ShapePatternSegment kCPattern[]{
    {1, 0}, {0, 1, 2}, {-1, 0, 1, 1}, {0, 1, 1}, {1, 0, 2, 1}, {0, 1}, {-1, 0, 3}, {0, -1, 3},
};
// The two leg tips have groups of their own, 2 and 3, because a group holds one radius and the
// tips may differ.
constexpr ShapePatternSegment kLPattern[]{
    {1, 0}, {0, 1, 2}, {-1, 0, 1}, {0, 1, 3}, {-1, 0}, {0, -1, 4},
};
// The walk goes up the stem's right side to the root at corner 2, round the flange through corners
// 3 to 6, and comes down again from the root at corner 7.
constexpr ShapePatternSegment kTPattern[]{
    {1, 0, 3}, {0, 1, 1, 1}, {1, 0, 2, 2}, {0, 1}, {-1, 0}, {0, -1, 2}, {1, 0, 1, 2}, {0, -1, 3, 1},
};
constexpr ShapePatternSegment kRectanglePattern[]{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr ShapePatternSegment kHollowOuterPattern[]{{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}};
// The hole turns the same way as the outer outline, because normalize() makes both
// counterclockwise before the patterns are fitted.
constexpr ShapePatternSegment kHollowInnerPattern[]{{1, 0, 2}, {0, 1, 2}, {-1, 0, 2}, {0, -1, 2}};

/// The straight part of the web's right face, between its two root roundings.
double straightWebDepth(const OutlineReading& at) {
    return std::min(at.S(4).y, at.E(4).y) - std::max(at.S(3).y, at.E(3).y);
}

}  // namespace

void appendPattern(ShapePattern& pattern, std::span<const ShapePatternSegment> segments) {
    for (const ShapePatternSegment& segment : segments) {
        // Both setters write to the segment added last, so addSegment must come before them.
        pattern.addSegment(segment.dx, segment.dy);
        if (segment.radiusGroup >= 0) {
            pattern.setRadiusGroup(segment.radiusGroup);
        }
        if (segment.angleGroup >= 0) {
            pattern.setAngleGroup(segment.angleGroup);
        }
    }
}

// P[0] is the lower left corner of the bottom flange. Group 1 is the root fillet, group 2 the fillet at the flange
// tips; the inner faces of the flanges slope alike.

void SectionTypeAnalyzer_I::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kIPattern);
}

// The symmetry tests come before the thickness and web depth, since those are read from one side
// only and stand for the whole section. Returning false lets the detector go on to the next
// analyser.
bool SectionTypeAnalyzer_I::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    at.slot(2) = at.x(3) - at.x(10);
    // The tolerances grow with the section: 200 gives 0.4, so small drawing differences between
    // the flanges do not reject a large profile.
    const double tx = at.W() / 500;
    const double ty = at.H() / 500;
    const bool flangesLineUp = agree(at.x(0), at.x(8), tx) && agree(at.x(1), at.x(6), tx);
    const bool webCentred =
        agree(at.x(10) - at.x(11), at.x(2) - at.x(3), tx) && agree(at.x(9) - at.x(8), at.x(5) - at.x(4), tx);
    const bool flangesAlike = agree(at.y(7) - at.y(8), at.y(11) - at.y(0), ty);
    if (!flangesLineUp || !webCentred || !flangesAlike) {
        return false;
    }
    const double quarter = at.W() * 0.25;
    // A sloping flange has no single thickness, so it is taken at the distance kept in slot 13
    // from the tip. With a quarter of 50, a tip of 8 and a slope whose tangent is 0.08, slot 12
    // becomes 8 + 0.08 * 50 = 12.
    at.slot(12) = at.A(1) > 0.001 ? (at.y(6) - at.y(5)) + std::tan(at.A(1)) * quarter : at.y(7) - at.y(8);
    at.slot(13) = quarter;
    at.slot(1) = straightWebDepth(at);
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_I::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    // Slots 12 and 13 belong together: the flange thickness and the distance from the tip at which
    // it holds. Changing where one is measured means changing the other.
    return std::make_unique<StructuralSectionGeneralI>(s[11], s[0], s[12], s[13], dim.getRadius(2), 0, dim.getAngle(1),
                                                       s[2], dim.getRadius(1), 0, 0, 0, nullptr);
}

// The web stands on the left, the flanges point along +X. Group 3 is the outer corners of the web's back, which only a
// bent channel rounds.

void SectionTypeAnalyzer_C::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kCPattern);
}

bool SectionTypeAnalyzer_C::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    // Corners 1 and 6 are the outer ends of the lower and upper flange, so flanges of unequal
    // length are turned away here.
    if (!agree(at.x(1), at.x(6))) {
        return false;
    }
    // Each flange's thickness at half the width, from its tip and the slope of its inner face.
    const double top = (at.y(6) - at.y(5)) + (at.y(5) - at.y(4)) * ((at.x(6) - at.x(7)) * 0.5 / (at.x(6) - at.x(4)));
    // The inner face rises from tip to root over the overhang, and similar triangles give its
    // share at half the width. For a width of 100, a web of 10, a tip of 8 and a rise of 9, the
    // flange measures 8 + 9 * 50 / 90 = 13 there.
    const double bottom = (at.y(2) - at.y(1)) + (at.y(3) - at.y(2)) * ((at.x(1) - at.x(0)) * 0.5 / (at.x(1) - at.x(3)));
    if (!agree(top, bottom)) {
        return false;
    }
    const double half = at.W() * 0.5;
    // On a sloping flange the thickness is worked out again from the angle, so that it matches the
    // angle handed to the section. At 0.001 or less the thickness measured above serves.
    at.slot(12) = at.A(1) > 0.001 ? (at.y(6) - at.y(5)) + std::tan(at.A(1)) * half : top;
    at.slot(13) = half;
    at.slot(2) = at.x(3) - at.x(0);
    at.slot(1) = straightWebDepth(at);
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_C::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    const double inner = dim.getRadius(1);
    const double back = dim.getRadius(3);
    // A bent sheet has parallel faces and concentric bends, so the outer radius must equal the
    // thickness plus the inner one: a thickness of 6 and an inner radius of 6 need a back radius
    // of 12.
    const bool bent = std::abs(dim.getAngle(1)) < 1e-5 && std::abs(inner) >= 1e-5 && std::abs(back) >= 1e-5 &&
                      agree(s[12] + inner, back, 0.0001);
    if (bent) {
        // A bent channel takes one thickness for web and flanges, so differing ones cannot be
        // expressed. A null result does not pass the shape on: the detector stops with Failure.
        if (!agree(s[12], s[2])) {
            return nullptr;
        }
        return std::make_unique<StructuralSectionGeneralC>(s[11], s[0], s[12], 0, inner, 0, 0, 0, nullptr);
    }
    if (std::abs(back) < 1e-5) {
        return std::make_unique<StructuralSectionGeneralU>(s[11], s[0], s[12], s[13], dim.getRadius(2), 0,
                                                           dim.getAngle(1), s[2], inner, 0, 0, 0, nullptr);
    }
    // Left over is a rounded back that fits no bend, such as a radius of 10 where thickness and
    // inner radius add up to 12.
    return nullptr;
}

// P[0] is the heel, P[3] the root between the legs. The measurement finds the heel wherever it lies.

void SectionTypeAnalyzer_L::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kLPattern);
}

// The legs are measured from the box around the outline instead of from corner numbers, which
// would hold for one position of the heel only. The box corners that the outline touches tell on
// which side each leg lies.
bool SectionTypeAnalyzer_L::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    const Shape& outline = sec.outer;
    const Envelope2D box = boundingBoxOf(outline.points);
    const double ex = box.width() * 1e-5;
    const double ey = box.height() * 1e-5;
    double innerX = box.minX;
    double innerY = box.minY;
    // The box is flat, so the first point lends its z to the box corners; the comparison below
    // takes all three coordinates into account.
    const double z = outline.points.empty() ? 0 : outline.at(0).z;
    bool topRight = false;
    bool topLeft = false;
    bool bottomRight = false;
    for (const ShapePoint& corner : outline.points) {
        const XYZ& p = corner.point;
        // A corner strictly between the left and right edges lies on the inner face of the upright
        // leg. Several corners may qualify, and the last one wins; the same goes for y and the
        // flat leg.
        if (p.x > box.minX + ex && p.x < box.maxX - ex) {
            innerX = p.x;
        }
        if (p.y > box.minY + ey && p.y < box.maxY - ey) {
            innerY = p.y;
        }
        topRight = topRight || SectionGeometry::areEqual(p, {box.maxX, box.maxY, z});
        topLeft = topLeft || SectionGeometry::areEqual(p, {box.minX, box.maxY, z});
        bottomRight = bottomRight || SectionGeometry::areEqual(p, {box.maxX, box.minY, z});
    }
    // Both right-hand box corners are filled only when the upright leg stands on the right. For a
    // box from 0 to 100 with innerX at 90, the leg is then 100 - 90 = 10 thick; with the leg on
    // the left and innerX at 10, it is 10 - 0.
    at.slot(2) = topRight && bottomRight ? box.maxX - innerX : innerX - box.minX;
    // The same choice for the flat leg: both upper corners are filled only when it lies at the
    // top.
    at.slot(12) = topRight && topLeft ? box.maxY - innerY : innerY - box.minY;
    at.slot(1) = box.height() - at.slot(12);
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_L::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    const double root = dim.getRadius(1);
    const double heel = dim.getRadius(4);
    // One thickness and concentric bends mark a bent angle: with 5 thick legs and a root radius of
    // 5, the heel must be 10.
    if (agree(s[12], s[2]) && heel != 0 && root != 0 && agree(s[12] + root, heel)) {
        return std::make_unique<StructuralSectionGeneralLA>(s[11], s[0], s[12], 0, root, 0, 0, 0, nullptr);
    }
    // Comparing with exactly 0 works for a group without an entry, because getRadius returns 0 for
    // it. A sharp heel allows the two legs different thicknesses, which slots 12 and 2 carry
    // separately.
    if (heel == 0) {
        return std::make_unique<StructuralSectionGeneralW>(s[11], s[0], s[12], s[2], root, dim.getRadius(2),
                                                           dim.getRadius(3), 0, 0, nullptr);
    }
    return nullptr;
}

// The stem hangs down from the flange; segment 0 is the stem's free end. Group 3 rounds the stem's end, group 1 is the
// root and group 2 the flange tips. The stem's faces slope alike, and so do the flange's undersides.

void SectionTypeAnalyzer_T::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kTPattern);
}

bool SectionTypeAnalyzer_T::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    // The flange must overhang the stem equally on both sides, because one set of values describes
    // both halves.
    if (!agree(at.x(7) - at.x(6), at.x(3) - at.x(2))) {
        return false;
    }
    const double flangeWidth = at.x(4) - at.x(5);
    // This interpolates as for the channel, but at a quarter of the flange width from the tip. A
    // flange 200 wide with an overhang of 95, a tip of 8 and a rise of 9.5 gives 8 + 9.5 * 50 / 95
    // = 13.
    const double right = (at.y(4) - at.y(3)) + (at.y(3) - at.y(2)) * (flangeWidth * 0.25 / (at.x(3) - at.x(2)));
    const double left = (at.y(5) - at.y(6)) + (at.y(6) - at.y(7)) * (flangeWidth * 0.25 / (at.x(7) - at.x(6)));
    if (!agree(left, right)) {
        return false;
    }
    const double quarter = at.W() * 0.25;
    at.slot(12) = at.A(2) > 0.001 ? (at.y(4) - at.y(3)) + std::tan(at.A(2)) * quarter : right;
    at.slot(13) = quarter;
    // With a sharp end, the two bottom corners give the stem's thickness. With a rounded one, the
    // larger of two spans is taken: for a stem 10 thick with roundings of 2, the spans are 10 and
    // 6, and 10 is kept.
    if (at.R(3) == 0) {
        at.slot(2) = at.x(1) - at.x(0);
        at.slot(3) = 0;
    } else {
        // Where the roundings of the stem's end run out.
        at.slot(2) = std::max(std::abs(at.E(1).x - at.S(0).x), std::abs(at.S(1).x - at.E(0).x));
        // The absolute value gives the height of the rounding whichever of its two ends comes
        // first.
        at.slot(3) = std::abs(at.E(0).y - at.S(0).y);
    }
    // The straight depth runs from the stem's free end to the nearer end of the root rounding, so
    // the fillet's own height is left out.
    at.slot(1) = std::min(at.S(2).y, at.E(2).y) - at.y(1);
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_T::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    // The flange's angle, group 2, goes in before the stem's, group 1. All these arguments are
    // plain numbers, so a swapped pair would still compile.
    return std::make_unique<StructuralSectionGeneralT>(s[11], s[0], s[12], s[13], dim.getRadius(2), 0, dim.getAngle(2),
                                                       s[2], s[3], dim.getRadius(1), dim.getRadius(3), 0,
                                                       dim.getAngle(1), 0, 0, nullptr);
}

void SectionTypeAnalyzer_RectangularBar::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kRectanglePattern);
}

// Nothing is measured here, because createStructuralSection_ reads only slots 0 and 11, which must
// be filled by the time it runs.
bool SectionTypeAnalyzer_RectangularBar::fillSectionDimensions_(Section& /*sec*/, SectionDimensions& /*dim*/) const {
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_RectangularBar::createStructuralSection_(
    const SectionDimensions& dim) const {
    const auto& p = kNoProperties;
    return std::make_unique<StructuralSectionRectangleParameterized>(dim.slots[11], dim.slots[0], 0, 0, p[0], p[1],
                                                                     p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                                                                     p[10], p[11], p[12], p[13], p[14]);
}

// Group 1 is the outer corner radius, group 2 the inner one.

void SectionTypeAnalyzer_RectangularHollowConstant::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kHollowOuterPattern);
    // emplace_back returns the new hole pattern itself, so the segments are written in place.
    appendPattern(pattern.holes.emplace_back(), kHollowInnerPattern);
}

bool SectionTypeAnalyzer_RectangularHollowConstant::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    // front() on an empty list is undefined, so this test must stay ahead of the hole's box.
    if (sec.holes.empty()) {
        return false;
    }
    OutlineReading at(sec, dim);
    const Envelope2D hole = boundingBoxOf(sec.holes.front().points);
    const double wall = hole.minX - at.x(0);
    // The wall must be equally thick on all four sides. An outline from 0 to 100 with a hole from
    // 6 to 94 gives 6 on the left and 100 - 94 = 6 on the right.
    if (!agree(wall, hole.minY - at.y(1)) || !agree(wall, at.x(2) - hole.maxX) || !agree(wall, at.y(3) - hole.maxY)) {
        return false;
    }
    at.slot(4) = wall;
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_RectangularHollowConstant::createStructuralSection_(
    const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    // The inner radius is passed before the outer one, against the order of their group numbers.
    return std::make_unique<StructuralSectionGeneralH>(s[11], s[0], s[4], 0, dim.getRadius(2), dim.getRadius(1), 0, 0,
                                                       nullptr);
}

bool SectionTypeAnalyzer_RoundBar::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    double radius = 0;
    XYZ center;
    // An outline with a hole is refused first, which leaves round tubes to their own analyser
    // further down the list.
    if (!sec.holes.empty() || !sec.outer.validateCircle(&radius, &center)) {
        return false;
    }
    dim.slots[0] = 2 * radius;
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_RoundBar::createStructuralSection_(const SectionDimensions& dim) const {
    return std::make_unique<StructuralSectionGeneralS>(dim.slots[0], 0, 0, nullptr);
}

bool SectionTypeAnalyzer_RoundTube::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    double inner = 0;
    double outer = 0;
    XYZ innerCenter;
    XYZ outerCenter;
    // The size test comes first because front() needs a hole. The centres must also coincide,
    // since a single wall thickness cannot describe an eccentric bore.
    if (sec.holes.size() != 1 || !sec.holes.front().validateCircle(&inner, &innerCenter) ||
        !sec.outer.validateCircle(&outer, &outerCenter) || !SectionGeometry::areEqual(innerCenter, outerCenter)) {
        return false;
    }
    dim.slots[0] = 2 * outer;
    // Radii of 50 and 45 give a diameter of 100 and a wall of 5.
    dim.slots[4] = outer - inner;
    return true;
}

Owner<StructuralSection> SectionTypeAnalyzer_RoundTube::createStructuralSection_(const SectionDimensions& dim) const {
    return std::make_unique<StructuralSectionGeneralR>(dim.slots[0], dim.slots[4], 0, 0, 0, nullptr);
}

// The order of this list is the order of the attempts, and the first analyser that measures both
// ends decides the outcome. One inserted early can therefore take shapes away from those after it.
OwnerArr<SectionTypeAnalyzer> makeSectionTypeAnalyzers() {
    OwnerArr<SectionTypeAnalyzer> analyzers;
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_I>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_C>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_L>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_T>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_RectangularBar>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_RectangularHollowConstant>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_RoundBar>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_RoundTube>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_LwithLips>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_CwithLips>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_CwithFold>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_Z>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_ZwithLips>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_Sigma>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_SigmaWithLips>());
    analyzers.push_back(std::make_unique<SectionTypeAnalyzer_SigmaWithFold>());
    return analyzers;
}

}  // namespace trabeon
