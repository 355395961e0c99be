// Sketch mode: the user changes the curves of one element's sketch, and the element has its say through its
// `SketchHelper`. It lives inside a transaction, which the caller rolls back when the sketch is not finished.
#pragma once

#include "foundation/Err.h"
#include "graphics/Pick.h"

namespace brelm {

class ADocument;
class CurveElem;
class Element;
class GCurve;
class Sketch;
class SketchHelper;
class SketchPlane;

class SketchEditor {
public:
    /// Throws ArgumentException for an element without a sketch, and InvalidOperationException in sketch mode.
    explicit SketchEditor(Element& user, int index = 0);
    SketchEditor(const SketchEditor&) = delete;
    SketchEditor& operator=(const SketchEditor&) = delete;
    ~SketchEditor();

    Sketch& getSketch() const { return m_sketch; }

    CurveElem& addCurve(const GCurve& curve);
    // These throw ArgumentException for an id that is not one of the sketch's curves.
    void setCurve(ElementId curveElemId, const GCurve& curve);
    void removeCurve(ElementId curveElemId);
    /// Makes a line of a truss's sketch a line of that kind: a top or bottom chord, a web or a vertical web. Throws
    /// ArgumentException for a line that is no truss line, a kind that is none of these, or a web kind for a line that
    /// is not straight.
    void setTrussLineKind(ElementId curveElemId, ElementId categoryId);
    /// Lets what the sketch bounds rest on an element along the curve; -1 for none. Throws ArgumentException for an
    /// unknown element, or one that the sketch's element refuses, such as what is made from the sketch.
    void setSupport(ElementId curveElemId, ElementId supportId);
    /// The curve along which the element lays its lines, such as the beams of a beam system; -1 for none.
    ElementId getDirection() const;
    /// Throws ArgumentException when the element lays no lines along a direction, or the id is not one of the
    /// sketch's curves.
    void setDirection(ElementId curveElemId);

    /// Has the element check the sketch. A fault is posted as a failure and answered, and the mode goes on. Otherwise
    /// the mode ends, and the sketch and the element may be gone.
    Err finish();
    /// What the user is to have selected after `finish`.
    const Pick& getFinalSelection() const { return m_finalSelection; }

private:
    CurveElem& requireCurve(ElementId curveElemId) const;

    ADocument& m_doc;
    Owner<SketchHelper> m_helper;
    Sketch& m_sketch;
    Pick m_finalSelection;
};

/// While an editor finishes, the element's helper may choose what the user is to have selected afterwards, such as the
/// part of another element that the sketch became. It outweighs `getSelectionPickOnEndOrCancelSketchEditing`.
void selectSubelement(ADocument& doc, const Pick& pick);

/// Moves an element that has a `SketchHelper` to another work plane. Throws ArgumentException when it has no work
/// plane, or the new one is not parallel to it or of a kind that it refuses. `keepInPlace` asks the element to stay
/// where it stands rather than go with the plane; one that cannot either goes with it or refuses, which also throws
/// ArgumentException.
void setWorkPlane(Element& element, const SketchPlane& plane, bool keepInPlace = false);

}  // namespace brelm
