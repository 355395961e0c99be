#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

#include "BlockFixture.h"
#include "database/Setter.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/FailureLog.h"
#include "database/files/DocumentFile.h"
#include "database/merging/VersionMerge.h"
#include "database/records/EditModeMgr.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/transactions/ChangeSet.h"
#include "database/transactions/UndoItem.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"

namespace brelm::blocks {
namespace {

using Transactions = BlockFixture;
using Texts = Arr<AString>;

TEST_F(Transactions, NothingChangesOutsideOne) {
    Block& block = add({1, 0, 0});
    auto& record = *edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });

    EXPECT_THROW(block.setPosition({2, 0, 0}), InvalidOperationException);
    EXPECT_THROW(doc.addElement(std::make_unique<Block>()), InvalidOperationException);
    EXPECT_THROW(doc.deleteElementAndChildren(block.getId()), InvalidOperationException);
    EXPECT_THROW(record.preTouchAppInfo(), InvalidOperationException);
    EXPECT_THROW(SubTransaction{doc}, InvalidOperationException);
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(doc.getElementCount(), 2u);
}

TEST_F(Transactions, UndoRestoresTheFirstPreTouchInTheSameObjects) {
    Block& moved = add({1, 0, 0});
    Block& deleted = add({5, 0, 0});
    const ElementId deletedId = deleted.getId();
    edit([&] { moved.addCell(std::make_unique<NoteCell>("first")); });

    const ElementId addedId = edit([&] {
        moved.setPosition({2, 0, 0});
        moved.setPosition({3, 0, 0});
        moved.getCellForWrite<NoteCell>()->setText("second");
        deleted.setPosition({6, 0, 0});
        doc.deleteElementAndChildren(deletedId);
        return add().getId();
    });

    undoMgr().undo();
    EXPECT_EQ(moved.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(moved.getCell<NoteCell>()->getText(), "first");
    EXPECT_EQ(moved.getCell<NoteCell>()->getElement(), &moved);
    EXPECT_EQ(doc.getElement(deletedId), &deleted);
    EXPECT_EQ(deleted.position, (XYZ{5, 0, 0}));
    EXPECT_FALSE(doc.isElementValid(addedId));

    undoMgr().redo();
    EXPECT_EQ(moved.position, (XYZ{3, 0, 0}));
    EXPECT_FALSE(doc.isElementValid(deletedId));
    EXPECT_TRUE(doc.isElementValid(addedId));
}

TEST_F(Transactions, OnlyARealChangeIsAnUndoStepAndEndsRedo) {
    Block& block = add({1, 0, 0});
    edit([&] { block.setPosition({2, 0, 0}); });
    undoMgr().undo();

    edit([&] { block.setPosition({1, 0, 0}); });
    EXPECT_TRUE(undoMgr().canRedo());

    Transaction transaction(doc, "Mover_1", "Move block");
    EXPECT_THROW(Transaction(doc, "Second"), InvalidOperationException);
    EXPECT_THROW(undoMgr().undo(), InvalidOperationException);
    block.setPosition({7, 0, 0});
    transaction.commit();
    EXPECT_THROW(transaction.commit(), InvalidOperationException);
    EXPECT_EQ(undoMgr().getUndoTexts(), (Texts{"Edit", "Move block"}));
    EXPECT_THROW(undoMgr().redo(), InvalidOperationException);
}

TEST_F(Transactions, ExcludedPreTouchesMakeNoStepButAreRestored) {
    Block& block = add({1, 0, 0});
    edit([&] { block.setPosition({2, 0, 0}); });
    edit([&] {
        const ExcludePretouchesFromUndoNecessityCheck excluded(doc);
        block.setPosition({3, 0, 0});
    });
    EXPECT_EQ(undoMgr().getUndoTexts().size(), 2u);
    undoMgr().undo();
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));

    // Unless the transaction asks for a step of its own.
    edit([&] {
        const ExcludePretouchesFromUndoNecessityCheck excluded(doc);
        block.setPosition({4, 0, 0});
        undoMgr().requireUndoStep();
    });
    EXPECT_EQ(undoMgr().getUndoTexts().size(), 2u);
    undoMgr().undo();
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
}

TEST_F(Transactions, AnExceptionLeavesTheDocumentAsItWas) {
    Block& block = add({1, 0, 0});
    const AString before = stateOf(doc);
    const auto change = [&] {
        block.setPosition({2, 0, 0});
        add();
        doc.getOrAddAppInfo<LogRecord>();
    };
    const auto failNow = [&] {
        change();
        throw std::runtime_error("now");
    };
    const auto failInCommit = [&] {
        change();
        doc.postAfterExecutionCallback(
            std::make_unique<FunctionCallback>([](ADocument&) -> Err { throw std::runtime_error("later"); }));
    };

    EXPECT_THROW(edit(failNow), std::runtime_error);
    EXPECT_TRUE(stateOf(doc) == before);
    EXPECT_THROW(edit(failInCommit), std::runtime_error);
    EXPECT_TRUE(stateOf(doc) == before);
    edit(change);
}

