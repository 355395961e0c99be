// What the chain operations of one update share: the tolerance of their box and membership tests, the autofix tracker
// whose chain ids and chain status they keep, and the document in which they read elements.
#pragma once

#include "geometry/Tolerances.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

class AnalyticalAutofixTracker;

struct AnalyticalChainHelper {
    AnalyticalChainHelper(AnalyticalAutofixTracker* tracker, const ADocument& doc) : tracker(tracker), doc(doc) {}

    double tolerance = kEpsilon;
    AnalyticalAutofixTracker* tracker;
    const ADocument& doc;
};

}  // namespace trabeon
