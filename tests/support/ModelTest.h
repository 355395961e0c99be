// The one fixture: a new imperial project. When a test ends, it checks what must always hold:
//
// 1. no debug warning was raised that the test did not expect;
// 2. saving, opening and saving again gives the same bytes;
// 3. undoing every command gives the first state back, and redoing them the last;
// 4. every debug switch stands as it did when the test began, for a switch holds for the whole process.
#pragma once

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Settings.h"
#include "database/failures/FailureMessage.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "support/DocumentSnapshot.h"
#include "support/Expectations.h"

namespace trabeon {

class ModelTest : public testing::Test {
protected:
    enum class Check { debugWarnings, saveAndOpen, undoAndRedo };

    ModelTest();
    ~ModelTest() override;
    void TearDown() override;

    ADocument& doc() { return project.document(); }

    /// Checks the present project, and goes on with another: a metric one, say, or one opened from an old file.
    void continueWith(Project next);
    void continueWith(Owner<ADocument> next) { continueWith(Project(std::move(next))); }
    /// Goes on with the project as it is after saving and opening.
    void reopen();
    /// Checks the present project as `continueWith` does, then runs commands that forget its undo history, and goes on
    /// with it as they leave it. When they throw, the project goes on as it was.
    void forgetHistory(const std::function<void()>& forgetting);

    /// Switches one of the closing checks off for this test.
    void waive(Check check, std::string_view why);
    /// A debug warning that holds the text must be raised before the test ends, or have been raised.
    void expectDebugWarning(const AString& text) { m_expectedWarnings.insert(text); }
    void allowDebugWarning(const AString& text) { m_allowedWarnings.insert(text); }
    /// How many debug warnings have been raised so far.
    std::size_t debugWarningsRaised() const { return m_warnings.size(); }
    /// Those raised since the first `from` that the closing check will count as unexpected.
    Arr<DebugWarning> unexpectedDebugWarnings(std::size_t from = 0) const;
    const Arr<JournalEntry>& journal() const { return m_journal; }

    /// The messages of this kind that the last transaction reported.
    Arr<FailureMessage> reported(const FailureDefinition& definition) const;
    /// Whether an error of this kind blocks the commands.
    testing::AssertionResult failsWith(const FailureDefinition& definition, const std::function<void()>& commands);
    /// Whether the commands throw an exception of this class, and leave the document as it was.
    template <class Exception>
    testing::AssertionResult refuses(const std::function<void()>& commands, std::string_view text = {}) {
        const DocumentSnapshot before(doc());
        const testing::AssertionResult thrown = throws<Exception>(commands, text);
        return thrown ? before.matches(doc()) : thrown;
    }

private:
    // Before the project, so that what its making reports is heard.
    Arr<DebugWarning> m_warnings;
    Arr<JournalEntry> m_journal;
    DebugWarningSink m_formerWarningSink;
    JournalSink m_formerJournalSink;

protected:
    Application app;
    Project project;

private:
    void checkProject();
    void checkDebugWarnings() const;
    void checkSaveAndOpen();
    void checkUndoAndRedo();
    void checkDebugSwitches();

    DocumentSnapshot m_firstState;
    Arr<DebugSwitch> m_firstSwitches = debugSwitches();
    Set<Check> m_waived;
    Set<AString> m_expectedWarnings;
    Set<AString> m_allowedWarnings;
};

}  // namespace trabeon
