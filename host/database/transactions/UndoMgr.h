// A document's undo and redo lists, and the record of its open transaction. An undo step holds only what its
// transaction touched, and undoing it runs no regeneration.
#pragma once

#include <cstdint>

#include "database/AppInfoType.h"
#include "database/failures/FailureLog.h"
#include "database/regeneration/Regenerator.h"
#include "database/transactions/ChangeSet.h"
#include "foundation/Events.h"

namespace brelm {

class UndoMgr {
public:
    /// Whether a change is, by itself, worth a step in the undo list. One that is not joins the step before it.
    enum class Need { undoStep, none };

    explicit UndoMgr(ADocument& doc);
    ~UndoMgr();

    /// Never inside a transaction. Inside a group, only as far back as its beginning, and not the step of the
    /// transaction in which it began.
    bool canUndo() const;
    bool canRedo() const;
    /// These throw InvalidOperationException when they cannot.
    void undo();
    void redo();
    /// Oldest first.
    Arr<AString> getUndoTexts() const;
    /// Next first.
    Arr<AString> getRedoTexts() const;
    /// The elements that the last step of the undo list changed, added or deleted; none when the list is empty.
    Arr<ElementId> getElementsOfLastStep() const;
    /// The place in the undo list, from 1, of the last step that changed the element; 0 for none.
    int getElemLastTransactionNumber(ElementId id) const;
    /// Of the elements that the steps of the undo list changed or deleted, those that a command changed itself, not
    /// its regeneration; all else that the steps changed only regeneration did.
    IdSet getElementsChangedByCommands() const;
    /// Forgets all steps. Throws InvalidOperationException inside a transaction or a group.
    void clear();
    /// How often the list has been cleared: who clears it can tell later whether its steps still reach back to then.
    std::uint64_t getClearCount() const { return m_clearCount; }

    /// A record that rebuilds itself from the elements, or an observer of `DocumentRestored`, that fails to follow a
    /// rollback, which goes on without it, has another go as the rollback ends; should that fail too, it is owed the
    /// rollback, for the elements that it restored or removed, which it gets before the document next begins a
    /// transaction or a sub-transaction, commits, undoes or redoes, and the document cannot be saved meanwhile. This
    /// gives what is owed now, records first, and throws as a rebuild or an observer does, leaving that one and those
    /// after it owed.
    void catchUpLeftBehind();
    bool hasLeftBehind() const { return !m_recordsLeftBehind.empty() || !m_observersLeftBehind.empty(); }

    /// Also true for a sub-transaction of loading.
    bool inTransaction() const { return !m_levels.empty(); }
    bool inGroup() const { return !m_groups.empty(); }

    /// Makes the open transaction a step of its own in the undo list, even when all that it touched was excluded from
    /// that test. Nothing outside a transaction.
    void requireUndoStep();
    /// Adds the item to the open transaction. Without one there is nothing to undo, and the item is dropped.
    void addUndoItem(Owner<UndoItem> item, Need need = Need::undoStep);

    // Groups; see `TransactionGroup`. A group is known by its serial number. Ending one also ends those inside it.

    std::uint64_t beginGroup(const AString& undoText);
    /// Takes a group that began just before the open transaction, and holds no step yet, into that transaction, as if
    /// it had begun inside it: undo inside the group goes back no further than the transaction's step, and a rollback
    /// of the transaction ends the group with it. Does nothing outside a transaction, or for a group that began inside
    /// one or holds a step already.
    void takeGroupIntoOpenTransaction(std::uint64_t serial);
    bool isGroupOpen(std::uint64_t serial) const;
    void commitGroup(std::uint64_t serial);
    void rollBackGroup(std::uint64_t serial);
    /// Rolls the group back if it is open, as a transaction is rolled back: with the memory kept for rollbacks, and a
    /// record or an observer that fails to follow it is owed it (`catchUpLeftBehind`). One that is abandoned inside the
    /// transaction in which it began is simply forgotten: that transaction decides. Where the rollback fails all the
    /// same, the group ends with its steps apart and the failure is reported: nothing passes on, since a group that is
    /// left is destroyed.
    void abandonGroup(std::uint64_t serial) noexcept;

private:
    friend class ADocument;
    friend class Deleter;
    friend class ExcludePretouchesFromUndoNecessityCheck;
    friend class SubTransaction;
    friend class Transaction;

    /// The open transaction, or one of its sub-transactions.
    struct Level {
        ChangeSet changes;
        Regenerator::Checkpoint pendingWork;
        FailureLog::Checkpoint failures;
        bool needsUndoStep = false;
        /// The elements that the command changed or deleted outside regeneration.
        IdSet changedByCommand;
    };

    struct Step {
        AString text;
        ChangeSet changes;
        IdSet changedByCommand;
    };

