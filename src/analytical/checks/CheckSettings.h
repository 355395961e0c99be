// Which analytical checks the user has switched on, and with which tolerances. In a document without structural
// settings every check is off and every tolerance is kEpsilon.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon::AnalyticalUtil {

bool automaticSupportEnabled(const ADocument& doc);
bool automaticConsistencyEnabled(const ADocument& doc);
bool isSupportChainEnabled(const ADocument& doc);
bool isPhysicalAnalyticalEnabled(const ADocument& doc);
bool isGapEnabled(const ADocument& doc);
bool isSlabBeamCheckEnabled(const ADocument& doc);
bool isInstabilityEnabled(const ADocument& doc);
bool isAdjustmentWarningEnabled(const ADocument& doc);

/// These two are never zero: a stored value next to zero counts as kEpsilon.
double getAnalyticalSupportTolerance(const ADocument& doc);
double getAnalyticalPhysicalDiscrepancyTolerance(const ADocument& doc);

double getAnalyticalLinkAutofixTolerance(const ADocument& doc);

}  // namespace trabeon::AnalyticalUtil
