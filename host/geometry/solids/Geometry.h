// A solid, or a sheet of faces that enclose nothing: the graphics node that owns faces and edges.
//
// At rest a geometry is one packed record of about a kilobyte, which its copies share. Its Face and Edge objects are
// made when someone first asks for them, and last until `compact`, or an operation that says so, drops them again.
#pragma once

#include "geometry/solids/SolidShape.h"

namespace brelm {

class CurveLoop;
class Geometry;

/// The two sides of a plane; its normal points to the front.
enum class PlaneSide { Front, Behind };

struct CutWithPlaneOptions {
    PlaneSide keep = PlaneSide::Front;
    /// Of the new face. Without one it gets the next tag that the geometry does not use.
    int faceTag = kNoTag;
    FaceHist faceHistory{FaceOrigin::Cut};
    /// Marks the new face as a view's section.
    bool section = false;
};

enum class CutOutcome { WhollyKept, Cut, WhollyRemoved };

struct PlaneCut {
    CutOutcome outcome = CutOutcome::WhollyRemoved;
    /// Null unless the outcome is Cut.
    Owner<Geometry> piece;
    /// The one face that closes the piece, however many regions it has; null for a sheet. Its surface is the plane
    /// itself, so its outer loops run counter-clockwise in the plane's (u, v) when the side behind is kept, and after
    /// `piece->flip()` when the front is.
    Face* cutFace = nullptr;
};

class Geometry final : public GNode {
public:
    static const PersistentClass<Geometry, GNode> kClass;

    explicit Geometry(int tag = kNoTag) : GNode(tag) {}
    Geometry(const Geometry& other) : GNode(other), m_shape(other.m_shape.pack()) {}
    Geometry& operator=(const Geometry&) = delete;
    Owner<Geometry> copy() const { return std::make_unique<Geometry>(*this); }

    Arr<const Face*> getFaces() const;
    Arr<Face*> getFaces();
    /// The edges that bound a face.
    Arr<const Edge*> getEdges() const;
    Arr<Edge*> getEdges();
    /// By tag; null when there is none.
    const Face* findFace(int tag) const;
    const Edge* findEdge(int tag) const;

    bool geomIsEmpty() const { return numSubNodes() == 0; }
    /// Whether it has edges, and a face on both sides of each.
    bool isSolid() const;
    /// Exact; 0 for a sheet.
    double volume() const;
    double area() const;
    /// The tight box; empty when there are no edges.
    Outline computeBBoxes() const;

    /// A face that stands alone. The loops may come in any order and run either way: which are holes follows from how
    /// they nest. Null when one is open, encloses nothing or strays from the surface.
    Face* addFace(const Arr<const CurveLoop*>& loops, const Surface& surface, const FaceHist& history = {});
    Face* addFace(const OwnerArr<CurveLoop>& loops, const Surface& surface, const FaceHist& history = {});
    /// A face that has no loops yet.
    Face& addFace(const Surface& surface, const FaceHist& history = {});
    /// The copy has edges of its own.
    Face& addFaceCopy(const Face& face);
    /// An edge that bounds no face yet.
    Edge& addEdge(const EdgeCurve& curve, const EdgeHist& history = {});
    /// The edge keeps the part up to the fraction. The rest is the result, which follows it in both its faces.
    Edge& splitEdge(Edge& edge, double fraction);
    /// Its edges stay with their other faces. The object lives on, inactive and without loops.
    void removeFace(Face& face);
    /// Gives each face, then each edge that is no seam, the next unused tag below kFirstElementTag if it has none.
    void tagUntagged();
    /// Turns all faces over.
    void flip();

    /// Cuts a copy. A plane that only touches the geometry does not cut it.
    PlaneCut cutWithPlane(const Plane& plane, const CutWithPlaneOptions& options = {}) const;
    /// Cuts this geometry, which may leave it empty, and compacts it.
    CutOutcome trimWithPlane(const Plane& plane, const CutWithPlaneOptions& options = {});

    /// Drops the Face and Edge objects. Call it on a solid that is finished and will be kept.
    void compact() { m_shape = SolidShape(m_shape.pack()); }
    /// Takes over the other's faces and edges.
    void replaceShape(Geometry&& other) { m_shape = std::move(other.m_shape); }

    Owner<GNode> copyNode() const override { return copy(); }
    /// A mirrored solid still has its normals outside.
    void transform(const Trf& trf) override;
    Outline computeOutline(const Trf& trf) const override;
    int numSubNodes() const override;
    const GNode* getSubNode(int index) const override;

private:
    SolidShape m_shape;
};

/// Adds the flat face inside the loop, which runs counter-clockwise about its normal. Null when there is none.
Face* createFaceByCurveLoop(Geometry& geometry, const CurveLoop& loop);

/// Makes seams of the edges across which the normal turns by no more than the angle.
void hideEdgesBetweenTangentFaces(Geometry& geometry, double angle = kAngleTolerance);

}  // namespace brelm
