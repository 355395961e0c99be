/*
 * Turns a reference to an element's geometry into a curve, a surface or a point. For a curve, an
 * element that is a ReferenceSource is asked first; without an answer from it, the datum, the
 * stored graphics or the location curve is used. A surface becomes its trace in the plane, and a
 * curve is projected on to it. The reference classes wrap this: the line and arc kinds discard
 * curves of another type, and getParentAtoms names the atoms that the geometry depends on.
 */
#include "essentials/annotation/CurveSegInPlaneRef.h"

#include "database/ADocument.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Cloning.h"
#include "geometry/curves/GArc.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Projection.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace brelm {

const PersistentClass<CurveSegInPlaneRef, AObject> CurveSegInPlaneRef::kClass{
    "CurveSegInPlaneRef",
    {
        field("m_geomRef", &CurveSegInPlaneRef::m_geomRef),
    }};
// Neither class stores a field of its own; they differ in the type of curve that getCurveSeg lets
// through.
const PersistentClass<GeomSegInPlaneRef, CurveSegInPlaneRef> GeomSegInPlaneRef::kClass{"GeomSegInPlaneRef"};
const PersistentClass<ArcRef, CurveSegInPlaneRef> ArcRef::kClass{"ArcRef"};

namespace {

// A reference to a whole element names no node, so it gives an empty result, as does an element
// without graphics.
PlacedNode<GNode> findReferencedNode(const Element& element, const GeomRef& ref) {
    const GRep* gRep = ref.isWholeElement() ? nullptr : element.getGRep();
    return gRep ? findPickedNode(*gRep, ref.toPick(), {}) : PlacedNode<GNode>{};
}

/// As it lies in space.
Owner<GCurve> getReferencedCurve(const Element& element, const GeomRef& ref) {
    // A curve element is its curve, also before it has been finished.
    if (ref.isWholeElement() || element.isKindOf(CurveElem::kClass)) {
        // The location curve still belongs to the element, so the caller gets a copy.
        const GCurve* location = getLocationCurve(element);
        return location ? location->copy() : nullptr;
    }
    const PlacedNode<GNode> placed = findReferencedNode(element, ref);
    if (const auto* edge = classCast<const Edge*>(placed.node)) {
        // The node is stored in the coordinates of whatever it is nested in; the placement found
        // with it takes the curve into space.
        return edge->convertToCrv()->createTransformed(placed.trf);
    }
    const auto* curve = classCast<const GCurve*>(placed.node);
    return curve ? curve->createTransformed(placed.trf) : nullptr;
}

// Gives the line where the two planes meet, or null when they are parallel, which includes planes
// that coincide.
Owner<GCurve> traceFlatSurface(const Plane& flat, const Plane& plane) {
    if (vecsAreParallel(flat.getNorm(), plane.getNorm())) {
        return nullptr;
    }
    std::optional<GLine> line = lineWherePlanesMeet(flat, plane);
    if (!line) {
        return nullptr;
    }
    // The trace of a grid runs the way that the grid does.
    if (line->getTangent(0).dot(flat.getXVec()) < 0) {
        // With an X direction of (1, 0, 0) and a tangent of (-1, 0, 0) the product is -1, so the
        // line is turned round and its direction does not hang on how the intersection was
        // computed.
        line->flip();
    }
    return line->copy();
}

// Handles flat surfaces and cylinders that stand square to the plane; anything else, such as a
// slanting cylinder, has no trace here.
Owner<GCurve> traceSurface(const Surface& surface, const Plane& plane) {
    if (const auto* flat = classCast<const Plane*>(&surface)) {
        return traceFlatSurface(*flat, plane);
    }
    if (const auto* cylinder = classCast<const CylSurf*>(&surface);
        cylinder && vecsAreParallel(cylinder->getAxis(), plane.getNorm())) {
        // The centre is brought into the plane first, so that the circle lies in it. It is a full
        // circle, even if the face covers only part of the cylinder.
        return GArc::circle(plane.projectPntToPlane(cylinder->getCenter()), cylinder->getRadius(), cylinder->getXVec(),
                            cylinder->getYVec())
            .copy();
    }
    return nullptr;
}

// Passes the curve on if it has the wanted type, and otherwise drops it. A null curve stays null.
Owner<GCurve> keepIfOfType(Owner<GCurve> curve, CurveType type) {
    return curve && curve->curveType() == type ? std::move(curve) : nullptr;
}

}  // namespace

