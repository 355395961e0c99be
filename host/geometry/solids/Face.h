// A face of a solid or a sheet: the part of a plane or a cylinder that its loops bound. It may have holes, and it may
// fall into several regions, as the section through a lattice does. A face without loops is all of its surface.
#pragma once

#include "geometry/solids/EdgeLoop.h"
#include "geometry/surfaces/Surface.h"

namespace brelm {

class CylSurf;
class Plane;

enum class FaceFlag : std::uint32_t {
    Whole = 1u << 0,     ///< not yet divided into the layers of its element; a drawing that divides it clears this
    Reversed = 1u << 1,  ///< its outward normal is opposite to its surface's
    Section = 1u << 2,   ///< a view's cut made it, so it is drawn with the cut pen, and filled while it is whole
    SurfacePattern = 1u << 3,  ///< the surface pattern of its material is drawn on it
};

enum class FacePosition { Outside = 0, Inside = 1, OnEdge = 2 };

/// Where a point lies with respect to a face.
struct FaceLocation {
    FacePosition position = FacePosition::Outside;
    /// Of the point's foot on the surface, also when that lies outside the face.
    UV uv;
    /// For OnEdge: the nearest edge, and the fraction along it.
    const Edge* edge = nullptr;
    double edgeFraction = 0;
    /// For Inside: a rectangle about the point that lies wholly within the face.
    Envelope interior;

    bool isWithin() const { return position != FacePosition::Outside; }
};

struct FacePoint {
    XYZ point;
    XYZ normal;
};

class Face final : public GNode {
public:
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const Surface& getSurface() const { return *m_surface; }
    SurfaceType surfaceType() const { return m_surface->surfaceType(); }
    bool isPlanar() const { return surfaceType() == SurfaceType::Plane; }
    /// The surface, or null when it is of the other kind.
    const Plane* getPlane() const;
    const CylSurf* getCylinder() const;

    bool hasFaceFlag(FaceFlag flag) const { return (m_faceFlags & static_cast<std::uint32_t>(flag)) != 0; }
    void setFaceFlag(FaceFlag flag, bool on = true);
    bool isReversed() const { return hasFaceFlag(FaceFlag::Reversed); }
    bool isCutFace() const { return hasFaceFlag(FaceFlag::Section); }
    bool isActive() const { return hasFlag(NodeFlag::Active); }
    void setInactive(bool inactive) { setFlag(NodeFlag::Active, !inactive); }
    bool isFaceVisible() const { return isActive() && isDrawn(); }

    const FaceHist& getHistory() const { return m_history; }
    void setHistory(const FaceHist& history) { m_history = history; }
    /// The material.
    ElementId getRenderStyleId() const { return m_renderStyleId; }
    void setRenderStyleId(ElementId material) { m_renderStyleId = material; }
    /// Tag, style, flags, history and material; all but the shape and its orientation.
    void copyIdentityFrom(const Face& other);

    /// By falling signed area: the largest outer loop first, holes last.
    const Arr<EdgeLoop>& getLoops() const { return m_loops; }
    const EdgeLoop* getFirstLoop() const { return m_loops.empty() ? nullptr : &m_loops.front(); }
    bool isOuterLoop(const EdgeLoop& loop) const { return signedAreaOf(loop) > 0; }
    /// Loop after loop.
    Arr<const Edge*> getEdges() const;
    Arr<Edge*> getEdges();
    /// Lets go of the present edges and takes the sides that the loops name, which must be free.
    void setLoops(Arr<EdgeLoop> loops);

    XYZ evaluate(const UV& uv) const { return m_surface->evaluate(uv); }
    /// The unit normal that points out of the solid.
    XYZ evaluateNormal(const UV& uv = {}) const;
    XYZ normalAt(const XYZ& point) const;
    /// The rectangle around the face in (u, v).
    const Envelope& getEnvelope() const { return m_surface->getEnvelope(); }
    void updateEnvelope();
    FacePoint evaluateAtCenterOfEnvelope() const;
    /// Onto the whole surface, whatever the edges.
    SurfaceProjection projectPntToSurf(const XYZ& point) const { return m_surface->projectPntToSurf(point); }

    /// The tolerance is a length, on a cylinder too.
    FaceLocation isPntWithinFace(const UV& uv, double tolerance = kVertexTolerance) const;
    /// A point further from the surface than the tolerance is outside.
    FaceLocation pntxyzWithinFace(const XYZ& point, double tolerance = kVertexTolerance) const;
    /// The stretches of v that the face covers at one u, ascending.
    Arr<Interval> spansAt(double u) const;
    /// The angles within its envelope at which a cylindrical face turns away from an eye that looks along the
    /// direction, and the straight lines that it shows there.
    Arr<double> silhouetteAngles(const XYZ& direction) const;
    Arr<EdgeCurve> silhouettes(const XYZ& direction) const;

    double area() const;
    /// The signed volume of the cone from `apex` to the face.
    double coneVolume(const XYZ& apex) const;

    /// A face cannot exist apart from its edges, so the copy is a Geometry that holds it alone.
    Owner<GNode> copyNode() const override;
    Outline computeOutline(const Trf& trf) const override;

private:
    friend class Edge;
    friend class Geometry;
    friend class PackedSolid;

    Face(Owner<Surface> surface, const FaceHist& history);

    void transform(const Trf& trf) override { m_surface->transform(trf); }
    double signedAreaOf(const EdgeLoop& loop) const;
    struct LoopPlace {
        EdgeLoop* loop = nullptr;
        int index = 0;
    };
    LoopPlace locate(const Edge& edge, int side);
    void holdEdges(Face* holder);

    Owner<Surface> m_surface;
    Arr<EdgeLoop> m_loops;
    FaceHist m_history;
    ElementId m_renderStyleId;
    std::uint32_t m_faceFlags = 0;
};

template <>
Owner<Face> copyOf(const Face&) = delete;

}  // namespace brelm
