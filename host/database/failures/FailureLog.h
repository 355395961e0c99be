// The failure messages of a document's open transaction, and after it of the one that ended last.
//
// Warnings let the commit succeed. Anything worse blocks it until the caller's resolver has it resolved.
#pragma once

#include "database/failures/FailureMessage.h"
#include "database/regeneration/Atom.h"

namespace brelm {

/// Asked at the commit about each error that has a resolution: true runs it, false rolls the transaction back.
using FailureResolver = std::function<bool(const FailureMessage&)>;

class FailureLog {
public:
    enum class Verdict {
        clear,     ///< Nothing blocks the commit.
        resolved,  ///< A resolution has acted: regenerate and ask again.
        blocked,
    };

    struct Checkpoint {
        std::size_t entries = 0;
        std::size_t withdrawals = 0;
    };

    explicit FailureLog(ADocument& doc) : m_doc(doc) {}

    void post(FailureMessage message);
    /// In the order of their posting; identical ones once. After a commit, only those that still held at its end.
    Arr<FailureMessage> getMessages() const;
    bool has(const FailureDefinition& definition) const;
    /// Whether a message above a warning is there.
    bool hasErrors() const;
    /// The texts of those messages, one to a line.
    AString describeErrors() const;

    /// Without a resolver every error rolls its transaction back. Answers the one that was set before.
    FailureResolver setResolver(FailureResolver resolver);

    // For transactions

    /// Forgets the messages of the transaction before.
    void beginTransaction();
    Checkpoint checkpoint() const { return {m_entries.size(), m_withdrawals.size()}; }
    /// Drops what was posted since the checkpoint.
    void rollBackTo(const Checkpoint& checkpoint);
    /// Ends a commit's regeneration: tests the posted warnings of the changed elements again, drops the messages that
    /// no longer hold, and runs the resolutions that the resolver accepts.
    Verdict process();

    // For regeneration

    /// Withdraws the errors of the step's earlier runs: it posts them again if they still hold.
    void beginStep(const Atom& step);
    /// Ties the errors posted since the checkpoint to the step. True if there are any.
    bool endStep(const Atom& step, const Checkpoint& start, bool blameElement);
    /// Has the element's posted warnings tested again at the commit.
    void noteChangedElement(ElementId id);

private:
    struct Entry {
        FailureMessage message;
        bool withdrawn = false;

        bool isError() const { return !withdrawn && !message.isWarning(); }
    };

    void withdraw(std::size_t entry);
    Verdict resolveErrors();

    ADocument& m_doc;
    Arr<Entry> m_entries;
    /// Positions in `m_entries`, in the order of their withdrawal.
    Arr<std::size_t> m_withdrawals;
    std::multimap<Atom, std::size_t> m_errorsByStep;
    IdSet m_elementsToRetest;
    FailureResolver m_resolver;
    int m_resolutionRounds = 0;
};

}  // namespace brelm