    struct Group {
        std::uint64_t serial = 0;
        AString text;
        std::size_t firstStep = 0;
        /// How far back undo goes inside it. A group that began inside a transaction holds that transaction's step,
        /// which undo leaves alone: taking it back would leave the group open with nothing of its beginning done, as
        /// an edit mode that is off by the document and still gathers the steps that follow.
        std::size_t firstUndoable = 0;
        /// The redo list of before the group, which is good again if the group leaves no step.
        Arr<Step> formerRedo;
        /// The transaction level inside which it began, counted from 1, where a level that commits passes it on to the
        /// one around it; 0 outside every level.
        std::size_t levels = 0;
    };

    /// A group that began inside the level, counted from 1, which is being rolled back, goes with it: nothing is left
    /// of it to commit or to roll back, and the redo list of before it is good again. Cannot fail.
    void forgetGroupsBegunInside(std::size_t level) noexcept;

    /// A change that the document makes while it regenerates, or while a commit settles, is regeneration's.
    void noteChangeByCommand(ElementId id);
    void keep(const Element& element);
    void keep(const AppInfo& record);
    void noteAdded(const Element& element);
    void noteAdded(const AppInfo& record);
    /// Noting an added element cannot fail once room has been made for it.
    void makeRoomForAdded(ElementId id);
    /// Noting a deleted element cannot fail once room has been made for it.
    void makeRoomForDeleted(ElementId id);
    /// For an element that failed to enter or to leave the document. The room would be rolled back as an element to
    /// take out, or would stand for a state of the element kept already, so that its next change would keep none.
    void releaseRoomFor(ElementId id);
    void noteDeleted(Owner<Element> element);

    void beginLevel();
    void commitSubTransaction();
    void rollBackSubTransaction();
    void commitTransaction(const AString& undoText);
    void rollBackTransaction();

    Level popLevel();
    std::size_t getFirstUndoableStep() const { return m_groups.empty() ? 0 : m_groups.back().firstStep; }
    /// Where the group is among the open ones. Throws InvalidOperationException inside a transaction, or when it has
    /// ended.
    std::size_t requireGroup(std::uint64_t serial) const;
    /// Ends it and those inside it.
    Group closeGroup(std::size_t at);
    /// Makes the room that committing the group needs once the transaction's changes have joined its steps.
    void makeRoomToCommitGroup(const Group& group, const ChangeSet& joining, bool ownStep);
    /// The elements and records, and what follows them at once: the undo items, the records that are rebuilt and the
    /// observers.
    ChangeSet::Outcome restore(ChangeSet& changes, ChangeSet::Direction direction);
    /// Also the unstored members, the temporary elements and the index.
    void restoreWhole(ChangeSet& changes, ChangeSet::Direction direction);
    /// An undo or a redo stops at the first record or observer that fails, and is taken back; a rollback goes on.
    enum class Telling { untilOneFails, all };
    /// Undoes or redoes the last step of one list and moves it to the other; after a failure, nothing has changed.
    void takeStep(Arr<Step>& from, Arr<Step>& to, ChangeSet::Direction direction,
                  Telling telling = Telling::untilOneFails);
    /// For undo and redo: the whole of it, or, after a failure, none of it.
    void restoreStep(ChangeSet& changes, ChangeSet::Direction direction, Telling telling);
    /// Takes the group's steps back from the last, undone as by the user or rolled back as a transaction is.
    void takeBackGroup(std::uint64_t serial, Telling telling);
    /// A rollback, which is taken to succeed: every record and observer hears of it, and one that fails is reported.
    void follow(ChangeSet& changes, ChangeSet::Direction direction, const ChangeSet::Outcome& outcome);
    /// A record or an observer that failed to follow a rollback has another go once all the others have heard; one that
    /// fails again is reported, and stays owed.
    void retryLeftBehind() noexcept;
    /// The records that are rebuilt and the observers.
    void tellRestored(const ChangeSet::Outcome& outcome, Telling telling);
    /// Notes that the record missed the rollback of the outcome.
    void oweRebuild(const AppInfo& record, const ChangeSet::Outcome& outcome) noexcept;
    /// Notes that the observer of `DocumentRestored` missed the rollback of the outcome.
    void oweRestore(const ObserverKey& observer, const ChangeSet::Outcome& outcome) noexcept;
    void settle(const ChangeSet::Outcome& outcome);
    void updateTemporaryElements(const ChangeSet::Outcome& outcome);

    ADocument& m_doc;
    Arr<Level> m_levels;
    Arr<Step> m_undo;
    Arr<Step> m_redo;
    std::uint64_t m_clearCount = 0;
    Arr<Group> m_groups;
    /// What has left the document for good. Its own code may still be running, so it lives until the next transaction.
    OwnerArr<AObject> m_discardedObjects;
    Arr<ChangeSet> m_discardedChanges;
    /// The records owed a rebuild, each with the elements that the rollbacks it missed restored or removed.
    Map<AppInfoType, IdSet> m_recordsLeftBehind;
    /// The observers of `DocumentRestored` owed a rollback, likewise.
    Map<ObserverKey, IdSet> m_observersLeftBehind;
    std::uint64_t m_lastGroupSerial = 0;
    int m_exclusionDepth = 0;
};

}  // namespace brelm