// The curve stays with the element and must not be kept beyond it. Null for an element that has no
// curve driver, and whatever the driver holds for one that has.
const GCurve* getLocationCurve(const Element& element) {
    if (const auto* curveElem = classCast<const CurveElem*>(&element)) {
        return &curveElem->getGeomCurve();
    }
    return element.getCurveDriver() ? element.getCurveDriver()->getDriveCurve() : nullptr;
}

namespace {

/// The surface of a datum or a face, a plane as it stands and any other surface on the heap, so that tracing a plane
/// takes nothing from the heap.
struct ReferencedSurface {
    // At most one of the two is set; with neither, the reference names no surface and the value
    // tests as false.
    std::optional<Plane> plane;
    Owner<Surface> other;

    explicit operator bool() const { return plane || other; }
};

// Tries the datum, then the plane that a ReferenceSource names, then a face in the stored
// graphics. A datum is answered for at once and never reaches the graphics.
ReferencedSurface findReferencedSurface(const ADocument& doc, const GeomRef& ref) {
    const Element* element = doc.getElement(ref.getElementId());
    if (const auto* datum = classCast<const DatumPlane*>(element)) {
        if (std::optional<Plane> plane = datum->getPlane()) {
            return {std::move(plane), nullptr};
        }
        // A datum that is not flat has no plane and gives its surface instead.
        return {std::nullopt, datum->getSurface()};
    }
    if (const auto* source = classCast<const ReferenceSource*>(element)) {
        if (std::optional<Plane> plane = source->getReferencedPlane(ref)) {
            return {std::move(plane), nullptr};
        }
    }
    const PlacedNode<GNode> placed = element ? findReferencedNode(*element, ref) : PlacedNode<GNode>{};
    const auto* face = classCast<const Face*>(placed.node);
    if (!face) {
        return {};
    }
    if (const auto* flat = classCast<const Plane*>(&face->getSurface())) {
        Plane plane = *flat;
        plane.transform(placed.trf);
        // A reversed face and a mirroring placement each turn the normal round. With just one of
        // them the plane has to be reversed; with both, the two cancel out and it stays as it is.
        return {face->isReversed() != placed.trf.hasReflection() ? plane.reversed() : plane, nullptr};
    }
    // The transformation changes the surface in place, so it works on a copy and leaves the stored
    // graphics alone.
    Owner<Surface> surface = face->getSurface().copy();
    surface->transform(placed.trf);
    return {std::nullopt, std::move(surface)};
}

}  // namespace

// Puts a plane on the heap only here, for callers that want an owned surface.
Owner<Surface> getReferencedSurface(const ADocument& doc, const GeomRef& ref) {
    ReferencedSurface surface = findReferencedSurface(doc, ref);
    return surface.plane ? surface.plane->copy() : std::move(surface.other);
}