TEST_F(Transactions, ACommitEntersAndLeavesItsEndAlsoWhenItFails) {
    Block& block = add();
    Texts heard;
    Err answer = Err::Ok;
    const EventObserver<EndOfTransactionEnterLeave> observer{
        "Test", [&](EndOfTransactionEnterLeave& event) {
            if (event.entering) {
                heard.push_back("enter");
                event.error = answer;
                doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([&](ADocument&) {
                    heard.push_back("late work");
                    return Err::Ok;
                }));
            } else {
                heard.push_back(event.status == TransactionStatus::committed ? "leave" : "leave failed");
            }
        }};

    edit([&] { block.setPosition({1, 0, 0}); });
    EXPECT_EQ(std::exchange(heard, {}), (Texts{"enter", "late work", "leave"}));

    answer = Err::Failed;
    Transaction refused(doc, "Refused");
    block.setPosition({2, 0, 0});
    EXPECT_EQ(refused.commit(), TransactionStatus::rolledBack);
    EXPECT_EQ(std::exchange(heard, {}), (Texts{"enter", "leave failed"}));
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));

    Transaction throwing(doc, "Throwing");
    doc.postAfterExecutionCallback(
        std::make_unique<FunctionCallback>([](ADocument&) -> Err { throw std::runtime_error("step"); }));
    EXPECT_THROW(throwing.commit(), std::runtime_error);
    EXPECT_EQ(heard, (Texts{"leave failed"}));
}

TEST_F(Transactions, ASubTransactionRollsBackAlone) {
    Block& block = add({1, 0, 0});
    const ElementId id = block.getId();
    edit([&] {
        block.setPosition({2, 0, 0});
        const ElementId keptId = add().getId();
        const AString before = stateOf(doc);

        SubTransaction outer(doc);
        block.setPosition({3, 0, 0});
        SubTransaction inner(doc);
        add();
        doc.deleteElements({id, keptId});
        EXPECT_THROW(outer.commit(), InvalidOperationException);
        inner.commit();
        outer.rollBack();
        EXPECT_TRUE(stateOf(doc) == before);

        SubTransaction kept(doc);
        block.setPosition({4, 0, 0});
        doc.deleteElementAndChildren(keptId);
        kept.commit();
    });
    EXPECT_EQ(block.position, (XYZ{4, 0, 0}));
    undoMgr().undo();
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
}

TEST_F(Transactions, AGroupEndsAsOneStep) {
    Block& block = add({1, 0, 0});
    TransactionGroup group(doc, "Rearrange");
    EXPECT_FALSE(undoMgr().canUndo());
    edit([&] { block.setPosition({2, 0, 0}); });
    const ElementId passingId = add().getId();
    edit([&] { doc.deleteElements({passingId, block.getId()}); });
    add();
    undoMgr().undo();
    group.commit();

    EXPECT_EQ(undoMgr().getUndoTexts(), (Texts{"Edit", "Rearrange"}));
    EXPECT_FALSE(undoMgr().canRedo());
    undoMgr().undo();
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(doc.getElementCount(), 2u);
}

TEST_F(Transactions, AGroupThatIsLeftRollsBackWholeAndKeepsBothLists) {
    Block& block = add({1, 0, 0});
    edit([&] { block.setPosition({9, 0, 0}); });
    undoMgr().undo();
    const AString before = stateOf(doc);
    {
        const TransactionGroup group(doc);
        edit([&] { block.setPosition({2, 0, 0}); });
        add();
    }
    EXPECT_TRUE(stateOf(doc) == before);
    undoMgr().redo();
    EXPECT_EQ(block.position, (XYZ{9, 0, 0}));
}

