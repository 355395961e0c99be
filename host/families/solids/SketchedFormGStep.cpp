/*
 * Builds the solid of an instance modelled in place by extruding the closed loops of its own
 * sketch, and creates such an instance together with that sketch. Creation checks its input, fills
 * a sketch on the given face, adds the instance with a form step that holds the sketch's id and
 * depth, and then ties the sketch and its plane to the instance. Later regens read the sketch
 * afresh, so edits to its curves reach the solid.
 */
#include "families/solids/SketchedFormGStep.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"
#include "families/definition/FamilyGeometry.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

const PersistentClass<SketchedFormGStep, GeomStep> SketchedFormGStep::kClass{
    "SketchedFormGStep",
    {
        field("m_sketchId", &SketchedFormGStep::m_sketchId),
        field("m_depth", &SketchedFormGStep::m_depth),
    }};

const SketchedFormGStep* SketchedFormGStep::getFormStep(const Element& element) {
    return element.getGeomSteps() ? element.getGeomSteps()->find<SketchedFormGStep>() : nullptr;
}

void SketchedFormGStep::getParents(Arr<Atom>& parents) const {
    // This dependency on the sketch's curves is what makes the solid follow an edit of them.
    parents.push_back(Sketch::getAbsorbedCurvesAtom(m_sketchId));
}

void SketchedFormGStep::addDeletionParentsGStep(DeletionParents& parents) const {
    // Essential, not watched as in the pair steps: without its sketch the instance has nothing to
    // be built from.
    parents.addEssential(m_sketchId);
}

Err SketchedFormGStep::regen(Element& element) {
    const auto* sketch = getDocument().get<Sketch>(m_sketchId);
    OwnerArr<CurveLoop> loops;
    // Each failure returns before the element's solids are touched, so no partial solid is added.
    if (!sketch || failed(sketch->getCurveLoops(loops)) || loops.empty()) {
        return Err::Failed;
    }
    // The sign of the depth picks the side: a normal of (0,0,1) and a depth of -2 extrude along
    // (0,0,-2).
    Owner<Geometry> solid = createExtrusion(loops, sketch->getNorm() * m_depth);
    if (!solid) {
        return Err::Failed;
    }
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(&element)) {
        finishSolid(*solid, FamInstUtil::getMaterialId(*instance));
    }
    element.getGeomStepsForWrite().getSolidsForWrite().emplace_back(std::move(solid));
    return Err::Ok;
}

FamilyInstance& createSketchedInPlaceInstance(ADocument& doc, ElementId typeId, const GeomRef& face,
                                              const OwnerArr<CurveLoop>& outline, double depth) {
    const auto* type = doc.get<FamilySymbol>(typeId);
    if (!type || !type->getSymbolFamily().isInPlace()) {
        throw ArgumentException("typeId", "Only a type that is modelled in place can be sketched in place.");
    }
    // The finite test is needed beside the zero test, because NaN compares unequal to zero and
    // would pass it.
    if (!std::isfinite(depth) || depth == 0) {
        throw ArgumentException("depth", "The depth must be a finite number other than zero.");
    }
    const Owner<Surface> surface = getReferencedSurface(doc, face);
    // The cast gives null for a curved surface and for no surface at all, so both are refused.
    if (!dynamic_cast<const Plane*>(surface.get())) {
        throw ArgumentException("face", "An element is sketched in place on a flat face.");
    }
    Sketch& sketch = createSketch(doc, std::make_unique<FacePlaneRef>(face));
    for (const Owner<CurveLoop>& loop : outline) {
        for (const GCurve& curve : *loop) {
            sketch.addCurve(curve);
        }
    }
    // The same test that regen makes, applied now so that a bad outline is refused here instead of
    // failing when the solid is built.
    if (OwnerArr<CurveLoop> loops; failed(sketch.getCurveLoops(loops)) || loops.empty()) {
        throw ArgumentException("outline", "The outline must be closed loops that are clear of each other.");
    }
    // Its solid stands where its sketch does, so the instance itself stands at the origin.
    FamilyInstance& instance = doc.addElement(FamilyInstance::create(doc, XYZ{}, typeId));
    // The step needs the sketch's id, so the sketch has to exist first; the two links below need
    // the instance's id and so come last.
    instance.getGeomStepsForWrite().addGStep(std::make_unique<SketchedFormGStep>(sketch.getId(), depth));
    doc.require<SketchPlane>(sketch.getSketchPlaneId()).setOwnerId(instance.getId());
    sketch.setUserId(instance.getId());
    return instance;
}

}  // namespace brelm
