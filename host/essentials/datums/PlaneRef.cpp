/*
 * Turns a reference to a datum, a flat face or an element's location curve into a right-handed
 * frame, worked out anew from the document at each call. An empty result means that the element
 * gives no plane at present, and callers must be ready for that. The atoms from getParents tell
 * regeneration what computeFrame depends on, so the two have to change together.
 */
#include "essentials/datums/PlaneRef.h"

#include "database/ADocument.h"
#include "database/regeneration/Atom.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/datums/DatumPlane.h"

namespace brelm {

const PersistentClass<PlaneRef, AObject> PlaneRef::kClass{"PlaneRef"};
const PersistentClass<DatumPlaneRef, PlaneRef> DatumPlaneRef::kClass{"DatumPlaneRef",
                                                                     {field("m_datumId", &DatumPlaneRef::m_datumId)}};
const PersistentClass<FacePlaneRef, PlaneRef> FacePlaneRef::kClass{"FacePlaneRef",
                                                                   {field("m_face", &FacePlaneRef::m_face)}};
const PersistentClass<DummyCurveDriverPlaneRef, PlaneRef> DummyCurveDriverPlaneRef::kClass{
    "DummyCurveDriverPlaneRef",
    {
        field("m_elementId", &DummyCurveDriverPlaneRef::m_elementId),
    }};
const PersistentClass<OffsetCurveDriverPlaneRef, DummyCurveDriverPlaneRef> OffsetCurveDriverPlaneRef::kClass{
    "OffsetCurveDriverPlaneRef",
    {
        field("m_fraction", &OffsetCurveDriverPlaneRef::m_fraction),
        field("m_offset", &OffsetCurveDriverPlaneRef::m_offset),
    }};

namespace {

struct PointAndHeading {
    XYZ point;
    XYZ heading;
};

/// A point of an element's location curve, and the horizontal direction from its start to its end.
std::optional<PointAndHeading> locateOnElement(const ADocument& doc, ElementId id, double fraction) {
    const Element* element = doc.getElement(id);
    const GCurve* curve = element ? getLocationCurve(*element) : nullptr;
    // The height is dropped before the length is made 1, so a vertical line, or a curve whose ends
    // coincide, has no heading and yields nothing. On an arc this is the direction of the chord,
    // whatever the fraction.
    const std::optional<XYZ> heading = curve ? vecUnit((curve->getEnd(1) - curve->getEnd(0)).withZ(0)) : std::nullopt;
    if (!heading) {
        return std::nullopt;
    }
    return PointAndHeading{curve->evaluateNormalized(fraction), *heading};
}

// The normal must be a horizontal unit vector, or the axes are not perpendicular. For the normal
// +Y, the x axis is Z × Y = -X, and -X × Z gives +Y back, so the frame is right-handed.
Trf uprightFrame(const XYZ& origin, const XYZ& normal) {
    return Trf::frame(origin, kZAxis.cross(normal), kZAxis, normal);
}

}  // namespace

std::optional<Trf> DatumPlaneRef::computeFrame(const ADocument& doc) const {
    const auto* datum = doc.get<DatumPlane>(m_datumId);
    const std::optional<Plane> plane = datum ? datum->getPlane() : std::nullopt;
    return plane ? std::optional(plane->getVecs()) : std::nullopt;
}

void DatumPlaneRef::getParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::datumPlane, m_datumId);
}

std::optional<Trf> FacePlaneRef::computeFrame(const ADocument& doc) const {
    const Owner<Surface> surface = getReferencedSurface(doc, m_face);
    // A curved face and a null surface both end as a null pointer here.
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    return plane ? std::optional(plane->getVecs()) : std::nullopt;
}

void FacePlaneRef::getParents(Arr<Atom>& parents) const {
    parents.push_back(Atom::element(getElementId()));
}

std::optional<Trf> DummyCurveDriverPlaneRef::computeFrame(const ADocument& doc) const {
    const std::optional<PointAndHeading> start = locateOnElement(doc, m_elementId, 0);
    return start ? std::optional(uprightFrame(start->point, kZAxis.cross(start->heading))) : std::nullopt;
}

// The heading comes from both ends, so a move of either must bring the plane up to date.
// OffsetCurveDriverPlaneRef inherits this list.
void DummyCurveDriverPlaneRef::getParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::curve, m_elementId);
    parents.emplace_back(AtomKind::curveEnd, m_elementId, 0);
    parents.emplace_back(AtomKind::curveEnd, m_elementId, 1);
}

std::optional<Trf> OffsetCurveDriverPlaneRef::computeFrame(const ADocument& doc) const {
    const std::optional<PointAndHeading> place = locateOnElement(doc, getElementId(), m_fraction);
    // The offset is in model axes and does not turn with the line. On a line from (0,0,0) to
    // (10,0,0), fraction 0.5 and offset (1,0,0) give the origin (6,0,0) and the normal +X.
    return place ? std::optional(uprightFrame(place->point + m_offset, place->heading)) : std::nullopt;
}

}  // namespace brelm