// Cancelling an edit mode rolls back its group step by step, from the last. A failure leaves each step in the list
// that fits the document, and the group open, with the redo list of before it: rolled back again, it leaves all as it
// was when it began.
TEST_F(Transactions, AGroupThatFailsToRollBackStaysOpenWithEachStepWhereItCanStillBeUndoneOrRedone) {
    const auto step = [&](const AString& text, const auto& action) {
        Transaction transaction(doc, text);
        action();
        EXPECT_EQ(transaction.commit(), TransactionStatus::committed);
    };
    Block& first = add({1, 0, 0});
    Block& second = add({5, 0, 0});
    const ElementId undoneId = add().getId();
    undoMgr().undo();
    const Texts undoBefore = undoMgr().getUndoTexts();
    const Texts redoBefore = undoMgr().getRedoTexts();
    TransactionGroup group(doc, "Rearrange");
    step("Move first", [&] { first.setPosition({2, 0, 0}); });
    ElementId addedId;
    step("Add", [&] { addedId = add({7, 0, 0}).getId(); });
    // The block undone before the group would enter under the same id, were it redone now.
    ASSERT_EQ(addedId, undoneId);
    step("Move second", [&] { second.setPosition({6, 0, 0}); });
    const Texts undoTexts = undoMgr().getUndoTexts();

    doc.getState<RefusingState>().refused = addedId;
    EXPECT_THROW(group.rollBack(), std::bad_alloc);
    EXPECT_TRUE(undoMgr().inGroup());
    EXPECT_EQ(second.position, (XYZ{5, 0, 0}));
    EXPECT_EQ(first.position, (XYZ{2, 0, 0}));
    EXPECT_TRUE(doc.isElementValid(addedId));
    EXPECT_EQ(undoMgr().getUndoTexts(), Texts(undoTexts.begin(), undoTexts.end() - 1));
    EXPECT_EQ(undoMgr().getRedoTexts(), Texts{"Move second"});

    undoMgr().redo();
    EXPECT_EQ(second.position, (XYZ{6, 0, 0}));
    undoMgr().undo();
    group.rollBack();
    EXPECT_FALSE(undoMgr().inGroup());
    EXPECT_EQ(first.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(second.position, (XYZ{5, 0, 0}));
    EXPECT_FALSE(doc.isElementValid(addedId));
    EXPECT_EQ(undoMgr().getUndoTexts(), undoBefore);
    EXPECT_EQ(undoMgr().getRedoTexts(), redoBefore);
    undoMgr().redo();
    EXPECT_TRUE(doc.isElementValid(undoneId));
}

class BlockEditMode : public EditModeMgr {
public:
    static const PersistentClass<BlockEditMode, EditModeMgr> kClass;
    static constexpr AppInfoType kInfoType{901};

    AppInfoType getInfoType() const override { return kInfoType; }
    using EditModeMgr::setEditedElemId;
};

const PersistentClass<BlockEditMode, EditModeMgr> BlockEditMode::kClass{"BlockEditMode", Version{1}, {}};

TEST_F(Transactions, AnEditModeIncludesTheTransactionInWhichItBegins) {
    Block& block = add({1, 0, 0});
    auto& mode = *edit([&] { return doc.getOrAddAppInfo<BlockEditMode>(); });
    const Texts before = undoMgr().getUndoTexts();

    edit([&] {
        block.setPosition({2, 0, 0});
        mode.startPersistentTransactionGroup();
        mode.setEditedElemId(block.getId());
    });
    add();
    EXPECT_EQ(EditModeMgr::getActive(doc), &mode);
    EXPECT_EQ(mode.getEditedElem(), &block);
    EXPECT_THROW(mode.startPersistentTransactionGroup(), InvalidOperationException);

    mode.rollbackPersistentTransactionGroup();
    mode.commitPersistentTransactionGroup();
    EXPECT_FALSE(mode.inEditMode());
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(undoMgr().getUndoTexts(), before);
}

// A start that fails in the transaction in which its group began, or in a sub-transaction of it, takes the group back
// with all else: the mode can start again, and what was to be redone before still is.
TEST_F(Transactions, AGroupGoesWithTheTransactionInWhichItBeganWhenThatRollsBack) {
    Block& block = add({1, 0, 0});
    auto& mode = *edit([&] { return doc.getOrAddAppInfo<BlockEditMode>(); });
    edit([&] { block.setPosition({9, 0, 0}); });
    undoMgr().undo();
    const Texts redo = undoMgr().getRedoTexts();
    for (const bool inner : {false, true}) {
        EXPECT_THROW(edit([&] {
                         block.setPosition({2, 0, 0});
                         std::optional<SubTransaction> sub;
                         if (inner) {
                             sub.emplace(doc);
                         }
                         mode.startPersistentTransactionGroup();
                         mode.setEditedElemId(block.getId());
                         throw std::runtime_error("refused");
                     }),
                     std::runtime_error);
        EXPECT_FALSE(mode.isPersistentTransactionGroupOpen()) << inner;
        EXPECT_FALSE(mode.inEditMode()) << inner;
        EXPECT_EQ(undoMgr().getRedoTexts(), redo) << inner;
    }
    // A group that began before the sub-transaction stays.
    edit([&] {
        mode.startPersistentTransactionGroup();
        SubTransaction sub(doc);
        block.setPosition({3, 0, 0});
        sub.rollBack();
    });
    EXPECT_TRUE(mode.isPersistentTransactionGroupOpen());
    mode.rollbackPersistentTransactionGroup();
    // Once the transaction in which it began has committed, from inside a sub-transaction of it too, one that is rolled
    // back later leaves it open.
    edit([&] {
        SubTransaction sub(doc);
        mode.startPersistentTransactionGroup();
        mode.setEditedElemId(block.getId());
        sub.commit();
    });
    EXPECT_THROW(edit([&] {
                     block.setPosition({4, 0, 0});
                     throw std::runtime_error("refused");
                 }),
                 std::runtime_error);
    EXPECT_TRUE(mode.isPersistentTransactionGroupOpen());
    EXPECT_TRUE(mode.inEditMode());
    mode.rollbackPersistentTransactionGroup();
    EXPECT_FALSE(mode.inEditMode());
    undoMgr().redo();
    EXPECT_EQ(block.position, (XYZ{9, 0, 0}));
}

// A mode whose group begins just before the transaction that turns it on treats that transaction as the one in which
// the group began: undo inside the mode stops short of its step, and when it rolls back, the group goes with it and
// what was to be redone before still is.
TEST_F(Transactions, AGroupBegunJustBeforeTheTransactionThatTurnsTheModeOnIsTakenIntoIt) {
    Block& block = add({1, 0, 0});
    auto& mode = *edit([&] { return doc.getOrAddAppInfo<BlockEditMode>(); });
    const Texts undo = undoMgr().getUndoTexts();
    const auto start = [&] {
        mode.startPersistentTransactionGroup();
        edit([&] {
            block.setPosition({2, 0, 0});
            mode.setEditedElemId(block.getId());
        });
    };

    start();
    edit([&] { block.setPosition({3, 0, 0}); });
    undoMgr().undo();
    EXPECT_FALSE(undoMgr().canUndo());
    EXPECT_THROW(undoMgr().undo(), InvalidOperationException);
    EXPECT_TRUE(mode.inEditMode());
    EXPECT_EQ(block.position, (XYZ{2, 0, 0}));
    undoMgr().redo();
    edit([&] { mode.setEditedElemId(kInvalidId); });
    mode.commitPersistentTransactionGroup();
    EXPECT_EQ(undoMgr().getUndoTexts().size(), undo.size() + 1);
    undoMgr().undo();
    EXPECT_FALSE(mode.inEditMode());
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    const Texts redoTheMode = undoMgr().getRedoTexts();
    ASSERT_EQ(redoTheMode.size(), 1u);

    mode.startPersistentTransactionGroup();
    EXPECT_THROW(edit([&] {
                     mode.setEditedElemId(block.getId());
                     throw std::runtime_error("refused");
                 }),
                 std::runtime_error);
    EXPECT_FALSE(mode.isPersistentTransactionGroupOpen());
    EXPECT_FALSE(mode.inEditMode());
    EXPECT_EQ(undoMgr().getUndoTexts(), undo);
    EXPECT_EQ(undoMgr().getRedoTexts(), redoTheMode);
    start();
    mode.rollbackPersistentTransactionGroup();
    EXPECT_FALSE(mode.inEditMode());
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    EXPECT_EQ(undoMgr().getRedoTexts(), redoTheMode);
}

TEST_F(Transactions, RecordsAreUndoneAndHearNothingOfIt) {
    auto& record = *edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });
    edit([&] {
        setField(record, record.counter, 5);
        Block& block = add();
        block.setTransient(true);
        block.makePermanent();
    });
    undoMgr().undo();
    EXPECT_EQ(record.counter, 0);
    undoMgr().redo();
    EXPECT_EQ(record.counter, 5);
    EXPECT_EQ(record.log, (Texts{"added 2", "turning 2", "turned 2 transient", "turned 2"}));
}

