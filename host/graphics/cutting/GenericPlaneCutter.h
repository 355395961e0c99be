// Keeps what lies on the side of a plane that its normal points to.
#pragma once

#include "graphics/cutting/GenericCutterBase.h"

namespace brelm {

/// A view's cut plane leaves sections, which are drawn heavy and filled; the far limit of its sight does not.
enum class CutFaces { Section, Plain };

class GenericPlaneCutter final : public GenericCutterBase {
public:
    explicit GenericPlaneCutter(const Plane& plane, CutFaces faces = CutFaces::Section)
        : m_plane(plane), m_faces(faces) {}

    const Plane& getPlane() const { return m_plane; }

    bool insideCutter(const GNode& node) const override;
    bool outsideCutter(const GNode& node) const override;
    ClippedCurve cutGCurve(const GCurve& curve) const override;
    PlaneCut cutGeometry(const Geometry& geometry) const override;
    Owner<GenericCutterBase> createTransformed(const Trf& trf) const override;

private:
    Interval depthsOf(const GNode& node) const;

    Plane m_plane;
    CutFaces m_faces;
};

}  // namespace brelm
