/*
 * Grows, cuts, transforms and compares axis-aligned boxes. A box is empty when its min exceeds its
 * max on some axis, and since arithmetic on such corners could yield a box that looks real, the
 * methods treat emptiness as a case of its own. Points and transformed corners are gathered
 * through the same joining of two boxes, which starts from an empty one.
 */
#include "geometry/Outline.h"

#include <algorithm>
#include <ostream>

#include "geometry/Trf.h"

namespace brelm {

Outline Outline::around(const XYZ& a, const XYZ& b) {
    Outline box{a, a};
    box.addPoint(b);
    return box;
}

void Outline::addPoint(const XYZ& point) {
    add({point, point});
}

void Outline::add(const Outline& other) {
    // Empty boxes may have ordinary corners: one running from 5 down to 3 would otherwise stretch
    // a span of 0 to 1 up to 3.
    if (other.isEmpty()) {
        return;
    }
    if (isEmpty()) {
        *this = other;
        return;
    }
    min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
    max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
}

// A negative margin beyond half the size leaves the box empty: 0 to 2 with -1.5 becomes 1.5 to
// 0.5.
void Outline::addMargin(double margin) {
    if (!isEmpty()) {
        min -= {margin, margin, margin};
        max += {margin, margin, margin};
    }
}

void Outline::inflate(double factor) {
    if (!isEmpty()) {
        const XYZ half = size() * (factor / 2);
        // Sorts the corners, so a negative factor acts like its absolute value.
        setOutline(center() - half, center() + half);
    }
}

bool Outline::setToIntersection(const Outline& other) {
    // Spans 0 to 2 and 3 to 5 give 3 to 2, hence empty; touching boxes keep a zero thickness and
    // count as meeting.
    for (int axis = 0; axis < 3; ++axis) {
        const Interval common = span(axis).common(other.span(axis));
        min[axis] = common.low;
        max[axis] = common.high;
    }
    if (isEmpty()) {
        makeEmpty();
    }
    return !isEmpty();
}

Outline Outline::withMargin(double margin) const {
    Outline grown = *this;
    grown.addMargin(margin);
    return grown;
}

Outline Outline::transformed(const Trf& trf) const {
    Outline image;
    // An empty box adds no corner, so its image stays empty.
    for (int corner = 0; corner < 8 && !isEmpty(); ++corner) {
        image.addPoint(trf.transformPoint(getCorner(corner)));
    }
    return image;
}

bool Outline::contains(const XYZ& point, double tolerance) const {
    return !isEmpty() && span(0).contains(point.x, tolerance) && span(1).contains(point.y, tolerance) &&
           span(2).contains(point.z, tolerance);
}

bool Outline::containsOtherOutline(const Outline& other, double tolerance) const {
    // Two opposite corners suffice, as both boxes follow the axes.
    return !other.isEmpty() && contains(other.min, tolerance) && contains(other.max, tolerance);
}

bool Outline::intersects(const Outline& other, double tolerance) const {
    return min.x - tolerance <= other.max.x && other.min.x <= max.x + tolerance &&  //
           min.y - tolerance <= other.max.y && other.min.y <= max.y + tolerance &&  //
           min.z - tolerance <= other.max.z && other.min.z <= max.z + tolerance &&  //
           !isEmpty() && !other.isEmpty();
}

bool Outline::isAlmostEqual(const Outline& other, double tolerance) const {
    // Two empty boxes are equal whatever their corners.
    if (isEmpty() || other.isEmpty()) {
        return isEmpty() == other.isEmpty();
    }
    return vecAlmostEqual(min, other.min, tolerance) && vecAlmostEqual(max, other.max, tolerance);
}

std::ostream& operator<<(std::ostream& out, const Outline& box) {
    return box.isEmpty() ? out << "[empty]" : out << '[' << box.min << " to " << box.max << ']';
}

}  // namespace brelm
