// Finds or creates the analytical trackers of a document, and tells them of changes.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

class AnalyticalTrackUtil {
public:
    // Not yet available: the trackers, which collect the elements whose autofix the new tolerance affects.
    static void onAutofixToleranceChanged(ADocument& /*doc*/, bool /*horizontal*/) {}
};

}  // namespace trabeon
