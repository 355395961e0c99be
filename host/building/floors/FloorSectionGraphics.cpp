// How a section or an elevation draws a floor: each face that shows the floor's layers is divided into one face for
// each layer, and the structural module reshapes those so that the ribs of a deck show. What the module prepares for
// the drawing lasts until the drawing ends.
#include <cmath>
#include <limits>

#include "building/floors/Floor.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "building/types/CompoundStructure.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/views/DBViewSection.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/FaceEditing.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

// Searches depth first and answers the first geometry it meets, or null when the node and its
// groups hold none.
Geometry* findSolid(GNode& node) {
    if (auto* geometry = dynamic_cast<Geometry*>(&node)) {
        return geometry;
    }
    if (auto* group = dynamic_cast<GGroup*>(&node)) {
        for (int i = 0; i < group->numSubNodes(); ++i) {
            if (Geometry* found = findSolid(*group->getSubNodeForWrite(i))) {
                return found;
            }
        }
    }
    return nullptr;
}

Arr<const Face*> facesOfOrigin(const Geometry& geometry, FaceOrigin origin) {
    Arr<const Face*> faces = geometry.getFaces();
    // Erases from a local list of pointers; the geometry keeps its faces.
    std::erase_if(faces, [origin](const Face* face) { return face->getHistory().kind != origin; });
    return faces;
}

class FloorSectionDrawing {
public:
    FloorSectionDrawing(const Floor& floor, const DBViewSection& view, const CompoundStructure& layers)
        : m_floor(floor), m_view(view), m_layers(layers), m_module(DLLAccess_Trabeon::getInstance()) {}

    // Runs the module's calls in a fixed order: prepare, fetch the deck's run-time data, find the
    // fragment ends, reshape the layers face by face, and then move the results into the drawing.
    // The solid is changed in place.
    void draw(GRep& drawn) {
        Geometry* solid = findSolid(drawn);
        if (!solid) {
            return;
        }
        Arr<Face*> faces;
        for (Face* face : solid->getFaces()) {
            if (face->isCutFace()) {
                faces.push_back(face);
            }
        }
        // Null here tells the module that the view cuts nothing. The pointer goes in by address
        // and is read again after the call, so its value from before the call must not be relied
        // on.
        Geometry* cut = faces.empty() ? nullptr : solid;
        const bool visible = true;
        auto* floor = const_cast<Floor*>(&m_floor);
        m_module.slabPreprocessSectionGRep(floor, &cut, solid, &visible, &faces, &m_view);
        // Fetched after the preparation, and a plain pointer: it is not to be used once the data
        // are dropped at the end.
        SlabDeckRunTimeData* deck = m_floor.getSlabDeckRunTimeData_().get();
        // A cut floor is worked on directly, an uncut one through the scanned copy that the
        // run-time data own. With neither, or without deck data, no layers are drawn.
        Geometry* target = cut ? cut : deck ? deck->getScannedGeometry() : nullptr;
        if (deck && target) {
            m_module.getDeckFragmentEnds(&m_floor, &m_view, &deck->getFragmEnds_(), &deck->getDotedFragmEnds_());
            for (Face* face : faces) {
                drawLayers(*target, *face);
            }
            // For an uncut floor the scanned copy has been the target up to here, so its shape can
            // move into the drawn solid just once the loop over the faces is done.
            if (!cut) {
                solid->replaceShape(std::move(*deck->releaseScannedGeometry()));
            }
            // The lines are taken out of the run-time data before these are dropped, or they would
            // go with them. An empty group is not attached.
            if (Owner<GGroup> lines = deck->releaseGGroup(); lines && !lines->isEmpty()) {
                drawn.attachSubNode(std::move(lines));
            }
        }
        m_floor.dropSlabDeckRunTimeData_();
    }

private:
    // Both module calls share endFlags, so what the first one sets there reaches the second.
    void drawLayers(Geometry& geometry, Face& face) {
        Arr<const Face*> tops = facesOfOrigin(geometry, FaceOrigin::EndCap);
        Arr<const Face*> bottoms = facesOfOrigin(geometry, FaceOrigin::StartCap);
        bool endFlags[2]{true, true};
        if (!face.isPlanar()) {
            // A curved cut face has its border adjusted before divideIntoLayers copies it, so the
            // copies start from the adjusted outline.
            m_module.fixDeckCutFaceBorder(&m_floor, &face, &tops, &bottoms, &geometry, kVertexTolerance, endFlags);
        }
        Arr<Face*> layerFaces = divideIntoLayers(geometry, face);
        Arr<GCurve*> decorCurves[2];
        m_module.splitCutFaceByDeckProfile(const_cast<Floor*>(&m_floor), &face, &tops, &bottoms, &m_layers, &geometry,
                                           &layerFaces, decorCurves, kVertexTolerance, false, endFlags);
    }

