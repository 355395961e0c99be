// Finding, creating and filling the four trackers.

#include "analysis/AnalyticalModel.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/DebugModes.h"

namespace trabeon::AnalyticalTrackUtil {

namespace {

template <class Tracker>
Tracker* findTracker(const ADocument& doc, ElementId id) {
    return const_cast<Tracker*>(doc.get<Tracker>(id));
}

/// Answers the models that it has put into the octree.
IdSet fillOctree(const ADocument& doc, AnalyticalOctreeTracker& octree) {
    IdSet ids;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        if (isPlacedInProject(*model)) {
            ids.insert(ids.end(), model->getId());
            octree.processElementForOctreeUpdate(*model);
        }
    }
    return ids;
}

}  // namespace

ElementId getAnalyticalSupportTrackerId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::analyticalSupportTracker);
}

ElementId getAnalyticalSetTrackerId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::analyticalSetTracker);
}

ElementId getAnalyticalAutofixTrackerId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::analyticalAutofixTracker);
}

ElementId getAnalyticalOctreeTrackerId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::analyticalOctreeTracker);
}

// Not yet available: the support tracker
AnalyticalSupportTracker* getAnalyticalSupportTracker(const ADocument&) {
    return nullptr;
}

AnalyticalSetTracker* getAnalyticalSetTracker(const ADocument& doc) {
    return findTracker<AnalyticalSetTracker>(doc, getAnalyticalSetTrackerId(doc));
}

// Not yet available: the autofix tracker
AnalyticalAutofixTracker* getAnalyticalAutofixTracker(const ADocument&) {
    return nullptr;
}

AnalyticalOctreeTracker* getAnalyticalOctreeTracker(const ADocument& doc) {
    return findTracker<AnalyticalOctreeTracker>(doc, getAnalyticalOctreeTrackerId(doc));
}

// Not yet available: the support tracker
void createAnalyticalSupportTracker(ADocument&) {}

void createAnalyticalSetTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalSetTracker>(doc, UniqueKey::analyticalSetTracker);
}

// Not yet available: the autofix tracker
void createAnalyticalAutofixTracker(ADocument&) {}

void createAnalyticalOctreeTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalOctreeTracker>(doc, UniqueKey::analyticalOctreeTracker);
}

void migrateToSetTracker(ADocument& doc, AnalyticalSupportTracker&) {
    createAnalyticalSetTracker(doc);
    // Not yet available: the support tracker
}

void migrateToAutofixTracker(ADocument& doc, AnalyticalSupportTracker&) {
    createAnalyticalAutofixTracker(doc);
    // Not yet available: the support tracker
}

void migrateToOctreeTracker(ADocument& doc, AnalyticalSupportTracker&) {
    createAnalyticalOctreeTracker(doc);
    // Not yet available: the support tracker
}

void createAnalyticalTrackers(ADocument& doc) {
    if (!DebugModes::EnableOldAnalyticalModel) {
        return;
    }
    createAnalyticalSupportTracker(doc);
    // Not yet available: the support tracker, from which the other three are migrated
    createAnalyticalSetTracker(doc);
    createAnalyticalAutofixTracker(doc);
    createAnalyticalOctreeTracker(doc);
}

void initAnalyticalTrackers(ADocument& doc) {
    createAnalyticalOctreeTracker(doc);
    AnalyticalOctreeTracker* octree = getAnalyticalOctreeTracker(doc);
    if (!octree) {
        return;
    }
    const IdSet ids = fillOctree(doc, *octree);

    createAnalyticalSetTracker(doc);
    AnalyticalSetTracker* sets = getAnalyticalSetTracker(doc);
    if (!sets) {
        return;
    }
    sets->addElementsToChangedElements(ids);
    sets->addElementsToElemIdsForFindSupportNeighbor(ids);
    sets->addElementsToElemIdsForSupportUpdate(ids);
    sets->addElementsToElemIdsForSupportCheck(ids);
    sets->addElementsToElemIdsForConsistencyUpdate(ids);

    createAnalyticalAutofixTracker(doc);
    // Not yet available: the autofix tracker

    createAnalyticalSupportTracker(doc);
    // Not yet available: the support tracker
}

}  // namespace trabeon::AnalyticalTrackUtil
