// Reshapes the faces of a floor's layers inside one face of its section graphics so that the deck shows. Across the
// deck's span the profile is laid along the deck layer within each run of the deck; along the span the deck is drawn
// as lines. Either way, what the deck layer's face has outside the runs goes to the layer that the deck is embedded in.

#include <cmath>

#include "building/floors/Floor.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "deck/DeckFloor.h"
#include "deck/DeckGeometry.h"
#include "essentials/views/DBViewSection.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/FaceEditing.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Projection.h"
#include "graphics/GGroup.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

namespace {

// Profile lays the repeated outline onto the deck layer's face; Lines only collects the layer's
// two borders as decor curves, which decorPass draws later.
enum class LayerMode { Profile, Lines };
// Whole joins the deck layer's face to its neighbour in one piece; Fragments first splits it at
// the run ends and joins only the pieces outside the runs.
enum class MergeMode { Whole, Fragments };

// Serves one call for one cut face and holds references to the caller's objects, so it must not
// outlive them. prepare has to return true before run is called, because the passes use the
// direction, plane and normal it sets. The passes build on each other: layerPass works on the
// layer faces, decorPass draws the collected lines, and mergePass comes last because it clears or
// replaces entries of m_layerFaces. A pass that returns false keeps the later ones from running.
class DeckProfileSplit {
public:
    // The deck floor must already carry its run-time data, since the reference m_data is bound to
    // it here.
    DeckProfileSplit(DLLAccess_TrabeonImpl& module, const Floor& deckFloor, Element& floor, Face& face,
                     Arr<const Face*>* topFaces, Arr<const Face*>* bottomFaces, const CompoundStructure& layers,
                     Geometry& geometry, Arr<Face*>& layerFaces, double tol, bool acquireRegion, bool* endFlags)
        : m_module(module),
          m_deckFloor(deckFloor),
          m_floor(floor),
          m_face(face),
          m_refFaces{topFaces, bottomFaces},
          m_layers(layers),
          m_geometry(geometry),
          m_layerFaces(layerFaces),
          m_tol(tol),
          m_acquireRegion(acquireRegion),
          m_endFlags(endFlags),
          m_data(*deckFloor.getSlabDeckRunTimeData_()) {}

    /// The preparation; false when there is nothing to do.
    bool prepare(Arr<GCurve*> decorCurves[2]);
    void run();

private:
    // The smaller of the two counts, so that an index below it is valid both in the layer
    // structure and in the array of faces.
    int numLayers() const { return std::min(m_layers.getNumLayers(), static_cast<int>(m_layerFaces.size())); }
    bool layerPass(LayerMode mode);
    /// False when the whole call must end.
    bool drawDeckLayer(int layer, LayerMode mode, const OwnerArr<CurveLoop>& endBorders, bool fixMode);
    bool layProfile(int layer, Face& layerFace, OwnerArr<CurveLoop>& borders);
    Owner<CurveLoop> profileAlongPanels(const OwnerArr<DeckPanel>& panels, const DeckProfile& profile) const;
    void closeOntoBorder(CurveLoop& deck, const CurveLoop& border) const;
    void matchCutFaceEdges(Face& layerFace) const;
    bool decorPass();
    bool mergePass(MergeMode mode);
    bool mergeFragments(int layer, Face& other);

    DLLAccess_TrabeonImpl& m_module;
    const Floor& m_deckFloor;
    Element& m_floor;
    Face& m_face;
    // Index 0 holds the top faces and index 1 the bottom faces, the same order as the pairs of
    // borders and decor sets.
    Arr<const Face*>* m_refFaces[2];
    const CompoundStructure& m_layers;
    Geometry& m_geometry;
    // The caller's array, changed in place: after a merge the deck layer's entry is null or points
    // to the face that was kept.
    Arr<Face*>& m_layerFaces;
    double m_tol;
    // When true, a curved cut face is not trimmed at its border ends, and neither are the borders
    // of its layers.
    bool m_acquireRegion;
    bool* m_endFlags;
    SlabDeckRunTimeData& m_data;