/// A record of a type numbered beyond any that the document has a place for.
class OutOfPlaceRecord : public AppInfo {
public:
    static const PersistentClass<OutOfPlaceRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{1024};

    AppInfoType getInfoType() const override { return kInfoType; }
};

const PersistentClass<OutOfPlaceRecord, AppInfo> OutOfPlaceRecord::kClass{"OutOfPlaceRecord", Version{1}, {}};

// The document finds a record by its type in a table beside its list of records: the table must follow each record
// that a rollback or undo takes out and redo brings back, and refuse a type that it has no place for.
TEST_F(Transactions, ARecordTakenOutIsFoundNoMoreByItsTypeAndOneBroughtBackIsTheSame) {
    EXPECT_THROW(edit([&] {
                     doc.getOrAddAppInfo<LogRecord>();
                     throw std::runtime_error("refused");
                 }),
                 std::runtime_error);
    EXPECT_EQ(doc.getAppInfo<LogRecord>(), nullptr);

    LogRecord* record = edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });
    undoMgr().undo();
    EXPECT_EQ(doc.getAppInfo<LogRecord>(), nullptr);
    undoMgr().redo();
    EXPECT_EQ(doc.getAppInfo<LogRecord>(), record);

    const Arr<AppInfo*> records = doc.getAppInfos();
    EXPECT_THROW(edit([&] { doc.addAppInfo(std::make_unique<OutOfPlaceRecord>()); }), InvalidOperationException);
    EXPECT_EQ(doc.getAppInfo<OutOfPlaceRecord>(), nullptr);
    EXPECT_EQ(doc.getAppInfos(), records);
}

class LiveIdsRecord : public AppInfo {
public:
    static const PersistentClass<LiveIdsRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{902};

    AppInfoType getInfoType() const override { return kInfoType; }
    bool copyAppInfoForUndo() const override { return false; }
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override {
        preTouchAppInfo();
        restored = restoredIds;
        removed = removedIds;
    }

    IdSet restored;
    IdSet removed;
};

const PersistentClass<LiveIdsRecord, AppInfo> LiveIdsRecord::kClass{"LiveIdsRecord", Version{1}, {}};

class SwitchItem : public UndoItem {
public:
    explicit SwitchItem(bool& on) : m_on(on) { m_on = true; }
    void undo(ADocument&) override { m_on = false; }
    void redo(ADocument&) override { m_on = true; }

private:
    bool& m_on;
};

TEST_F(Transactions, WhatUndoDoesNotKeepIsToldToFollow) {
    static bool on = false;
    const auto& record = *edit([&] { return doc.getOrAddAppInfo<LiveIdsRecord>(); });
    Block& block = add();
    const ElementId addedId = edit([&] {
        block.setPosition({1, 0, 0});
        return add().getId();
    });
    edit([&] { undoMgr().addUndoItem(std::make_unique<SwitchItem>(on)); });

    undoMgr().undo();
    EXPECT_FALSE(on);
    undoMgr().undo();
    EXPECT_EQ(record.restored, IdSet{block.getId()});
    EXPECT_EQ(record.removed, IdSet{addedId});

    Transaction abandoned(doc, "Abandoned");
    undoMgr().addUndoItem(std::make_unique<SwitchItem>(on));
    abandoned.rollBack();
    EXPECT_FALSE(on);
}

TEST_F(Transactions, ARollbackResetsTheUnstoredMembersOfATrackerThatItDidNotTouch) {
    auto& tracker = *edit([&] { return &doc.addElement(std::make_unique<WeightTracker>()); });
    const ElementId id = add().getId();
    Transaction transaction(doc, "Delete");
    doc.deleteElementAndChildren(id);
    EXPECT_EQ(tracker.deletionCount, 1);
    transaction.rollBack();
    EXPECT_EQ(tracker.deletionCount, 0);
}