    /// Copies of the face, one for each layer from the top down, each as wide as the module says. A layer that
    /// comes out without width has no face. The face itself keeps the outline, and is no longer filled.
    Arr<Face*> divideIntoLayers(Geometry& geometry, Face& face) {
        const int count = m_layers.getNumLayers();
        // One entry for each layer, in layer order. Entries stay null for layers without a face,
        // so a reader must check them.
        Arr<Face*> layerFaces(count, nullptr);
        const Plane top = m_floor.getPlane(FloorSide::Top);
        const XYZ up = top.getNorm();
        Face* rest = &geometry.addFaceCopy(face);
        double depth = 0;
        // Each pass cuts one layer off the top of what is left. Widths of 0.1, 0.2 and 0.05 put
        // the planes 0.1 and 0.3 below the top; the last layer takes the whole remainder, whatever
        // its own width. When nothing is left behind a plane, the loop ends and the lower layers
        // stay null.
        for (int i = 0; i < count && rest; ++i) {
            Face* layer = rest;
            if (i + 1 < count) {
                depth += widthOf(face, i);
                // The depth is measured along the top's normal, so in a sloping floor the layers
                // run parallel to the slope.
                const FaceSplit split = splitFaceWithSurface(geometry, *rest, Plane(up, top.getOrigin() - up * depth));
                layer = split.front;
                rest = split.behind;
            }
            if (layer) {
                layer->setRenderStyleId(m_layers.getMaterialId(i));
            }
            layerFaces[i] = layer;
        }
        face.setFaceFlag(FaceFlag::Whole, false);
        return layerFaces;
    }

    double widthOf(const Face& face, int layer) {
        // NaN marks a width that the module did not set, and the layer's own width then applies.
        // Zero could not serve as the mark, since it can be a real answer.
        double width = std::numeric_limits<double>::quiet_NaN();
        m_module.getDeckAdjustedLayerWidth(&m_floor, &face, &m_layers, layer, &width, false);
        return std::isnan(width) ? m_layers.getLayerWidth(layer) : width;
    }

    const Floor& m_floor;
    const DBViewSection& m_view;
    const CompoundStructure& m_layers;
    DLLAccess_Trabeon& m_module;
};

}  // namespace

Owner<GRep> Floor::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = true;
    const auto* section = dynamic_cast<const DBViewSection*>(&view);
    const CompoundStructure* layers = getCompoundStructure();
    const GRep* stored = getGRep();
    // Each condition is needed by the drawing below: a section view, a layered type, stored
    // graphics with geometry, the loaded module, and a view that shows layers. Otherwise the
    // answer is null, with useModelGRep already set to true.
    if (!section || !layers || !stored || !getGeometry() || !DLLAccess_Trabeon::isLoaded() ||
        !shouldShowCompoundHostStructure_(view)) {
        return nullptr;
    }
    Owner<GRep> drawn = view.cutGRep(*this, *stored);
    if (drawn) {
        FloorSectionDrawing(*this, *section, *layers).draw(*drawn);
    }
    return drawn;
}

}  // namespace brelm
