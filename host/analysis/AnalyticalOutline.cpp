/*
 * Collects the boxes of an edit and tests other boxes against them. addSubOutline keeps each small
 * box within the whole, so a test may go by the small boxes alone once there is one.
 */
#include "analysis/AnalyticalOutline.h"

#include <algorithm>

#include "geometry/curves/GCurve.h"

namespace brelm {

void AnalyticalOutline::addSubOutline(const Outline& outline) {
    const auto holdsIt = [&](const Outline& sub) { return sub.containsOtherOutline(outline); };
    if (outline.isEmpty() || std::ranges::any_of(m_subOutlines, holdsIt)) {
        return;
    }
    m_outline.add(outline);
    // An outline that nobody clears must not grow with every edit.
    constexpr std::size_t kMostSubOutlines = 32;
    if (m_subOutlines.size() < kMostSubOutlines) {
        m_subOutlines.push_back(outline);
    } else {
        // Box 33 and later ones widen the last box, so no changed place is lost, only precision.
        m_subOutlines.back().add(outline);
    }
}

bool AnalyticalOutline::outlinesIntersect(const Outline& box, double tolerance) const {
    const auto meets = [&](const Outline& outline) { return outline.intersects(box, tolerance); };
    return m_subOutlines.empty() ? meets(m_outline) : std::ranges::any_of(m_subOutlines, meets);
}

Arr<Outline> AnalyticalOutline::determineCurveChangeOutlines(const GCurve* first, const GCurve* second) {
    Arr<Outline> outlines;
    if (first && second && curvesAreAlmostEqual(*first, *second)) {
        return outlines;
    }
    // Two nulls add nothing, and a single curve gives one box.
    for (const GCurve* curve : {first, second}) {
        if (curve) {
            outlines.push_back(curve->getOutline());
        }
    }
    return outlines;
}

}  // namespace brelm