TEST_F(Transactions, TemporaryElementsAreInNoStepAndGoWithTheirParents) {
    const auto& record = *edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });
    const ElementId blockId = add().getId();
    const AString before = stateOf(doc);
    const auto addControl = [&] {
        auto control = std::make_unique<Block>();
        control->hostId = blockId;
        return doc.addTemporaryElement(std::move(control)).getId();
    };

    const ElementId outside = addControl();
    const ElementId inside = edit(addControl);
    doc.require<Block>(outside).setPosition({1, 0, 0});
    doc.deleteElementAndChildren(inside);
    EXPECT_TRUE(stateOf(doc) == before);
    EXPECT_EQ(undoMgr().getUndoTexts().size(), 2u);

    edit([&] { doc.deleteElementAndChildren(blockId); });
    undoMgr().undo();
    EXPECT_FALSE(doc.isElementValid(outside));

    const ElementId orphan = addControl();
    undoMgr().undo();
    EXPECT_FALSE(doc.isElementValid(orphan));
    EXPECT_EQ(record.log, (Texts{"added 2", "deleted 2"}));
}

/// Rebuilt from the elements after undo, and failing there as often as it is told to. It notes what it hears of.
class FailingRebuildRecord : public AppInfo {
public:
    static const PersistentClass<FailingRebuildRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{905};

    AppInfoType getInfoType() const override { return kInfoType; }
    bool copyAppInfoForUndo() const override { return false; }
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override {
        if (failures > 0) {
            --failures;
            throw std::bad_alloc();
        }
        restored.insert(restoredIds.begin(), restoredIds.end());
        removed.insert(removedIds.begin(), removedIds.end());
    }

    int failures = 0;
    IdSet restored;
    IdSet removed;
};

const PersistentClass<FailingRebuildRecord, AppInfo> FailingRebuildRecord::kClass{
    "FailingRebuildRecord", Version{1}, {}};

/// Turns a flag over each time it is undone or redone, as an item that swaps two states does, and fails once before
/// that when told to.
class TurningItem : public UndoItem {
public:
    explicit TurningItem(bool& turned) : m_turned(turned) {}
    void undo(ADocument&) override { turn(); }
    void redo(ADocument&) override { turn(); }

    static inline bool failNext = false;

private:
    void turn() {
        if (std::exchange(failNext, false)) {
            throw std::bad_alloc();
        }
        m_turned = !m_turned;
    }

    bool& m_turned;
};

// One step that changes, adds and deletes an element, changes a record and holds two undo items. Undoing or redoing it
// fails as each element is exchanged, as one enters or leaves the document, as an undo item is replayed, and as a
// record is rebuilt afterwards.
TEST_F(Transactions, AnUndoOrRedoThatFailsLeavesTheDocumentAndBothListsAsTheyWere) {
    static bool on = false;
    static bool turned = false;
    auto& record = *edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });
    auto& rebuilt = *edit([&] { return doc.getOrAddAppInfo<FailingRebuildRecord>(); });
    Block& moved = add({1, 0, 0});
    const ElementId deletedId = add({5, 0, 0}).getId();
    const ElementId addedId = edit([&] {
        moved.setPosition({2, 0, 0});
        setField(record, record.counter, 3);
        doc.deleteElementAndChildren(deletedId);
        undoMgr().addUndoItem(std::make_unique<SwitchItem>(on));
        undoMgr().addUndoItem(std::make_unique<TurningItem>(turned));
        return add().getId();
    });
    edit([&] { moved.setPosition({3, 0, 0}); });
    undoMgr().undo();

    enum class Fails { exchange, item, rebuild };
    struct Failure {
        const char* where;
        ElementId id;
        int notice;
        Fails fails = Fails::exchange;
    };
    // The added element has the highest id, so the others have been exchanged when it fails. The turning item is
    // replayed after the switch when redoing, and before it when undoing.
    const Arr<Failure> failures{{"the changed element", moved.getId(), 1},
                                {"the deleted element", deletedId, 1},
                                {"the deleted element as it enters or leaves", deletedId, 2},
                                {"the added element", addedId, 1},
                                {"the added element as it enters or leaves", addedId, 2},
                                {"an undo item", kInvalidId, 0, Fails::item},
                                {"the rebuild of a record", kInvalidId, 0, Fails::rebuild}};
    RefusingState& state = doc.getState<RefusingState>();
    for (const bool undoing : {true, false}) {
        const auto step = [&] { undoing ? undoMgr().undo() : undoMgr().redo(); };
        for (const Failure& failure : failures) {
            const AString before = stateOf(doc);
            const bool wasOn = on;
            const bool wasTurned = turned;
            const Texts undoTexts = undoMgr().getUndoTexts();
            const Texts redoTexts = undoMgr().getRedoTexts();
            state.refused = failure.id;
            state.notices = failure.notice;
            rebuilt.failures = failure.fails == Fails::rebuild ? 1 : 0;
            TurningItem::failNext = failure.fails == Fails::item;

            const AString what = AString(undoing ? "undo" : "redo") + " failing at " + failure.where;
            EXPECT_THROW(step(), std::bad_alloc) << what;
            EXPECT_TRUE(stateOf(doc) == before) << what;
            EXPECT_EQ(on, wasOn) << what;
            EXPECT_EQ(turned, wasTurned) << what;
            EXPECT_EQ(undoMgr().getUndoTexts(), undoTexts) << what;
            EXPECT_EQ(undoMgr().getRedoTexts(), redoTexts) << what;
        }
        step();
        EXPECT_EQ(doc.isElementValid(addedId), !undoing);
        EXPECT_EQ(doc.isElementValid(deletedId), undoing);
        EXPECT_EQ(moved.position, (undoing ? XYZ{1, 0, 0} : XYZ{2, 0, 0}));
        EXPECT_EQ(record.counter, undoing ? 0 : 3);
        EXPECT_EQ(on, !undoing);
        EXPECT_EQ(turned, undoing);
    }
    // The index names only what is there.
    EXPECT_EQ(doc.getAll<Block>().size(), 2u);
}

