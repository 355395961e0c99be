/*
 * Answers two questions on which the analytical upgrades branch: whether an instance carries a
 * lasting analytical step of its own, and whether the document has the support tracker but none of
 * the other three.
 */
#include "analytical/upgrades/AnalyticalModelUpgradeUtil.h"

#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/regeneration/GeomStepList.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon::AnalyticalModelUpgradeUtil {

const AnalyticalIsolatedFoundationGStep* getFaminstAnalyticalGStepForUpgrade(const FamilyInstance& instance) {
    const GeomStepList* steps = instance.getGeomSteps();
    const auto* step = steps ? steps->find<AnalyticalIsolatedFoundationGStep>() : nullptr;
    // Callers test the result for null alone, so a transient step has to count as none here.
    return step && step->isNoLongerTransient() ? step : nullptr;
}

bool hasOnlySupportTracker(const ADocument& doc) {
    using namespace AnalyticalTrackUtil;
    return getAnalyticalSupportTrackerId(doc).isValid() && !getAnalyticalAutofixTrackerId(doc).isValid() &&
           !getAnalyticalSetTrackerId(doc).isValid() && !getAnalyticalOctreeTrackerId(doc).isValid();
}

}  // namespace trabeon::AnalyticalModelUpgradeUtil
