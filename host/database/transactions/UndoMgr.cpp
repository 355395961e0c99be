#include "database/transactions/UndoMgr.h"

#include <algorithm>
#include <ranges>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/FailureLog.h"
#include "database/index/ElementIndex.h"
#include "database/index/ElementTable.h"
#include "database/records/UniqueElementsTracking.h"
#include "database/regeneration/RegenStep.h"
#include "database/transactions/UndoItem.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/memory/BlockCache.h"
#include "foundation/memory/RollbackReserve.h"

namespace brelm {

using Direction = ChangeSet::Direction;

UndoMgr::UndoMgr(ADocument& doc) : m_doc(doc) {}
UndoMgr::~UndoMgr() = default;

bool UndoMgr::canUndo() const {
    return !inTransaction() && m_undo.size() > (m_groups.empty() ? 0 : m_groups.back().firstUndoable);
}

bool UndoMgr::canRedo() const {
    return !inTransaction() && !m_redo.empty();
}

void UndoMgr::undo() {
    if (!canUndo()) {
        throw InvalidOperationException(inTransaction() ? "Cannot undo inside a transaction."
                                                        : "There is nothing to undo.");
    }
    catchUpLeftBehind();
    takeStep(m_undo, m_redo, Direction::undo);
}

void UndoMgr::redo() {
    if (!canRedo()) {
        throw InvalidOperationException(inTransaction() ? "Cannot redo inside a transaction."
                                                        : "There is nothing to redo.");
    }
    catchUpLeftBehind();
    takeStep(m_redo, m_undo, Direction::redo);
}

void UndoMgr::catchUpLeftBehind() {
    // The rollbacks that one missed are all done: each element is restored, or removed, as it now stands.
    const auto split = [this](const IdSet& ids) {
        std::pair<IdSet, IdSet> restoredAndRemoved;
        for (const ElementId id : ids) {
            (m_doc.isElementValid(id) ? restoredAndRemoved.first : restoredAndRemoved.second).insert(id);
        }
        return restoredAndRemoved;
    };
    while (!m_recordsLeftBehind.empty()) {
        const auto owed = m_recordsLeftBehind.begin();
        if (AppInfo* record = m_doc.getAppInfo(owed->first)) {
            const auto [restored, removed] = split(owed->second);
            record->rebuildAppInfoAfterUndo(restored, removed);
        }
        m_recordsLeftBehind.erase(owed);
    }
    while (!m_observersLeftBehind.empty()) {
        const auto owed = m_observersLeftBehind.begin();
        const auto [restored, removed] = split(owed->second);
        raiseEventAgain(owed->first, DocumentRestored{m_doc, restored, removed});
        m_observersLeftBehind.erase(owed);
    }
}

void UndoMgr::takeStep(Arr<Step>& from, Arr<Step>& to, Direction direction, Telling telling) {
    // The step moves first, as an observer of the restore may ask for the lists. A failure puts it back, where there
    // is room for it still.
    to.push_back(std::move(from.back()));
    from.pop_back();
    try {
        restoreStep(to.back().changes, direction, telling);
    } catch (...) {
        from.push_back(std::move(to.back()));
        to.pop_back();
        throw;
    }
}

Arr<AString> UndoMgr::getUndoTexts() const {
    const auto texts = std::views::transform(m_undo, &Step::text);
    return {texts.begin(), texts.end()};
}

Arr<ElementId> UndoMgr::getElementsOfLastStep() const {
    return m_undo.empty() ? Arr<ElementId>{} : m_undo.back().changes.getElementIds();
}

Arr<AString> UndoMgr::getRedoTexts() const {
    const auto texts = m_redo | std::views::reverse | std::views::transform(&Step::text);
    return {texts.begin(), texts.end()};
}

int UndoMgr::getElemLastTransactionNumber(ElementId id) const {
    int number = static_cast<int>(m_undo.size());
    while (number > 0 && !m_undo[number - 1].changes.contains(id)) {
        --number;
    }
    return number;
}

void UndoMgr::clear() {
    if (inTransaction() || inGroup()) {
        throw InvalidOperationException("The undo list cannot be cleared inside a transaction or a group.");
    }
    // What the undo list held, the blocks kept for reuse and the steps' pieces go back to the heap together, most of
    // it long out of the processor's caches: the heap merges each block as it comes.
    const FreedBlocksMergedAtOnce merged;
    m_undo.clear();
    m_redo.clear();
    ++m_clearCount;
    // What the steps held is freed for good, so the blocks kept for reuse go back to the heap with it.
    releaseCachedBlocks();
    RegenStep::releaseKeptRoom();
}

void UndoMgr::addUndoItem(Owner<UndoItem> item, Need need) {
    if (inTransaction()) {
        m_levels.back().changes.addItem(std::move(item));
        m_levels.back().needsUndoStep |= need == Need::undoStep;
    }
}

void UndoMgr::requireUndoStep() {
    if (inTransaction()) {
        m_levels.back().needsUndoStep = true;
    }
}

IdSet UndoMgr::getElementsChangedByCommands() const {
    IdSet ids;
    for (const Step& step : m_undo) {
        ids.insert(step.changedByCommand.begin(), step.changedByCommand.end());
    }
    return ids;
}

void UndoMgr::noteChangeByCommand(ElementId id) {
    if (inTransaction() && !ElementTable::isTemporaryId(id) && !m_doc.isInRegen() && !m_doc.isInDelayedPropagation()) {
        m_levels.back().changedByCommand.insert(id);
    }
}

void UndoMgr::keep(const Element& element) {
    if (inTransaction()) {
        // Noting it may fail, and comes first: an element noted and then not kept is only one to warn of too many.
        noteChangeByCommand(element.getId());
        m_levels.back().changes.keep(element);
        m_levels.back().needsUndoStep |= m_exclusionDepth == 0 && !element.isTemporary();
    }
}

void UndoMgr::keep(const AppInfo& record) {
    if (inTransaction()) {
        m_levels.back().changes.keep(record);
        m_levels.back().needsUndoStep |= m_exclusionDepth == 0;
    }
}

void UndoMgr::noteAdded(const Element& element) {
    if (inTransaction()) {
        m_levels.back().changes.noteAdded(element);
        m_levels.back().needsUndoStep |= !element.isTemporary();
    }
}

void UndoMgr::noteAdded(const AppInfo& record) {
    if (inTransaction()) {
        m_levels.back().changes.noteAdded(record);
        m_levels.back().needsUndoStep = true;
    }
}

void UndoMgr::makeRoomForAdded(ElementId id) {
    if (inTransaction()) {
        m_levels.back().changes.makeRoomFor(id);
    }
}

void UndoMgr::makeRoomForDeleted(ElementId id) {
    if (inTransaction()) {
        noteChangeByCommand(id);
        m_levels.back().changes.makeRoomFor(id);
    } else {
        makeRoomFor(m_discardedObjects, 1);
    }
}

void UndoMgr::releaseRoomFor(ElementId id) {
    if (inTransaction()) {
        m_levels.back().changes.releaseRoomFor(id);
    }
}

void UndoMgr::noteDeleted(Owner<Element> element) {
    if (inTransaction()) {
        m_levels.back().needsUndoStep |= !element->isTemporary();
        m_levels.back().changes.noteDeleted(std::move(element));
    } else {
        m_discardedObjects.push_back(std::move(element));
    }
}

void UndoMgr::beginLevel() {
    // A rollback that spent the reserve while memory was short takes it again here, should the memory be back.
    keepRollbackReserve();
    if (m_levels.empty() && !m_doc.isLoading()) {
        m_discardedObjects.clear();
        m_discardedChanges.clear();
    }
    // Each level that ends may leave its changes here, and a rollback must find the room for them.
    makeRoomFor(m_discardedChanges, m_levels.size() + 1);
    m_levels.push_back({ChangeSet(m_doc), m_doc.getRegenerator().checkpoint(), m_doc.getFailureLog().checkpoint()});
}

UndoMgr::Level UndoMgr::popLevel() {
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    // A group that began inside the level now lies inside the one around it, or outside every level.
    for (Group& group : m_groups) {
        group.levels = std::min(group.levels, m_levels.size());
    }
    return level;
}

// Once a level is taken off, its changes can no longer be rolled back: what may fail after that is made sure of first.

void UndoMgr::commitSubTransaction() {
    if (m_levels.size() > 1) {
        m_levels[m_levels.size() - 2].changes.makeRoomForItems(m_levels.back().changes.getItemCount());
    }
    Level level = popLevel();
    if (m_levels.empty()) {
        m_discardedChanges.push_back(std::move(level.changes));
        return;
    }
    m_levels.back().changes.append(std::move(level.changes));
    m_levels.back().needsUndoStep |= level.needsUndoStep;
    // Moves the nodes, which needs no memory.
    m_levels.back().changedByCommand.merge(level.changedByCommand);
}

void UndoMgr::rollBackSubTransaction() {
    const RollbackRunning running;
    forgetGroupsBegunInside(m_levels.size());
    Level level = popLevel();
    m_doc.getRegenerator().rollBackTo(level.pendingWork);
    m_doc.getFailureLog().rollBackTo(level.failures);
    restore(level.changes, Direction::undo);
    m_discardedChanges.push_back(std::move(level.changes));
}

void UndoMgr::commitTransaction(const AString& undoText) {
    // An element may have been indexed between its pre-touch and its change.
    for (const ElementId id : m_levels.back().changes.getElementIds()) {
        m_doc.noteChanged(id);
    }
    m_doc.m_index->refresh();

    // Room for the item that keeps the dependencies. Once it holds them, a rollback replays it like any other item.
    // It comes before pruning, which leaves out what a rollback must still take back, such as temporary elements.
    // Pruning may only empty the set, so the room made here is all that the step can need.
    Level& open = m_levels.back();
    open.changes.makeRoomForItems(1);
    const bool hasStepToJoin = m_undo.size() > getFirstUndoableStep();
    const bool ownStep = open.needsUndoStep || (inGroup() && !hasStepToJoin);
    AString text = ownStep ? undoText : AString();
    if (ownStep) {
        makeRoomFor(m_undo, 1);
    } else if (hasStepToJoin) {
        m_undo.back().changes.makeRoomForItems(open.changes.getItemCount() + 1);
    }
    if (inGroup()) {
        makeRoomToCommitGroup(m_groups.back(), open.changes, ownStep);
    }
    if (Owner<UndoItem> dependencies = m_doc.getRegenerator().endTransaction()) {
        addUndoItem(std::move(dependencies), Need::none);
    }
    open.changes.prune(m_discardedObjects);

    // Those that began inside this transaction come last.
    const auto begunInside = std::ranges::find_if(m_groups, [](const Group& group) { return group.levels > 0; });
    const std::size_t firstBegunInside = static_cast<std::size_t>(begunInside - m_groups.begin());
    Level level = popLevel();
    if (level.changes.empty()) {
        m_doc.m_elements.setNextId(level.changes.getOtherNextId());
    } else if (ownStep) {
        m_redo.clear();
        m_undo.push_back({std::move(text), std::move(level.changes), std::move(level.changedByCommand)});
        for (std::size_t at = firstBegunInside; at < m_groups.size(); ++at) {
            m_groups[at].firstUndoable = m_undo.size();
        }
    } else if (hasStepToJoin) {
        m_undo.back().changes.append(std::move(level.changes));
        m_undo.back().changedByCommand.merge(level.changedByCommand);
    }
}

void UndoMgr::rollBackTransaction() {
    const RollbackRunning running;
    forgetGroupsBegunInside(m_levels.size());
    Level level = popLevel();
    m_doc.getRegenerator().rollBackTo(level.pendingWork);
    m_doc.getRegenerator().endTransaction();
    restoreWhole(level.changes, Direction::undo);
    m_discardedChanges.push_back(std::move(level.changes));
}

std::uint64_t UndoMgr::beginGroup(const AString& undoText) {
    // The room comes first, so that the redo list, which the group keeps, cannot be lost on the way in.
    makeRoomFor(m_groups, 1);
    m_groups.push_back(
        {++m_lastGroupSerial, undoText, m_undo.size(), m_undo.size(), std::exchange(m_redo, {}), m_levels.size()});
    return m_lastGroupSerial;
}

void UndoMgr::takeGroupIntoOpenTransaction(std::uint64_t serial) {
    const auto found = std::ranges::find(m_groups, serial, &Group::serial);
    if (!inTransaction() || found == m_groups.end() || found->levels > 0 || m_undo.size() != found->firstStep) {
        return;
    }
    // Those inside it that began before the transaction go in with it.
    for (auto group = found; group != m_groups.end(); ++group) {
        if (group->levels == 0) {
            group->levels = m_levels.size();
        }
    }
}

void UndoMgr::forgetGroupsBegunInside(std::size_t level) noexcept {
    const auto first = std::ranges::find_if(m_groups, [&](const Group& group) { return group.levels >= level; });
    if (first == m_groups.end()) {
        return;
    }
    // No step can have joined the undo list since: only a transaction that commits outside every level adds one.
    m_redo = std::move(first->formerRedo);
    m_groups.erase(first, m_groups.end());
}

bool UndoMgr::isGroupOpen(std::uint64_t serial) const {
    return std::ranges::find(m_groups, serial, &Group::serial) != m_groups.end();
}

std::size_t UndoMgr::requireGroup(std::uint64_t serial) const {
    if (inTransaction()) {
        throw InvalidOperationException("A transaction group cannot end inside a transaction.");
    }
    const auto found = std::ranges::find(m_groups, serial, &Group::serial);
    if (found == m_groups.end()) {
        throw InvalidOperationException("The transaction group has already ended.");
    }
    return static_cast<std::size_t>(found - m_groups.begin());
}

UndoMgr::Group UndoMgr::closeGroup(std::size_t at) {
    Group group = std::move(m_groups[at]);
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(at), m_groups.end());
    return group;
}

