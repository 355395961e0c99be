// The parameters that beams, braces and columns have in common: the weights and the surface of a steel member, and the
// coping distance.
#pragma once

#include <optional>

#include "database/parameters/ParameterValue.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class FamilyInstance;
}  // namespace brelm

namespace trabeon {

/// Appends the weight, the exact weight and the surface.
void listSteelQuantityParams(Arr<ElementId>& ids);

/// One of those three, or whatever the member's steel element properties hold; `Err::NotMine` for any other parameter.
/// The weight by density is that of `weighedLength`; without one it is left to the steel element properties.
ParameterValue getSteelMemberParameter(const FamilyInstance& member, ElementId paramId,
                                       std::optional<double> weighedLength);

/// `Err::NothingToDo` when no analytical element is associated with the member.
ParameterValue getAssociatedElementParameter(const FamilyInstance& member, ElementId paramId);

inline constexpr double kUnsetCopingDistance = -1;

bool isCoped(const FamilyInstance& member);
/// A negative distance is first replaced by the default of the document's units. That is no edit: it needs no
/// transaction, and is not undone.
double readCopingDistance(const ADocument& doc, double& distance);

}  // namespace trabeon
