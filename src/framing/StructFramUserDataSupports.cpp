// Whether what carries a beam or brace is enough: the rules themselves are those of the support tracker.

#include "analytical/supports/SupportRules.h"
#include "framing/StructFramUserData.h"

namespace trabeon {

bool StructFramUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    return SupportRules::updateFramingSupport(doc, modelId);
}

}  // namespace trabeon
