// A chain of curves, each starting where the one before ends. It is closed when the last returns to the first.
#pragma once

#include <span>

#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

/// Hands out the tags of the curves that trimming puts into gaps.
class GapTagHelper {
public:
    virtual ~GapTagHelper() = default;
    virtual int newTag() = 0;
};

struct TrimCurvesOptions {
    /// The last curve is not to meet the first.
    bool open = false;
    /// With a helper, neighbours that never meet are joined by a line; without one they fail the trim.
    GapTagHelper* gapTagHelper = nullptr;
};

enum class Containment { Outside, Inside, OnBoundary };

class CurveLoop final : public AObject {
public:
    static const PersistentClass<CurveLoop, AObject> kClass;

    /// Lets `for (const GCurve& curve : loop)` walk the curves.
    template <class Curve>
    struct Iterator {
        const Owner<GCurve>* at;
        Curve& operator*() const { return **at; }
        void operator++() { ++at; }
        bool operator==(const Iterator&) const = default;
    };

    CurveLoop() = default;
    explicit CurveLoop(OwnerArr<GCurve> curves) : m_curves(std::move(curves)) {}
    CurveLoop(const CurveLoop& other) : CurveLoop(copyCurves(other.m_curves)) {}
    CurveLoop(CurveLoop&&) = default;
    CurveLoop& operator=(const CurveLoop& other) { return *this = CurveLoop(other); }
    CurveLoop& operator=(CurveLoop&&) = default;
    /// The closed loop of lines through the corners.
    static CurveLoop polygon(const Arr<XYZ>& corners);
    /// Two half circles, counter-clockwise about the normal.
    static CurveLoop circle(const XYZ& center, double radius, const XYZ& normal = kZAxis);
    Owner<CurveLoop> copy() const { return std::make_unique<CurveLoop>(*this); }

    int numCurves() const { return static_cast<int>(m_curves.size()); }
    bool isEmpty() const { return m_curves.empty(); }
    const GCurve& operator[](int index) const { return *m_curves[index]; }
    GCurve& operator[](int index) { return *m_curves[index]; }
    /// Null for an empty loop.
    const GCurve* first() const { return isEmpty() ? nullptr : m_curves.front().get(); }
    const GCurve* last() const { return isEmpty() ? nullptr : m_curves.back().get(); }
    const OwnerArr<GCurve>& getCurves() const { return m_curves; }
    Iterator<const GCurve> begin() const { return {m_curves.data()}; }
    Iterator<const GCurve> end() const { return {m_curves.data() + m_curves.size()}; }
    Iterator<GCurve> begin() { return {m_curves.data()}; }
    Iterator<GCurve> end() { return {m_curves.data() + m_curves.size()}; }

    // None of these checks that the curves join.
    void append(Owner<GCurve> curve) { m_curves.push_back(std::move(curve)); }
    void append(const GCurve& curve) { append(curve.copy()); }
    void prepend(Owner<GCurve> curve) { m_curves.insert(m_curves.begin(), std::move(curve)); }
    Owner<GCurve> remove(int index);
    /// Rotates the order so that the curve at `index` comes first.
    void startAt(int index);

    /// The start of the first curve (0) or the end of the last (1). The loop must not be empty.
    XYZ getEnd(int end) const { return end == 0 ? first()->getEnd(0) : last()->getEnd(1); }
    /// Whether the ends lie further apart than kVertexTolerance. An empty loop is open.
    bool isOpen() const;
    /// Whether each curve starts within kVertexTolerance of where the one before ends.
    bool isContinuous() const;
    double length() const;
    double exactLengthSlowlyComputed() const { return length(); }
    Outline getOutline(const Trf& trf = {}) const;

    /// Exact for lines, arcs and ellipses. Its length is the area of a flat loop, which runs counter-clockwise about
    /// it. An open loop is closed by a line.
    XYZ getAreaVector() const;
    /// The area seen along the normal; negative for a clockwise loop.
    double getSignedArea(const XYZ& normal = kZAxis) const { return getAreaVector().dot(normal.unit()); }
    bool isCCW(const XYZ& normal = kZAxis) const { return getSignedArea(normal) > 0; }
    /// Through the loop's start, with the normal about which it runs counter-clockwise. Nothing for a loop that is not
    /// flat, or that lies on one line.
    std::optional<Plane> getPlane() const;
    /// The loop's plane, or else the cylinder of one of its arcs that holds all of it, or null.
    Owner<Surface> makeSurface() const;
    /// Where the point lies, seen along the normal.
    Containment classifyPoint(const XYZ& point, const XYZ& normal = kZAxis, double tolerance = kEpsilon) const;
    /// Whether it is a closed rectangle in the plane; a side may consist of several lines.
    bool isCurveLoopRectangular(const Plane& plane) const;

    /// Reverses the order and every curve.
    void flip();
    void transformLoop(const Trf& trf);
    void move(const XYZ& offset) { transformLoop(Trf::translation(offset)); }
    /// Turns curves round so that each starts where the one before ends. False when gaps remain.
    bool flipCurvesToMakeContinuous();
    /// Shortens or lengthens the curves to where each meets the next, and drops a curve of which nothing is left.
    /// False, changing nothing, when neighbours do not meet or the loop would turn inside out.
    bool trimCurvesToNbrs(const TrimCurvesOptions& options = {});

    void rebind(Rebind cause) override;

private:
    OwnerArr<GCurve> m_curves;
};

/// The loop's tessellation points, each once; a closed loop ends with its first point again.
Arr<XYZ> polyLineFromCurveLoop(const CurveLoop& loop, const TessellationTols& tols = {});

OwnerArr<CurveLoop> copyLoops(const OwnerArr<CurveLoop>& loops);

}  // namespace brelm
