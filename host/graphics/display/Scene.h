// All that a drawing will show, gathered in view space before hidden lines are removed: millimetres on paper, with x to
// the right, y up and z towards the viewer.
#pragma once

#include "graphics/display/Occluders.h"
#include "graphics/display/SvgCanvas.h"
#include "graphics/display/SvgDrawing.h"

namespace brelm {

/// A drawing holds every stroke of every item until the last is added, so a straight one keeps just its two ends.
struct Stroke {
    XYZ start;
    XYZ end;
    /// Among the scene's pens.
    int pen = 0;
    /// Among the scene's arcs, or -1 for the straight line from start to end.
    int arc = -1;
    bool canBeHidden = false;
};

struct FilledArea {
    Arr<Arr<EdgeCurve>> loops;
    Brush brush;
};

/// What one call of SvgDrawing::add brought.
struct SceneItem {
    AString name;
    Arr<Stroke> strokes;
    Arr<Lettering> texts;
};

struct Scene {
    Trf modelToView;
    DrawingStyles styles;
    Outline crop;

    Arr<Pen> pens;
    /// The curves of the strokes that are not straight.
    Arr<EdgeCurve> arcs;
    Arr<SceneItem> items;
    Arr<FilledArea> areas;
    /// Drawn first, so that sections and other fills cover them.
    Arr<FilledArea> surfacePatterns;
    Occluders occluders;

    /// Adds to the last item.
    void addStroke(const EdgeCurve& curve, const Pen& pen, bool canBeHidden = false);
    EdgeCurve curveOf(const Stroke& stroke) const;
};

}  // namespace brelm
