/*
 * Builds a minimal sketch-based element that gives the tests a solid to move, cut and draw. Adding
 * one creates the sketch first and then the pad, and links the two by id in both directions. The
 * pad answers for its dependencies and for its graphics in one method, and the graphics are
 * extruded from the loops of the sketch.
 */
#include "Pad.h"

#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/SketchHelper.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon {

const PersistentClass<Pad, Element> Pad::kClass{"Pad", {field("m_sketchId", &Pad::m_sketchId)}};

namespace {

class PadSketchHelper : public SketchHelper {
public:
    using SketchHelper::SketchHelper;

    ElementId getSketchId(int) const override { return getElement<Pad>().getSketchId(); }
    std::optional<ElementId> getWorkPlaneParam() const override { return getSketch()->getSketchPlaneId(); }
    Err setWorkPlaneParam(const SketchPlane& plane, bool /*keepInPlace*/) override {
        return getSketch()->setSketchPlaneExternal(cloneSketchPlane(getElement().getDocument(), plane));
    }
};

const HelperFactory<SketchHelper, Pad, PadSketchHelper> kPadSketchHelper;

}  // namespace

ElementId Pad::add(Project& project, ElementId planeOrLevelId, const CurveLoop& outline) {
    return project.edit("Add pad", [&] {
        ADocument& doc = project.document();
        const auto* level = doc.get<Level>(planeOrLevelId);
        // A level stands for its own sketch plane; any other id must itself name a sketch plane.
        Sketch& sketch =
            createSketch(doc, doc.require<SketchPlane>(level ? level->getSketchPlaneId() : planeOrLevelId));
        for (const GCurve& curve : outline) {
            sketch.addCurve(curve);
        }
        auto pad = std::make_unique<Pad>(doc);
        pad->m_sketchId = sketch.getId();
        // The id is read from the element just added, so this link back to the pad has to come
        // last.
        sketch.setUserId(doc.addElement(std::move(pad)).getId());
        return sketch.getUserId();
    });
}

ElementId Pad::getCategoryId() const {
    return CategoryId::floors;
}

Err Pad::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        parents->push_back(Sketch::getAbsorbedCurvesAtom(m_sketchId));
        return Err::Ok;
    }
    Owner<GRep> gRep = createBaseGRep();
    // A sketch that yields no loops leaves the base graphics without a solid, and the call still
    // returns Ok.
    if (OwnerArr<CurveLoop> loops; succeeded(getSketch().getCurveLoops(loops)) && !loops.empty()) {
        // On a level at 10 the solid runs from 10 down to 9.
        gRep->attachSubNode(createExtrusion(loops, -getSketch().getNorm()));
    }
    addGRep(std::move(gRep));
    return Err::Ok;
}

void Pad::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_sketchId);
}

double volumeOf(const GRep* gRep) {
    double volume = 0;
    // Null graphics become an empty list, so the sum stays 0.
    for (const PlacedNode<Geometry>& solid : gRep ? parseForGeometry(*gRep) : Arr<PlacedNode<Geometry>>{}) {
        volume += solid.node->volume();
    }
    return volume;
}

}  // namespace trabeon
