// The rules by which each kind of member decides which of its neighbours carry it, where, and how firmly, and the
// verdict on whether what carries it is enough. A test appends records without a supporter; the neighbour loop names
// the neighbour's model in them.
#pragma once

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "foundation/Err.h"

namespace trabeon {

class AnalyticalSupportHelper;
class AnalyticalSupportHelperCache;

namespace SupportRules {

/// The records that the neighbours give a beam.
Err convertNeighborsToSupportInfoArrayBeam(const ADocument& doc, const AnalyticalSupportHelper& own,
                                           const IdSet& neighbors, AnalyticalSupportHelperCache& cache,
                                           SupportInfos* found);
/// The records that the neighbours give a column, which hangs when it analyses as a hanger.
Err convertNeighborsToSupportInfoArrayColumn(const ADocument& doc, const AnalyticalSupportHelper& own, bool hanger,
                                             const IdSet& neighbors, AnalyticalSupportHelperCache& cache,
                                             SupportInfos* found);

/// A beam or brace stands when a curve carries it, when two points apart do, or when its one support holds an end
/// fixed. True when the verdict changed.
bool updateFramingSupport(ADocument& doc, ElementId modelId);
/// A column stands on any point. True when the verdict changed.
bool updateColumnSupport(ADocument& doc, ElementId modelId);

}  // namespace SupportRules
}  // namespace trabeon
