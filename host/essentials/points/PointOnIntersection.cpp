/*
 * Keeps a point where a curve crosses a face, which may belong to two elements or to one. The cell
 * stores both references and a normalized parameter on the curve; the parameter only tells which
 * crossing is meant when there are several. Evaluating finds both pieces in their hosts' present
 * graphics, intersects them and takes the crossing nearest to that parameter's place. Losing
 * either host frees the point.
 */
#include "essentials/points/PointOnIntersection.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/points/ReferencedGeometry.h"
#include "geometry/Tolerances.h"
#include "geometry/curves/GCurve.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"

namespace brelm {

const PersistentClass<PointOnEdgeFaceIntersectionData, PointElementReference> PointOnEdgeFaceIntersectionData::kClass{
    "PointOnEdgeFaceIntersectionData",
    {
        field("m_curveHostId", &PointOnEdgeFaceIntersectionData::m_curveHostId),
        field("m_curveTag", &PointOnEdgeFaceIntersectionData::m_curveTag),
        field("m_faceHostId", &PointOnEdgeFaceIntersectionData::m_faceHostId),
        field("m_faceTag", &PointOnEdgeFaceIntersectionData::m_faceTag),
        field("m_normalizedParam", &PointOnEdgeFaceIntersectionData::m_normalizedParam),
    }};

// Both near and the resulting point are in model coordinates, while the parameter runs along the
// curve from 0 to 1. Nothing is written to out unless the result is Err::Ok.
Err PointOnIntersectionBaseUtils::getCurveFaceIntersectionFromGeomRefs(const ADocument& doc, const GeomRef& curve,
                                                                       const GeomRef& face, const XYZ& near,
                                                                       CurveFaceIntersection& out) {
    const Owner<GCurve> placed = findReferencedCurve(doc, curve.getElementId(), curve.getTag());
    const std::optional<PlacedNode<Face>> target = findReferencedFace(doc, face.getElementId(), face.getTag());
    if (!placed || !placed->isBound() || !target) {
        return Err::NotFound;
    }
    // In the face's own coordinates.
    const Trf fromFace = target->trf;
    // The face's surface is in the face's own coordinates, so a copy of the curve is brought there
    // instead of moving the face.
    Owner<GCurve> local = placed->copy();
    local->transform(fromFace.inverse());
    std::optional<CurveFaceIntersection> nearest;
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(target->node->getSurface(), *local).points) {
        // The surface can reach past the face's boundary, so crossings outside the face are
        // dropped.
        if (!target->node->pntxyzWithinFace(crossing.point, kEpsilon).isWithin()) {
            continue;
        }
        const XYZ point = fromFace.transformPoint(crossing.point);
        // Compared in model coordinates, as near is. On a straight 10 foot curve crossed at 0.2
        // and 0.9, a near at 0.3 is 1 and 6 feet away, so 0.2 wins. On a tie the earlier crossing
        // stays.
        if (!nearest || vecDist(point, near) < vecDist(nearest->point, near)) {
            nearest = CurveFaceIntersection{point, std::clamp(local->normalizeParam(crossing.param), 0.0, 1.0)};
        }
    }
    if (!nearest) {
        return Err::NotFound;
    }
    out = *nearest;
    return Err::Ok;
}

// The stored parameter is placed on the curve as it is now, so the choice of crossing moves along
// with the curve. The parameter found for the crossing is not stored back.
std::optional<XYZ> PointOnEdgeFaceIntersectionData::evaluate(const ADocument& doc) const {
    const Owner<GCurve> curve = findReferencedCurve(doc, m_curveHostId, m_curveTag);
    CurveFaceIntersection at;
    if (!curve || !curve->isBound() ||
        failed(PointOnIntersectionBaseUtils::getCurveFaceIntersectionFromGeomRefs(
            doc, getCurveRef(), getFaceRef(), curve->evaluateNormalized(m_normalizedParam), at))) {
        return std::nullopt;
    }
    return at.point;
}

void PointOnEdgeFaceIntersectionData::getHosts(Arr<ElementId>& ids) const {
    ids.push_back(m_curveHostId);
    // An edge and a face of the same solid give a single host.
    if (m_faceHostId != m_curveHostId) {
        ids.push_back(m_faceHostId);
    }
}

// Two different hosts make three parents, a shared one makes two, because the point's own
// pointHost atom is among them.
void PointOnEdgeFaceIntersectionData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // Also where the point is put on the crossing.
    Arr<Atom> parents{{AtomKind::pointHost, getElementId()}};
    Arr<ElementId> hosts;
    getHosts(hosts);
    for (const ElementId hostId : hosts) {
        parents.push_back(Atom::element(hostId));
    }
    steps.push_back(std::make_unique<PointFollowsReferenceStep<PointOnEdgeFaceIntersectionData>>(getElementId(),
                                                                                                 std::move(parents)));
}

void PointOnEdgeFaceIntersectionData::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(m_curveHostId);
    parents.addWatched(m_faceHostId);
}

void PointOnEdgeFaceIntersectionData::updateForDeletion(UpdateForDeletionArgs& args) {
    // One lost host is enough, since a crossing needs both. The call removes this cell from its
    // point, so it has to come last.
    if (args.isDeleted(m_curveHostId) || args.isDeleted(m_faceHostId)) {
        static_cast<PointElement*>(getElement())->setPointElementReference(nullptr);
    }
}

}  // namespace brelm
