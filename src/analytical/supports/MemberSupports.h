// Puts the support tracker's questions about an analytical model to the structural data of its member, which knows the
// rules of its kind.
#pragma once

#include <span>

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "foundation/Err.h"

namespace brelm {
class Element;
}

namespace trabeon {

class AnalyticalSupportHelper;
class AnalyticalSupportHelperCache;

/// True for the model of an isolated foundation or a foundation slab, which is never tested for its supports.
bool restsOnGround(const Element& model);

/// Appends a record for each place at which one of the neighbours carries the member. A foundation has no rules and
/// gets none. `BadArguments` for a member that has lost its structural data.
Err runSupportRules(const Element& model, const AnalyticalSupportHelper& helper, std::span<const ElementId> neighbors,
                    AnalyticalSupportHelperCache& cache, SupportInfos& found);

/// Decides from its records whether the member is supported, and stores that. True when the verdict has changed.
bool runSupportTest(ADocument& doc, ElementId id);

/// The supporters that carry most of the member, as its kind sees it.
IdSet getBestSupporters(const ADocument& doc, ElementId id);

}  // namespace trabeon
