// Draws the symbol of an annotation family into the graphics of another element, without placing an instance of it.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "geometry/XYZ.h"

namespace brelm {

class ADocument;
class DBView;
class GGroup;

/// The symbol lies in the view's plane at its size on paper, with its X axis to the right before it is turned.
struct AnnotationFamilyToGGroupOptions {
    const DBView& view;
    XYZ origin;
    /// Counter-clockwise as the view sees it, in radians.
    double rotation = 0;
    /// These reverse the symbol's own X and Y.
    bool flipX = false;
    bool flipY = false;
    double scale = 1;
};

/// Appends one node that shares the symbol's graphics. Fails for an id that is no family type with graphics.
Err addAnnotationFamilyToGGroup(const ADocument& doc, ElementId symbolId,
                                const AnnotationFamilyToGGroupOptions& options, GGroup& group);

}  // namespace brelm