    // Horizontal unit vector from the first run end towards the last. It is the normal of the
    // planes that cut at the run ends, and loops are oriented along it before they are cut.
    XYZ m_direction;
    /// From one end of the face's border to the other, along the cut.
    XYZ m_borderDirection;
    Plane m_cutPlane;
    XYZ m_normal;
    // Owns the copies that m_decor points to. Each curve is allocated on its own, so the pointers
    // stay valid while this array grows.
    OwnerArr<GCurve> m_decorStore;
    Arr<GCurve*> m_decor[2];
    // Set by layerPass before its loop over the layers; layProfile needs it for the lines of a
    // standalone deck.
    ElementId m_profileDecorStyle;
};

bool DeckProfileSplit::prepare(Arr<GCurve*> decorCurves[2]) {
    const Arr<XYZ>& ends = m_data.getFragmEnds_();
    if (ends.empty()) {
        return false;
    }
    const XYZ span = ends.back() - ends.front();
    // A slope is only reported, because the height is dropped below: a span of (3, 4, 1) becomes
    // (3, 4, 0) and gives the direction (0.6, 0.8, 0).
    if (std::abs(span.z) > m_tol) {
        dbgWarn("Fragms are not horizontal", DebugSeverity::Low);
    }
    const XYZ horizontal{span.x, span.y, 0};
    if (vecIsNull(horizontal)) {
        dbgWarn("Fragms are vertical or zero length");
        return false;
    }
    m_direction = horizontal.unit();
    // The lines are attached to this group, so without it there is nowhere to draw.
    if (!m_data.getGGroup_()) {
        return false;
    }
    m_cutPlane = m_data.getDBViewSection_()->getCutPlane().value_or(Plane());
    m_normal = m_cutPlane.getNorm();
    // Only a planar face can be turned down by its normal at one point; a curved face goes on
    // whatever its normal at the centre is.
    if (m_face.isPlanar() && m_face.evaluateAtCenterOfEnvelope().normal.dot(m_normal) >= kLooksBackAtViewer) {
        return false;
    }
    for (int set = 0; set < 2; ++set) {
        // A null decorCurves counts as two empty sets. The curves are copied, so the caller's own
        // are neither kept nor altered.
        for (const GCurve* curve : decorCurves ? decorCurves[set] : Arr<GCurve*>{}) {
            if (curve) {
                m_decorStore.push_back(curve->copy());
                m_decor[set].push_back(m_decorStore.back().get());
            }
        }
    }
    return true;
}

void DeckProfileSplit::run() {
    // With the span out of the view plane the cut runs across the deck and shows its profile;
    // otherwise the deck is seen along its span and appears as lines.
    const bool spanInViewPlane = m_module.isDeckSpanInViewPlane(&m_deckFloor, m_data.getDBViewSection_());
    if (!spanInViewPlane) {
        if (layerPass(LayerMode::Profile)) {
            mergePass(MergeMode::Whole);
        }
        return;
    }
    // Curves given in both sets replace the layer borders, so the layer pass is skipped with its
    // trimming and edge styles. If just one set is given, the pass still runs and adds its borders
    // to the copies.
    const bool callerDrewDecor = !m_decor[0].empty() && !m_decor[1].empty();
    if ((callerDrewDecor || layerPass(LayerMode::Lines)) && decorPass()) {
        mergePass(MergeMode::Fragments);
    }
}

bool DeckProfileSplit::layerPass(LayerMode mode) {
    if (!sketchOfFloor(&m_floor)) {
        dbgWarn("Salb has no Sketch");
        return false;
    }
    OwnerArr<CurveLoop> endBorders;
    // These loops mark the ends of the cut face. They are handed to the later border calls, so
    // that each layer's borders are found between the same ends.
    if (failed(getCutFaceBorderLoops(&m_face, m_refFaces, {}, m_normal, &endBorders))) {
        return false;
    }
    const XYZ from = m_cutPlane.projectPntToPlane(loopStartOf(*endBorders[0]));
    const XYZ to = m_cutPlane.projectPntToPlane(loopStartOf(*endBorders[1]));
    // Only the plan direction counts: starts at (1, 2, 0) and (1, 7, 3) give (0, 5, 0), hence the
    // unit vector (0, 1, 0). Starts that lie above one another give no direction, and the pass
    // ends.
    const XYZ across{to.x - from.x, to.y - from.y, 0};
    if (vecIsNull(across)) {
        dbgWarn("Unappropriate CutFace border");
        return false;
    }
    const XYZ borderDirection = across.unit();
    bool fixMode = false;
    if (!m_face.isPlanar() && !m_acquireRegion) {
        OwnerArr<CurveLoop> borders;
        if (failed(getCutFaceBorderLoops(&m_face, nullptr, endBorders, m_normal, &borders)) ||
            !trimFaceAtBorderEnds(&m_face, &m_geometry, borderDirection, &borders, m_tol, m_endFlags)) {
            return false;
        }
        // The cut face has been trimmed, so drawDeckLayer must fix the ends of each deck layer's
        // borders along the same direction.
        fixMode = true;
    }
    // Must be set before the loop, as drawDeckLayer reads it in fix mode.
    m_borderDirection = borderDirection;
    const GStyleType styleType =
        m_module.isNonCutFloorFace(&m_floor, &m_face) ? GStyleType::Projection : GStyleType::Cut;
    m_profileDecorStyle = m_floor.getDocument().getCategoryTable().getGStyleId(m_floor.getCategoryId(), styleType);
    for (int layer = 0; layer < numLayers(); ++layer) {
        if (!m_layerFaces[layer]) {
            continue;
        }
        if (deckEmbeddingOf(m_layers, layer) == StructDeckEmbeddingType::NotADeck) {
            matchCutFaceEdges(*m_layerFaces[layer]);
            continue;
        }
        if (!drawDeckLayer(layer, mode, endBorders, fixMode)) {
            return false;
        }
    }
    // Edges are marked after all layers are done, since layProfile may have hidden or reshaped
    // some of them. The style transfer is limited to a floor of exactly two layers whose lower one
    // is a deck embedded in the upper.
    if (mode == LayerMode::Profile) {
        markCutFaceEdges(&m_face);
        if (m_layers.getNumLayers() == 2 && m_layerFaces.size() >= 2 && m_layerFaces[0] && m_layerFaces[1] &&
            deckEmbeddingOf(m_layers, 0) == StructDeckEmbeddingType::NotADeck &&
            deckEmbeddingOf(m_layers, 1) == StructDeckEmbeddingType::InLayerAbove) {
            for (Edge* edge : m_layerFaces[0]->getEdges()) {
                transferEdgeStyle(&m_geometry, &m_face, edge, m_tol);
            }
        }
    }
    return true;
}

/// A layer that is no deck is drawn as the cut face is where their edges meet.
void DeckProfileSplit::matchCutFaceEdges(Face& layerFace) const {
    setStyleField(layerFace, 0);
    const Arr<Edge*> cutEdges = m_face.getEdges();
    for (Edge* edge : layerFace.getEdges()) {
        // An edge that lies on no cut edge ends up with style 0.
        int style = 0;
        const auto [a, b] = edge->getEndsXyz();
        for (const Edge* cutEdge : cutEdges) {
            // Only the two ends are compared. With a tolerance of 0.01, distances of 0.002 and
            // 0.005 match, while 0.002 and 0.3 do not. If several cut edges match, the last one
            // decides.
            if (cutEdge->projectPnt(a).distance < m_tol && cutEdge->projectPnt(b).distance < m_tol) {
                style = getStyleField(*cutEdge);
            }
        }
        setStyleField(*edge, style);
    }
}

bool DeckProfileSplit::drawDeckLayer(int layer, LayerMode mode, const OwnerArr<CurveLoop>& endBorders, bool fixMode) {
    Face& layerFace = *m_layerFaces[layer];
    OwnerArr<CurveLoop> borders;
    if (failed(getCutFaceBorderLoops(&layerFace, nullptr, endBorders, m_normal, &borders))) {
        return false;
    }
    if (fixMode) {
        for (Owner<CurveLoop>& border : borders) {
            bool flags[2]{true, true};
            XYZ tangents[2];
            fixOrientedCurveLoopEnds(&border, m_borderDirection, m_tol, flags, tangents);
        }
        // Trimming can use up a whole border. Such a layer is taken out of the drawing, but true
        // is returned so that the remaining layers are still handled.
        if (borders[0]->isEmpty() || borders[1]->isEmpty()) {
            layerFace.setInactive(true);
            setStyleField(layerFace, 7);
            dbgWarn("fixOrientedCurveLoopEnds empties CurveLoop");
            return true;
        }
    }
    if (mode == LayerMode::Lines) {
        double width = 0;
        m_module.getDeckAdjustedLayerWidth(&m_floor, &m_face, &m_layers, layer, &width, false);
        // The upper border moves down and the lower one up by a tenth of the layer's width, so
        // that the lines stand clear of the layer's edges: a width of 50 shifts each by 5.
        borders[0]->move(-kZAxis * (0.1 * width));
        borders[1]->move(kZAxis * (0.1 * width));
        for (int set = 0; set < 2; ++set) {
            for (const GCurve& curve : *borders[set]) {
                if (!curve.isTooShort()) {
                    m_decorStore.push_back(curve.copy());
                    m_decor[set].push_back(m_decorStore.back().get());
                }
            }
        }
        return true;
    }
    return layProfile(layer, layerFace, borders);
}

bool DeckProfileSplit::layProfile(int layer, Face& layerFace, OwnerArr<CurveLoop>& borders) {
    const StructDeckEmbeddingType embedding = deckEmbeddingOf(m_layers, layer);
    Arr<XYZ>& ends = m_data.getFragmEnds_();
    // The top faces matter only if the deck is the first layer and stands alone; the bottom faces
    // matter whenever the deck is the last layer. A single standalone layer gets both.
    if (layer == 0 && embedding == StructDeckEmbeddingType::Standalone) {
        hideEdgesInsideFragments(&m_face, m_refFaces[0], ends, false);
    }
    if (layer == m_layers.getNumLayers() - 1) {
        hideEdgesInsideFragments(&m_face, m_refFaces[1], ends, false);
    }
    Owner<CurveLoop> projected[2];
    for (int b = 0; b < 2; ++b) {
        projected[b] = projectCurveLoopOntoSurface(m_cutPlane, *borders[b], m_normal);
        if (!projected[b]) {
            dbgWarn("Top or Bottom CurveLoop fails to project onto the ViewFace");
            return false;
        }
        // Projection can reverse a loop. A border running from 0 to 10 whose projection runs from
        // 10 to 0 gives a dot product of -100 and is flipped back, so start and end keep their
        // meaning for the panels.
        if ((loopEndOf(*projected[b]) - loopStartOf(*projected[b]))
                .dot(loopEndOf(*borders[b]) - loopStartOf(*borders[b])) < 0) {
            projected[b]->flip();
        }
    }
    const DeckProfile profile = readDeckProfile(m_floor.getDocument(), m_layers.getDeckProfileId(layer));
    // A profile without width would repeat without end.
    if (std::abs(profile.depth) <= kEpsilon || !profile.outline || profile.repeatWidth() <= kEpsilon) {
        dbgWarn("Bad Deck Profile");
        // A bad profile leaves just this layer without a deck; true lets the pass go on, whereas a
        // failed projection or a lack of panels ends it.
        return true;
    }
    OwnerArr<DeckPanel> panels;
    if (makeDeckPanels(projected, profile.repeatWidth(), &panels, m_endFlags) == 0) {
        dbgWarn("Deck's panels where not created");
        return false;
    }
    Owner<CurveLoop> deck = profileAlongPanels(panels, profile);
    if (!deck || deck->isEmpty()) {
        return true;
    }
    // An embedded deck needs its line to reach the border shared with its host: the top one for
    // the layer above, the bottom one for the layer below. A standalone deck stays an open line.
    if (embedding == StructDeckEmbeddingType::InLayerAbove) {
        closeOntoBorder(*deck, *projected[0]);
    } else if (embedding == StructDeckEmbeddingType::InLayerBelow) {
        closeOntoBorder(*deck, *projected[1]);
    }
    // Comes after the closing, which works on the loop's two ends, and before the cutting, which
    // is given this same direction.
    orientLoopAlong(*deck, m_direction);
    OwnerArr<CurveLoop> pieces;
    cutLoopByFragms(&deck, projected, ends, m_direction, &pieces, m_tol);
    for (const Owner<CurveLoop>& piece : pieces) {
        // The profile was built in the cut plane, but the face can only be edited along a loop
        // that lies on its own surface.
        Owner<CurveLoop> onFace = projectCurveLoopOntoSurface(layerFace.getSurface(), *piece, m_normal);
        if (!onFace) {
            dbgWarn("Flat Deck's CurveLoop fails to project back to the Face");
            return false;
        }
        if (embedding == StructDeckEmbeddingType::Standalone) {
            attachLoopToGroup(onFace, m_data.getGGroup_(), m_profileDecorStyle);
            continue;
        }
        const XYZ pieceEnds[2]{loopStartOf(*onFace), loopEndOf(*onFace)};
        if (failed(editFaceAlongLoop(&layerFace, onFace.get(), &m_geometry, pieceEnds, m_tol))) {
            // A failed edit is only reported, so the other pieces still get their chance.
            dbgWarn("Face fails to edit");
        }
    }
    if (embedding == StructDeckEmbeddingType::Standalone) {
        // Drawn as lines; the face stays addressable, out of the geometry, until the drawing ends.
        m_geometry.removeFace(layerFace);
        layerFace.setInactive(true);
        setStyleField(layerFace, 0);
    }
    return true;
}

/// The profile repeated along each panel, from the panel's start to its end.
Owner<CurveLoop> DeckProfileSplit::profileAlongPanels(const OwnerArr<DeckPanel>& panels,
                                                      const DeckProfile& profile) const {
    const double width = profile.repeatWidth();
    const XYZ corners[2]{profile.minCorner, profile.maxCorner};
    Owner<CurveLoop> deck = std::make_unique<CurveLoop>();
    for (const Owner<DeckPanel>& panel : panels) {
        // Rounded up so that the panel is covered: a length of 10 and a width of 3 give 4
        // repetitions, 12 in all. The surplus is dropped when points stop mapping or by the cut at
        // the panel's end.
        const int repetitions = static_cast<int>(std::ceil(panel->top->exactLengthSlowlyComputed() / width));
        Arr<XYZ> points;
        // Kept for the whole panel and passed on from point to point, so it must be neither shared
        // between panels nor reset between repetitions.
        PanelCursor cursor;
        bool veryFirst = true;
        bool ended = false;
        for (int k = 0; k < repetitions && !ended; ++k) {
            for (const GCurve& curve : *profile.outline) {
                if (curve.isTooShort()) {
                    continue;
                }
                const Arr<XYZ> tessellated = tessellateCurve(curve).points;
                // A curve starts where the one before it ended, so its first point is taken only
                // for the very first curve of the panel.
                for (std::size_t p = veryFirst ? 0 : 1; p < tessellated.size(); ++p) {
                    XYZ mapped;
                    // Repetition k is shifted by k widths, so the third one at a width of 3 starts
                    // at 6. Points that do not map are skipped until one does; after that, the
                    // first miss ends the panel.
                    if (!mapProfilePointToPanel(*panel, corners, k * width, tessellated[p], &mapped, m_tol, &cursor)) {
                        if (!points.empty()) {
                            ended = true;
                            break;
                        }
                        continue;
                    }
                    if (points.empty() || vecDist(points.back(), mapped) > m_tol) {
                        points.push_back(mapped);
                    }
                }
                veryFirst = false;
                if (ended) {
                    break;
                }
            }
        }
        if (points.size() < 2) {
            dbgWarn("Fiew points (<2) in Deck segnment");
            continue;
        }
        Owner<CurveLoop> line = std::make_unique<CurveLoop>();
        XYZ at = points.front();
        for (std::size_t p = 1; p < points.size(); ++p) {
            // The start point advances only when a line is added, so skipping a tiny step leaves
            // no gap in the loop.
            if (vecDist(points[p], at) > kEpsilon) {
                line->append(std::make_unique<GLine>(at, points[p], 0));
                at = points[p];
            }
        }
        // The line may overshoot the panel. What follows the start segment is kept, then what
        // precedes the end segment; when a segment does not split the line, it stays as it is.
        const XYZ startSegment[2]{panel->topStart, panel->bottomStart};
        const XYZ endSegment[2]{panel->topEnd, panel->bottomEnd};
        if (Owner<CurveLoop> after; splitLoopByCrossLine(&line, startSegment, nullptr, &after, m_tol)) {
            line = std::move(after);
        }
        if (Owner<CurveLoop> before; splitLoopByCrossLine(&line, endSegment, &before, nullptr, m_tol)) {
            line = std::move(before);
        }
        appendLoop(&deck, line);
    }
    return deck;
}

/// Closes the ends of the deck's line onto the border of the layer it is embedded in.
void DeckProfileSplit::closeOntoBorder(CurveLoop& deck, const CurveLoop& border) const {
    const Owner<CurveLoop> onto = border.copy();
    // The border's own ends serve as a fallback when the plane through the deck's end misses the
    // border.
    XYZ atStart = loopStartOf(border);
    XYZ atEnd = loopEndOf(border);
    const XYZ deckStart = loopStartOf(deck);
    const XYZ deckEnd = loopEndOf(deck);
    // The plane stands across the deck direction, so the closing line runs straight to the border:
    // along x, a deck starting at (2, 0, 1) under a border at height 5 is joined to (2, 0, 5).
    if (XYZ found; succeeded(intersectPlaneWithLoop(Plane(m_direction, deckStart), onto, &found, m_tol))) {
        atStart = found;
    }
    if (XYZ found; succeeded(intersectPlaneWithLoop(Plane(m_direction, deckEnd), onto, &found, m_tol))) {
        atEnd = found;
    }
    // A deck end that already lies on the border needs no line, and one of zero length is not
    // added.
    if (vecDist(atStart, deckStart) > kEpsilon) {
        deck.prepend(std::make_unique<GLine>(atStart, deckStart));
    }
    if (vecDist(deckEnd, atEnd) > kEpsilon) {
        deck.append(std::make_unique<GLine>(deckEnd, atEnd));
    }
}

bool DeckProfileSplit::decorPass() {
    const CategoryTable& categories = m_floor.getDocument().getCategoryTable();
    // The order follows the decor sets: thin lines for index 0, deck lines for index 1.
    const ElementId styles[2]{categories.getGStyleId(CategoryId::thinLines, GStyleType::Projection),
                              categories.getGStyleId(CategoryId::deckLines, GStyleType::Projection)};
    for (int set = 0; set < 2; ++set) {
        if (m_decor[set].empty()) {
            continue;
        }
        OwnerArr<CurveLoop> loops;
        makeCurveLoopsFromCurves(m_decor[set], &loops);
        for (const Owner<CurveLoop>& loop : loops) {
            Owner<CurveLoop> flat = projectCurveLoopOntoSurface(m_cutPlane, *loop, m_normal);
            if (!flat) {
                dbgWarn("Decor CurveLoop fails to project onto the ViewFace");
                return false;
            }
            orientLoopAlong(*flat, m_direction);
            OwnerArr<CurveLoop> pieces;
            // Lines are cut at the dotted run ends, a separate list from the one that cuts the
            // profile and the faces.
            cutLoopByFragms(&flat, nullptr, m_data.getDotedFragmEnds_(), m_direction, &pieces, m_tol);
            for (const Owner<CurveLoop>& piece : pieces) {
                Owner<CurveLoop> onFace = projectCurveLoopOntoSurface(m_face.getSurface(), *piece, m_normal);
                if (!onFace) {
                    dbgWarn("Decor CurveLoop fails to project onto the ViewFace");
                    return false;
                }
                attachLoopToGroup(onFace, m_data.getGGroup_(), styles[set]);
            }
        }
    }
    return true;
}

bool DeckProfileSplit::mergePass(MergeMode mode) {
    const int count = numLayers();
    for (int layer = 0; layer < count; ++layer) {
        Face* deck = m_layerFaces[layer];
        if (!deck || m_layers.getLayerFunction(layer) != LayerFunction::StructuralDeck) {
            continue;
        }
        const StructDeckEmbeddingType embedding = deckEmbeddingOf(m_layers, layer);
        // Stays -1 for a standalone deck and for one whose host would lie outside the stack, such
        // as a first layer embedded in the layer above. Such a deck keeps its face.
        int other = -1;
        if (embedding == StructDeckEmbeddingType::InLayerAbove && layer > 0) {
            other = layer - 1;
        } else if (embedding == StructDeckEmbeddingType::InLayerBelow && layer < count - 1) {
            other = layer + 1;
        }
        if (other < 0 || !m_layerFaces[other]) {
            continue;
        }
        if (mode == MergeMode::Whole) {
            if (mergeFaces(m_geometry, *m_layerFaces[other], *deck)) {
                // The face now belongs to its neighbour, so the entry is cleared; if the merge
                // fails, the entry stays.
                m_layerFaces[layer] = nullptr;
            }
        } else if (!mergeFragments(layer, *m_layerFaces[other])) {
            return false;
        }
    }
    return true;
}

/// Keeps the deck layer's face within the runs, and gives the rest to the other layer.
bool DeckProfileSplit::mergeFragments(int layer, Face& other) {
    Face* const original = m_layerFaces[layer];
    const Arr<XYZ>& ends = m_data.getFragmEnds_();
    Face* remaining = original;
    Arr<Face*> retained;
    // Run ends come in pairs of start and end, so an unpaired last one is left out: 5 ends count
    // as 4.
    const std::size_t count = ends.size() - ends.size() % 2;
    // Walks along the deck direction, so the ends must be in that order. For a face from 0 to 12
    // and ends at 2, 5, 8 and 11, the pieces 2 to 5 and 8 to 11 are kept, while 0 to 2, 5 to 8 and
    // 11 to 12 go to the other layer.
    for (std::size_t j = 0; j < count && remaining; ++j) {
        const Plane plane(m_direction, ends[j]);
        const FaceSplit split = splitFaceWithSurface(m_geometry, *remaining, plane);
        Face* handled = split.behind;
        Face* after = split.front;
        // The plane did not divide the face. If the face lies ahead, it waits for the next end; if
        // it lies behind, it is handled whole and the walk stops.
        if (!handled || !after) {
            Face* whole = handled ? handled : after;
            const bool ahead = isFaceOnPositiveSide(whole, plane, m_tol);
            handled = ahead ? nullptr : whole;
            after = ahead ? whole : nullptr;
        }
        if (handled) {
            // An odd index is the end of a run, so the piece behind it lies inside that run; the
            // piece behind an even index lies before a run starts.
            if (j % 2 == 1) {
                retained.push_back(handled);
            } else {
                mergeFaces(m_geometry, other, *handled);
            }
        }
        remaining = after;
    }
    if (remaining) {
        mergeFaces(m_geometry, other, *remaining);
    }
    // Nothing lies within a run. The original face is only made inactive, and its entry in
    // m_layerFaces stays.
    if (retained.empty()) {
        original->setInactive(true);
        setStyleField(*original, 0);
        return true;
    }
    // The layer has a single entry in m_layerFaces, so the kept pieces are joined into the first
    // one.
    for (std::size_t r = 1; r < retained.size(); ++r) {
        mergeFaces(m_geometry, *retained.front(), *retained[r]);
    }
    m_layerFaces[layer] = retained.front();
    return true;
}

}  // namespace

