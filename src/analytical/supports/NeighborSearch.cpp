// The first stage: finds the members whose boxes come within the support tolerance of each changed one. Only these can
// support it. The relation is kept in both directions.

#include <algorithm>
#include <iterator>

#include "analytical/checks/CheckSettings.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"

namespace trabeon {

namespace {

AnalyticalOctreeNeighborOptions getSupportSearchOptions(const ADocument& doc) {
    return AnalyticalOctreeNeighborOptions().setTolerance(AnalyticalUtil::getAnalyticalSupportTolerance(doc));
}

/// The members near where the changed one is, or was, ascending: their supports may have changed with it.
Arr<ElementId> findSurroundings(const AnalyticalOctreeTracker& octree, ElementId id) {
    const AnalyticalOctreeNeighborHelper search(
        &octree, getSupportSearchOptions(octree.getDocument()).useAnalyticalOutline(true), id);
    return succeeded(search.getCreationErr()) ? search.listAllNeighborIds() : Arr<ElementId>{};
}

/// Of two ascending lists, what only the first holds.
Arr<ElementId> idsOnlyIn(const Arr<ElementId>& these, const Arr<ElementId>& others) {
    Arr<ElementId> ids;
    std::ranges::set_difference(these, others, std::back_inserter(ids));
    return ids;
}

void insertAll(IdSet& into, const Arr<ElementId>& ascending) {
    into.insert(ascending.begin(), ascending.end());
}

}  // namespace

Err AnalyticalSupportTracker::processElemIdsForSupportNeighbor(const AnalyticalSetTracker* setTracker) {
    if (!setTracker) {
        return Err::BadArguments;
    }
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(getDocument());
    const SharedIdSet members = setTracker->getElemIdsForFindSupportNeighbor();
    if (!octree || members.empty()) {
        return Err::NothingToDo;
    }

    IdSet toUpdate;
    IdSet toCheck;
    for (const ElementId id : members) {
        NeighborChanges changes;
        if (!id.isElement() || updateASDNeighbors(id, changes) == Err::Failed) {
            continue;
        }
        removeASDNeighborFromElements(changes.removed, id);
        addASDNeighborToElements(changes.added, id);
        if (octree->isElementInOctree(id)) {
            insertAll(toUpdate, findSurroundings(*octree, id));
        } else {
            eraseSupportData(id);
        }
        insertAll(toCheck, changes.removed);
        insertAll(toUpdate, changes.added);
        m_searchedIds.insert(id);
    }
    indexMentions();
    addSupplementalElemIds(AnalyticalSet_SupportUpdate, toUpdate);
    addSupplementalElemIds(AnalyticalSet_SupportCheck, toCheck);
    return Err::Ok;
}

Err AnalyticalSupportTracker::updateASDNeighbors(ElementId id, NeighborChanges& changes) {
    const ADocument& doc = getDocument();
    AnalyticalSupportData& data = recordToChange(id);
    const AnalyticalOctreeNeighborHelper search(AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc),
                                                getSupportSearchOptions(doc), id);
    if (search.getCreationErr() == Err::NotFound) {
        changes.removed = data.getNeighbors();
        return Err::NotFound;
    }
    if (failed(search.getCreationErr())) {
        return Err::Failed;
    }
    Arr<ElementId> neighbors = search.listAllNeighborIds();
    changes = {.removed = idsOnlyIn(data.getNeighbors(), neighbors),
               .added = idsOnlyIn(neighbors, data.getNeighbors())};
    data.takeNeighbors(std::move(neighbors));
    return Err::Ok;
}

/// The member may go on mentioning the others through its supports or what it carries, which their lists of neighbours
/// told the index of until now.
void AnalyticalSupportTracker::removeASDNeighborFromElements(std::span<const ElementId> others, ElementId id) {
    for (const ElementId other : others) {
        if (other.isValid()) {
            AnalyticalSupportData& data = recordToChange(other);
            data.removeNeighbors({id});
            data.removeSupportInfos({id});
            data.removeElementSupported(id);
            keepMention(id, other);
        }
    }
}

/// Each then lists the other among its neighbours, which is all that the index needs to know of the pair.
void AnalyticalSupportTracker::addASDNeighborToElements(std::span<const ElementId> others, ElementId id) {
    for (const ElementId other : others) {
        if (other.isValid()) {
            recordToChange(other).addNeighbor(id);
        }
    }
}

}  // namespace trabeon
