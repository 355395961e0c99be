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

/// What the element overload answers for (a, b) and for (b, a), each model's lines read once. Only two sticks and two
/// walls can have two answers: of parallel lines only the ends of the first are held against the other, so a stick that
/// stops inside another meets it while the other meets nothing, and of two walls the second is asked whether it holds
/// up the first.
struct MeetingBothWays {
    std::optional<bool> ab;
    std::optional<bool> ba;
};
MeetingBothWays checkAnalyticalIntersectionBothWays(const Element& a, const Element& b);

/// By the models' own tests. False for two slabs, for two in-place foundations, and for wall foundations.
bool checkAnalyticalIntersection(const AnalyticalModel& a, const AnalyticalModel& b, double tol);

}  // namespace trabeon::AnalyticalUtil
