/*
 * Walks the graphics of an item and turns them into strokes, texts, filled areas and occluding
 * patches in view space. Each visited node is first tested for visibility, then handed to the
 * method for its kind, while plain groups are simply descended into. Pens come from the nearest
 * valid style and are then recoloured for selection or faintness. Strokes and texts go to the
 * scene's last item, so the scene must hold one before the walk begins.
 */
#include "graphics/display/SceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "graphics/GFilledRegion.h"
#include "graphics/GPoint.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/GText.h"
#include "graphics/display/SolidOutlines.h"
#include "graphics/display/Symbols.h"

namespace brelm {
namespace {

constexpr Rgb kSelectionColor = 0x1565d8;
constexpr Rgb kFaintColor = 0xb0b0b0;
constexpr GStyle kPlainLine{.lineWeight = 1};
constexpr GStyle kPlainCutLine{.lineWeight = 3};

/// The pens of the drawing office, for line weights 1 to 16.
constexpr double kPenWidths[] = {0.18, 0.25, 0.35, 0.5, 0.7, 1, 1.4, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6};

Pen penOfStyle(const GStyle& style) {
    // The weight is clamped before it picks from the table, so 0 gets the 0.18 pen and 20 gets the
    // 6 pen.
    Pen pen{kPenWidths[std::clamp<int>(style.lineWeight, 1, std::size(kPenWidths)) - 1], style.color};
    // Round caps eat into the gaps.
    const double gap = 1 + pen.width;
    // With a 0.5 pen the gap is 1.5. The caps at its two ends take half a width each, which leaves
    // 1 clear.
    switch (style.pattern) {
        case LinePattern::Solid: break;
        case LinePattern::Dashed: pen.dashes = {3, gap}; break;
        case LinePattern::Dotted: pen.dashes = {0, gap}; break;
        case LinePattern::DashDot: pen.dashes = {8, gap, 0.5, gap}; break;
    }
    return pen;
}

// Loops stay separate, holes among them, because the canvas tells inside from outside by the
// even-odd rule.
Arr<Arr<EdgeCurve>> boundaryInView(const Face& face, const Trf& toView) {
    Arr<Arr<EdgeCurve>> loops;
    for (const EdgeLoop& loop : face.getLoops()) {
        loops.emplace_back();
        for (const EdgeUse& use : loop) {
            loops.back().push_back(use.curve().transformed(toView));
        }
    }
    return loops;
}

}  // namespace

void Scene::addStroke(const EdgeCurve& curve, const Pen& pen, bool canBeHidden) {
    // Equal pens share one entry, and entries are only appended, so the index in a stroke stays
    // valid while the scene grows.
    const int index = int(std::ranges::find(pens, pen) - pens.begin());
    if (index == int(pens.size())) {
        pens.push_back(pen);
    }
    // The index is taken before the curve is appended, so it is the place the curve is about to
    // get.
    const int arc = curve.isLine() ? -1 : int(arcs.size());
    if (arc >= 0) {
        arcs.push_back(curve);
    }
    items.back().strokes.push_back({curve.start(), curve.end(), index, arc, canBeHidden});
}

EdgeCurve Scene::curveOf(const Stroke& stroke) const {
    return stroke.arc < 0 ? EdgeCurve::line(stroke.start, stroke.end) : arcs[stroke.arc];
}

void SceneBuilder::visit(const GNode& node) {
    if (!shows(node)) {
        return;
    }
    // The order of the tests matters: a screen placer has members too, and the general branch
    // would draw them at model scale instead of paper scale. A hidden node ends the walk here,
    // along with everything below it.
    if (const auto* geometry = dynamic_cast<const Geometry*>(&node)) {
        drawSolid(*geometry);
    } else if (const auto* placer = dynamic_cast<const GScreenPlacer*>(&node)) {
        drawOnScreen(*placer);
    } else if (node.numSubNodes() > 0) {
        traverseSubnodes(node);
    } else if (const std::optional<Pen> pen = penFor(styleOf(node))) {
        drawLeaf(node, *pen);
    }
}

bool SceneBuilder::shows(const GNode& node) const {
    return node.isDrawn() || (m_options.selected && node.getVisibleType() == VisibleType::WhenSelected);
}

// A flag on any node of the path counts, so highlighting a group colours what is drawn inside it.
bool SceneBuilder::pathHas(NodeFlag flag) const {
    return std::ranges::any_of(getPath(), [flag](const GNode* node) { return node->hasFlag(flag); });
}

ElementId SceneBuilder::styleOf(const GNode& part) const {
    // The part's own style wins over that of the visited node, and the style in the options is the
    // last resort.
    for (ElementId style : {part.getGStyleId(), getGStyleId()}) {
        if (style.isValid()) {
            return style;
        }
    }
    return m_options.style;
}

std::optional<Pen> SceneBuilder::penFor(ElementId style, bool cut) const {
    const auto& lineStyle = m_scene.styles.lineStyle;
    // Without a lookup the plain styles apply: weight 1 gives a 0.18 line, and weight 3 a 0.35
    // line for cut edges. With one, an empty answer means that the style is hidden.
    const std::optional<GStyle> line = lineStyle ? lineStyle(style, cut) : cut ? kPlainCutLine : kPlainLine;
    if (!line) {
        return std::nullopt;
    }
    Pen pen = penOfStyle(*line);
    // Selection and highlighting win over faintness. Only the colour changes, so widths and dashes
    // still show the style.
    if (m_options.selected || pathHas(NodeFlag::Highlighted)) {
        pen.color = kSelectionColor;
    } else if (m_options.faint) {
        pen.color = kFaintColor;
    }
    return pen;
}

void SceneBuilder::drawSolid(const Geometry& geometry) {
    // One invisible face is enough to treat the body as open, since its inside can then be seen
    // and faces turned away must still hide and be filled.
    const bool isSolid = geometry.isSolid() && std::ranges::all_of(geometry.getFaces(), &Face::isFaceVisible);
    // The viewing direction is brought into model space once, so edges can be tested there before
    // any of them is transformed.
    const XYZ towardsViewer = getTrf().inverse().transformVector(kZAxis).unit();
    for (const Face* face : geometry.getFaces()) {
        if (face->isFaceVisible() && face->getFirstLoop()) {
            drawFace(*face, isSolid);
        }
    }
    for (const Edge* edge : geometry.getEdges()) {
        if (edgeShowsFrom(*edge, towardsViewer, isSolid)) {
            drawEdge(*edge);
        }
    }
}

// A face whose style is hidden neither hides other lines nor gets a fill. A face gets at most one
// fill, tried in the order section, own fill, surface pattern.
void SceneBuilder::drawFace(const Face& face, bool isSolid) {
    const std::optional<Pen> pen = penFor(styleOf(face));
    if (!pen) {
        return;
    }
    // What is on top stays out of the hiding altogether: its faces hide nothing, and its lines
    // cannot be hidden.
    const bool isOnTop = pathHas(NodeFlag::OnTop);
    if (!isOnTop) {
        addOccluders(m_scene.occluders, face, getTrf(), isSolid);
    }
    // A curved face has no edge where it turns out of sight, so its outline there is added as
    // extra strokes.
    if (!face.isPlanar()) {
        for (const EdgeCurve& line : face.silhouettes(getTrf().inverse().transformVector(kZAxis))) {
            m_scene.addStroke(line.transformed(getTrf()), *pen, !isOnTop);
        }
    }

    const bool facesViewer =
        !isSolid || getTrf().transformVector(face.evaluateAtCenterOfEnvelope().normal).z > kEpsilon;
    // A cut face that the drawing divided into the layers of its element is filled by those, material by material.
    if (face.isCutFace() && face.hasFaceFlag(FaceFlag::Whole) && facesViewer) {
        // Without a fill function the section gets the default brush, a solid light grey.
        const auto& sectionFill = m_scene.styles.sectionFill;
        m_scene.areas.push_back({boundaryInView(face, getTrf()),
                                 sectionFill ? sectionFill(face.getRenderStyleId(), styleOf(face)) : Brush{}});
    } else if (face.hasFlag(NodeFlag::Filled) && facesViewer) {
        m_scene.areas.push_back({boundaryInView(face, getTrf()), {.color = pen->color}});
    } else if (face.hasFaceFlag(FaceFlag::SurfacePattern) && facesViewer && m_scene.styles.surfaceFill) {
        if (const Brush pattern = m_scene.styles.surfaceFill(face.getRenderStyleId());
            pattern.pattern != Brush::Pattern::None) {
            m_scene.surfacePatterns.push_back({boundaryInView(face, getTrf()), pattern});
        }
    }
}

void SceneBuilder::drawEdge(const Edge& edge) {
    // The edge must have at least one face. At the rim of an open body only one side is filled, so
    // the second face may be null.
    const Face& first = *edge.getFace(edge.getFace(0) ? 0 : 1);
    const Face* second = edge.getOtherFace(first);
    const bool cut = first.isCutFace() || (second && second->isCutFace());
    // An edge without a style of its own takes that of its first face. Touching a cut face on
    // either side is enough for the cut pen.
    if (const std::optional<Pen> pen =
            penFor(edge.getGStyleId().isValid() ? edge.getGStyleId() : styleOf(first), cut)) {
        m_scene.addStroke(edge.getCurve().transformed(getTrf()), *pen, !pathHas(NodeFlag::OnTop));
    }
}

void SceneBuilder::drawOnScreen(const GScreenPlacer& placer) {
    // In front of everything, whatever the depth of its place in the model.
    constexpr double kForemost = 1e9;
    const XYZ place = getTrf().transformPoint(placer.getPosition()).withZ(kForemost);
    // The builder keeps a reference to these options, so they must be a named object that outlives
    // it.
    const DrawOptions options{.filter = m_options.filter, .style = styleOf(placer), .selected = m_options.selected};
    SceneBuilder onScreen(m_scene, options, Trf::translation(place) * Trf::scaling(kMillimetresPerFoot));
    for (const Owner<GNode>& member : placer.getSubNodes()) {
        onScreen.traverse(*member);
    }
}

void SceneBuilder::drawLeaf(const GNode& node, const Pen& pen) {
    if (const auto* curve = dynamic_cast<const GCurve*>(&node)) {
        drawCurve(*curve, pen);
    } else if (const auto* region = dynamic_cast<const GFilledRegion*>(&node)) {
        drawRegion(*region, pen);
    } else if (const auto* text = dynamic_cast<const GText*>(&node)) {
        drawText(*text, pen);
    } else if (const auto* arrow = dynamic_cast<const GFlipControl*>(&node)) {
        drawArrow(*arrow, pen);
    } else if (const auto* point = dynamic_cast<const GPoint*>(&node)) {
        drawPoint(getTrf().transformPoint(point->getPoint()), pen);
    } else if (const auto* icon = dynamic_cast<const GBitmap*>(&node)) {
        // The offset is added after the view transform, so the scale and rotation of the view do
        // not affect it.
        const UV offset = icon->getScreenOffset() * kMillimetresPerFoot;
        const XYZ place = getTrf().transformPoint(icon->getPosition()) + XYZ{offset.u, offset.v};
        drawFigure(iconFigure(icon->getBitmapType()), Trf::translation(place), pen);
    }
}

Arr<EdgeCurve> SceneBuilder::inView(const GCurve& curve) const {
    Arr<EdgeCurve> pieces = EdgeCurve::from(curve);
    for (EdgeCurve& piece : pieces) {
        piece = piece.transformed(getTrf());
    }
    return pieces;
}

void SceneBuilder::drawCurve(const GCurve& curve, const Pen& pen) {
    const Arr<EdgeCurve> pieces = inView(curve);
    for (const EdgeCurve& piece : pieces) {
        // Curves can be hidden only when the options ask for it, and never when something on their
        // path is on top.
        m_scene.addStroke(piece, pen, m_options.solidsHideCurves && !pathHas(NodeFlag::OnTop));
    }
    if (curve.hasFlag(NodeFlag::Filled)) {
        m_scene.areas.push_back({{pieces}, {.color = pen.color}});
    }
}

void SceneBuilder::drawRegion(const GFilledRegion& region, const Pen& pen) {
    // This reference stays valid through the loops because nothing in them adds another area.
    FilledArea& area = m_scene.areas.emplace_back(FilledArea{.brush = {.color = pen.color}});
    for (const Owner<CurveLoop>& loop : region.getLoops()) {
        area.loops.emplace_back();
        for (const GCurve& curve : *loop) {
            std::ranges::copy(inView(curve), std::back_inserter(area.loops.back()));
        }
    }
}

void SceneBuilder::drawText(const GText& text, const Pen& pen) {
    const TextFormat format = text.getFormat();
    const XYZ direction = getTrf().transformVector(text.getDirection());
    // The length of this vector is the text height on paper, since it carries both the model size
    // and the scale of the view.
    const XYZ up = getTrf().transformVector(text.getUp()) * text.getModelSize();
    const bool isSeenFromBehind = vecCross2d(direction, up) < 0;
    for (const TextLine& line : text.layOut()) {
        Lettering lettering{line.text,
                            getTrf().transformPoint(line.start),
                            direction * line.width,
                            up,
                            pen.color,
                            format.bold,
                            format.italic,
                            format.underline};
        // Text seen from behind would read mirrored, so it starts at its other end and runs back.
        // A start at x = 10 running by -30 becomes a start at -20 running by 30.
        if (isSeenFromBehind) {
            lettering.start += lettering.along;
            lettering.along = -lettering.along;
        }
        m_scene.items.back().texts.push_back(std::move(lettering));
    }
}

void SceneBuilder::drawArrow(const GFlipControl& arrow, const Pen& pen) {
    const Trf place = Trf::translation(getTrf().transformPoint(arrow.getPosition()));
    const XYZ direction = getTrf().transformVector(arrow.getDirection()).unit();
    // A direction that points straight along the line of sight has no angle on paper, so a dot
    // stands in for the arrow.
    if (vecIsNull2d(direction)) {
        drawFigure(dotFigure(), place, pen);
    } else {
        drawFigure(arrowFigure(arrow.getShape()), place * Trf::rotation(kZAxis, std::atan2(direction.y, direction.x)),
                   pen);
    }
}

void SceneBuilder::drawPoint(const XYZ& place, const Pen& pen) {
    // The rim is moved into place first, because the same curves serve as both outline and fill.
    Arr<EdgeCurve> rim = pointFigure();
    for (EdgeCurve& curve : rim) {
        curve = curve.transformed(Trf::translation(place));
    }
    drawFigure(rim, {}, pen);
    m_scene.areas.push_back({{rim}, {.color = pen.color}});
}

void SceneBuilder::drawFigure(const Arr<EdgeCurve>& figure, const Trf& place, Pen pen) {
    // Only the colour survives, so symbols get the default width and no dashes whatever line style
    // applies.
    pen = {.color = pen.color};
    for (const EdgeCurve& curve : figure) {
        m_scene.addStroke(curve.transformed(place), pen);
    }
}

}  // namespace brelm