void UndoMgr::makeRoomToCommitGroup(const Group& group, const ChangeSet& joining, bool ownStep) {
    // What `commitGroup` makes room for, once the committing transaction has joined the steps: its items then come
    // after the first step, unless they are the first step or join it, and it leaves out at most its elements, once as
    // it is committed and once more as the steps become one.
    const bool joinsFirst = m_undo.size() == group.firstStep || (!ownStep && m_undo.size() == group.firstStep + 1);
    std::size_t items = joinsFirst ? 0 : joining.getItemCount() + 1;
    std::size_t elements = 2 * joining.getElementCount();
    for (std::size_t step = group.firstStep; step < m_undo.size(); ++step) {
        items += step > group.firstStep ? m_undo[step].changes.getItemCount() : 0;
        elements += m_undo[step].changes.getElementCount();
    }
    if (m_undo.size() > group.firstStep) {
        m_undo[group.firstStep].changes.makeRoomForItems(items);
    }
    makeRoomFor(m_discardedObjects, elements);
}

void UndoMgr::commitGroup(std::uint64_t serial) {
    const std::size_t at = requireGroup(serial);
    const std::size_t firstStep = m_groups[at].firstStep;
    if (m_undo.size() == firstStep) {
        m_redo = closeGroup(at).formerRedo;
        return;
    }
    // The steps become one without a failure half-way, which would leave some of them emptied: what may fail comes
    // first, while the group is still open, and a failure there leaves it so, its steps apart. A transaction that
    // commits inside the group has made this room already, so that the group's commit right after it cannot fail.
    const auto first = m_undo.begin() + static_cast<std::ptrdiff_t>(firstStep);
    const auto later = std::ranges::subrange(first + 1, m_undo.end());
    std::size_t items = 0;
    // Pruning the one step leaves out no more objects than the steps hold elements.
    std::size_t elements = first->changes.getElementCount();
    for (const Step& step : later) {
        items += step.changes.getItemCount();
        elements += step.changes.getElementCount();
    }
    first->changes.makeRoomForItems(items);
    makeRoomFor(m_discardedObjects, elements);

    Group group = closeGroup(at);
    m_redo.clear();
    for (Step& step : later) {
        first->changes.append(std::move(step.changes));
        first->changedByCommand.merge(step.changedByCommand);
    }
    first->changes.prune(m_discardedObjects);
    if (!group.text.empty()) {
        first->text = std::move(group.text);
    }
    m_undo.erase(first + 1, m_undo.end());
}

