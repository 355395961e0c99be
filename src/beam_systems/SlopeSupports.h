// Where the beams of a 3D beam system rest: the sides of the boundary that are associated with a supporting element
// lift the ends of the beams onto that support, and the other sides take the plane spanned between their neighbours.
#pragma once

#include <optional>

#include "beam_systems/HeldBeam.h"
#include "beam_systems/LineSystem.h"
#include "database/regeneration/Atom.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

class JoistSystem;

class SlopeSupports {
public:
    /// A support curve in space and its shadow on the sketch plane.
    struct SupportPair {
        Owner<GCurve> curve;
        Owner<GCurve> shadow;
    };

    bool empty() const { return m_supportsBySide.empty(); }
    /// The ends of a piece raised onto the supports of the sides on which they lie.
    HeldBeam::Ends liftEnds(const HeldBeam::Ends& ends, const LineEndIdentity& identity) const;

private:
    friend std::optional<SlopeSupports> collectSlopeSupports(const JoistSystem& system,
                                                             const OwnerArr<CurveLoop>& loops);

    Arr<Plane> m_planes;
    /// Boundary curve id to plane, for the sides that do not define the slope.
    Map<int, int> m_planeOfSide;
    Map<int, Arr<SupportPair>> m_supportsBySide;
};

/// Nothing for a system that is not 3D.
std::optional<SlopeSupports> collectSlopeSupports(const JoistSystem& system, const OwnerArr<CurveLoop>& loops);
/// The elements on which the sides of a 3D system rest.
IdSet collectSlopeSupportIds(const JoistSystem& system);
/// The atom after which a wall's side face is known; nothing for a support that is no wall.
std::optional<Atom> slopeSupportSnapshotAtom(const Element& support);
/// The plane through both points that is level across the segment between them.
Plane makeSlopePlane(const XYZ& p1, const XYZ& p2);

}  // namespace trabeon
