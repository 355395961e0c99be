/*
 * Tests and cuts graphics against one plane by measuring depths along its normal, where zero is
 * the plane itself and positive depths are kept.
 */
#include "graphics/cutting/GenericPlaneCutter.h"

namespace brelm {

Interval GenericPlaneCutter::depthsOf(const GNode& node) const {
    return node.computeOutline(m_plane.getVecs().inverse()).span(2);
}

bool GenericPlaneCutter::insideCutter(const GNode& node) const {
    return depthsOf(node).low >= -kOnPlaneTolerance;
}

// A node flat on the plane has its low near 0 and fails the first test, so it counts as inside,
// and the two answers are never both true.
bool GenericPlaneCutter::outsideCutter(const GNode& node) const {
    const Interval depths = depthsOf(node);
    return depths.low < -kOnPlaneTolerance && depths.high <= kOnPlaneTolerance;
}

ClippedCurve GenericPlaneCutter::cutGCurve(const GCurve& curve) const {
    return GNodeClipper(Arr<Plane>{m_plane}).clipGNode(curve);
}

PlaneCut GenericPlaneCutter::cutGeometry(const Geometry& geometry) const {
    return geometry.cutWithPlane(m_plane, {.section = m_faces == CutFaces::Section});
}

Owner<GenericCutterBase> GenericPlaneCutter::createTransformed(const Trf& trf) const {
    const Plane image(trf.transformNormal(m_plane.getNorm()), trf.transformPoint(m_plane.getOrigin()));
    return std::make_unique<GenericPlaneCutter>(image, m_faces);
}

}  // namespace brelm