void UndoMgr::rollBackGroup(std::uint64_t serial) {
    takeBackGroup(serial, Telling::untilOneFails);
}

void UndoMgr::takeBackGroup(std::uint64_t serial, Telling telling) {
    std::size_t at = requireGroup(serial);
    // Those inside it end with it.
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(at) + 1, m_groups.end());
    const std::size_t firstStep = m_groups[at].firstStep;
    makeRoomFor(m_discardedChanges, m_redo.size() + (m_undo.size() - firstStep));
    // Step by step from the last, each undone as by the user, so that a failure leaves both lists fitting the
    // document: the step that failed and those before it stay to be undone, those rolled back wait to be redone, and
    // the group stays open, to be rolled back again or committed. An edit mode is then still on, with its group. Of a
    // group that is left, each record and observer hears of each step as of a rollback, and one that fails does not
    // stop it.
    while (m_undo.size() > firstStep) {
        takeStep(m_undo, m_redo, Direction::undo, telling);
    }
    // Only now is the document as it was when the group began, and so is the redo list of then. An observer of the
    // steps rolled back may have begun a group, which is the last.
    at = requireGroup(serial);
    for (Step& step : m_redo) {
        m_discardedChanges.push_back(std::move(step.changes));
    }
    m_redo = closeGroup(at).formerRedo;
}