/// The debug warnings raised while it lives.
struct Warnings {
    Warnings() : former(setDebugWarningSink([this](const DebugWarning& raised) { texts.push_back(raised.message); })) {}
    ~Warnings() { setDebugWarningSink(former); }
    bool mention(const AString& text) const {
        return std::ranges::any_of(texts, [&](const AString& said) { return said.find(text) != AString::npos; });
    }

    Arr<AString> texts;
    DebugWarningSink former;
};

/// Throws as it hears of the nth restore from now, and of as many that follow as it is told to refuse in all. It notes
/// the elements removed in those that it hears of.
struct RefusingObserver {
    static inline int refuseAt = 0;
    static inline int refusals = 1;
    static inline IdSet removed;
    const EventObserver<DocumentRestored> observer{"RefusingObserver", [](DocumentRestored& event) {
                                                       if (refuseAt > 0 && --refuseAt == 0) {
                                                           refuseAt = --refusals > 0 ? 1 : 0;
                                                           throw std::runtime_error("refused");
                                                       }
                                                       removed.insert(event.removedIds.begin(), event.removedIds.end());
                                                   }};
};

// A rollback cannot be refused. An observer or a record that fails to hear of it is reported and the others hear of it
// all the same, so that the document is as it was however the transaction ends: also when it is left as an exception
// passes, which then arrives as it was thrown, and when a group around it is left once it has committed. A record that
// rebuilds itself from the elements, or an observer, has another go as the rollback ends; one that fails again hears of
// it before the document next changes, or before the transaction around a sub-transaction commits, and cannot be saved
// until then, so that it never names an element that the rollback removed nor misses one that it restored.
TEST_F(Transactions, ARollbackThatAnObserverOrARecordFailsToHearOfGoesOnAndIsReported) {
    const RefusingObserver refusing;
    static int heard = 0;
    const EventObserver<DocumentRestored> listening{"SomeLaterObserver", [](DocumentRestored&) { ++heard; }};
    auto& rebuilt = *edit([&] { return doc.getOrAddAppInfo<FailingRebuildRecord>(); });
    Block& block = add({1, 0, 0});
    const AString before = stateOf(doc);
    ElementId added;
    const auto change = [&] {
        block.setPosition({2, 0, 0});
        added = add().getId();
    };
    struct Ending {
        const char* name;
        std::function<void()> run;
        /// A sub-transaction's, which the commit around it catches up with.
        bool inside = false;
    };
    const Arr<Ending> endings{
        {"left as an exception passes",
         [&] {
             EXPECT_THROW(edit([&] {
                              change();
                              throw std::logic_error("command");
                          }),
                          std::logic_error);
         }},
        {"left",
         [&] {
             Transaction transaction(doc, "Left");
             change();
         }},
        {"rolled back",
         [&] {
             Transaction transaction(doc, "Rolled back");
             change();
             EXPECT_EQ(transaction.rollBack(), TransactionStatus::rolledBack);
         }},
        {"failing in its commit",
         [&] {
             Transaction transaction(doc, "Failing");
             change();
             doc.postAfterExecutionCallback(
                 std::make_unique<FunctionCallback>([](ADocument&) -> Err { throw std::logic_error("callback"); }));
             EXPECT_THROW(transaction.commit(), std::logic_error);
         }},
        {"a sub-transaction rolled back",
         [&] {
             edit([&] {
                 SubTransaction sub(doc);
                 change();
                 sub.rollBack();
             });
         },
         true},
        {"a sub-transaction left",
         [&] {
             edit([&] {
                 const SubTransaction sub(doc);
                 change();
             });
         },
         true},
        {"a group that is left after it",
         [&] {
             const TransactionGroup group(doc);
             edit(change);
         }},
    };
    // Its own name for each process, as other test programs may run beside this one.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("RecordLeftBehind" + std::to_string(getpid()) + ".blm");
    for (const Ending& ending : endings) {
        // The observer or the record fails once, or also at its second go.
        for (const bool byRecord : {false, true}) {
            for (const int failures : {1, 2}) {
                const AString what = AString(ending.name) + ", " + (byRecord ? "the record" : "an observer") +
                                     " failing " + std::to_string(failures) + " times";
                const Warnings warnings;
                heard = 0;
                RefusingObserver::refuseAt = byRecord ? 0 : 1;
                RefusingObserver::refusals = failures;
                RefusingObserver::removed.clear();
                rebuilt.failures = byRecord ? failures : 0;
                rebuilt.restored.clear();
                rebuilt.removed.clear();
                ending.run();
                EXPECT_TRUE(stateOf(doc) == before) << what;
                EXPECT_EQ(doc.getAll<Block>().size(), 1u) << what;
                EXPECT_GT(heard, 0) << what;
                EXPECT_EQ(warnings.mention("RefusingObserver"), !byRecord && failures == 2) << what;
                EXPECT_EQ(warnings.mention("FailingRebuildRecord"), byRecord && failures == 2) << what;
                const bool owed = failures == 2 && !ending.inside;
                EXPECT_EQ(undoMgr().hasLeftBehind(), owed) << what;
                if (owed) {
                    EXPECT_TRUE((byRecord ? rebuilt.removed : RefusingObserver::removed).empty()) << what;
                    EXPECT_THROW(saveDocument(doc, file), InvalidOperationException) << what;
                    EXPECT_FALSE(std::filesystem::exists(file)) << what;
                    // The next change begins with the record and the observer in line.
                    edit([&] { EXPECT_FALSE(undoMgr().hasLeftBehind()) << what; });
                }
                EXPECT_TRUE(rebuilt.removed.contains(added)) << what;
                EXPECT_TRUE(rebuilt.restored.contains(block.getId())) << what;
                EXPECT_TRUE(RefusingObserver::removed.contains(added)) << what;
            }
        }
    }
}

