// The base of planes and cylinders. A surface has no edges; its envelope only notes the part that is of interest, such
// as the extents of a grid.
#pragma once

#include "foundation/AObject.h"
#include "foundation/Containers.h"
#include "geometry/Envelope.h"
#include "geometry/Trf.h"

namespace brelm {

class GCurve;
class GLine;

enum class SurfaceType { Plane = 1, Cylinder = 2 };

/// The foot of a point on a surface.
struct SurfaceProjection {
    XYZ point;
    UV uv;
    double distance = 0;
};

/// A point of a curve by its parameter, and its foot on a surface.
struct ProjectedCurvePoint {
    double param = 0;
    UV uv;
};

class Surface : public AObject {
public:
    static const PersistentClass<Surface, AObject> kClass;

    virtual SurfaceType surfaceType() const = 0;
    virtual Owner<Surface> copy() const = 0;

    virtual XYZ evaluate(const UV& uv) const = 0;
    /// The unit normal about which u turns counter-clockwise into v.
    virtual XYZ evaluateNormal(const UV& uv) const = 0;
    virtual SurfaceProjection projectPntToSurf(const XYZ& point) const = 0;
    /// Positive on the side that the normal points to.
    virtual double signedDistance(const XYZ& point) const = 0;
    /// The feet of the curve's tessellation points between two parameters.
    Arr<ProjectedCurvePoint> projectCurve(const GCurve& curve, const Interval& params) const;

    /// The transform must be conformal. Points keep their (u, v), up to the scale, so after a mirror the normal points
    /// to the other side.
    virtual void transform(const Trf& trf) = 0;
    void move(const XYZ& offset) { transform(Trf::translation(offset)); }

    bool isEnvelopeSet() const { return m_envelope.isSet(); }
    const Envelope& getEnvelope() const { return m_envelope; }
    void setEnvelope(const Envelope& envelope) { m_envelope = envelope; }
    void unsetEnvelope() { m_envelope = {}; }

    /// One line, with the point and the normal at (0, 0).
    void dump(ADumpContext& dc) const override;

protected:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;

    void scaleEnvelope(const UV& factors);

private:
    Envelope m_envelope;
};

/// The surface that a curve sweeps along a line's direction: a plane from a line, with u along it, or a cylinder from
/// an arc about that direction. Null for anything else.
Owner<Surface> createSurfaceFromCurves(const GCurve& profile, const GLine& ruling);

/// Whether the two hold the same points, whatever their parameters and normals.
bool surfacesAreCoincident(const Surface& a, const Surface& b, double tolerance = kEpsilon);

}  // namespace brelm
