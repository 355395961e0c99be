// Whether what carries a wall is enough, and which of its supporters carry most of it. The rules themselves are
// those of the support tracker.

#include "analytical/supports/SupportRules.h"
#include "walls/StructVWallUserData.h"

namespace trabeon {

bool StructVWallUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    return SupportRules::updateWallSupport(doc, modelId);
}

Err StructVWallUserData::getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const {
    ids = SupportRules::getWallBestSupporters(doc, modelId);
    return Err::Ok;
}

}  // namespace trabeon
