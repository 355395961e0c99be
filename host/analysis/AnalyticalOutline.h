// Where and how an analytical model has changed: a box around its old and its new geometry, smaller boxes within that
// one, and flags.
#pragma once

#include "foundation/Containers.h"
#include "geometry/Outline.h"

namespace brelm {

class GCurve;

class AnalyticalOutline {
public:
    enum Change { kNew = 1, kChangedInPlan = 2, kChangedInHeight = 4, kAllChanges = 7 };

    AnalyticalOutline() = default;
    explicit AnalyticalOutline(const Outline& outline, int changeFlags = 0)
        : m_outline(outline), m_changeFlags(changeFlags) {}

    const Outline& getOutline() const { return m_outline; }
    const Arr<Outline>& getSubOutlines() const { return m_subOutlines; }
    /// Also grows the whole to hold it.
    void addSubOutline(const Outline& outline);
    /// With sub-outlines one of them must meet the box; without any, the whole.
    bool outlinesIntersect(const Outline& box, double tolerance = kEpsilon) const;

    int getChangeFlags() const { return m_changeFlags; }
    void addChangeFlags(int flags) { m_changeFlags |= flags; }
    bool isNew() const { return (m_changeFlags & kNew) != 0; }
    bool getXYChange() const { return (m_changeFlags & kChangedInPlan) != 0; }
    bool getZChange() const { return (m_changeFlags & kChangedInHeight) != 0; }

    /// The boxes of what differs between two curves, either of which may be null.
    static Arr<Outline> determineCurveChangeOutlines(const GCurve* first, const GCurve* second);

private:
    Outline m_outline;
    Arr<Outline> m_subOutlines;
    int m_changeFlags = 0;
};

}  // namespace brelm