void UndoMgr::abandonGroup(std::uint64_t serial) noexcept {
    const auto found = std::ranges::find(m_groups, serial, &Group::serial);
    if (found == m_groups.end()) {
        return;
    }
    if (!inTransaction()) {
        // Nobody is left to take a failure of this rollback, as of any other: a record or an observer that fails to
        // follow it is owed it, and does not stop it.
        const RollbackRunning running;
        try {
            takeBackGroup(serial, Telling::all);
        } catch (...) {
            // Nobody is left to roll it back again or to commit it, so it ends where the rollback stopped: the steps
            // rolled back wait to be redone, and the one that failed and those before it stay to be undone, each apart.
            if (const auto open = std::ranges::find(m_groups, serial, &Group::serial); open != m_groups.end()) {
                m_groups.erase(open, m_groups.end());
            }
            try {
                dbgWarn("A transaction group that was left could not be rolled back whole; its steps stay apart.");
            } catch (...) {
                // Nothing is left to tell of it with.
            }
        }
        return;
    }
    if (m_undo.size() == found->firstStep) {
        m_redo = std::move(found->formerRedo);
    }
    m_groups.erase(found, m_groups.end());
}

ChangeSet::Outcome UndoMgr::restore(ChangeSet& changes, Direction direction) {
    const ChangeSet::Outcome outcome = changes.exchange(m_doc);
    follow(changes, direction, outcome);
    return outcome;
}

