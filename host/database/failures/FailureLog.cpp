/*
 * Keeps a transaction's messages in one growing list. An entry is flagged as withdrawn instead of
 * being erased, so the positions held by the withdrawal list and the step map stay valid and a
 * rollback can bring entries back. Regeneration brackets a step with beginStep and endStep; a
 * commit calls process, and after a verdict of resolved it must regenerate before it asks again,
 * so that the steps can post the errors that still hold.
 */
#include "database/failures/FailureLog.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/failures/PostedWarnings.h"

namespace brelm {
namespace {

/// Resolutions that keep causing new errors end in a rollback.
constexpr int kMaxResolutionRounds = 100;

}  // namespace

void ADocument::postFailure(FailureMessage message) const {
    m_failureLog->post(std::move(message));
}

void FailureLog::post(FailureMessage message) {
    m_entries.push_back({std::move(message)});
}

Arr<FailureMessage> FailureLog::getMessages() const {
    Arr<FailureMessage> messages;
    // Refers to the messages in m_entries without copying them and compares them by content:
    // entries A, B, A give A, B. A withdrawn entry is not inserted, so it cannot hide an identical
    // live one.
    Set<std::reference_wrapper<const FailureMessage>, std::less<FailureMessage>> shown;
    for (const Entry& entry : m_entries) {
        if (!entry.withdrawn && shown.insert(entry.message).second) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

bool FailureLog::has(const FailureDefinition& definition) const {
    return std::ranges::any_of(
        m_entries, [&](const Entry& entry) { return !entry.withdrawn && entry.message.getDefinition() == definition; });
}

bool FailureLog::hasErrors() const {
    return std::ranges::any_of(m_entries, &Entry::isError);
}

AString FailureLog::describeErrors() const {
    AString text;
    for (const FailureMessage& message : getMessages()) {
        if (!message.isWarning()) {
            text += (text.empty() ? "" : "\n") + message.getText();
        }
    }
    return text;
}

FailureResolver FailureLog::setResolver(FailureResolver resolver) {
    // The resolver is kept across beginTransaction; with the returned one a caller can restore the
    // earlier state.
    return std::exchange(m_resolver, std::move(resolver));
}

void FailureLog::beginTransaction() {
    m_entries.clear();
    m_withdrawals.clear();
    m_errorsByStep.clear();
    m_elementsToRetest.clear();
    m_resolutionRounds = 0;
}

void FailureLog::rollBackTo(const Checkpoint& checkpoint) {
    // Withdrawals are undone first, while their positions still exist. With a checkpoint of 3
    // entries and 1 withdrawal, and m_withdrawals holding 0, 2, 4, entries 4 and 2 become live
    // again, and then the entries from position 3 on are dropped.
    for (; m_withdrawals.size() > checkpoint.withdrawals; m_withdrawals.pop_back()) {
        m_entries[m_withdrawals.back()].withdrawn = false;
    }
    while (m_entries.size() > checkpoint.entries) {
        m_entries.pop_back();
    }
    std::erase_if(m_errorsByStep, [&](const auto& error) { return error.second >= checkpoint.entries; });
}

FailureLog::Verdict FailureLog::process() {
    if (auto* warnings = m_doc.getAppInfo<PostedWarnings>()) {
        warnings->retest(std::exchange(m_elementsToRetest, {}));
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].withdrawn && !m_entries[i].message.isStillRelevant(m_doc)) {
            withdraw(i);
        }
    }
    return hasErrors() ? resolveErrors() : Verdict::clear;
}

// One resolution may mend an error that has none of its own, so only a round in which nothing acts is the last.
FailureLog::Verdict FailureLog::resolveErrors() {
    // The count is raised before the test, so round 100 still runs and round 101 is blocked.
    if (!m_resolver || ++m_resolutionRounds > kMaxResolutionRounds) {
        return Verdict::blocked;
    }
    Set<FailureMessage> resolved;
    // Errors posted by a resolution lie beyond this count and wait for the next round.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_entries[i].isError() || !m_entries[i].message.getResolution()) {
            continue;
        }
        // A copy, because execute may post messages and so move the entries in memory.
        const FailureMessage message = m_entries[i].message;
        // A duplicate, or an error that an earlier resolution of this round has mended, is
        // withdrawn without asking the resolver.
        if (resolved.insert(message).second && message.isStillRelevant(m_doc) &&
            (!m_resolver(message) || failed(message.getResolution()->execute(m_doc)))) {
            return Verdict::blocked;
        }
        withdraw(i);
    }
    return resolved.empty() ? Verdict::blocked : Verdict::resolved;
}

void FailureLog::withdraw(std::size_t entry) {
    if (!std::exchange(m_entries[entry].withdrawn, true)) {
        m_withdrawals.push_back(entry);
    }
}

void FailureLog::beginStep(const Atom& step) {
    // The ties stay in the map, since a rollback can make these errors live again; withdrawing one
    // twice does nothing.
    for (auto [error, end] = m_errorsByStep.equal_range(step); error != end; ++error) {
        withdraw(error->second);
    }
}

bool FailureLog::endStep(const Atom& step, const Checkpoint& start, bool blameElement) {
    bool postedError = false;
    for (std::size_t i = start.entries; i < m_entries.size(); ++i) {
        if (Entry& entry = m_entries[i]; entry.isError()) {
            postedError = true;
            if (blameElement) {
                entry.message.addFailingElement(step.getElementId());
            }
            // An error that ignores atoms still counts for the result, but a rerun of the step
            // does not withdraw it.
            if (!entry.message.shouldIgnoreAtoms()) {
                m_errorsByStep.emplace(step, i);
            }
        }
    }
    return postedError;
}

void FailureLog::noteChangedElement(ElementId id) {
    if (PostedWarnings::of(m_doc).concerns(id)) {
        m_elementsToRetest.insert(id);
    }
}

}  // namespace brelm