// A group that is left, and whose rollback fails half way all the same, as where an element cannot be put back, ends
// all the same: nothing is left to end it. Each step is then where it fits the document, to be undone or redone.
TEST_F(Transactions, AGroupThatIsLeftAndFailsToRollBackEndsWithItsStepsApart) {
    Block& block = add({1, 0, 0});
    const Warnings warnings;
    {
        const TransactionGroup group(doc, "Rearrange");
        edit([&] { block.setPosition({2, 0, 0}); });
        edit([&] { block.setPosition({3, 0, 0}); });
        // The second step is undone, the first refused.
        RefusingState& state = doc.getState<RefusingState>();
        state.refused = block.getId();
        state.notices = 2;
    }
    EXPECT_FALSE(undoMgr().inGroup());
    EXPECT_TRUE(warnings.mention("could not be rolled back"));
    EXPECT_EQ(block.position, (XYZ{2, 0, 0}));
    EXPECT_EQ(undoMgr().getUndoTexts(), (Texts{"Edit", "Edit"}));
    EXPECT_EQ(undoMgr().getRedoTexts(), Texts{"Edit"});
    undoMgr().undo();
    EXPECT_EQ(block.position, (XYZ{1, 0, 0}));
    undoMgr().redo();
    undoMgr().redo();
    EXPECT_EQ(block.position, (XYZ{3, 0, 0}));
}

TEST_F(Transactions, AChangeSetFindsWhatItHoldsAsItGrowsLosesAndTakesInALaterOne) {
    // Ids from a narrow range, so that they crowd together where the set looks them up, and most come and go often.
    std::mt19937 random(17);
    std::uniform_int_distribution<std::int64_t> anyId(0, 700);
    ChangeSet changes(doc);
    IdSet held;
    const auto holdsExactly = [&](const ChangeSet& set, const IdSet& ids) {
        for (std::int64_t value = 0; value <= 700; ++value) {
            if (set.contains(ElementId{value}) != ids.contains(ElementId{value})) {
                return false;
            }
        }
        return set.getElementIds() == Arr<ElementId>(ids.begin(), ids.end());
    };
    for (int round = 0; round < 20; ++round) {
        for (int step = 0; step < 400; ++step) {
            const ElementId id{anyId(random)};
            if (random() % 3 == 0) {
                changes.releaseRoomFor(id);
                held.erase(id);
            } else {
                changes.makeRoomFor(id);
                held.insert(id);
            }
        }
        ASSERT_TRUE(holdsExactly(changes, held)) << "round " << round;
    }

    ChangeSet later(doc);
    for (int step = 0; step < 300; ++step) {
        const ElementId id{anyId(random)};
        later.makeRoomFor(id);
        held.insert(id);
    }
    changes.append(std::move(later));
    EXPECT_TRUE(holdsExactly(changes, held));
    changes.releaseRoomFor(*held.begin());
    held.erase(held.begin());
    EXPECT_TRUE(holdsExactly(changes, held));

    OwnerArr<AObject> discarded;
    changes.prune(discarded);
    EXPECT_TRUE(holdsExactly(changes, held));

    // The next set starts from the table that the pruned one left, which must hold nothing of it.
    ChangeSet next(doc);
    EXPECT_TRUE(holdsExactly(next, {}));
    next.makeRoomFor(*held.begin());
    EXPECT_TRUE(holdsExactly(next, IdSet{*held.begin()}));

    // A set that ends as its thread ends, after the thread's spare table has gone, leaves nothing behind.
    std::thread([&] {
        thread_local std::optional<ChangeSet> lastToGo;
        lastToGo.emplace(doc);
        lastToGo->makeRoomFor(ElementId{5});
    }).join();
}

/// A block that counts the objects of its class, to tell whether all that a step held has gone.
struct CountedBlock : Block {
    static const PersistentClass<CountedBlock, Block> kClass;
    static inline int alive = 0;

    explicit CountedBlock(const XYZ& at = {}) : Block(at) { ++alive; }
    ~CountedBlock() override { --alive; }
};

const PersistentClass<CountedBlock, Block> CountedBlock::kClass{"CountedBlock", Version{1}, {}};

// The redo list goes as the next step commits: each state that its steps kept and each element that they hold out of
// the document is destroyed, once. Steps of fewer elements and of more than are fetched ahead at once.
TEST_F(Transactions, ACommitLetsGoOfAllThatTheRedoListHeld) {
    for (const int count : {3, 40}) {
        const int before = CountedBlock::alive;
        const Arr<ElementId> ids = edit([&] {
            Arr<ElementId> added;
            for (int at = 0; at < count; ++at) {
                added.push_back(add<CountedBlock>(XYZ{3.0 * at, 0, 0}).getId());
            }
            return added;
        });
        edit([&] {
            for (const ElementId id : ids) {
                static_cast<Block*>(doc.getElement(id))->setPosition(XYZ{0, 5, 0});
            }
            doc.deleteElements({ids[0], ids[1]});
        });
        // The first state of each, and the two deleted.
        ASSERT_EQ(CountedBlock::alive, before + 2 * count);
        undoMgr().undo();
        undoMgr().undo();
        // The later states in one redo step, the blocks themselves in the other.
        ASSERT_EQ(CountedBlock::alive, before + 2 * count);
        edit([&] { add<CountedBlock>(); });
        EXPECT_EQ(CountedBlock::alive, before + 1);
        EXPECT_FALSE(undoMgr().canRedo());
    }
}

