/*
 * Finds a curve, edge or face in an element's graphics by its tag, and keeps points attached to
 * what it finds. Snapping turns a pick and a point into a host id, a tag and a parameter or uv,
 * which the reference cells store in place of any geometry. Evaluating a cell repeats the lookup,
 * so the answer follows the host's present graphics and is empty once the tag can't be found. The
 * shared template members tie the cell to its host for regeneration and deletion.
 */
#include "essentials/points/PointOnCurve.h"

#include "essentials/points/ReferencedGeometry.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/RegenStep.h"
#include "geometry/Tolerances.h"
#include "geometry/curves/GCurve.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/Pick.h"

namespace brelm {

const PersistentClass<PointOnCurveReference, PointElementReference> PointOnCurveReference::kClass{
    "PointOnCurveReference",
    {
        field("m_hostId", &PointOnCurveReference::m_hostId),
        field("m_curveTag", &PointOnCurveReference::m_curveTag),
        field("m_normalizedParam", &PointOnCurveReference::m_normalizedParam),
    }};
const PersistentClass<PointOnFaceReference, PointElementReference> PointOnFaceReference::kClass{
    "PointOnFaceReference",
    {
        field("m_hostId", &PointOnFaceReference::m_hostId),
        field("m_faceTag", &PointOnFaceReference::m_faceTag),
        field("m_u", &PointOnFaceReference::m_u),
        field("m_v", &PointOnFaceReference::m_v),
    }};

namespace {

// Null stands for a missing element as well as for one without graphics, so callers need a single
// test.
const GRep* graphicsOf(const ADocument& doc, ElementId elementId) {
    const Element* element = doc.getElement(elementId);
    return element ? element->getGRep() : nullptr;
}

}  // namespace

// Curves of the graphics are searched before the edges of solids, and the first match wins. The
// result belongs to the caller and is already in place, so no further transform is due. The kNoTag
// test comes first because a curve that itself has kNoTag would otherwise match.
Owner<GCurve> findReferencedCurve(const ADocument& doc, ElementId elementId, int tag) {
    const GRep* graphics = graphicsOf(doc, elementId);
    if (!graphics || tag == kNoTag) {
        return nullptr;
    }
    for (const PlacedNode<GCurve>& curve : parseForGNodes<GCurve>(*graphics)) {
        if (curve.node->getTag() == tag) {
            return curve.copyInPlace();
        }
    }
    for (const PlacedNode<Geometry>& solid : parseForGeometry(*graphics)) {
        if (const Edge* edge = solid.node->findEdge(tag)) {
            // The edge's curve comes in the solid's own coordinates and needs the solid's
            // placement.
            Owner<GCurve> curve = edge->convertToCrv();
            curve->transform(solid.trf);
            return curve;
        }
    }
    return nullptr;
}

// Unlike the curve lookup, this hands out a pointer to a face that the solid or the element still
// owns, with the transform that places it. Use it before the host's graphics can change, and apply
// the transform to whatever is evaluated on the face.
std::optional<PlacedNode<Face>> findReferencedFace(const ADocument& doc, ElementId elementId, int tag) {
    const GRep* graphics = graphicsOf(doc, elementId);
    if (graphics && tag != kNoTag) {
        for (const PlacedNode<Geometry>& solid : parseForGeometry(*graphics)) {
            if (const Face* face = solid.node->findFace(tag)) {
                return PlacedNode<Face>{face, solid.trf};
            }
        }
    }
    // Tried when the graphics yield no face, and also when there are no graphics. The identity
    // transform means that such a face counts as already in place.
    const Element* element = doc.getElement(elementId);
    if (const Face* own = element ? element->getReferenceableFace(tag) : nullptr) {
        return PlacedNode<Face>{own, Trf{}};
    }
    return std::nullopt;
}

std::optional<CurveSnap> snapToPickedCurve(const ADocument& doc, const XYZ& point, const Pick& pick) {
    const ElementId hostId = pick.getElementId();
    // A pick through an instance names the curve of its symbol last.
    const int tag = pick.last().getTagFromEnd();
    const Owner<GCurve> placed = findReferencedCurve(doc, hostId, tag);
    // A curve that is not bound has no ends to measure a parameter from 0 to 1 between.
    if (!placed || !placed->isBound()) {
        return std::nullopt;
    }
    const CurveProjection foot = placed->projectPoint(point);
    const double normalized = placed->normalizeParam(foot.param);
    // The point must already lie on the curve within kEpsilon; a distant one is not pulled to it.
    // A parameter that overruns an end by less than the tolerance passes and is then clamped, so
    // the stored value stays within 0 and 1.
    if (foot.distance > kEpsilon || normalized < -kEpsilon || normalized > 1 + kEpsilon) {
        return std::nullopt;
    }
    return CurveSnap{hostId, tag, std::clamp(normalized, 0.0, 1.0), foot.point};
}

std::optional<FaceSnap> snapToPickedFace(const ADocument& doc, const XYZ& point, const Pick& pick) {
    const ElementId hostId = pick.getElementId();
    const int tag = pick.last().getTagFromEnd();
    const std::optional<PlacedNode<Face>> face = findReferencedFace(doc, hostId, tag);
    if (!face) {
        return std::nullopt;
    }
    // The test runs in the face's coordinates. If the transform shifts by 10 along x, a point at x
    // = 12 is tested at x = 2, and the evaluated place is shifted back by 10.
    const FaceLocation location = face->node->pntxyzWithinFace(face->trf.inverse().transformPoint(point), kEpsilon);
    if (!location.isWithin()) {
        return std::nullopt;
    }
    return FaceSnap{hostId, tag, location.uv, face->trf.transformPoint(face->node->evaluate(location.uv))};
}

Owner<GCurve> PointOnCurveReference::getCurve(const ADocument& doc) const {
    return findReferencedCurve(doc, m_hostId, m_curveTag);
}

// The cell holds a fraction, not a length: at 0.25, a point on a straight host stretched from 10
// to 20 feet goes from 2.5 to 5 feet along it.
std::optional<XYZ> PointOnCurveReference::evaluate(const ADocument& doc) const {
    const Owner<GCurve> curve = findReferencedCurve(doc, m_hostId, m_curveTag);
    if (!curve || !curve->isBound()) {
        return std::nullopt;
    }
    return curve->evaluateNormalized(m_normalizedParam);
}

std::optional<XYZ> PointOnFaceReference::evaluate(const ADocument& doc) const {
    const std::optional<PlacedNode<Face>> face = findReferencedFace(doc, m_hostId, m_faceTag);
    if (!face) {
        return std::nullopt;
    }
    return face->trf.transformPoint(face->node->evaluate({m_u, m_v}));
}

// The parent is the host element as a whole, not the one curve or face that the tag names.
template <class Reference>
void PointOnHostReference<Reference>::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(
        std::make_unique<PointFollowsReferenceStep<Reference>>(getElementId(), Arr<Atom>{Atom::element(hostId())}));
}

template <class Reference>
void PointOnHostReference<Reference>::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(hostId());
}

template <class Reference>
void PointOnHostReference<Reference>::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(hostId())) {
        // This takes the cell itself off the point, so nothing of the cell may be used afterwards.
        // The position is not touched here.
        static_cast<PointElement*>(getElement())->setPointElementReference(nullptr);
    }
}

// The member templates are defined in this source file, so another kind of Reference needs its own
// instantiation here to link.
template class PointOnHostReference<PointOnCurveReference>;
template class PointOnHostReference<PointOnFaceReference>;

}  // namespace brelm
