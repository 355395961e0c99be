// The values of the projection parameters: the id of a datum, or a negative number whose meaning depends on the kind of
// member and on the direction.
#pragma once

#include "analysis/AnalyticalEnums.h"

namespace brelm {

enum class ProjectedMemberKind { None, Framing, Column, Floor, Wall };

/// The type `None` for a value that means nothing there.
AnalyticalProjection projectionOfValue(ProjectedMemberKind kind, AnalyticalDirection direction, ElementId value);
/// The invalid id for a projection that has no value there.
ElementId valueOfProjection(ProjectedMemberKind kind, AnalyticalDirection direction,
                            const AnalyticalProjection& projection);

}  // namespace brelm
