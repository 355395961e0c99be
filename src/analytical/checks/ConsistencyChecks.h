// Holds a member's analytical model against the member itself, against its slab, and against its supports. The callers
// post the warnings.
#pragma once

#include <optional>

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "foundation/Err.h"

namespace brelm {
class AnalyticalModel;
class Element;
class FamilyInstance;
class Floor;
}  // namespace brelm

namespace trabeon {

enum class StructReleaseType;

namespace AnalyticalUtil {

/// Whether the model of a member strays from it by more than the document's discrepancy tolerance. False for kinds that
/// are not checked, and nothing when the geometry does not allow the check.
std::optional<bool> checkAnalyticalPhysicalDiscrepancy(const Element& element);

/// Whether a beam lies along a structural floor, within the tolerance, while its analytical line leaves the floor's
/// analytical plane.
bool checkBeamSlab(const AnalyticalModel& floorModel, const AnalyticalModel& beamModel, const Floor& floor,
                   const FamilyInstance& beam, double tolerance);

/// What a member means for the stability of the whole.
struct StabilityRole {
    /// A structural wall or a brace, which holds the frame sideways.
    bool isWallOrBrace = false;
    /// A column, beam or brace.
    bool isStick = false;
    /// Pinned at both ends.
    bool isPinned = false;
    /// Why the releases of a stick could not be read.
    Err err = Err::Ok;
};

StabilityRole analyzeForGlobalInstability(const ADocument& doc, ElementId id);

struct FixedSupport {
    /// `Failed` when the one support is no point, or the member's ends cannot be told.
    Err err = Err::Ok;
    bool fixed = false;
    ElementId supportingElement = {};
};

/// Whether the member has exactly one support, at an end that releases nothing, and so stands as a cantilever.
FixedSupport checkForFixedSupport(const Element& element, const SupportInfos& infos, StructReleaseType startRelease,
                                  StructReleaseType endRelease);

}  // namespace AnalyticalUtil
}  // namespace trabeon
