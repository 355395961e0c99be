// Whether what carries a floor is enough, and which of its supporters carry most of it. The rules themselves are
// those of the support tracker.

#include "analytical/supports/SupportRules.h"
#include "floors/StructFloorUserData.h"

namespace trabeon {

bool StructFloorUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    return SupportRules::updateFloorSupport(doc, modelId);
}

Err StructFloorUserData::getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const {
    ids = SupportRules::getFloorBestSupporters(doc, modelId);
    return Err::Ok;
}

}  // namespace trabeon
