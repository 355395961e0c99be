/*
 * Keeps the pairs in one map, entered from both sides, so a single lookup finds the partner of
 * either element. Whatever changes a pair must write or erase both entries, and calls
 * preTouchAppInfo before it does.
 */
#include "analysis/AnalyticalToPhysicalAssociationManager.h"

#include "database/ADocument.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<AnalyticalToPhysicalAssociationManager, AppInfo> AnalyticalToPhysicalAssociationManager::kClass{
    "AnalyticalToPhysicalAssociationManager",
    Version{1},
    {field("m_partners", &AnalyticalToPhysicalAssociationManager::m_partners)}};

ElementId AnalyticalToPhysicalAssociationManager::getAssociatedElementId(ElementId id) const {
    const ElementId* partner = m_partners.get(id);
    return partner ? *partner : kInvalidId;
}

void AnalyticalToPhysicalAssociationManager::addAssociation(ElementId analyticalId, ElementId physicalId) {
    // Tested before any pair is ended, so a refused call changes nothing.
    if (analyticalId == physicalId || !getDocument().isElementValid(analyticalId) ||
        !getDocument().isElementValid(physicalId)) {
        throw ArgumentException("physicalId", "An association needs two elements.");
    }
    // With the pairs A-P and B-Q, adding A-Q leaves P and B without a partner.
    removeAssociation(analyticalId);
    removeAssociation(physicalId);
    preTouchAppInfo();
    m_partners[analyticalId] = physicalId;
    m_partners[physicalId] = analyticalId;
}

void AnalyticalToPhysicalAssociationManager::removeAssociation(ElementId id) {
    if (const ElementId partner = getAssociatedElementId(id); partner.isValid()) {
        preTouchAppInfo();
        m_partners.erase(id);
        m_partners.erase(partner);
    }
}

void AnalyticalToPhysicalAssociationManager::onElementDeletion(const Arr<ElementId>& ids) {
    // When both of a pair are listed, the second finds no partner and is passed over.
    for (const ElementId id : ids) {
        removeAssociation(id);
    }
}

}  // namespace brelm
