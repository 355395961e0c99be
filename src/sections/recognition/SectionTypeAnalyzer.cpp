/*
 * Matches the outlines at a member's end against a section type's edge pattern and then measures
 * both ends. fitSectionPattern tries the outer outline, as given and then reversed, and after it
 * the holes; for one outline, isShapeCompatible_ tries the starting corners in turn, with a frame
 * whose x runs along the edge that leaves the corner. A match leaves the radius and slope of the
 * groups on the outline, and getParametricDescription copies them into the dimensions, so fitting
 * has to come before measuring.
 */
#include "sections/recognition/SectionTypeAnalyzer.h"

#include <algorithm>
#include <cmath>

#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

using SectionGeometry::areEqual;

/// Nothing for an edge of no length, which matches no segment.
std::optional<XYZ> edgeDirection(const Shape& shape, int edge) {
    // The modulo closes the outline: with 4 points, edge 3 runs from point 3 back to point 0.
    const XYZ along = shape.at((edge + 1) % shape.size()) - shape.at(edge);
    if (along.withZ(0).length() <= 1e-12) {
        return std::nullopt;
    }
    return along.unit();
}

/// A group's value, where one is given, must agree with the value found; else it becomes the group's value.
bool agreesWithGroup(GroupValues& groups, int group, double value, double tolerance) {
    // The first value found is the reference, not an average. At a tolerance of 0.0001, a first
    // radius of 0.012 accepts 0.01205 and refuses 0.0122.
    const auto found = groups.find(group);
    if (found != groups.end()) {
        return std::abs(found->second - value) <= tolerance;
    }
    groups[group] = value;
    return true;
}

/// A group whose corners are sharp, or whose edges follow their directions exactly.
bool agreesWithZero(GroupValues& groups, int group) {
    const auto found = groups.find(group);
    if (found != groups.end() && std::abs(found->second) > 1e-9) {
        return false;
    }
    // Writing 0 binds the corners still to come: a radius of 0.005 met later in this group is more
    // than 0.0001 away and is refused.
    groups[group] = 0;
    return true;
}

// Walks the outline once from `start` and pairs its edges with the pattern's segments in order.
// Both must have the same count, as the segments are read by the outline's index. When it returns
// false, the groups may be partly filled.
bool matchesFrom(const Shape& shape, const ShapePattern& pattern, int start, const Trf& inverse, GroupValues& radii,
                 GroupValues& angles) {
    const int count = shape.size();
    for (int j = 0; j < count; ++j) {
        const int edge = (start + j) % count;
        const ShapePatternSegment& segment = pattern.segments[j];
        const std::optional<XYZ> along = edgeDirection(shape, edge);
        if (!along) {
            return false;
        }
        const XYZ direction = inverse.transformVector(*along).withZ(0);
        const XYZ wanted{segment.dx, segment.dy, 0};
        // The diagonals of a pattern are not unit vectors, so the angle comes from both products.
        const double angle =
            std::atan2(std::abs(direction.x * wanted.y - direction.y * wanted.x), direction.dot(wanted));
        // An edge that does not equal its direction needs a slope group and at most 0.53 radians,
        // about 30 degrees. A diagonal such as (1, 1) has length 1.414 and cannot equal a unit
        // vector, so it needs a group even when followed exactly. An edge running backwards has a
        // negative dot product, hence an angle above 1.57, and fails.
        if (!areEqual(direction, wanted) && (segment.angleGroup < 0 || angle > 0.53)) {
            return false;
        }
        const double radius = std::abs(shape.points[(edge + 1) % count].radius);
        if (radius > 0) {
            if (segment.radiusGroup < 0 || !agreesWithGroup(radii, segment.radiusGroup, radius, 0.0001)) {
                return false;
            }
        } else if (segment.radiusGroup >= 0 && !agreesWithZero(radii, segment.radiusGroup)) {
            return false;
        }
        if (angle <= 0.0001) {
            if (segment.angleGroup >= 0 && !agreesWithZero(angles, segment.angleGroup)) {
                return false;
            }
        } else if (segment.angleGroup < 0 || !agreesWithGroup(angles, segment.angleGroup, angle, 0.0001)) {
            return false;
        }
    }
    return true;
}

// Replaces the whole object, so a mirrored flag set by an earlier attempt does not carry over.
void resetTransformation(SectionTransformation& trf) {
    trf = SectionTransformation();
}

}  // namespace

void SectionTypeAnalyzer::fillShapePattern(SectionPattern* pattern) const {
    requireNonNull(pattern, "pattern");
    // addSegment appends, so without the clearing a second fill would add to the first.
    pattern->outer.segments.clear();
    pattern->holes.clear();
    fillShapePattern_(*pattern);
}

bool SectionTypeAnalyzer::fillSectionDimensions(Section* sec, SectionDimensions* dim) const {
    requireNonNull(sec, "sec");
    requireNonNull(dim, "dim");
    return fillSectionDimensions_(*sec, *dim);
}

Owner<StructuralSection> SectionTypeAnalyzer::createStructuralSection(SectionDimensions* dim) const {
    return createStructuralSection_(requireNonNull(dim, "dim"));
}

bool SectionTypeAnalyzer::isShapeCompatible(Shape& shape, const ShapePattern& pattern, SectionTransformation* trf,
                                            int* indexStart) {
    requireNonNull(trf, "trf");
    requireNonNull(indexStart, "indexStart");
    resetTransformation(*trf);
    *indexStart = 0;
    Trf placed = trf->getTrf();
    const bool compatible = isShapeCompatible_(shape, pattern, placed, *indexStart);
    // Handed back on failure too, when it may hold the last frame tried and `*indexStart` is -1.
    // Read either one after true alone.
    trf->setTrf(placed);
    return compatible;
}

