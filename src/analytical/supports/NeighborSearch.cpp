// The first stage: finds the members whose boxes come within the support tolerance of each changed one. Only these can
// support it. The relation is kept in both directions.

#include <algorithm>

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

/// The members near where the changed one is, or was: their supports may have changed with it.
IdSet findSurroundings(const AnalyticalOctreeTracker& octree, ElementId id) {
    const AnalyticalOctreeNeighborHelper search(
        &octree, getSupportSearchOptions(octree.getDocument()).useAnalyticalOutline(true), id);
    return succeeded(search.getCreationErr()) ? search.extractAllNeighborIds() : IdSet{};
}

IdSet idsOnlyIn(const auto& these, const auto& others) {
    IdSet ids;
    std::ranges::set_difference(these, others, std::inserter(ids, ids.end()));
    return ids;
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
            toUpdate.merge(findSurroundings(*octree, id));
        } else {
            eraseSupportData(id);
        }
        toCheck.merge(changes.removed);
        toUpdate.merge(changes.added);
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
        changes.removed = IdSet(data.getNeighbors().begin(), data.getNeighbors().end());
        return Err::NotFound;
    }
    if (failed(search.getCreationErr())) {
        return Err::Failed;
    }
    IdSet neighbors = search.extractAllNeighborIds();
    changes = {.removed = idsOnlyIn(data.getNeighbors(), neighbors),
               .added = idsOnlyIn(neighbors, data.getNeighbors())};
    data.setNeighbors(std::move(neighbors));
    return Err::Ok;
}

/// The member may go on mentioning the others through its supports or what it carries, which their lists of neighbours
/// told the index of until now.
void AnalyticalSupportTracker::removeASDNeighborFromElements(const IdSet& others, ElementId id) {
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
void AnalyticalSupportTracker::addASDNeighborToElements(const IdSet& others, ElementId id) {
    for (const ElementId other : others) {
        if (other.isValid()) {
            recordToChange(other).addNeighbor(id);
        }
    }
}

}  // namespace trabeon