// The order matters: the element's own answer wins, then a surface is traced, and only what is no
// surface is looked up as a curve. `atoms` is filled by the element's own answer alone.
Owner<GCurve> getEffectiveSegInPlane(const ADocument& doc, const GeomRef& ref, const Plane* plane, ElementId viewId,
                                     Arr<Atom>* atoms) {
    const Element* element = doc.getElement(ref.getElementId());
    if (!element) {
        return nullptr;
    }
    if (const auto* source = classCast<const ReferenceSource*>(element)) {
        if (Owner<GCurve> own = source->getEffectiveSegInPlane(ref, plane, viewId, atoms)) {
            return own;
        }
    }
    if (const ReferencedSurface surface = findReferencedSurface(doc, ref)) {
        // A surface shows as a curve only where a plane cuts it, so without a plane there is
        // nothing to give.
        if (!plane) {
            return nullptr;
        }
        return surface.plane ? traceFlatSurface(*surface.plane, *plane) : traceSurface(*surface.other, *plane);
    }
    Owner<GCurve> curve = getReferencedCurve(*element, ref);
    // Without a plane the curve is returned as it lies in space.
    return curve && plane ? projectCurveOnToPlane(*curve, *plane) : std::move(curve);
}

std::optional<XYZ> getReferencedPoint(const ADocument& doc, const GeomRef& ref) {
    const Element* element = doc.getElement(ref.getElementId());
    if (!element) {
        return std::nullopt;
    }
    // A value of 0 or 1 names an end of the curve. A higher one finds no curve and gives nothing,
    // and a negative one means that no end is named, so the box is used.
    if (ref.getPoint() >= 0) {
        const Owner<GCurve> curve = ref.getPoint() <= 1 ? getReferencedCurve(*element, ref) : nullptr;
        return curve ? std::optional(curve->getEnd(ref.getPoint())) : std::nullopt;
    }
    // The box of the named node comes first. The whole element's box serves only a reference to
    // the whole element, so a named node that has gone gives an empty box and thus no point.
    const PlacedNode<GNode> placed = findReferencedNode(*element, ref);
    const Outline box = placed.node            ? placed.node->computeOutline(placed.trf)
                        : ref.isWholeElement() ? element->getBoundingBox()
                                               : Outline{};
    return box.isEmpty() ? std::nullopt : std::optional(box.center());
}

Owner<CurveSegInPlaneRef> CurveSegInPlaneRef::copyRef() const {
    return cloneObject(*this);
}

// The base class takes a curve of any type; the derived classes call this and then filter.
Owner<GCurve> CurveSegInPlaneRef::getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId) const {
    return getEffectiveSegInPlane(doc, m_geomRef, &plane, viewId);
}

// A datum is followed by the atom of its plane, anything else by the atom of the element as a
// whole.
Atom CurveSegInPlaneRef::getParentAtom(const ADocument& doc) const {
    const auto* datum = doc.get<DatumPlane>(getElementId());
    return datum ? datum->getPlaneAtom() : Atom::element(getElementId());
}

// Asks the element with a null plane, because only the atoms are wanted and not the trace.
void CurveSegInPlaneRef::getParentAtoms(const ADocument& doc, ElementId viewId, Arr<Atom>& atoms) const {
    const auto* source = classCast<const ReferenceSource*>(doc.getElement(getElementId()));
    const std::size_t before = atoms.size();
    // The element's atoms count only if it also gave a curve and added at least one.
    if (source && source->getEffectiveSegInPlane(m_geomRef, nullptr, viewId, &atoms) && atoms.size() > before) {
        return;
    }
    // Takes away what was added without a curve, but keeps the caller's own atoms. With 3 in the
    // list before and 2 added in vain, it goes back to 3 and ends with 4.
    atoms.erase(atoms.begin() + static_cast<std::ptrdiff_t>(before), atoms.end());
    atoms.push_back(getParentAtom(doc));
}

// An arc that shows as something other than a line in the plane gives null here, as does missing
// geometry.
Owner<GCurve> GeomSegInPlaneRef::getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId) const {
    return keepIfOfType(CurveSegInPlaneRef::getCurveSeg(doc, plane, viewId), CurveType::Line);
}

Owner<GCurve> ArcRef::getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId) const {
    return keepIfOfType(CurveSegInPlaneRef::getCurveSeg(doc, plane, viewId), CurveType::Arc);
}

}  // namespace brelm
