// Whether what carries a beam or brace is enough: the rules themselves are those of the support tracker.

#include "analytical/supports/SupportRules.h"
#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

bool StructFramUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    return SupportRules::updateFramingSupport(doc, modelId);
}

Err StructFramUserData::getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const {
    if (!modelId.isElement() || !doc.getElement(modelId)) {
        return Err::NothingToDo;
    }
    ids = SupportRules::getFramingBestSupporters(doc, modelId);
    return Err::Ok;
}

bool StructFramUserData::isFabricated() const {
    return SteelElementCell::getSteelElementProperties(getInstance()) != nullptr;
}

}  // namespace trabeon
