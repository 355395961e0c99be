// What one end or edge of an analytical model is to move onto, in plan or in height. The model's adjust step asks, and
// its analytical cell fills in the geometry of the leader.
#pragma once

#include <optional>

#include "geometry/curves/GLine.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

class AnalyticalAutodetectTarget {
public:
    /// End 1 is also the top of a column or a wall.
    static AnalyticalAutodetectTarget inPlan(int end = 0, double tolerance = kHuge) { return {true, end, tolerance}; }
    static AnalyticalAutodetectTarget inHeight(int end = 0, double tolerance = kHuge) {
        return {false, end, tolerance};
    }

    bool isXY() const { return m_xy; }
    int getEnd() const { return m_end; }
    bool isTop() const { return m_end == 1; }

    /// Nothing moves further than this, in feet.
    double getTolerance() const { return m_tolerance; }
    void setTolerance(double tolerance) { m_tolerance = tolerance; }

    // Each getter answers null while the target has no such thing.

    const Surface* getSurface() const { return m_surface.get(); }
    const Plane* getPlane() const { return dynamic_cast<const Plane*>(m_surface.get()); }
    void setSurface(Owner<Surface> surface) { m_surface = std::move(surface); }
    /// The curve or the line. It counts as going on beyond its ends.
    const GCurve* getCurve() const { return m_line ? &*m_line : m_curve.get(); }
    const GLine* getLine() const { return m_line ? &*m_line : dynamic_cast<const GLine*>(m_curve.get()); }
    void setCurve(Owner<GCurve> curve) {
        m_curve = std::move(curve);
        m_line.reset();
    }
    /// Nearly every leader is a line, which the target keeps in itself rather than in a block of its own.
    void setLine(const GLine& line) {
        m_line = line;
        m_curve.reset();
    }

    /// The box of the leader. An empty box or null stands for none.
    const Outline* getOutline() const { return m_outline.isEmpty() ? nullptr : &m_outline; }
    void setOutline(const Outline& outline) { m_outline = outline; }
    void setOutline(const Outline* outline) { m_outline = outline ? *outline : Outline{}; }
    void setOutline(const std::optional<Outline>& outline) { m_outline = outline.value_or(Outline{}); }

    ElementId getTargetElementId() const { return m_targetElementId; }
    void setTargetElementId(ElementId id) { m_targetElementId = id; }

    /// Drops the geometry, the outline and the leader.
    void clearTarget() { *this = {m_xy, m_end, m_tolerance}; }

    /// Where the point comes to lie on the target, moving only in plan or only in height. Nothing when that is beyond
    /// the tolerance or there is no such place. In plan it meets a surface along `along` if that is near enough; in
    /// height it meets a curve along `along` when that is not level (the line of a slanted member), else straight up or
    /// down.
    std::optional<XYZ> reach(const XYZ& point, const XYZ& along = {}) const;

private:
    AnalyticalAutodetectTarget(bool xy, int end, double tolerance) : m_xy(xy), m_end(end), m_tolerance(tolerance) {}

    bool m_xy;
    int m_end;
    double m_tolerance;
    Owner<Surface> m_surface;
    Owner<GCurve> m_curve;
    std::optional<GLine> m_line;
    Outline m_outline;
    ElementId m_targetElementId;
};

}  // namespace brelm
