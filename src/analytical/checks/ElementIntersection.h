// Whether the analytical models of two members touch. Joined members whose models do not have a gap between them.
#pragma once

#include <optional>

#include "shared/Trabeon.h"

namespace brelm {
class AnalyticalModel;
class Element;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// For two physical members, within the document's support tolerance. False without a model, for two floors, for a
/// footing against a floor, and for wall foundations. Nothing when the face of a wall or floor cannot be built.
std::optional<bool> checkAnalyticalIntersection(const Element& a, const Element& b);

/// By the models' own tests. False for two slabs, for two in-place foundations, and for wall foundations.
bool checkAnalyticalIntersection(const AnalyticalModel& a, const AnalyticalModel& b, double tol);

}  // namespace trabeon::AnalyticalUtil
