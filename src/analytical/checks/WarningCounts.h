// The counters of posted analytical warnings, which the support tracker keeps. In a document without one they stay 0.
#pragma once

#include "database/failures/WarningType.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon::AnalyticalUtil {

int getWarningCount(const ADocument& doc, WarningType type);
void incrementWarningCount(ADocument& doc, WarningType type);
void decrementWarningCount(ADocument& doc, WarningType type);
void clearWarningCount(ADocument& doc, WarningType type);

}  // namespace trabeon::AnalyticalUtil
