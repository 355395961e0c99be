// Edits of the location curve of any element that has a curve driver.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class Element;

/// Each answers `Err::BadArguments`, changing nothing, for an element without a curve or a curve that it cannot take.
namespace CDUtil {

Err setElemCurve(Element& element, Owner<GCurve> curve);
/// Makes the curve the line between the points.
Err setLineEnds(Element& element, const XYZ& start, const XYZ& end);
/// Moves one end and leaves the other. An arc keeps the angle that it turns through.
Err setLineEnd(Element& element, int end, const XYZ& point);
Err moveCurve(Element& element, const XYZ& delta);
Err transformCurve(Element& element, const Trf& trf);
void setCurveTag(Element& element, int tag);

}  // namespace CDUtil

/// The curve with new ends and the same shape: a line, or an arc turned and scaled onto them. Null when they coincide.
Owner<GCurve> curveWithEnds(const GCurve& curve, const XYZ& start, const XYZ& end);

/// Shortens or lengthens an end to where its curve crosses that of the member which it is joined to.
class CurveEndParamByIntStep : public RegenStep {
public:
    /// `parents` are the atoms that `CurveDriver::isEndDetermByNbrs` gave.
    CurveEndParamByIntStep(ElementId id, int end, Arr<Atom> parents)
        : RegenStep(AtomKind::curveEnd, id, end), m_parents(std::move(parents)) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    Arr<Atom> m_parents;
};

}  // namespace brelm
