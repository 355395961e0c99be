/*
 * Works out which stretches of a segment stay visible behind a set of flat patches. Patches are
 * first gathered, then reordered into a tree with a box for each range, and only then queried. A
 * query walks the tree, passes over ranges whose box cannot hide the segment, and lets the
 * remaining patches append hidden fractions to one shared list. The gaps between those fractions,
 * once sorted, are the answer.
 */
#include "graphics/display/Occluders.h"

#include <algorithm>

namespace brelm {
namespace {

constexpr double kSightTolerance = 1e-6;

bool mayHide(const Outline& box, const XYZ& from, const XYZ& to) {
    return box.max.z > std::min(from.z, to.z) + kSightTolerance &&
           intersectTwoIntervals(box.span(0), Interval::between(from.x, to.x), -kSightTolerance) &&
           intersectTwoIntervals(box.span(1), Interval::between(from.y, to.y), -kSightTolerance);
}

/// The fractions at which a value that runs straight from `atStart` to `atEnd` is negative.
Interval negativeStretch(double atStart, double atEnd) {
    if ((atStart < 0) == (atEnd < 0)) {
        return atStart < 0 ? Interval{0, 1} : Interval::empty();
    }
    // The signs differ here, so the divisor is not zero. From 2 to -6 the zero lies at 2 / 8 =
    // 0.25, and the negative stretch is 0.25 to 1.
    const double zero = atStart / (atStart - atEnd);
    return atStart < 0 ? Interval{0, zero} : Interval{zero, 1};
}

/// Where the whole line, shifted to its left, passes in and out of the rings; ascending.
Arr<double> ringCrossings(const Arr<Arr<XYZ>>& rings, const XYZ& from, const XYZ& to, double shift) {
    const XYZ chord = (to - from).withZ(0);
    const XYZ along = chord.unit();
    Arr<double> fractions;
    for (const Arr<XYZ>& ring : rings) {
        const XYZ* previous = &ring.back();
        for (const XYZ& point : ring) {
            const double before = vecCross2d(along, *previous - from) - shift;
            const double after = vecCross2d(along, point - from) - shift;
            // A point exactly on the line counts as not beyond it, so a closed ring gives an even
            // number of crossings, which can be taken in pairs.
            if ((before > 0) != (after > 0)) {
                const XYZ crossing = interpolate(*previous, point, before / (before - after));
                fractions.push_back((crossing - from).dot(chord) / chord.lengthSquared());
            }
            previous = &point;
        }
    }
    std::ranges::sort(fractions);
    return fractions;
}

}  // namespace

void Occluders::Patch::addHiddenParts(const XYZ& from, const XYZ& to, Arr<Interval>& hidden) const {
    const auto heightOf = [&](const XYZ& point) { return (point - rings[0][0]).dot(normal) + slack + kSightTolerance; };
    const Interval behind = negativeStretch(heightOf(from), heightOf(to));
    if (behind.isEmpty()) {
        return;
    }
    // A segment straight below a border is tested a hair to either side, so at least one of the
    // shifted lines runs inside the patch. The crossings of all rings are sorted together, so each
    // pair spans material and a hole falls between two pairs.
    for (double shift : {-kSightTolerance, kSightTolerance}) {
        const Arr<double> crossings = ringCrossings(rings, from, to, shift);
        for (size_t i = 1; i < crossings.size(); i += 2) {
            if (const Interval part = behind.common({crossings[i - 1], crossings[i]}); !part.isEmpty()) {
                hidden.push_back(part);
            }
        }
    }
}

void Occluders::add(Arr<Arr<XYZ>> rings, const XYZ& normal, double slack) {
    std::erase_if(rings, [](const Arr<XYZ>& ring) { return ring.size() < 3; });
    if (rings.empty() || almostZero(normal.z)) {
        return;
    }
    // The normal is turned towards the viewer, so a negative height means behind the patch
    // whichever way the rings were given.
    Patch& patch = m_patches.emplace_back(Patch{std::move(rings), normal.z > 0 ? normal : -normal, slack});
    for (const Arr<XYZ>& ring : patch.rings) {
        for (const XYZ& point : ring) {
            patch.box.addPoint(point);
        }
    }
}

void Occluders::index() {
    m_rangeBoxes.resize(m_patches.size());
    indexRange(0, m_patches.size());
}

Outline Occluders::indexRange(size_t begin, size_t end) {
    if (begin == end) {
        return {};
    }
    Outline centers;
    for (size_t i = begin; i < end; ++i) {
        centers.addPoint(m_patches[i].box.center());
    }
    // Splitting along the wider spread of the centres keeps the boxes of the two halves compact. A
    // range from 0 to 5 has its root at 2 and the halves 0 to 2 and 3 to 5.
    const int axis = centers.size().x >= centers.size().y ? 0 : 1;
    const size_t root = (begin + end) / 2;
    const auto first = m_patches.begin();
    std::ranges::nth_element(first + begin, first + root, first + end, {},
                             [axis](const Patch& patch) { return patch.box.center()[axis]; });

    Outline box = m_patches[root].box;
    box.add(indexRange(begin, root));
    box.add(indexRange(root + 1, end));
    return m_rangeBoxes[root] = box;
}

void Occluders::addHiddenParts(size_t begin, size_t end, const XYZ& from, const XYZ& to, Arr<Interval>& hidden) const {
    const size_t root = (begin + end) / 2;
    const bool allHidden = !hidden.empty() && hidden.back() == Interval{0, 1};
    // An empty range must be caught first, because its root may lie past the last box.
    if (begin == end || allHidden || !mayHide(m_rangeBoxes[root], from, to)) {
        return;
    }
    if (mayHide(m_patches[root].box, from, to)) {
        m_patches[root].addHiddenParts(from, to, hidden);
    }
    addHiddenParts(begin, root, from, to, hidden);
    addHiddenParts(root + 1, end, from, to, hidden);
}

Arr<Interval> Occluders::visibleParts(const XYZ& from, const XYZ& to) const {
    const double length = vecDist2d(from, to);
    if (length <= kSightTolerance) {
        return {};
    }
    Arr<Interval> hidden;
    addHiddenParts(0, m_patches.size(), from, to, hidden);
    std::ranges::sort(hidden, {}, &Interval::low);
    // This empty stretch at the end closes the last gap. Hidden parts 0.2 to 0.5 and 0.4 to 0.7
    // leave 0 to 0.2 and 0.7 to 1 visible.
    hidden.push_back({1, 1});

    Arr<Interval> visible;
    double reached = 0;
    for (const Interval& part : hidden) {
        if ((part.low - reached) * length > kSightTolerance) {
            visible.push_back({reached, part.low});
        }
        reached = std::max(reached, part.high);
    }
    return visible;
}

}  // namespace brelm
