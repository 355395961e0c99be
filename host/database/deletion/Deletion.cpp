#include "database/deletion/Deletion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/Transaction.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/NamingHelper.h"
#include "database/index/ElementIndex.h"
#include "database/index/ElementTable.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/Regenerator.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Exceptions.h"
#include "foundation/ScopeGuard.h"
#include "foundation/memory/RollbackReserve.h"
#include "graphics/Pick.h"

namespace brelm {

/// One deletion. Whether a dependant goes too is known only once it has been updated, so the dependants that may go are
/// updated first, parents before children. Those that only watch, and the trackers, then see the whole deleted set.
class Deleter {
public:
    Deleter(ADocument& doc, const IdSet& ids) : m_doc(doc), m_index(*doc.m_index) {
        for (const ElementId id : ids) {
            if (doc.isElementValid(id)) {
                doom(id);
            }
        }
    }

    IdSet run() && {
        while (!m_toUpdate.empty()) {
            updateEndangered();
            updateWatchers();
        }
        try {
            tellTrackersAndRecords();
            removeDoomed();
        } catch (...) {
            // Part of the rollback of the failed deletion, with the failure on its way: it may spend the reserve.
            const RollbackRunning restoring;
            rebuildRecordsOfTheStaying();
            throw;
        }
        return std::move(m_doomed);
    }

private:
    IdSet askEssentialParents(ElementId id) const {
        DeletionParents parents;
        m_doc.require(id).addDeletionParents(parents);
        return {parents.essential.begin(), parents.essential.end()};
    }

    bool needsAnyOf(ElementId id, const IdSet& ids) const {
        return std::ranges::any_of(askEssentialParents(id), [&](ElementId parent) { return ids.contains(parent); });
    }

    void doom(ElementId id) {
        m_doomed.insert(id);
        m_toUpdate.erase(id);
        for (const ElementId child : m_index.getChildren(id)) {
            if (!m_doomed.contains(child)) {
                m_toUpdate.insert(child);
            }
        }
    }

    /// The elements that would go if none of them let go of an essential parent.
    IdSet findEndangered() const {
        IdSet endangered;
        Arr<ElementId> unexplored;
        for (const ElementId id : m_toUpdate) {
            if (needsAnyOf(id, m_doomed)) {
                endangered.insert(id);
                unexplored.push_back(id);
            }
        }
        // An element that watches thousands of the endangered is asked once, not once for each.
        Map<ElementId, IdSet> essentialParents;
        const auto needs = [&](ElementId child, ElementId parent) {
            const auto [entry, isNew] = essentialParents.try_emplace(child);
            if (isNew) {
                entry->second = askEssentialParents(child);
            }
            return entry->second.contains(parent);
        };
        while (!unexplored.empty()) {
            const ElementId parent = unexplored.back();
            unexplored.pop_back();
            for (const ElementId child : m_doc.viewChildren(parent)) {
                if (!m_doomed.contains(child) && !endangered.contains(child) && needs(child, parent)) {
                    endangered.insert(child);
                    unexplored.push_back(child);
                }
            }
        }
        return endangered;
    }

    /// Depth first, with a stack of its own: a row of joined beams can be as long as the model is large.
    Arr<ElementId> sortParentsFirst(IdSet unsorted) const {
        Arr<ElementId> sorted;
        // Each element on the path with the least of its parents not yet taken: the next is searched for, rather than
        // counted to from the first, as an element that watches a shared set of parents may have thousands.
        constexpr ElementId kFromFirst{std::numeric_limits<std::int64_t>::min()};
        Arr<std::pair<ElementId, ElementId>> path;
        while (!unsorted.empty()) {
            path.emplace_back(unsorted.extract(unsorted.begin()).value(), kFromFirst);
            while (!path.empty()) {
                auto& [id, from] = path.back();
                // Asked afresh at each step, as what the index lends lasts only until it is next asked.
                const AscendingIdsView parents = m_index.getParents(id);
                const auto next = parents.lower_bound(from);
                if (next == parents.end()) {
                    sorted.push_back(id);
                    path.pop_back();
                    continue;
                }
                const ElementId parent = *next;
                from = ElementId{parent.value() + 1};
                if (unsorted.erase(parent)) {
                    path.emplace_back(parent, kFromFirst);
                }
            }
        }
        return sorted;
    }

    /// Where elements refer to each other in a ring, one may be updated before a parent is doomed, and then again.
    void updateEndangered() {
        for (IdSet endangered = findEndangered(); !endangered.empty(); endangered = findEndangered()) {
            for (const ElementId id : sortParentsFirst(std::move(endangered))) {
                if (m_toUpdate.contains(id)) {
                    update(id);
                }
            }
        }
    }

    void updateWatchers() {
        for (const ElementId id : IdSet(m_toUpdate)) {
            update(id);
        }
    }

