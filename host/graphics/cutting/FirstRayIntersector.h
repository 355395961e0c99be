// Finds where a curve, followed from its start and on past its end, first meets the graphics that a view shows. Make
// one, `traverse` each piece of graphics, and ask for the hit.
#pragma once

#include "geometry/curves/GCurve.h"
#include "geometry/solids/EdgeCurve.h"
#include "graphics/GVisitor.h"

namespace brelm {

class Face;

struct RayOptions {
    GFilterTestData filter;
    /// With a direction, all is seen along it, and the ray meets the outlines that it passes in front of or behind.
    /// Without one it must really meet a face or a curve.
    std::optional<XYZ> direction;
    /// How far to either side of itself, seen along the direction, the ray reaches, in feet.
    double tolerance = 0;
    /// Tells the graphics styles that the view hides.
    IdPredicate isStyleExcluded;
};

struct RayHit {
    double param = 0;
    /// Null when a curve was met.
    const Face* face = nullptr;
    /// The cosine between the ray and the face's outward normal: negative on entering.
    double incidence = 0;
};

class FirstRayIntersector final : public GVisitor {
public:
    /// The curve must be bound, and must outlive the intersector.
    explicit FirstRayIntersector(const GCurve& ray, RayOptions options = {});

    const std::optional<RayHit>& getHit() const { return m_hit; }
    /// The box of all the curves and solids that it was shown, met or not.
    const Outline& getOutline() const { return m_outline; }

private:
    /// A point as seen along the direction: the nearest parameter of the ray, and the signed distance from there.
    struct Sighting {
        double param;
        double offset;
    };

    void visit(const GNode& node) override;
    void sightFace(const Face& face);
    void sightCurve(const EdgeCurve& local, const Face* face);
    void pierceFace(const Face& face);
    void touchCurve(const GCurve& curve);

    XYZ flattened(const XYZ& vector) const { return vecDecompose(vector, *m_options.direction).across; }
    Sighting sight(const XYZ& point) const;
    Arr<double> candidateFractions(const EdgeCurve& curve) const;
    double paramOf(const XYZ& pointOnRay) const;
    void offer(double param, const XYZ& localPoint, const Face* face);

    const GCurve& m_ray;
    RayOptions m_options;
    /// The parameters over which the ray is followed.
    Interval m_reach;
    std::optional<RayHit> m_hit;
    Outline m_outline;
};

}  // namespace brelm
