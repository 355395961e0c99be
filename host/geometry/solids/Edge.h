// An edge of a solid or a sheet. It has two sides: the face on side 0 runs along it and the face on side 1 against
// it. In a solid both are taken.
#pragma once

#include <array>

#include "geometry/GNode.h"
#include "geometry/solids/EdgeCurve.h"
#include "geometry/solids/History.h"

namespace brelm {

class Face;
class Geometry;

struct EdgeProjection {
    XYZ point;
    double fraction = 0;
    double distance = 0;
};

class Edge final : public GNode {
public:
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;

    const EdgeCurve& getCurve() const { return m_curve; }
    /// The new curve must lie on both faces, and meet the neighbouring edges.
    void setCurve(const EdgeCurve& curve) { m_curve = curve; }
    const EdgeHist& getHistory() const { return m_history; }
    void setHistory(const EdgeHist& history) { m_history = history; }

    // These run in the edge's own direction. An EdgeUse gives the same in the direction of its loop.
    std::array<XYZ, 2> getEndsXyz() const { return {m_curve.start(), m_curve.end()}; }
    XYZ evalxyz(double fraction) const { return m_curve.pointAt(fraction); }
    /// Two points for a straight edge; for a curved one three or more, exactly on it, 64 to a full turn.
    Arr<XYZ> evaluatePnts() const { return m_curve.points(); }
    /// With the edge's tag and style.
    Owner<GCurve> convertToCrv() const;
    /// The nearest point between the ends.
    EdgeProjection projectPnt(const XYZ& point) const;

    /// Side 0 or 1; null while no face borders on that side.
    const Face* getFace(int side) const { return m_faces[side]; }
    Face* getFace(int side) { return m_faces[side]; }
    /// -1 when the face does not border on this edge.
    int getSideOf(const Face& face) const { return m_faces[0] == &face ? 0 : m_faces[1] == &face ? 1 : -1; }
    const Face* getOtherFace(const Face& face) const { return m_faces[m_faces[0] == &face ? 1 : 0]; }
    Face* getOtherFace(const Face& face) { return m_faces[m_faces[0] == &face ? 1 : 0]; }
    int numFaces() const { return (m_faces[0] != nullptr) + (m_faces[1] != nullptr); }
    /// Whether it bounds a face. An edge that was taken out of all loops lingers, inactive.
    bool isActive() const { return numFaces() > 0; }

    /// The neighbours in the face's loop, which wraps round. Null when the face does not border on this edge.
    Edge* next(Face& face) const { return neighbour(face, 1); }
    Edge* prev(Face& face) const { return neighbour(face, -1); }
    /// Joins the face's loop behind `previous`, on the given side. False, changing nothing, when that side is taken or
    /// `previous` is no edge of the face. Update the face's envelope when its loops are whole again.
    bool insertAfter(const Edge& previous, Face& face, int side = 0);
    /// Leaves the face, and stays with its other one.
    void removeFromLoop(Face& face);

    /// An edge cannot exist apart from its geometry, so the copy is a curve.
    Owner<GNode> copyNode() const override;
    Outline computeOutline(const Trf& trf) const override { return m_curve.transformed(trf).box(); }

private:
    friend class Face;
    friend class Geometry;
    friend class PackedSolid;

    Edge(const EdgeCurve& curve, const EdgeHist& history) : m_curve(curve), m_history(history) {}

    void transform(const Trf& trf) override { m_curve = m_curve.transformed(trf); }
    Edge* neighbour(Face& face, int step) const;

    EdgeCurve m_curve;
    EdgeHist m_history;
    std::array<Face*, 2> m_faces{};
};

template <>
Owner<Edge> copyOf(const Edge&) = delete;

}  // namespace brelm
