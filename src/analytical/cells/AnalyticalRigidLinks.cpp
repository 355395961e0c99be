/*
 * Keeps the set of linked ids in step with the model: it is replaced when it differs, thinned out
 * on deletion, and translated from physical to analytical ids on upgrade.
 */
#include "analytical/cells/AnalyticalRigidLinks.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"

namespace trabeon {

const PersistentClass<AnalyticalRigidLinks, AObject> AnalyticalRigidLinks::kClass{
    "AnalyticalRigidLinks",
    Version{1},
    {field("m_elemIds", &AnalyticalRigidLinks::m_elemIds), unsavedField(&AnalyticalRigidLinks::m_beamToColumn)}};

bool AnalyticalRigidLinks::updateElemIds(const IdSet& ids) {
    const bool changes = willChangeElemIds(ids);
    if (changes) {
        setElemIds(ids);
    }
    return changes;
}

bool AnalyticalRigidLinks::deleteColumns(const IdPredicate& isDeleted, AnalyticalPretouchHelper& pretouch) {
    // Looking before erasing spares the pre-touch for a record that loses nothing. With ids 5 and
    // 9 and only 9 deleted, 5 stays.
    if (std::ranges::none_of(m_elemIds, isDeleted)) {
        return false;
    }
    pretouch.pretouch();
    std::erase_if(m_elemIds, isDeleted);
    return true;
}

void AnalyticalRigidLinks::upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>* cache) {
    m_elemIds = AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, m_elemIds, cache);
}

}  // namespace trabeon
