// The direction of a line system: the sketch curve along which its lines run, and the frame that the layout measures
// in. The element keeps the id of that curve in its `LineSystemCell`; the curve's `LineSystemCurveData` marks it.
#pragma once

#include "database/Cell.h"
#include "geometry/XYZ.h"

namespace brelm {

class GCurve;
class Sketch;

/// Says that an element lays lines across its sketch, and which curve of it gives their direction.
class LineSystemCell : public Cell {
public:
    static const PersistentClass<LineSystemCell, Cell> kClass;

    LineSystemCell() = default;
    explicit LineSystemCell(ElementId directionCurveId) : m_directionCurveId(directionCurveId) {}

    /// Gives the element the cell if it has none, and the direction curve.
    static void initDirectionCell(Element& element, ElementId directionCurveId);

    ElementId getDirectionCurveId() const { return m_directionCurveId; }
    void setDirectionCurveId(ElementId id);

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<LineSystemCell>(); }
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    ElementId m_directionCurveId;
};

namespace DirectionCurveUtil {

enum class DirectionError { None = 0, NotALineSystem = 1, NotACurveOfTheSketch = 2 };

/// Whether the element lays lines along a direction in its sketch.
bool supportDirectionInSketch(const Element& element);
/// The curve element that gives the direction: the one the element names, while it is marked; else the first curve of
/// the sketch that is marked; else the one it names. -1 for none.
ElementId getEffectiveDirectionId(const Element& element, const Sketch& sketch);
const GCurve* getDirectionCurve(const Element& element, const Sketch& sketch);
/// Makes a curve of the sketch the direction, and marks its data as the direction edge.
DirectionError setDirectionId(Element& element, Sketch& sketch, ElementId curveElemId);
/// The middle of the direction curve, its direction across the normal, and the direction in which lines are spaced:
/// that direction × the normal, reversed for `flip` -1. `Err::NoDirection` without a direction curve.
Err getSpanAndShift(const Element& element, const Sketch& sketch, int flip, XYZ& origin, XYZ& lineDir, XYZ& spacingDir);
/// Whether the element is a curve that is marked as a direction edge.
bool isDirectionCurve(const Element& element);

}  // namespace DirectionCurveUtil

}  // namespace brelm
