// Walks the graphics of one item and puts what they show into a scene.
#pragma once

#include "graphics/GVisitor.h"
#include "graphics/display/Scene.h"

namespace brelm {

class Edge;
class Face;
class GCurve;
class GFilledRegion;
class GFlipControl;
class GScreenPlacer;
class GText;

class SceneBuilder final : public GVisitor {
public:
    SceneBuilder(Scene& scene, const DrawOptions& options, const Trf& toView)
        : GVisitor(options.filter, toView), m_scene(scene), m_options(options) {}

private:
    void visit(const GNode& node) override;
    bool shows(const GNode& node) const;
    bool pathHas(NodeFlag flag) const;
    /// The style of a face or an edge of the node that is being visited, or of that node itself.
    ElementId styleOf(const GNode& part) const;
    /// Nothing when the style is hidden.
    std::optional<Pen> penFor(ElementId style, bool cut = false) const;

    void drawSolid(const Geometry& geometry);
    void drawFace(const Face& face, bool isSolid);
    void drawEdge(const Edge& edge);
    void drawOnScreen(const GScreenPlacer& placer);
    void drawLeaf(const GNode& node, const Pen& pen);
    void drawCurve(const GCurve& curve, const Pen& pen);
    void drawRegion(const GFilledRegion& region, const Pen& pen);
    void drawText(const GText& text, const Pen& pen);
    void drawArrow(const GFlipControl& arrow, const Pen& pen);
    void drawPoint(const XYZ& place, const Pen& pen);
    void drawFigure(const Arr<EdgeCurve>& figure, const Trf& place, Pen pen);
    Arr<EdgeCurve> inView(const GCurve& curve) const;

    Scene& m_scene;
    const DrawOptions& m_options;
};

}  // namespace brelm
