#include "analytical/tracking/AnalyticalTrackUtil.h"

namespace trabeon {

// Not yet available: the trackers, which collect the elements whose autofix the new tolerance affects.
void AnalyticalTrackUtil::onAutofixToleranceChanged(ADocument& /*doc*/, bool /*horizontal*/) {}

}  // namespace trabeon
