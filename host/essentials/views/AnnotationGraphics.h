// The pieces that the graphics of all annotations are made of.
#pragma once

#include "graphics/GRep.h"
#include "graphics/GText.h"

namespace brelm {

class DBView;
class Element;

/// Empty graphics in the style of the element's category.
Owner<GRep> createAnnotationGRep(const Element& element);

/// Text of the usual size that faces the viewer, turned from the view's right by the angle, in radians.
GText& addAnnotationText(GGroup& group, const DBView& view, const AString& text, const XYZ& position, TextAlign align,
                         double angle = 0);

/// The turn from the view's right, in radians, at which text along the direction reads from the left or from below.
double getReadableAngle(const DBView& view, const XYZ& direction);

}  // namespace brelm
