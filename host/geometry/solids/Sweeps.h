// Solids made by moving a flat profile. A profile is closed loops in one plane, in any order and running either way;
// loops inside others are holes. The faces are the start cap, the sides and the end cap, each with its
// history. Edges between faces that run smoothly into each other are seams.
//
// All answer null for a profile that is empty, open or not flat, or a motion that sweeps no volume.
#pragma once

#include "geometry/solids/Geometry.h"

namespace brelm {

inline constexpr int kStartCapTag = 0;
inline constexpr int kEndCapTag = 1;

/// Exact for lines, and for arcs that look circular along the vector; other curves become fine chords.
Owner<Geometry> createExtrusion(const OwnerArr<CurveLoop>& profile, const XYZ& vector);
Owner<Geometry> createExtrusion(const CurveLoop& profile, const XYZ& vector);

/// Moves the profile from where it is as the path, a bound line or arc, moves from its start. For an arc the profile's
/// plane must hold the axis, and the profile must keep clear of it.
///
/// Along an arc the solid is exact when the profile has only lines along and across the axis. Any other would sweep a
/// cone or a torus, and the whole solid is then made of flat facets whose corners lie on the true one. The facets that
/// one piece of the profile sweeps share a tag.
Owner<Geometry> createSweep(const OwnerArr<CurveLoop>& profile, const GCurve& path);

/// Null for a box without volume.
Owner<Geometry> createBox(const Outline& box);

}  // namespace brelm
