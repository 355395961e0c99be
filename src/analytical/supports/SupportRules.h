// The rules by which each kind of member decides which of its neighbours carry it, where, and how firmly, and the
// verdict on whether what carries it is enough. A test appends records without a supporter; the neighbour loop names
// the neighbour's model in them.
#pragma once

#include <span>

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "foundation/Err.h"

namespace trabeon {

class AnalyticalSupportHelper;
class AnalyticalSupportHelperCache;

namespace SupportRules {

/// The records that the neighbours give a beam.
Err convertNeighborsToSupportInfoArrayBeam(const ADocument& doc, const AnalyticalSupportHelper& own,
                                           std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                           SupportInfos* found);
/// The records that the neighbours give a brace, or any framing that is no beam.
Err convertNeighborsToSupportInfoArrayBrace(const ADocument& doc, const AnalyticalSupportHelper& own,
                                            std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                            SupportInfos* found);
/// The records that the neighbours give a column, which hangs when it analyses as a hanger.
Err convertNeighborsToSupportInfoArrayColumn(const ADocument& doc, const AnalyticalSupportHelper& own, bool hanger,
                                             std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                             SupportInfos* found);

/// The records that the neighbours give a floor.
Err convertNeighborsToSupportInfoArrayFloor(const ADocument& doc, const AnalyticalSupportHelper& own,
                                            std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                            SupportInfos* found);
/// The records that the neighbours give a wall, and the curves of the wall foundations under it.
Err convertNeighborsToSupportInfoArrayWall(const ADocument& doc, const AnalyticalSupportHelper& own,
                                           std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                                           SupportInfos* found);

// Whether two surface members meet along a stretch, as the support rules see it.

bool floorMeetsWall(const AnalyticalSupportHelper& floor, const AnalyticalSupportHelper& wall, double tol);
bool wallMeetsSlab(const AnalyticalSupportHelper& wall, const AnalyticalSupportHelper& slab, double tol);
bool wallMeetsWall(const AnalyticalSupportHelper& wall, const AnalyticalSupportHelper& other, double tol);

/// A beam or brace stands when a curve carries it, when two points apart do, or when its one support holds an end
/// fixed. True when the verdict changed.
bool updateFramingSupport(ADocument& doc, ElementId modelId);
/// What holds a beam fixed, or its first two points apart, or its first curve. A brace has none.
IdSet getFramingBestSupporters(const ADocument& doc, ElementId modelId);
/// A column stands on any point. True when the verdict changed.
bool updateColumnSupport(ADocument& doc, ElementId modelId);
/// A mat stands; a slab once its supports leave one line; any other floor keeps its verdict. True when it changed.
bool updateFloorSupport(ADocument& doc, ElementId modelId);
/// A wall stands on a curve, a surface or two points apart. True when the verdict changed.
bool updateWallSupport(ADocument& doc, ElementId modelId);

/// The first supporters that hold the floor off one line, or all when they never do.
IdSet getFloorBestSupporters(const ADocument& doc, ElementId modelId);
/// The first curve or surface that carries the wall, or else its first point.
IdSet getWallBestSupporters(const ADocument& doc, ElementId modelId);

}  // namespace SupportRules
}  // namespace trabeon