bool SectionTypeAnalyzer::isShapeCompatible_(Shape& shape, const ShapePattern& pattern, Trf& trf, int& indexStart) {
    indexStart = -1;
    const int count = shape.size();
    if (count < 3 || count != pattern.size()) {
        return false;
    }
    for (int start = 0; start < count; ++start) {
        // Fresh for this starting corner, so values gathered by a failed attempt do not bind the
        // next.
        GroupValues radii;
        GroupValues angles;
        const std::optional<XYZ> first = edgeDirection(shape, start);
        if (!first) {
            continue;
        }
        const XYZ x = first->withZ(0).unit();
        // z cross x gives y, a right-handed frame. For an edge along (0, 1), x is (0, 1) and y is
        // (-1, 0), and the inverse turns the edge to (1, 0). Segment 0 of a pattern therefore has
        // to point along +x.
        trf.basis = {x, kZAxis.cross(x), kZAxis};
        const Trf inverse = trf.inverse();
        if (!matchesFrom(shape, pattern, start, inverse, radii, angles)) {
            continue;
        }
        indexStart = start;
        shape.radiusByGroup = std::move(radii);
        shape.angleByGroup = std::move(angles);
        // The box is taken in the turned frame and its middle turned back: a box from (0, 0) to
        // (0.2, 0.4) gives (0.1, 0.2). The origin is assigned last, because the inverse and
        // transformPoint work with the origin held until then.
        const Envelope2D box = boundingBoxOf(shape.points, inverse);
        const XYZ center = trf.transformPoint({(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0});
        trf.origin = center.withZ(0);
        return true;
    }
    return false;
}

bool SectionTypeAnalyzer::fitSectionPattern(Section* sec, SectionTransformation* trf) const {
    requireNonNull(sec, "sec");
    requireNonNull(trf, "trf");
    resetTransformation(*trf);
    if (sec->outer.size() != m_pattern.outer.size() || sec->holes.size() != m_pattern.holes.size()) {
        return false;
    }
    // Matching writes groups to the outlines and reorders their points before all holes are known
    // to fit, so a copy is kept to put the end back.
    const Section kept = *sec;
    int start = 0;
    if (!isShapeCompatible(sec->outer, m_pattern.outer, trf, &start)) {
        Shape reversed = sec->outer;
        reversed.reverse();
        if (!isShapeCompatible(reversed, m_pattern.outer, trf, &start)) {
            *sec = kept;
            return false;
        }
        sec->outer = std::move(reversed);
        // Has to follow the match, because isShapeCompatible resets the transform when it starts.
        trf->setMirrored(true);
    }
    sec->outer.rotateToStart(start);

    for (Shape& hole : sec->holes) {
        bool matched = false;
        for (const ShapePattern& holePattern : m_pattern.holes) {
            if (holePattern.size() != hole.size()) {
                continue;
            }
            // A hole's own frame is dropped; `trf` stays the frame of the outer outline.
            SectionTransformation scratch;
            int holeStart = 0;
            if (isShapeCompatible(hole, holePattern, &scratch, &holeStart)) {
                matched = true;
            } else {
                Shape reversed = hole;
                reversed.reverse();
                if (isShapeCompatible(reversed, holePattern, &scratch, &holeStart)) {
                    hole = std::move(reversed);
                    matched = true;
                }
            }
            if (matched) {
                hole.rotateToStart(holeStart);
                break;
            }
        }
        if (!matched) {
            *sec = kept;
            return false;
        }
    }
    return true;
}

bool SectionTypeAnalyzer::getParametricDescription(ElementSections* es, ElementSectionsDimensions* dim) const {
    requireNonNull(es, "es");
    requireNonNull(dim, "dim");
    for (int end = 0; end < 2; ++end) {
        Section& section = es->ends[end];
        SectionDimensions& measured = dim->ends[end];
        if (usesShapePattern()) {
            const Envelope2D box = boundingBoxOf(section.outer.points);
            // A width or height that is already nonzero is kept.
            if (measured.slots[11] == 0) {
                measured.slots[11] = box.width();
            }
            if (measured.slots[0] == 0) {
                measured.slots[0] = box.height();
            }
            measured.radiusByGroup = section.outer.radiusByGroup;
            measured.angleByGroup = section.outer.angleByGroup;
            for (const Shape& hole : section.holes) {
                for (const auto& [group, value] : hole.radiusByGroup) {
                    // Holes share the group numbers of the outer outline and are written later, so
                    // they win: with group 0 at 0.012 outside and at 0.008 in a hole, 0.008 stays.
                    measured.radiusByGroup[group] = value;
                }
                for (const auto& [group, value] : hole.angleByGroup) {
                    measured.angleByGroup[group] = value;
                }
            }
        }
        if (!fillSectionDimensions(&section, &measured)) {
            return false;
        }
    }
    return true;
}

bool dimensionsAgree(const SectionDimensions& a, const SectionDimensions& b) {
    const auto sameGroups = [](const GroupValues& x, const GroupValues& y) {
        // A group present at one end alone makes the ends differ, even when its value is 0.
        return std::ranges::equal(
            x, y, [](const auto& p, const auto& q) { return p.first == q.first && areEqual(p.second, q.second); });
    };
    if (!sameGroups(a.radiusByGroup, b.radiusByGroup) || !sameGroups(a.angleByGroup, b.angleByGroup)) {
        return false;
    }
    // Slots 3, 10, 13 and 22 to 25 are left out of the comparison.
    constexpr std::array kCompared{0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21};
    return std::ranges::all_of(kCompared, [&](int slot) { return areEqual(a.slots[slot], b.slots[slot]); });
}

}  // namespace trabeon
