/*
 * Builds an opening from loops on a flat face of its host and ties the elements together. `create`
 * makes the sketch first and lets it judge the outline, then adds the opening that names it, and
 * last makes the opening the sketch's user. Afterwards the opening holds only ids, and looks up
 * host and sketch when asked.
 */
#include "essentials/sketches/Opening.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Exceptions.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

const PersistentClass<Opening, Element> Opening::kClass{"Opening",
                                                        {
                                                            field("m_hostId", &Opening::m_hostId),
                                                            field("m_sketchId", &Opening::m_sketchId),
                                                        }};

Opening& Opening::create(ADocument& doc, ElementId hostId, const GeomRef& face, const OwnerArr<CurveLoop>& outline) {
    const Element& host = doc.require(hostId);
    if (face.getElementId() != hostId) {
        throw ArgumentException("face", "The face must be one of the host's.");
    }
    const Owner<Surface> surface = getReferencedSurface(doc, face);
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    if (!plane) {
        throw ArgumentException("face", "An opening is sketched on a flat face.");
    }
    Sketch& sketch = createSketch(doc, *plane);
    for (const Owner<CurveLoop>& loop : outline) {
        for (const GCurve& curve : *loop) {
            sketch.addCurve(curve);
        }
    }
    // A sketch without curves has no loops and reports no error, so an empty outline is caught
    // only by the second test.
    if (OwnerArr<CurveLoop> loops; failed(sketch.getCurveLoops(loops)) || loops.empty()) {
        throw ArgumentException("outline",
                                "The outline of an opening must be closed loops that are clear of each other.");
    }
    auto made = std::make_unique<Opening>(doc, host.getId());
    made->m_sketchId = sketch.getId();
    Opening& opening = doc.addElement(std::move(made));
    // Comes last because the sketch looks its user up in the document to give the curves their
    // data.
    sketch.setUserId(opening.getId());
    return opening;
}

const Sketch* Opening::getSketch() const {
    return getDocument().get<Sketch>(m_sketchId);
}

// Worked out from the host at each call. A host of another category, or one that is not found,
// gives framing openings.
ElementId Opening::getCategoryId() const {
    const Element* host = getDocument().getElement(m_hostId);
    return host && host->getCategoryId() == CategoryId::structuralColumns ? CategoryId::columnOpenings
                                                                          : CategoryId::framingOpenings;
}

void Opening::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_hostId);
    parents.addEssential(m_sketchId);
}

// Names the sketch but not the host, which is only a deletion parent.
void Opening::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    children.insert(m_sketchId);
}

}  // namespace brelm
