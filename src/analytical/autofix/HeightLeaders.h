// What a member's cell follows in height, and whether the autofix tracker gives it that: read alike by the cells'
// release after a merge and by the checks that the cells and the tracker agree.
#pragma once

#include <array>

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class AnalyticalModel;
class Element;
}  // namespace brelm

namespace trabeon {

class AnalyticalAutofixTracker;
class AnalyticalCell;
class AnalyticalChainRef;

/// Whether the member of the analytical model takes part in autofix: it and its model stand in the main model or in
/// a primary design option. A member in a secondary option is out of every update and autofix, and its cell keeps
/// the leaders and the chain record that it had when it left, until it comes back.
bool takesPartInAutofix(const ADocument& doc, const AnalyticalModel& model);

/// The leaders that the cell follows in height, each of them none where that end follows nothing: a beam's in Z and
/// none, a column's or wall's at the top and at the bottom. Other cells follow none.
std::array<ElementId, 2> heightLeaders(const AnalyticalCell& cell);

/// Sets to none each end of the model's cell that follows `leader` in height.
void releaseHeightLeader(Element& model, ElementId leader);

/// Whether the tracker gives member `id` the leader in height: the member's record names it, or names a member of a
/// chain that it leads.
bool givesLeaderInHeight(const AnalyticalAutofixTracker& tracker, ElementId id, ElementId leader);

/// Whether the tracker holds member `id` in the chain that the member's record names.
bool holdsAsRecorded(const AnalyticalAutofixTracker& tracker, ElementId id, const AnalyticalChainRef& record);

}  // namespace trabeon