void UndoMgr::restoreWhole(ChangeSet& changes, Direction direction) {
    settle(restore(changes, direction));
}

void UndoMgr::restoreStep(ChangeSet& changes, Direction direction, Telling telling) {
    const ChangeSet::Outcome outcome = changes.exchange(m_doc);
    try {
        changes.replayItems(m_doc, direction);
    } catch (...) {
        // The items are as they were, and nothing has heard of the exchange yet.
        const RollbackRunning running;
        changes.exchange(m_doc);
        throw;
    }
    try {
        tellRestored(outcome, telling);
        if (telling == Telling::all) {
            retryLeftBehind();
        }
        settle(outcome);
    } catch (...) {
        // The elements and records go back as they were, and all that follows them is brought in line again. This is
        // a rollback, which is taken to succeed as every other does.
        const RollbackRunning running;
        const ChangeSet::Outcome back = changes.exchange(m_doc);
        follow(changes, direction == Direction::undo ? Direction::redo : Direction::undo, back);
        settle(back);
        throw;
    }
}

void UndoMgr::follow(ChangeSet& changes, Direction direction, const ChangeSet::Outcome& outcome) {
    changes.replayItems(m_doc, direction);
    tellRestored(outcome, Telling::all);
    retryLeftBehind();
}

void UndoMgr::retryLeftBehind() noexcept {
    if (!hasLeftBehind()) {
        return;
    }
    try {
        catchUpLeftBehind();
    } catch (...) {
        try {
            for (const auto& [type, ids] : m_recordsLeftBehind) {
                const AppInfo* record = m_doc.getAppInfo(type);
                dbgWarn(
                    AString("The record ") + (record ? record->getRuntimeClass().name() : "of a removed kind") +
                    " failed to follow a rollback, which goes on; it is rebuilt before the document changes again.");
            }
            for (const auto& [observer, ids] : m_observersLeftBehind) {
                dbgWarn("The observer " + observer.first +
                        " failed to hear of a rollback, which goes on; it hears of it before the document changes "
                        "again.");
            }
        } catch (...) {
            // Nothing is left to tell of it with.
        }
    }
}

