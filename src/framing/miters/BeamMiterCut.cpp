// What a miter does to the solids and the curves of its beam.

#include <algorithm>

#include "database/regeneration/GeomStepList.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "framing/miters/BeamMiterGStep.h"
#include "framing/miters/MiterGeometry.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/SewShell.h"
#include "graphics/GGroup.h"
#include "graphics/GVisitor.h"
#include "graphics/cutting/GenericPlaneCutter.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// The faces that close one solid at an end.
struct SolidEnd {
    Geometry* solid;
    Arr<const Face*> faces;
};

/// Not one that a cut has made.
bool isFaceOfFamily(const FamilyInstance& beam, const Face& face) {
    if (face.getTag() == kNoTag || !face.isFaceVisible()) {
        return false;
    }
    const GeomStep* maker = beam.getGeomSteps()->findGStep(beam.getGeomGeneratorIdFromId(face.getTag()));
    return maker && maker->getGStepType() == GStepType::form;
}

/// How far the face's plane lies from the end of the axis; nothing for a face that does not look out of that end.
std::optional<double> distanceFromEnd(const Face& face, const GCurve& axis, int end) {
    const XYZ outward = axis.getEndTangent(end) * (end == 0 ? -1 : 1);
    if (!face.isPlanar() || vecsAreParallel(face.evaluateNormal(), outward) != 1) {
        return std::nullopt;
    }
    // Both ends of a half circle look the same way, and lie in one plane.
    const XYZ chord = axis.getEnd(1) - axis.getEnd(0);
    const XYZ foot = face.getPlane()->projectPntToPlane(axis.getEnd(end));
    if (vecsAreOrthogonal(chord, outward) &&
        vecDist(face.evaluateAtCenterOfEnvelope().point, foot) > chord.length() / 2 + kEpsilon) {
        return std::nullopt;
    }
    return vecDist(foot, axis.getEnd(end));
}

/// One nearest distance serves all solids, so a solid that stops short of an earlier one has no end here.
Arr<SolidEnd> findEndFaces(FamilyInstance& beam, const GCurve& axis, int end) {
    Arr<SolidEnd> ends;
    double nearest = kHuge;
    for (StepSolid& solid : beam.getGeomStepsForWrite().getSolidsForWrite()) {
        Arr<const Face*> faces;
        for (const Face* face : std::as_const(*solid.geometry).getFaces()) {
            const std::optional<double> distance =
                isFaceOfFamily(beam, *face) ? distanceFromEnd(*face, axis, end) : std::nullopt;
            if (distance && scalarAlmostEqual(*distance, nearest)) {
                faces.push_back(face);
            } else if (distance && *distance < nearest - kEpsilon) {
                nearest = *distance;
                faces = {face};
            }
        }
        if (!faces.empty()) {
            ends.push_back({solid.geometry.get(), std::move(faces)});
        }
    }
    return ends;
}

/// The bound curves of a group, without those that are only there to snap to and those shared with other elements.
Arr<GCurve*> collectAdjustableCurves(GGroup& group) {
    Arr<GCurve*> curves;
    walkGNodes(group, [&](const GNode& node, const GVisitor&) {
        const auto* curve = dynamic_cast<const GCurve*>(&node);
        if (curve && curve->isBound() &&
            (!curve->hasFlag(NodeFlag::Snappable) || curve->hasFlag(NodeFlag::Referenceable))) {
            curves.push_back(const_cast<GCurve*>(curve));
        }
        return dynamic_cast<const GGroup*>(&node) ? Walk::Into : Walk::Past;
    });
    return curves;
}

bool trimAtMiter(GCurve& curve, const Plane& miterPlane) {
    const ClippedCurve clipped = GenericPlaneCutter(miterPlane).cutGCurve(curve);
    if (clipped.pieces.empty()) {
        return false;
    }
    curve.trim(clipped.pieces.front()->getEndParams());
    return true;
}

void lengthenToMiter(GCurve& curve, const Plane& miterPlane, const Plane& squareEnd) {
    for (const int end : {0, 1}) {
        const XYZ point = curve.getEnd(end);
        if (distPointToPlane(point, squareEnd) >= kVertexTolerance ||
            vecsAreParallel(curve.getEndTangent(end), squareEnd.getNorm()) == 0) {
            continue;
        }
        const SurfaceCurveIntersection hits = intersectSurfWithCurve(miterPlane, curve, Extent::Unbounded);
        if (!hits.crosses()) {
            continue;
        }
        const SurfaceCrossing nearest =
            std::ranges::min(hits.points, {}, [&](const SurfaceCrossing& hit) { return vecDist(hit.point, point); });
        Interval params = curve.getEndParams();
        (end == 0 ? params.low : params.high) = nearest.param;
        if (params.high - params.low > kShortCurveTolerance) {
            curve.trim(params);
        }
        return;
    }
}

}  // namespace

Err BeamMiterGStep::cutEndAtMiter(FamilyInstance& beam, const FamilyInstance& other) {
    const Owner<GCurve> axis = getMiterAxis(beam);
    const std::optional<Plane> plane =
        axis ? computeMiterPlane(beam, m_end, other, m_otherInfoAtMiter.end) : std::nullopt;
    if (!plane) {
        return Err::Failed;
    }
    m_miterPlane = *plane;
    m_bMiterPlaneIsSet = true;
    for (const auto& [solid, faces] : findEndFaces(beam, *axis, m_end)) {
        if (!std::ranges::all_of(faces, &Face::isActive)) {
            return Err::Ok;
        }
        if (failed(SewShell(*solid, m_miterPlane, faces, updateForFace({FaceOrigin::Cut})))) {
            return Err::Failed;
        }
    }
    return Err::Ok;
}

void BeamMiterGStep::adjustGRepCurves(GGroup& group) const {
    const CurveDriver* driver = getElement()->getCurveDriver();
    if (!m_bMiterPlaneIsSet || !driver) {
        return;
    }
    const XYZ outward = driver->getTangAtEnd(m_end) * (m_end == 0 ? -1 : 1);
    const Plane squareEnd(outward, driver->getControlPnt(m_end));
    // The plane between two beams in one line faces outwards; what is kept lies inside all the same.
    const Plane inwards = m_miterPlane.getNorm().dot(outward) > kEpsilon ? m_miterPlane.reversed() : m_miterPlane;
    for (GCurve* curve : collectAdjustableCurves(group)) {
        if (!trimAtMiter(*curve, inwards)) {
            lengthenToMiter(*curve, inwards, squareEnd);
        }
    }
}

}  // namespace trabeon
