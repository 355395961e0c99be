// Which elements take part in analytical tracking, in autofix and in the analytical checks.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Atom;
class Element;
class FamilyInstance;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// For a member or its model: whether the member's analytical model is enabled or, where it has no such switch,
/// whether it is structural or meant for analysis.
bool isValidForAnalyticalChecks(const ADocument& doc, ElementId id);

/// Whether the element is a real part of the main model or of a primary option, and not a preview, a dummy, or a part
/// of a family or a group's pattern. It must also have this unplaced owner.
bool isPlacedInModel(const Element& element, ElementId unplacedOwnerId);

/// Whether autofix of the first element may consider the second: a placed analytical model or curve element. False
/// when either is missing.
bool filterElementForAutofix(const ADocument& doc, ElementId id, ElementId otherId);

/// The analytical models of those elements that are placed structural members or models.
IdSet prefilterElementIdsForTracking(const ADocument& doc, const IdSet& ids);

/// Whether it is modelled in place and can be analysed: a footing, or a stick with one straight analytical line.
bool checkValidInplace(const FamilyInstance& instance);

/// Whether a change of this atom of an in-place member can move its analytical model.
bool isValidInPlaceAtom(const FamilyInstance& instance, const Atom& atom);

}  // namespace trabeon::AnalyticalUtil
