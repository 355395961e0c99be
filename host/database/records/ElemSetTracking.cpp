/*
 * Keeps a stored set of element ids in step with the document by putting each added or changed
 * element to the derived class's isInSet. Additions, deletions, merges and full rebuilds all end
 * in startTracking or stopTracking, which pre-touch the record only if membership really changes.
 */
#include "database/records/ElemSetTracking.h"

#include "database/ADocument.h"

namespace brelm {

const PersistentClass<ElemSetTracking, AppInfo> ElemSetTracking::kClass{
    "ElemSetTracking",
    Version{1},
    {
        field("m_elemSet", &ElemSetTracking::m_elemSet),
    }};

void ElemSetTracking::rebuild() {
    // Loops over a copy, because stopTracking erases from the set itself.
    for (const ElementId id : SharedSet<ElementId>(m_elemSet)) {
        if (!getDocument().isElementValid(id) || !isInSet(id)) {
            stopTracking(id);
        }
    }
    for (const ElementId id : getDocument().getAllElementIds()) {
        if (!isTracked(id) && !getDocument().require(id).isTemporary()) {
            onElementAddition(id);
        }
    }
}

void ElemSetTracking::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        stopTracking(id);
    }
}

void ElemSetTracking::mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) {
    for (const ElementId id : gone) {
        stopTracking(id);
    }
    if (const auto* tracking = dynamic_cast<const ElemSetTracking*>(other)) {
        // Ids are taken over without asking isInSet; they need only be valid here and not among
        // the kept ones.
        for (const ElementId id : tracking->m_elemSet) {
            if (!kept.contains(id) && getDocument().isElementValid(id)) {
                startTracking(id);
            }
        }
    }
}

void ElemSetTracking::startTracking(ElementId id) {
    if (!isTracked(id)) {
        preTouchAppInfo();
        m_elemSet.insert(id);
    }
}

void ElemSetTracking::stopTracking(ElementId id) {
    if (isTracked(id)) {
        // The pre-touch must come before the hook and the erase, so that undo has the set as it
        // was.
        preTouchAppInfo();
        onStopTrackingElement(id);
        m_elemSet.erase(id);
    }
}

void ElemSetTracking::retest(ElementId id) {
    if (isInSet(id)) {
        startTracking(id);
    } else {
        stopTracking(id);
    }
}

}  // namespace brelm
