// What the upgrades of analytical data ask about the members of documents from before analytical models.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class AnalyticalIsolatedFoundationGStep;
class FamilyInstance;
}  // namespace brelm

namespace trabeon::AnalyticalModelUpgradeUtil {

/// The analytical step that a structural instance holds itself. Null without one, and for that of a preview.
const AnalyticalIsolatedFoundationGStep* getFaminstAnalyticalGStepForUpgrade(const FamilyInstance& instance);

/// Whether all analytical data is still in the support tracker, as in templates that the split passed over.
bool hasOnlySupportTracker(const ADocument& doc);

}  // namespace trabeon::AnalyticalModelUpgradeUtil