void DLLAccess_TrabeonImpl::splitCutFaceByDeckProfile(Element* floor, Face* face, Arr<const Face*>* topFaces,
                                                      Arr<const Face*>* bottomFaces, const CompoundStructure* cs,
                                                      Geometry* geometry, Arr<Face*>* layerFaces,
                                                      Arr<GCurve*> decorCurves[2], double tol, bool acquireRegion,
                                                      bool* endFlags) {
    // Only a face whose style field is still 0 is processed. The lists of top and bottom faces are
    // not checked here, and decorCurves may be null, which prepare allows for.
    if (!cs || !floor || !hasStructuralDeck(floor, nullptr) || !face || getStyleField(*face) != 0 || !geometry ||
        !layerFaces || !endFlags) {
        return;
    }
    // The deck may belong to a floor other than the one being drawn: runs come from the deck
    // floor, while sketch, styles and profile come from the drawn floor.
    const Floor* deckFloor = findDeckFloor(floor);
    if (!deckFloor) {
        return;
    }
    DeckProfileSplit split(*this, *deckFloor, *floor, *face, topFaces, bottomFaces, *cs, *geometry, *layerFaces, tol,
                           acquireRegion, endFlags);
    if (split.prepare(decorCurves)) {
        split.run();
    }
}

}  // namespace trabeon
