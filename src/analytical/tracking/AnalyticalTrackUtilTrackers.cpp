// Finding, creating and filling the four trackers.

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/DebugModes.h"

namespace trabeon::AnalyticalTrackUtil {

namespace {

// Casts away the const of what the document returns, so code that holds only a const document can
// still change a tracker. The result can be null, and the functions below that use a tracker test
// for that first.
template <class Tracker>
Tracker* findTracker(const ADocument& doc, ElementId id) {
    return const_cast<Tracker*>(doc.get<Tracker>(id));
}

/// Answers the models that it has put into the octree.
IdSet fillOctree(const ADocument& doc, AnalyticalOctreeTracker& octree) {
    // A model that is not placed in the project goes neither into the octree nor into the answer,
    // so the lists that are later filled from these ids name only models the octree has been
    // given.
    IdSet ids;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        if (isPlacedInProject(*model)) {
            ids.insert(ids.end(), model->getId());
            octree.processElementForOctreeUpdate(*model);
        }
    }
    return ids;
}

// Runs the three support stages at once instead of waiting for regeneration: neighbours first,
// then the update, then the check. Each reads its work from the set tracker, so the lists must be
// filled before the call.
void findSupports(AnalyticalSupportTracker& supports, const AnalyticalSetTracker& sets) {
    supports.processElemIdsForSupportNeighbor(&sets);
    supports.processElemIdsForSupportUpdate(&sets, true);
    supports.processElemIdsForSupportCheck(&sets);
}

}  // namespace

// The id is invalid while the document has no such tracker. Callers that need only the id, such as
// those that build parent atoms, test isValid() before they use it.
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

AnalyticalSupportTracker* getAnalyticalSupportTracker(const ADocument& doc) {
    return findTracker<AnalyticalSupportTracker>(doc, getAnalyticalSupportTrackerId(doc));
}

AnalyticalSetTracker* getAnalyticalSetTracker(const ADocument& doc) {
    return findTracker<AnalyticalSetTracker>(doc, getAnalyticalSetTrackerId(doc));
}

AnalyticalAutofixTracker* getAnalyticalAutofixTracker(const ADocument& doc) {
    return findTracker<AnalyticalAutofixTracker>(doc, getAnalyticalAutofixTrackerId(doc));
}

AnalyticalOctreeTracker* getAnalyticalOctreeTracker(const ADocument& doc) {
    return findTracker<AnalyticalOctreeTracker>(doc, getAnalyticalOctreeTrackerId(doc));
}

void createAnalyticalSupportTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalSupportTracker>(doc, UniqueKey::analyticalSupportTracker);
}

void createAnalyticalSetTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalSetTracker>(doc, UniqueKey::analyticalSetTracker);
}

void createAnalyticalAutofixTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalAutofixTracker>(doc, UniqueKey::analyticalAutofixTracker);
}

void createAnalyticalOctreeTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<AnalyticalOctreeTracker>(doc, UniqueKey::analyticalOctreeTracker);
}

// The new tracker is looked up again after its creation. If the lookup gives null, nothing is
// moved and the old tracker keeps its data.
void migrateToSetTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker) {
    createAnalyticalSetTracker(doc);
    if (AnalyticalSetTracker* sets = getAnalyticalSetTracker(doc)) {
        oldTracker.migrate(*sets);
    }
}

// The map, the chains and the chain ids go to the same tracker one after the other, or none of
// them goes when the lookup gives null.
void migrateToAutofixTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker) {
    createAnalyticalAutofixTracker(doc);
    if (AnalyticalAutofixTracker* autofix = getAnalyticalAutofixTracker(doc)) {
        oldTracker.migrateAutofixMap(*autofix);
        oldTracker.migrateAutofixChains(*autofix);
        oldTracker.migrateChainIdMap(*autofix);
    }
}

void migrateToOctreeTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker) {
    createAnalyticalOctreeTracker(doc);
    if (AnalyticalOctreeTracker* octree = getAnalyticalOctreeTracker(doc)) {
        oldTracker.migrateOctreeContainer(*octree);
    }
}

// The support tracker comes first because the other three take over their data from it. Without it
// none of them is created here.
void createAnalyticalTrackers(ADocument& doc) {
    if (!DebugModes::EnableOldAnalyticalModel) {
        return;
    }
    createAnalyticalSupportTracker(doc);
    if (AnalyticalSupportTracker* supports = getAnalyticalSupportTracker(doc)) {
        migrateToSetTracker(doc, *supports);
        migrateToAutofixTracker(doc, *supports);
        migrateToOctreeTracker(doc, *supports);
    }
}

// Builds all the trackers from the models themselves rather than from an older tracker. The octree
// comes first, as filling it yields the ids for every later stage. If the octree or the set
// tracker can't be had, the function stops there and creates none of the trackers that would
// follow.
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
    // The five lists start with the same ids: placed models 10, 12 and 15 are queued three at a
    // time in each of them.
    sets->addElementsToChangedElements(ids);
    sets->addElementsToElemIdsForFindSupportNeighbor(ids);
    sets->addElementsToElemIdsForSupportUpdate(ids);
    sets->addElementsToElemIdsForSupportCheck(ids);
    sets->addElementsToElemIdsForConsistencyUpdate(ids);

    createAnalyticalAutofixTracker(doc);
    if (AnalyticalAutofixTracker* autofix = getAnalyticalAutofixTracker(doc)) {
        // These two sets only receive what the autofix tracker reports; they are dropped at the
        // end of the block.
        IdSet xy;
        IdSet z;
        autofix->updateTrackerForChangedelements(ids, xy, z);
    }

    createAnalyticalSupportTracker(doc);
    AnalyticalSupportTracker* supports = getAnalyticalSupportTracker(doc);
    // The support tracker is created in either case, but the search runs only when automatic
    // support checks are on. Otherwise the lists filled above keep their ids for a check on
    // demand.
    if (supports && getAutoSupportAndConsistencyOptions(doc).support) {
        findSupports(*supports, *sets);
    }
}

}  // namespace trabeon::AnalyticalTrackUtil
