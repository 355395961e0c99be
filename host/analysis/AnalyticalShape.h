// The geometry of an analytical model at one stage: curves, or loops on a surface. It does not change once a step has
// stored it, so undo shares it.
#pragma once

#include <array>

#include "foundation/FunctionRef.h"
#include "foundation/InlineOwnerArr.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class Face;
class Geometry;

class AnalyticalShape {
public:
    static const PersistentClass<AnalyticalShape> kClass;

    AnalyticalShape();
    AnalyticalShape(AnalyticalShape&&) noexcept;
    AnalyticalShape& operator=(AnalyticalShape&&) noexcept;
    ~AnalyticalShape();
    AnalyticalShape copy() const;

    /// The curves, then those of the loops.
    Arr<const GCurve*> getMainCurves() const;
    /// The same curves, one at a time, with no list made of them.
    void forEachMainCurve(FunctionRef<void(const GCurve*)> visit) const;
    void forEachMainCurveForWrite(FunctionRef<void(GCurve&)> visit);
    /// Exact. Empty for a shape that has nothing.
    Outline getOutline() const;
    /// The part of the surface within the loops, made on first request. Null without a surface.
    const Face* getFace() const;
    void move(const XYZ& offset);

    /// The flags of `AnalyticalOutline` for the way from the other shape to this one; 0 when both lie alike.
    int getChangesFrom(const AnalyticalShape& other) const;
    /// Also in their tags and their approximations.
    bool isSameAs(const AnalyticalShape& other) const;
    /// Throws CorruptDataException for a null curve or loop, which only a damaged file holds.
    void requireWhole() const;

    /// Most shapes are one line, which the array keeps in itself.
    InlineOwnerArr<GCurve> curves;
    /// The outer loop first.
    OwnerArr<CurveLoop> loops;
    Owner<Surface> surface;
    /// A beam's link to its start and its link from its end.
    std::array<Owner<GCurve>, 2> rigidLinks;
    /// The polyline that stands for a curved beam.
    Owner<GCurve> approximation;
    /// The box of a foundation that is modelled in place, whose own faces stand for it.
    std::optional<Outline> body;

private:
    mutable Owner<Geometry> m_sheet;
};

/// The line or arc through other points, with the curve's tag; a line passes over `middle`. Null when it would be too
/// short, and for any other curve unless all three points move alike.
Owner<GCurve> curveThrough(const GCurve& curve, const XYZ& start, const XYZ& middle, const XYZ& end);
/// The same, with the middle moved by the mean of the ends' moves.
Owner<GCurve> curveWithEnds(const GCurve& curve, const XYZ& start, const XYZ& end);

}  // namespace brelm
