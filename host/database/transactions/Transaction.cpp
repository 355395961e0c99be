/*
 * Opens and ends units of change on a document, leaving the recording and undoing to its
 * `UndoMgr`. A transaction opens the outermost level; committing it regenerates the document, lets
 * observers and records react and has the failures processed, and then keeps the changes or rolls
 * them back. Sub-transactions are levels nested inside, and must end from the innermost outwards.
 * Groups join the steps of several transactions into one. An object destroyed before it was ended
 * takes its changes back.
 */
#include "database/Transaction.h"

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/events/DocumentEvents.h"
#include "database/events/FrameworkEvents.h"
#include "database/failures/FailureLog.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

// Built on first use, so names can be registered while other static objects are still being
// initialized.
Set<AString>& registeredTransactionNames() {
    static Set<AString> names;
    return names;
}

}  // namespace

// Hands the name back, so that a registration can initialize a constant. Registering a name twice
// changes nothing.
AString registerTransaction(const AString& name) {
    registeredTransactionNames().insert(name);
    return name;
}

bool isTransactionRegistered(const AString& name) {
    return registeredTransactionNames().contains(name);
}

Transaction::Transaction(ADocument& doc, const AString& name, const AString& undoText)
    : m_doc(doc), m_undoText(undoText.empty() ? name : undoText) {
    // Both checks precede any change of state: a constructor that throws gets no destructor call
    // to undo it.
    if (doc.isLoading()) {
        throw InvalidOperationException("A transaction cannot start while the document is loading.");
    }
    if (doc.getUndoMgr().inTransaction()) {
        throw InvalidOperationException("The document already has an open transaction.");
    }
    // A change starts from records and observers in line with the elements.
    doc.getUndoMgr().catchUpLeftBehind();
    // Comes before `beginLevel`, which stores a checkpoint of the failure log for the rollback.
    doc.getFailureLog().beginTransaction();
    doc.getUndoMgr().beginLevel();
}

namespace {

/// The document, once the module has let the command run in it.
ADocument& requireCommandEnabled(ADocument& doc, CoreId command) {
    if (DLLAccess_Trabeon::isLoaded() &&
        DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(doc, command)) {
        throw InvalidOperationException("The command cannot run while a custom connection is being edited.");
    }
    return doc;
}

}  // namespace

// The command is checked while the arguments are evaluated, before a level is opened. Once the
// delegated constructor returns, the destructor will run even if an observer of the event throws,
// and so rolls the transaction back.
Transaction::Transaction(ADocument& doc, const AString& name, CoreId command, const AString& undoText)
    : Transaction(requireCommandEnabled(doc, command), name, undoText) {
    m_command = command;
    raiseEvent(CommandTransactionBegun{doc, command});
}

Transaction::~Transaction() {
    if (m_status == TransactionStatus::open) {
        m_doc.getUndoMgr().rollBackTransaction();
    }
}

void Transaction::requireInnermost() const {
    if (m_status != TransactionStatus::open) {
        throw InvalidOperationException("The transaction has already ended.");
    }
    // The transaction's own level must be the last one open: with one sub-transaction inside there
    // are 2, and the call is refused with the status still open.
    if (m_doc.getUndoMgr().m_levels.size() != 1 || m_doc.isInDelayedPropagation() || m_doc.isInRegen()) {
        throw InvalidOperationException("A transaction cannot end inside a sub-transaction or a regeneration.");
    }
}

// Unresolved failures or an observer's refusal give `rolledBack` as the result, without an
// exception. An exception rolls back too, then goes on to the caller.
TransactionStatus Transaction::commit() {
    requireInnermost();
    try {
        // What a sub-transaction's rollback left behind is in line before the commit keeps anything.
        m_doc.getUndoMgr().catchUpLeftBehind();
        if (settle()) {
            m_doc.getUndoMgr().commitTransaction(m_undoText);
            return m_status = TransactionStatus::committed;
        }
    } catch (...) {
        rollBack();
        throw;
    }
    return rollBack();
}

TransactionStatus Transaction::rollBack() {
    requireInnermost();
    // Set before the rollback, which takes the level off early: if it throws, the destructor must
    // not roll back a second time.
    m_status = TransactionStatus::rolledBack;
    m_doc.getUndoMgr().rollBackTransaction();
    return m_status;
}

