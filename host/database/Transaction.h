// The scopes in which a document changes. Each starts when it is made, and rolls back if it ends without a commit, so
// that an exception leaves the document as it was.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "graphics/CoreId.h"

namespace brelm {

class ADocument;

enum class TransactionStatus { open = 1, rolledBack = 2, committed = 3 };

/// Announces the name of a transaction that a module opens, and answers it. For static objects.
AString registerTransaction(const AString& name);
bool isTransactionRegistered(const AString& name);

/// One undo step. A document has at most one open transaction.
class Transaction {
public:
    /// `undoText` is what the undo list shows, the name if it is empty. Throws InvalidOperationException when a
    /// transaction is open already or the document is loading.
    Transaction(ADocument& doc, const AString& name, const AString& undoText = {});
    /// A transaction of a user command: the embedding program hears of `command` as it begins. Also throws
    /// InvalidOperationException for a command that the module does not let run now, as while a custom connection is
    /// edited.
    Transaction(ADocument& doc, const AString& name, CoreId command, const AString& undoText = {});
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    /// Regenerates, raises `EndOfTransactionEnterLeave` and processes the failures. Rolls back when regeneration fails
    /// or a failure above a warning stays unresolved; the document's `FailureLog` then holds the messages. What a step
    /// throws passes on after the rollback. Throws InvalidOperationException once the transaction has ended, and
    /// inside a sub-transaction or a regeneration.
    TransactionStatus commit();
    /// Throws as `commit` does.
    TransactionStatus rollBack();
    TransactionStatus getStatus() const { return m_status; }
    /// `CoreId::None` for one that no user command opened.
    CoreId getCommand() const { return m_command; }

private:
    void requireInnermost() const;
    bool settle();
    bool propagate();
    bool enterEndOfTransaction();
    bool leaveEndOfTransaction(bool succeeded);

    ADocument& m_doc;
    AString m_undoText;
    CoreId m_command = CoreId::None;
    TransactionStatus m_status = TransactionStatus::open;
};

/// A part of a transaction, or of loading, that can be rolled back alone. Committing it does not regenerate.
class SubTransaction {
public:
    /// Throws ModificationForbiddenException outside a transaction and outside loading.
    explicit SubTransaction(ADocument& doc);
    SubTransaction(const SubTransaction&) = delete;
    SubTransaction& operator=(const SubTransaction&) = delete;
    ~SubTransaction();

    /// Both throw InvalidOperationException once it has ended, and while a sub-transaction inside it is open.
    void commit();
    void rollBack();

private:
    void end();

    ADocument& m_doc;
    std::size_t m_depth = 0;
    bool m_open = true;
};

/// Several transactions that end as one undo step or are rolled back together. Groups nest. One that begins inside a
/// transaction includes all of that transaction. It must end outside one.
class TransactionGroup {
public:
    /// With an empty text the step takes that of its first transaction.
    explicit TransactionGroup(ADocument& doc, const AString& undoText = {});
    TransactionGroup(const TransactionGroup&) = delete;
    TransactionGroup& operator=(const TransactionGroup&) = delete;
    ~TransactionGroup();

    /// Both throw InvalidOperationException inside a transaction, and once the group has ended. Right after a
    /// transaction that committed inside the group, none being open inside it, with nothing else done on the document
    /// since, the commit cannot fail: that transaction made the room for it.
    void commit();
    void rollBack();

private:
    ADocument& m_doc;
    std::uint64_t m_serial;
};

/// While it lives, pre-touches alone do not make the transaction an undo step. They are restored like any other.
class ExcludePretouchesFromUndoNecessityCheck {
public:
    explicit ExcludePretouchesFromUndoNecessityCheck(ADocument& doc);
    ExcludePretouchesFromUndoNecessityCheck(const ExcludePretouchesFromUndoNecessityCheck&) = delete;
    ExcludePretouchesFromUndoNecessityCheck& operator=(const ExcludePretouchesFromUndoNecessityCheck&) = delete;
    ~ExcludePretouchesFromUndoNecessityCheck();

private:
    ADocument& m_doc;
};

}  // namespace brelm