    void update(ElementId id) {
        m_toUpdate.erase(id);
        UpdateForDeletionArgs args(m_doomed);
        m_doc.require(id).updateForDeletion(args);
        if (needsAnyOf(id, m_doomed)) {
            doom(id);
        }
    }

    void tellTrackersAndRecords() {
        const IdSet ofModel(m_doomed.begin(), m_doomed.lower_bound(ElementTable::kFirstTemporaryId));
        if (ofModel.empty()) {
            return;
        }
        for (const ElementId trackerId : IdSet(m_index.getTrackerIds())) {
            if (!ofModel.contains(trackerId)) {
                UpdateForDeletionArgs args(ofModel);
                m_doc.require(trackerId).updateForDeletion(args);
            }
        }
        const Arr<ElementId> ids(ofModel.begin(), ofModel.end());
        for (AppInfo* record : m_doc.getAppInfos()) {
            record->onElementDeletion(ids);
        }
    }

    /// A record that undo does not keep, but rebuilds from the elements, may have let go of elements whose deletion
    /// then failed. Those that stay in the document are not among what a rollback restores, so it is rebuilt from them
    /// here; those that had already gone are.
    void rebuildRecordsOfTheStaying() {
        IdSet staying;
        for (const ElementId id : m_doomed) {
            if (m_doc.getElement(id)) {
                staying.insert(id);
            }
        }
        for (AppInfo* record : m_doc.getAppInfos()) {
            if (!record->copyAppInfoForUndo() || record->forceRebuildAppInfoAfterUndo()) {
                record->rebuildAppInfoAfterUndo(staying, {});
            }
        }
    }

    void removeDoomed() {
        for (const ElementId id : m_doomed) {
            m_doc.getRegenerator().onElementDeleting(m_doc.require(id));
        }
        for (const ElementId id : m_doomed) {
            m_doc.parkDeletedElement(id);
        }
    }

    ADocument& m_doc;
    ElementIndex& m_index;
    IdSet m_doomed;
    /// The living elements that have not yet heard of a doomed parent.
    IdSet m_toUpdate;
};

IdSet ADocument::deleteElements(const IdSet& ids) {
    if (ids.empty()) {
        return {};
    }
    requireOutsidePass("deleted");
    if (!ElementTable::isTemporaryId(*ids.begin())) {
        requireModifiable();
    }
    if (m_nextDeletion) {
        m_nextDeletion->insert(ids.begin(), ids.end());
        return {};
    }

    IdSet next = ids;
    const ScopedValue running(m_nextDeletion, &next);
    IdSet deleted;
    while (!next.empty()) {
        deleted.merge(Deleter(*this, std::exchange(next, {})).run());
    }
    return deleted;
}

void ADocument::deleteElementsDeferred(const IdSet& ids) {
    requireModifiable();
    postAfterExecutionCallback(std::make_unique<FunctionCallback>([ids](ADocument& doc) {
        doc.deleteElements(ids);
        return Err::Ok;
    }));
}

namespace {

/// Whether an element goes with the deletion of a selection: it is selected, or it cannot live without one that goes.
class GoesWithSelection {
public:
    GoesWithSelection(const ADocument& doc, const IdSet& selected) : m_doc(doc), m_selected(selected) {}

    bool operator()(ElementId id) {
        if (m_selected.contains(id)) {
            return true;
        }
        const auto [known, isNew] = m_known.try_emplace(id, false);
        if (!isNew) {
            return known->second;
        }
        const Element* element = m_doc.getElement(id);
        if (!element) {
            return false;
        }
        DeletionParents parents;
        element->addDeletionParents(parents);
        const bool goes = std::ranges::any_of(parents.essential, [&](ElementId parent) { return (*this)(parent); });
        m_known[id] = goes;
        return goes;
    }

private:
    const ADocument& m_doc;
    const IdSet& m_selected;
    /// False while an element is being looked at, so that a cycle of parents ends.
    Map<ElementId, bool> m_known;
};

}  // namespace

IdSet deleteSelection(ADocument& doc, const IdSet& ids) {
    const PickPredicate isSelected = [&](const Pick& pick) { return ids.contains(pick.getElementId()); };
    GoesWithSelection goes(doc, ids);
    const PickPredicate goesAlong = [&](const Pick& pick) { return goes(pick.getElementId()); };
    for (const ElementId id : ids) {
        const Element& element = doc.require(id);
        AString why;
        if (!element.canDeletePick(isSelected, goesAlong, why)) {
            const AString text = element.getNamingHelper()->getDistinguishingText() + " cannot be deleted.";
            throw ArgumentException("ids", why.empty() ? text : text + " " + why);
        }
    }
    SubTransaction deletion(doc);
    IdSet deleted = doc.deleteElements(ids);
    deletion.commit();
    return deleted;
}

}  // namespace brelm
