// Draws graphics as an engineering drawing, to scale, in SVG: solids by their visible edges and silhouettes, sections
// heavy and filled, text, and the icons of controls. The same graphics always give the same bytes.
//
//     SvgDrawing drawing(camera, styles);
//     drawing.add(gRep, {.filter = filter, .name = "Beam 12"});
//     AString svg = drawing.toSvg("Roof plan");
#pragma once

#include <optional>

#include "graphics/GFilter.h"
#include "graphics/GStyle.h"
#include "graphics/display/Pen.h"

namespace brelm {

struct Scene;

/// A parallel projection. The viewer stands on the side that right × up points to.
struct Camera {
    XYZ origin;
    XYZ right = kXAxis;
    XYZ up = kYAxis;
    /// Paper over model.
    double scale = 1.0 / 96;
};

struct DrawingStyles {
    /// The lines of a graphics style, which may be the invalid id; `cut` is set for the border of a section. Nothing
    /// hides what has that style. Without this function lines are black and fine, and heavy around sections.
    std::function<std::optional<GStyle>(ElementId style, bool cut)> lineStyle;
    /// The fill of a section, from the face's material and style. Without this function it is light grey.
    std::function<Brush(ElementId material, ElementId style)> sectionFill;
    /// The pattern drawn on a face that shows the surface pattern of its material. Without this function none is.
    std::function<Brush(ElementId material)> surfaceFill;
};

struct DrawOptions {
    GFilterTestData filter;
    /// From the coordinates of the graphics to those of the model.
    Trf trf;
    /// The `data-name` of the group that holds its lines and text.
    AString name;
    /// For the nodes that have no style.
    ElementId style;
    /// Draws it in the colour of selection, with the nodes that show only then.
    bool selected = false;
    /// Draws it in grey: as the background of something that is being edited, or as what is shown only until its
    /// model has computed it.
    bool faint = false;
    /// Curves are taken for symbols, which solids do not hide, unless this is set.
    bool solidsHideCurves = false;
};

class SvgDrawing {
public:
    /// Throws ArgumentException for a camera whose directions are parallel or null, whose scale is not above 0, or
    /// that is not finite.
    explicit SvgDrawing(const Camera& camera, DrawingStyles styles = {});
    ~SvgDrawing();

    /// The graphics are not needed after the call.
    void add(const GNode& graphics, const DrawOptions& options = {});
    /// Shows just this box, given in feet along the camera's right (x) and up (y) from its origin.
    void setCrop(const Outline& box);

    AString toSvg(const AString& title = {});

private:
    Owner<Scene> m_scene;
};

}  // namespace brelm
