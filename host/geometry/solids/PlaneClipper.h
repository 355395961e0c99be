// The work behind every plane cut: clips faces to a half-space, and closes the opening that is left in a solid.
//
// Each face is clipped on its own. The runs of its boundary that lie inside are kept, and each place where a run leaves
// is joined to the next place along the plane where one enters. Every loop therefore closes whatever the rounding, and
// so do the edges left with one face, which become the cap.
#pragma once

#include <optional>

#include "geometry/solids/Geometry.h"

namespace brelm {

class PlaneClipper {
public:
    PlaneClipper(Geometry& geometry, const HalfSpace& kept) : m_geometry(geometry), m_kept(kept) {}

    /// Splits the edges where they pass through the plane. Do this first, for all faces that will be clipped.
    void splitEdges(const Arr<Edge*>& edges);
    /// Spares all that lies outside but does not hang together with these faces.
    void confineTo(const Arr<Face*>& faces);

    /// The loops of what lies inside; none for a face in the plane. The face itself is not changed. An edge of
    /// `neighbour` that runs where a new one is needed is shared.
    Arr<EdgeLoop> clip(const Face& face, const Arr<EdgeLoop>& neighbour = {});
    /// Clips every face, and removes those of which nothing is left.
    void clipAll();

private:
    enum class Place { Inside, OnPlane, Outside };
    using Run = Arr<EdgeUse>;

    Place placeOf(const Edge& edge) const;
    bool keeps(const Face& face, const EdgeUse& use) const;
    Arr<EdgeLoop> joinRuns(const Face& face, const Arr<Run>& runs, const Arr<EdgeLoop>& neighbour);
    EdgeUse bridge(const Face& face, const XYZ& from, const XYZ& to, const Arr<EdgeLoop>& neighbour);

    Geometry& m_geometry;
    HalfSpace m_kept;
    /// When set, all other edges count as inside.
    std::optional<Set<const Edge*>> m_exposed;
};

HalfSpace halfSpaceOf(const Plane& plane, PlaneSide side);

/// The curve in which the plane meets the face's surface between two points, with the inside to its left.
EdgeCurve sectionCurve(const Face& face, const HalfSpace& kept, const XYZ& from, const XYZ& to);

/// Closes all edges that have one face by one face on the plane. Null when there are none.
Face* capOpening(Geometry& geometry, const Plane& plane, const HalfSpace& kept);

}  // namespace brelm
