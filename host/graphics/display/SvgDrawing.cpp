/*
 * Projects model graphics onto a sheet in millimetres and writes them as SVG. Each added graphic
 * becomes one item of a shared scene, filled by a builder that works with the combined transform.
 * Hiding is settled only when the SVG is asked for: the occluders are indexed first, then fills,
 * strokes and lettering that reach into the crop go to the canvas. An item added late can
 * therefore hide lines of an earlier one.
 */
#include "graphics/display/SvgDrawing.h"

#include <cmath>

#include "foundation/Exceptions.h"
#include "graphics/display/SceneBuilder.h"

namespace brelm {
namespace {

// The up direction only fixes the plane of the sheet: the frame's y is toViewer × right, so a
// slanted up is squared. With right (1, 0, 0) and up (1, 1, 0), y becomes (0, 1, 0). At a scale of
// 1/96 a foot becomes 304.8 / 96 = 3.175 mm.
Trf viewSpaceOf(const Camera& camera) {
    const XYZ right = camera.right.unit();
    const XYZ toViewer = right.cross(camera.up).unit();
    // Written as a negated comparison so that a NaN scale is refused too.
    if (vecIsNull(toViewer) || !toViewer.isFinite() || !camera.origin.isFinite() || !(camera.scale > 0) ||
        !std::isfinite(camera.scale)) {
        throw ArgumentException("camera", "A camera needs two different directions and a scale above zero.");
    }
    return Trf::scaling(camera.scale * kMillimetresPerFoot) *
           Trf::frame(camera.origin, right, toViewer.cross(right), toViewer).inverse();
}

/// An arc is tested chord by chord, and drawn as arcs again.
Arr<Interval> visibleFractions(const EdgeCurve& curve, const Occluders& occluders) {
    const Arr<XYZ> points = curve.points();
    const double chords = double(points.size() - 1);
    Arr<Interval> parts;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        for (const Interval& seen : occluders.visibleParts(points[i], points[i + 1])) {
            const Interval part{(i + seen.low) / chords, (i + seen.high) / chords};
            // Exact equality is enough, since the end of one chord and the start of the next
            // divide the same whole number by the same count. Of four chords, the second seen from
            // 0.5 and the third seen whole give 0.375 to 0.5 and 0.5 to 0.75, joined to 0.375 to
            // 0.75.
            if (!parts.empty() && parts.back().high == part.low) {
                parts.back().high = part.high;
            } else {
                parts.push_back(part);
            }
        }
    }
    return parts;
}

/// Whether anything within the box shows on a sheet cut to the crop, given how far its ink reaches past the box.
bool showsIn(const Outline& crop, const Outline& box, double reach) {
    // An empty crop means that nothing is cut.
    return crop.isEmpty() || (box.min.x - reach <= crop.max.x && crop.min.x <= box.max.x + reach &&
                              box.min.y - reach <= crop.max.y && crop.min.y <= box.max.y + reach);
}

Outline boxOf(const Arr<Arr<EdgeCurve>>& loops) {
    Outline box;
    for (const Arr<EdgeCurve>& loop : loops) {
        for (const EdgeCurve& curve : loop) {
            box.add(curve.box());
        }
    }
    return box;
}

Outline boxOf(const Lettering& text) {
    Outline box = Outline::around(text.start, text.start + text.along);
    box.addPoint(text.start + text.up);
    box.addPoint(text.start + text.along + text.up);
    // Descenders and slanted letters reach out by less than a letter's height.
    return box.withMargin(text.up.length());
}

}  // namespace

SvgDrawing::SvgDrawing(const Camera& camera, DrawingStyles styles)
    : m_scene(new Scene{viewSpaceOf(camera), std::move(styles)}) {}

SvgDrawing::~SvgDrawing() = default;

void SvgDrawing::add(const GNode& graphics, const DrawOptions& options) {
    m_scene->items.push_back({options.name});
    SceneBuilder(*m_scene, options, m_scene->modelToView * options.trf).traverse(graphics);
}

void SvgDrawing::setCrop(const Outline& box) {
    // The box is already measured along the camera's axes from its origin, so it is only scaled,
    // neither turned nor moved.
    m_scene->crop = box.transformed(Trf::scaling(m_scene->modelToView.getScale()));
}

AString SvgDrawing::toSvg(const AString& title) {
    m_scene->occluders.index();
    // What lies wholly outside the crop would only make the file larger.
    const Outline& crop = m_scene->crop;
    SvgCanvas canvas;
    for (const Arr<FilledArea>* areas : {&m_scene->surfacePatterns, &m_scene->areas}) {
        for (const FilledArea& area : *areas) {
            if (showsIn(crop, boxOf(area.loops), 0)) {
                canvas.fill(area.loops, area.brush);
            }
        }
    }
    for (const SceneItem& item : m_scene->items) {
        canvas.beginGroup(item.name);
        for (const Stroke& stroke : item.strokes) {
            const EdgeCurve curve = m_scene->curveOf(stroke);
            const Pen& pen = m_scene->pens[stroke.pen];
            if (!showsIn(crop, curve.box(), pen.width / 2)) {
                continue;
            }
            // A stroke that nothing can hide skips the test and is drawn whole, as the single
            // interval from 0 to 1.
            for (const Interval& part :
                 stroke.canBeHidden ? visibleFractions(curve, m_scene->occluders) : Arr<Interval>{{0, 1}}) {
                canvas.stroke(curve.part(part.low, part.high), pen);
            }
        }
        for (const Lettering& text : item.texts) {
            if (showsIn(crop, boxOf(text), 0)) {
                canvas.write(text);
            }
        }
    }
    return canvas.toSvg(title, m_scene->crop);
}

}  // namespace brelm
