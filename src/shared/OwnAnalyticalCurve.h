// The one analytical line of a column or an isolated foundation.
#pragma once

#include <optional>

#include "foundation/Err.h"
#include "foundation/FunctionRef.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
class Pick;
}  // namespace brelm

namespace trabeon {

/// Nothing for a member without an analytical model, and for a model whose first curve is no line.
std::optional<XYZ> findAnalyticalLineEnd(const Element& member, int end);

struct AnalyticalPick;

/// How far the end `end` of the member's analytical line must move to reach what the pick names: the target that
/// `findTarget` (what is picked, that end, the target) finds, less that end. `Err::BadArguments` for an end other than
/// 0 and 1, `Err::Failed` without the line or a picked analytical curve, else what `findTarget` answers; the adjustment
/// stays zero unless that succeeds.
Err adjustLineEndToPick(const Element& member, const Pick& pick, int end, XYZ& adjustment,
                        FunctionRef<Err(const AnalyticalPick&, const XYZ&, XYZ&)> findTarget);

/// If the element holds an `AnalyticalIsolatedFoundationGStep` with a curve: hands the step a copy of that curve, as
/// one that is part of the model, and touches the step.
void renewOwnAnalyticalCurve(Element& holder);

}  // namespace trabeon