// A set knows the element that it kept last, and must not take it for kept once the room made for it has gone.
TEST_F(Transactions, AChangeSetKeepsAnElementAgainOnceItGaveBackTheRoomMadeForIt) {
    const Block& block = add();
    ChangeSet changes(doc);
    changes.makeRoomFor(block.getId());
    changes.keep(block);
    changes.releaseRoomFor(block.getId());
    ASSERT_FALSE(changes.contains(block.getId()));
    changes.keep(block);
    EXPECT_TRUE(changes.contains(block.getId()));
}

TEST_F(Transactions, AnElementThatAMergeMovesToANewIdIsBackUnderItsOwnWhenTheMergeIsRolledBackOrUndone) {
    // The other version has given the id of our block to a type of its own.
    const ElementId id = add({1, 2, 3}).getId();
    ADocument theirs;
    editIn(theirs, [&] { theirs.addElement(std::make_unique<BlockType>("Small")); });
    ASSERT_EQ(editIn(theirs, [&] { return theirs.addElement(std::make_unique<BlockType>("Large")).getId(); }), id);
    const AString before = stateOf(doc);
    const auto merge = [&] { VersionMerge::run(doc, theirs, {.collided = {id}, .toTakeOver = {id}}); };
    const auto blocks = [&] { return doc.getAll<Block>().size(); };

    for (const bool deletedAgain : {false, true}) {
        Transaction transaction(doc, "Merge");
        merge();
        ASSERT_EQ(doc.require(id).getName(), "Large");
        ASSERT_EQ(blocks(), 1U);
        if (deletedAgain) {
            // The type that came goes again in the same transaction.
            doc.deleteElements({id});
        }
        transaction.rollBack();
        EXPECT_TRUE(stateOf(doc) == before) << deletedAgain;
        EXPECT_NE(dynamic_cast<const Block*>(doc.getElement(id)), nullptr);
        EXPECT_EQ(blocks(), 1U);
    }
    // Committed, the merge is undone and redone by the fixture.
    edit(merge);
    EXPECT_EQ(doc.require(id).getName(), "Large");
    undoMgr().undo();
    EXPECT_TRUE(stateOf(doc) == before);
    undoMgr().redo();
    EXPECT_EQ(doc.require(id).getName(), "Large");
    EXPECT_EQ(blocks(), 1U);
}

// A set that takes in a later one hears what that one did to an element, as if it had noted it itself: here the
// block is moved, and a later part of the transaction is a merge that gives the block's id to the other version's
// type, which may go again in the merge's part or in one after it.
TEST_F(Transactions, AnElementThatAnEarlierPartOfTheTransactionChangedIsBackUnderItsIdWhenALaterMergeRenumberedIt) {
    Block& block = add({1, 2, 3});
    const ElementId id = block.getId();
    ADocument theirs;
    editIn(theirs, [&] { theirs.addElement(std::make_unique<BlockType>("Small")); });
    ASSERT_EQ(editIn(theirs, [&] { return theirs.addElement(std::make_unique<BlockType>("Large")).getId(); }), id);
    const AString before = stateOf(doc);
    enum class TypeGoes { never, inTheMerge, afterIt };
    const auto moveAndMerge = [&](TypeGoes goes) {
        doc.require<Block>(id).setPosition({4, 5, 6});
        SubTransaction merging(doc);
        VersionMerge::run(doc, theirs, {.collided = {id}, .toTakeOver = {id}});
        if (goes == TypeGoes::inTheMerge) {
            doc.deleteElements({id});
        }
        merging.commit();
        if (goes == TypeGoes::afterIt) {
            SubTransaction deleting(doc);
            doc.deleteElements({id});
            deleting.commit();
        }
    };

    for (const TypeGoes goes : {TypeGoes::never, TypeGoes::inTheMerge, TypeGoes::afterIt}) {
        const int variant = static_cast<int>(goes);
        Transaction transaction(doc, "Move and merge");
        moveAndMerge(goes);
        EXPECT_EQ(doc.getElement(id) != nullptr, goes == TypeGoes::never) << variant;
        transaction.rollBack();
        EXPECT_TRUE(stateOf(doc) == before) << variant;
        ASSERT_NE(dynamic_cast<const Block*>(doc.getElement(id)), nullptr) << variant;
        EXPECT_EQ(doc.require<Block>(id).position, (XYZ{1, 2, 3})) << variant;
    }
    // Committed, it is undone and redone by the fixture.
    edit([&] { moveAndMerge(TypeGoes::never); });
    undoMgr().undo();
    EXPECT_TRUE(stateOf(doc) == before);
    EXPECT_EQ(doc.require<Block>(id).position, (XYZ{1, 2, 3}));
    undoMgr().redo();
    EXPECT_EQ(doc.require(id).getName(), "Large");
}

}  // namespace
}  // namespace brelm::blocks