/// A resolution changes the document, so the whole end of the transaction is gone through again after it. The records
/// hear of one delayed propagation for the whole commit, whatever happens in it.
bool Transaction::settle() {
    std::exception_ptr thrown;
    bool settled = false;
    try {
        for (AppInfo* record : m_doc.getAppInfos()) {
            record->onBeginDelayedPropagation();
        }
        // For example, a first pass with verdict `resolved` leads to a second; if that regenerates
        // and is `clear`, the commit goes ahead. Any other verdict ends the loop unsettled.
        while (true) {
            const bool regenerated = propagate();
            const FailureLog::Verdict verdict = m_doc.getFailureLog().process();
            if (verdict != FailureLog::Verdict::resolved) {
                settled = regenerated && verdict == FailureLog::Verdict::clear;
                break;
            }
        }
    } catch (...) {
        thrown = std::current_exception();
    }
    try {
        // Runs after a failure as well, so a record may hear of the end without having heard of
        // the beginning, if one before it threw.
        for (AppInfo* record : m_doc.getAppInfos()) {
            record->onEndDelayedPropagation();
        }
    } catch (...) {
        thrown = thrown ? thrown : std::current_exception();
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return settled;
}

bool Transaction::propagate() {
    m_doc.m_inDelayedPropagation = true;
    bool succeeded = false;
    std::exception_ptr thrown;
    // Keeps the first exception and lets the later steps run.
    const auto attempt = [&thrown](const auto& action) {
        try {
            action();
        } catch (...) {
            thrown = thrown ? thrown : std::current_exception();
        }
    };

    // The second regeneration takes in what observers changed on entering. If anything here fails
    // or throws, `succeeded` stays false and the leaving event reports `rolledBack`.
    attempt(
        [&] { succeeded = m_doc.regenerate() == Err::Ok && enterEndOfTransaction() && m_doc.regenerate() == Err::Ok; });
    // Observers put their flags back here, so they must hear of it whatever has happened.
    attempt([&] { succeeded = leaveEndOfTransaction(succeeded) && succeeded; });
    // Lowered before rethrowing, since `requireInnermost` would otherwise refuse the rollback in
    // `commit`.
    m_doc.m_inDelayedPropagation = false;

    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return succeeded;
}

bool Transaction::enterEndOfTransaction() {
    EndOfTransactionEnterLeave event{.doc = m_doc, .entering = true};
    raiseEvent(event);
    return event.error == Err::Ok;
}

// The status is provisional: failures are processed after this, so a pass announced as `committed`
// may still be repeated or rolled back.
bool Transaction::leaveEndOfTransaction(bool succeeded) {
    EndOfTransactionEnterLeave event{
        .doc = m_doc,
        .entering = false,
        .status = succeeded ? TransactionStatus::committed : TransactionStatus::rolledBack};
    raiseEvent(event);
    return event.error == Err::Ok;
}

SubTransaction::SubTransaction(ADocument& doc) : m_doc(doc) {
    doc.requireModifiable();
    doc.getUndoMgr().catchUpLeftBehind();
    // Raised before the level opens, so what observers change here belongs to the enclosing level
    // and outlives a rollback of this one.
    raiseEvent(SubTransactionBeginning{doc});
    doc.getUndoMgr().beginLevel();
    // Counts its own level: 2 for the first inside a transaction, 3 for one nested in that.
    m_depth = doc.getUndoMgr().m_levels.size();
}

SubTransaction::~SubTransaction() {
    if (m_open) {
        m_doc.getUndoMgr().rollBackSubTransaction();
    }
}

void SubTransaction::end() {
    if (!m_open) {
        throw InvalidOperationException("The sub-transaction has already ended.");
    }
    if (m_doc.getUndoMgr().m_levels.size() != m_depth) {
        throw InvalidOperationException("A sub-transaction cannot end before those inside it.");
    }
    m_open = false;
}

// Hands the changes to the enclosing level, whose rollback still takes them back. Nothing is
// regenerated here.
void SubTransaction::commit() {
    end();
    m_doc.getUndoMgr().commitSubTransaction();
}

void SubTransaction::rollBack() {
    end();
    m_doc.getUndoMgr().rollBackSubTransaction();
}

TransactionGroup::TransactionGroup(ADocument& doc, const AString& undoText)
    : m_doc(doc), m_serial(doc.getUndoMgr().beginGroup(undoText)) {}

// Does nothing once the group has ended, as its serial is then no longer found.
TransactionGroup::~TransactionGroup() {
    m_doc.getUndoMgr().abandonGroup(m_serial);
}

void TransactionGroup::commit() {
    m_doc.getUndoMgr().commitGroup(m_serial);
}

// If a step fails to undo, the group stays open, to be rolled back again or committed.
void TransactionGroup::rollBack() {
    m_doc.getUndoMgr().rollBackGroup(m_serial);
}

// A depth rather than a flag, so these can nest. Changes are still recorded for rollback, but a
// pre-touch no longer calls for an undo step; additions and deletions still do.
ExcludePretouchesFromUndoNecessityCheck::ExcludePretouchesFromUndoNecessityCheck(ADocument& doc) : m_doc(doc) {
    ++m_doc.getUndoMgr().m_exclusionDepth;
}

ExcludePretouchesFromUndoNecessityCheck::~ExcludePretouchesFromUndoNecessityCheck() {
    --m_doc.getUndoMgr().m_exclusionDepth;
}

}  // namespace brelm
