/*
 * Marks the height of a point on an element and keeps that point attached while the element
 * changes. Creation wraps the picked reference in a SpotElevRef, whose type decides how
 * regenerateReferences finds the point again: at a curve's end, along a location curve or on a
 * face. For curves and faces the first regeneration records how the point is tied, and later ones
 * reuse that tie until onReferencesChanged clears it. The value and the drawing read the stored
 * point, so they are current only after regeneration.
 */
#include "essentials/annotation/SpotElevation.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/units/Formatting.h"
#include "essentials/datums/Level.h"
#include "essentials/views/AnnotationGraphics.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "geometry/intersection/SurfaceIntersection.h"

namespace brelm {

const PersistentClass<SpotElevRef, CurveSegInPlaneRef> SpotElevRef::kClass{"SpotElevRef",
                                                                           {
                                                                               field("m_param", &SpotElevRef::m_param),
                                                                               field("m_type", &SpotElevRef::m_type),
                                                                           }};

// The tie to the curve or face is stored with the point, so a document read back continues from it
// instead of tying the point anew.
const PersistentClass<SpotElevation, Dimension> SpotElevation::kClass{
    "SpotElevation",
    {
        field("m_measurePt", &SpotElevation::m_measurePt),
        field("m_offsetFromCurve", &SpotElevation::m_offsetFromCurve),
        field("m_fromFarEnd", &SpotElevation::m_fromFarEnd),
        field("m_placeOnFace", &SpotElevation::m_placeOnFace),
        field("m_memberLocation", &SpotElevation::m_memberLocation),
    }};

// The order of the tests matters: a named end wins over a face, and the location curve is tried
// last, for a reference to the whole element only.
SpotElevation& SpotElevation::create(ADocument& doc, const DBView& view, const GeomRef& ref, const XYZ& point) {
    const Element& element = doc.require(ref.getElementId());
    if (ref.getPoint() >= 0 && getReferencedPoint(doc, ref)) {
        return create(doc, view, SpotElevRef(ref, 0, SpotElevRef::Type::AtPoint), point);
    }
    if (getReferencedSurface(doc, ref)) {
        return create(doc, view, SpotElevRef(ref), point);
    }
    const GCurve* curve = ref.isWholeElement() && ref.getPoint() < 0 ? getLocationCurve(element) : nullptr;
    if (!curve) {
        throw ArgumentException("ref", "A spot elevation needs a face, an end, or an element with a location curve.");
    }
    // The place is kept as a fraction, so it survives a change of length: a foot at 5 on a curve
    // from 0 to 20 is stored as 0.25. Passing the foot instead of the picked point makes the later
    // offset from the curve zero.
    const CurveProjection foot = curve->closestPointWithinBounds(point);
    return create(doc, view, SpotElevRef(ref, curve->normalizeParam(foot.param), SpotElevRef::Type::OnCurve),
                  foot.point);
}

SpotElevation& SpotElevation::create(ADocument& doc, const DBView& view, const SpotElevRef& ref, const XYZ& point) {
    if (!point.isFinite() || !std::isfinite(ref.getParam())) {
        throw ArgumentException("point", "The point must be given by finite numbers.");
    }
    doc.require(ref.getElementId());
    auto spot = std::make_unique<SpotElevation>(doc, view.getId(), point);
    spot->addWitnessRef(ref.copyRef());
    return doc.addElement(std::move(spot));
}

SpotElevation& SpotElevation::createOnMember(ADocument& doc, const DBView& view, ElementId memberId, const XYZ& point,
                                             int location) {
    const GCurve* curve = getLocationCurve(doc.require(memberId));
    if (!curve) {
        throw ArgumentException("memberId", "A spot elevation on a member needs a member with a location curve.");
    }
    const CurveProjection foot = curve->closestPointWithinBounds(point);
    SpotElevation& spot =
        create(doc, view, SpotElevRef(GeomRef(memberId), curve->normalizeParam(foot.param), SpotElevRef::Type::OnCurve),
               foot.point);
    // Without a location, regenerateReferences would follow the member's location curve and not
    // ask the member for its own point.
    setField(spot, spot.m_memberLocation, std::optional(location));
    return spot;
}

const SpotElevRef* SpotElevation::getSpotElevRef() const {
    return dynamic_cast<const SpotElevRef*>(getWitnessRef(0));
}

// The old tie has to be dropped as well, or the next regeneration would pull the point back to its
// former place.
void SpotElevation::setMeasurePt(const XYZ& point) {
    setField(*this, m_measurePt, point);
    onReferencesChanged();
}

// m_fromFarEnd needs no reset, because followCurve sets it again whenever the offset is empty.
void SpotElevation::onReferencesChanged() {
    setField(*this, m_offsetFromCurve, std::nullopt);
    setField(*this, m_placeOnFace, std::nullopt);
    Dimension::onReferencesChanged();
}

std::optional<XYZ> SpotElevation::regenMeasurePtOnFaceOrSiteSurface(const XYZ& point) const {
    const Owner<Surface> surface =
        getWitnessRef(0) ? getReferencedSurface(getDocument(), getWitnessRef(0)->getGeomRef()) : nullptr;
    if (!surface) {
        return std::nullopt;
    }
    const Arr<SurfaceCrossing> crossings =
        intersectSurfWithCurve(*surface, GLine::unbound(point, kZAxis), Extent::Unbounded).points;
    if (crossings.empty()) {
        return std::nullopt;
    }
    // The parameter is the signed distance up or down from the given point, so crossings at -2 and
    // 5 yield the one at -2.
    return std::ranges::min(crossings, {}, [](const SurfaceCrossing& crossing) { return std::abs(crossing.param); })
        .point;
}

// On the first pass the nearer end and the offset are recorded, and the point stays where it is.
// With fraction 0.25 on a line from x = 0 to 20, a point at 15 is tied to the far end; when the
// line grows to 40, the point moves to 30.
void SpotElevation::followCurve(const GCurve& curve, double fraction) {
    const XYZ fromStart = curve.evaluateNormalized(fraction);
    const XYZ fromEnd = curve.evaluateNormalized(1 - fraction);
    if (!m_offsetFromCurve) {
        // The margin settles ties in favour of the start, so rounding cannot pick the far end when
        // both places coincide, as at fraction 0.5. This must be set before the offset, which is
        // taken from the chosen end.
        setField(*this, m_fromFarEnd, vecDist(fromEnd, m_measurePt) < vecDist(fromStart, m_measurePt) - kEpsilon);
        setField(*this, m_offsetFromCurve, m_measurePt - (m_fromFarEnd ? fromEnd : fromStart));
    }
    setField(*this, m_measurePt, (m_fromFarEnd ? fromEnd : fromStart) + *m_offsetFromCurve);
}

// The first pass moves the point vertically onto the face where it can and stores its surface
// coordinates. Later passes evaluate those, so the point travels with the surface.
void SpotElevation::followFace(const Surface& surface) {
    if (!m_placeOnFace) {
        const XYZ point = regenMeasurePtOnFaceOrSiteSurface(m_measurePt).value_or(m_measurePt);
        setField(*this, m_placeOnFace, surface.projectPntToSurf(point).uv);
    }
    setField(*this, m_measurePt, surface.evaluate(*m_placeOnFace));
}

void SpotElevation::regenerateReferences() {
    Dimension::regenerateReferences();
    const ADocument& doc = getDocument();
    const SpotElevRef* ref = getSpotElevRef();
    const Element* element = ref ? doc.getElement(ref->getElementId()) : nullptr;
    if (!element) {
        return;
    }
    if (ref->getType() == SpotElevRef::Type::AtPoint) {
        // If the end can no longer be found, the last known point is kept.
        setField(*this, m_measurePt, getReferencedPoint(doc, ref->getGeomRef()).value_or(m_measurePt));
    } else if (ref->getType() == SpotElevRef::Type::OnCurve) {
        const auto* source = dynamic_cast<const ReferenceSource*>(element);
        // A member that can give the point for the stored location takes precedence; otherwise the
        // location curve is followed.
        const std::optional<XYZ> onMember = m_memberLocation && source
                                                ? source->getSpotElevationPoint(*m_memberLocation, ref->getParam())
                                                : std::nullopt;
        if (onMember) {
            setField(*this, m_measurePt, *onMember);
        } else if (const GCurve* curve = getLocationCurve(*element)) {
            followCurve(*curve, ref->getParam());
        }
    } else if (const Owner<Surface> surface = getReferencedSurface(doc, ref->getGeomRef())) {
        followFace(*surface);
    }
}

// Holds exactly one value, which generateGRep relies on when it takes the front.
Arr<double> SpotElevation::getValues() const {
    return {m_measurePt.z - Level::getReferenceHeightForRelativeElevation(getDocument(), BaseElevationType::Project)};
}

ElementId SpotElevation::getCategoryId() const {
    return CategoryId::spotElevations;
}

Owner<GRep> SpotElevation::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    XYZ point = m_measurePt;
    // Where the view shows the element displaced, the marker moves with it. The text still comes
    // from the stored point, so the displacement does not alter the height shown.
    if (view.hasElementSpecificTrf()) {
        Trf place;
        if (!getWitnessRef(0) || failed(view.getElementSpecificTrf(getWitnessRef(0)->getElementId(), place))) {
            return nullptr;
        }
        point = place.transformPoint(point);
    }
    // A triangle that stands on its tip, with the height above it.
    const ViewDirections directions = view.getViewDirections();
    // With a size of 0.3 the triangle's upper edge lies 0.3 above the point and reaches 0.15 to
    // each side, and the text starts at 0.4.
    const double size = annotationSetting(AnnotationSetting::TickLength, getAUnits()) / view.getViewScale();
    const XYZ top = point + directions.up * size;
    const XYZ half = directions.right * (size / 2);
    Owner<GRep> gRep = createAnnotationGRep(*this);
    gRep->add<GLine>(point, top - half);
    gRep->add<GLine>(top - half, top + half);
    gRep->add<GLine>(top + half, point);
    addAnnotationText(*gRep, view, formatLength(getAUnits(), getValues().front()), top + directions.up * (size / 3),
                      TextAlign::BottomCenter);
    return gRep;
}

}  // namespace brelm