void UndoMgr::tellRestored(const ChangeSet::Outcome& outcome, Telling telling) {
    for (AppInfo* record : m_doc.getAppInfos()) {
        if (record->copyAppInfoForUndo() && !record->forceRebuildAppInfoAfterUndo()) {
            continue;
        }
        try {
            record->rebuildAppInfoAfterUndo(outcome.restoredIds, outcome.removedIds);
        } catch (...) {
            if (telling == Telling::untilOneFails) {
                throw;
            }
            oweRebuild(*record, outcome);
        }
    }
    if (telling == Telling::untilOneFails) {
        raiseEvent(DocumentRestored{m_doc, outcome.restoredIds, outcome.removedIds});
        return;
    }
    Arr<ObserverKey> failed;
    raiseEventToAll(DocumentRestored{m_doc, outcome.restoredIds, outcome.removedIds}, failed);
    for (const ObserverKey& observer : failed) {
        oweRestore(observer, outcome);
    }
}

void UndoMgr::oweRebuild(const AppInfo& record, const ChangeSet::Outcome& outcome) noexcept {
    try {
        IdSet& ids = m_recordsLeftBehind[record.getInfoType()];
        ids.insert(outcome.restoredIds.begin(), outcome.restoredIds.end());
        ids.insert(outcome.removedIds.begin(), outcome.removedIds.end());
    } catch (...) {
        // Without even the room to note what it owes, the record stays as it stood.
        try {
            dbgWarn(AString("The record ") + record.getRuntimeClass().name() +
                    " failed to follow a rollback, which goes on; it stays as it stood.");
        } catch (...) {
            // Nothing is left to tell of it with.
        }
    }
}

void UndoMgr::oweRestore(const ObserverKey& observer, const ChangeSet::Outcome& outcome) noexcept {
    try {
        IdSet& ids = m_observersLeftBehind[observer];
        ids.insert(outcome.restoredIds.begin(), outcome.restoredIds.end());
        ids.insert(outcome.removedIds.begin(), outcome.removedIds.end());
    } catch (...) {
        try {
            dbgWarn("The observer " + observer.first +
                    " failed to hear of a rollback, which goes on; it stays as it stood.");
        } catch (...) {
            // Nothing is left to tell of it with.
        }
    }
}

void UndoMgr::settle(const ChangeSet::Outcome& outcome) {
    // A tracker changes its unstored members without a pre-touch, so it may be missing from the restored.
    IdSet idsToReset = outcome.restoredIds;
    if (const auto* uniqueElements = m_doc.getAppInfo<UniqueElementsTracking>()) {
        idsToReset.merge(uniqueElements->getElementIds());
    }
    for (const ElementId id : idsToReset) {
        if (Element* element = m_doc.getElement(id)) {
            element->resetUnstoredMembers();
        }
    }
    updateTemporaryElements(outcome);
    m_doc.m_index->refresh();
}

/// Temporary elements are in no undo step, so they are brought in line with their parents afterwards.
void UndoMgr::updateTemporaryElements(const ChangeSet::Outcome& outcome) {
    const auto temporaryChildrenOf = [this](const IdSet& parentIds) {
        IdSet ids;
        for (const ElementId parentId : parentIds) {
            ids.merge(m_doc.m_index->getChildrenFrom(parentId, ElementTable::kFirstTemporaryId));
        }
        return ids;
    };
    m_doc.deleteElements(temporaryChildrenOf(outcome.removedIds));
    for (const ElementId id : temporaryChildrenOf(outcome.restoredIds)) {
        if (Element& element = m_doc.require(id); element.isAtomic()) {
            element.regenAtomic();
        }
    }
}

}  // namespace brelm
