// What an element is asked and told when others are deleted, or when it is copied without them.
//
// When a parent of either set goes, the element gets `updateForDeletion`. Then it is asked again, and is deleted if a
// deleted id is still among its `essential` parents. So a control dies with its member, and a member that lets go of
// its analytical model outlives it.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/InlineIdSet.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedSet.h"

namespace brelm {

/// An element names a handful of parents in each set.
using DeletionParentIds = InlineIdSet<8>;

struct DeletionParents {
    /// Set when the parents are collected for a copy and not for a deletion.
    bool forCopy = false;
    /// The first set: those without which the element cannot live.
    DeletionParentIds essential;
    /// The second set: those of whose deletion it only has to hear.
    DeletionParentIds watched;
    /// More of the second set, in sets that many elements share, such as the members of a group that each member
    /// watches. The index files such a set once for all who share it, however large it is.
    Arr<SharedIdSet> watchedGroups;

    // These pass over ids that name no element.
    void addEssential(ElementId id) { add(essential, id); }
    void addWatched(ElementId id) { add(watched, id); }
    void addWatchedGroup(const SharedIdSet& ids) {
        if (!ids.empty()) {
            watchedGroups.push_back(ids);
        }
    }
    /// Empty again, for the next element, with the room kept.
    void clear() {
        essential.clear();
        watched.clear();
        watchedGroups.clear();
    }
    /// The second set with the shared ones.
    IdSet getAllWatched() const {
        IdSet ids(watched.begin(), watched.end());
        for (const SharedIdSet& group : watchedGroups) {
            for (const ElementId id : group) {
                add(ids, id);
            }
        }
        return ids;
    }
    /// For what a copy needs and a deletion only clears, such as a material or a symbol.
    void addEssentialForCopy(ElementId id) { add(forCopy ? essential : watched, id); }
    /// For an element that lives as long as one of these does. See `UpdateForDeletionArgs::survivorsOrLast`.
    void addAnyOf(const IdSet& ids) {
        for (const ElementId id : ids) {
            add(ids.size() == 1 ? essential : watched, id);
        }
    }

private:
    template <class Ids>
    static void add(Ids& ids, ElementId id) {
        if (id.isElement()) {
            ids.insert(id);
        }
    }
};

class UpdateForDeletionArgs {
public:
    enum class Reason { deletion, copy };

    explicit UpdateForDeletionArgs(const IdSet& deletedIds, Reason reason = Reason::deletion)
        : m_deletedIds(deletedIds), m_reason(reason) {}

    bool isDeleted(ElementId id) const { return m_deletedIds.contains(id); }
    IdPredicate getDeletionTest() const {
        return [this](ElementId id) { return isDeleted(id); };
    }
    /// A tracker walks these, and not its own contents, so that a deletion costs what it deletes.
    const IdSet& getDeletedIds() const { return m_deletedIds; }
    /// The ids that are not deleted. If all are, one of them, with which the element that keeps it then goes.
    IdSet survivorsOrLast(const IdSet& ids) const {
        IdSet left = ids;
        std::erase_if(left, getDeletionTest());
        return left.empty() && !ids.empty() ? IdSet{*ids.rbegin()} : left;
    }

    /// True when the element is a copy that leaves the "deleted" elements behind. It still has its source's id and
    /// document, but is not in that document, and must change nothing but itself.
    bool isForCopy() const { return m_reason == Reason::copy; }
    /// Data that a copy hands on to its own `updateAfterPasteInto`.
    void acquireExtraData(Owner<AObject> data) { m_extraData = std::move(data); }
    Owner<AObject> releaseExtraData() { return std::move(m_extraData); }

private:
    const IdSet& m_deletedIds;
    Reason m_reason;
    Owner<AObject> m_extraData;
};

}  // namespace brelm
