/*
 * Hears the debug warnings and journal entries from before the project is made, and keeps a
 * snapshot of the project as the state that undoing every command must give back. That snapshot is
 * taken anew when the project is replaced or its history forgotten, once the checks have run on
 * what came before. The project and the warnings are checked in TearDown, the debug switches only
 * in the destructor.
 */
#include "support/ModelTest.h"

#include <algorithm>

#include "app/CommandFailed.h"
#include "database/files/DocumentFile.h"

namespace trabeon {

// Members are made in the order of their declaration, so both sinks listen before the application
// and the project exist.
ModelTest::ModelTest()
    : m_formerWarningSink(setDebugWarningSink([this](const DebugWarning& warning) { m_warnings.push_back(warning); })),
      m_formerJournalSink(setJournalSink([this](const JournalEntry& entry) { m_journal.push_back(entry); })),
      project(app.newProject()),
      m_firstState(doc()) {}

ModelTest::~ModelTest() {
    // Here rather than in TearDown, as a fixture may give its switches back in its destructor.
    checkDebugSwitches();
    // The sinks hold a pointer to this fixture, so they must not outlast it. What the project
    // raises while it is destroyed, after this body, reaches the former sinks.
    setDebugWarningSink(m_formerWarningSink);
    setJournalSink(m_formerJournalSink);
}

void ModelTest::TearDown() {
    // Before the warnings are checked, so that those raised by saving, opening, undoing and
    // redoing count too.
    checkProject();
    if (!m_waived.contains(Check::debugWarnings)) {
        checkDebugWarnings();
    }
}

void ModelTest::continueWith(Project next) {
    checkProject();
    project = std::move(next);
    m_firstState = DocumentSnapshot(doc());
}

void ModelTest::reopen() {
    continueWith(openDocumentFromBytes(saveDocumentToBytes(doc())));
}

void ModelTest::forgetHistory(const std::function<void()>& forgetting) {
    checkProject();
    forgetting();
    // Not reached when the commands throw: the former first state then stays the one that undoing
    // must give back.
    m_firstState = DocumentSnapshot(doc());
}

void ModelTest::waive(Check check, std::string_view why) {
    RecordProperty("waived", AString(why));
    m_waived.insert(check);
}

Arr<FailureMessage> ModelTest::reported(const FailureDefinition& definition) const {
    Arr<FailureMessage> messages = project.messages();
    // Kinds are told apart by the address of their definition, so an equal copy of one would match
    // nothing.
    std::erase_if(messages, [&](const FailureMessage& message) { return &message.getDefinition() != &definition; });
    return messages;
}

testing::AssertionResult ModelTest::failsWith(const FailureDefinition& definition,
                                              const std::function<void()>& commands) {
    testing::AssertionResult refused = refuses<CommandFailed>(commands);
    // The messages matter only once the commands have thrown and left the document unchanged;
    // otherwise the refusal's own explanation is returned.
    if (refused && reported(definition).empty()) {
        return testing::AssertionFailure() << "failed otherwise: " << testing::PrintToString(project.messages());
    }
    return refused;
}

void ModelTest::checkProject() {
    if (!m_waived.contains(Check::saveAndOpen)) {
        checkSaveAndOpen();
    }
    if (!m_waived.contains(Check::undoAndRedo)) {
        checkUndoAndRedo();
    }
}

Arr<DebugWarning> ModelTest::unexpectedDebugWarnings(std::size_t from) const {
    Arr<DebugWarning> unexpected;
    for (std::size_t i = from; i < m_warnings.size(); ++i) {
        const DebugWarning& warning = m_warnings[i];
        const auto isInWarning = [&](const AString& text) { return warning.message.find(text) != AString::npos; };
        if (std::ranges::none_of(m_expectedWarnings, isInWarning) &&
            std::ranges::none_of(m_allowedWarnings, isInWarning)) {
            unexpected.push_back(warning);
        }
    }
    return unexpected;
}

void ModelTest::checkDebugWarnings() const {
    Set<AString> missing = m_expectedWarnings;
    for (const DebugWarning& warning : m_warnings) {
        std::erase_if(missing, [&](const AString& text) { return warning.message.find(text) != AString::npos; });
    }
    for (const DebugWarning& warning : unexpectedDebugWarnings()) {
        ADD_FAILURE_AT(warning.file, warning.line) << "Unexpected debug warning: " << warning.message;
    }
    for (const AString& text : missing) {
        ADD_FAILURE() << "Expected a debug warning: " << text;
    }
}

void ModelTest::checkDebugSwitches() {
    const Arr<DebugSwitch> now = debugSwitches();
    for (const DebugSwitch& first : m_firstSwitches) {
        const auto found = std::ranges::find(now, first.name, &DebugSwitch::name);
        if (found != now.end() && found->enabled != first.enabled) {
            ADD_FAILURE() << "The debug switch " << first.name << " was left " << (found->enabled ? "on" : "off");
            // So that the tests after are not changed by it.
            setDebugSwitch(first.name, first.enabled);
        }
    }
}

void ModelTest::checkSaveAndOpen() {
    const AString saved = saveDocumentToBytes(doc());
    const Owner<ADocument> opened = openDocumentFromBytes(saved);
    // The bytes decide. The snapshot only describes, and its message is empty when the difference
    // lies outside what it keeps.
    if (saveDocumentToBytes(*opened) != saved) {
        ADD_FAILURE() << "Saving and opening changed the document. "
                      << DocumentSnapshot(doc()).matches(*opened).message();
    }
}

void ModelTest::checkUndoAndRedo() {
    const DocumentSnapshot lastState(doc());
    // Counted, so that only what is undone here is redone: after three commands of which the test
    // undid one, two are undone and two redone, and the third stays undone.
    int steps = 0;
    for (; project.canUndo(); ++steps) {
        project.undo();
    }
    EXPECT_TRUE(m_firstState.matches(doc())) << "after undoing every command";
    for (; steps > 0; --steps) {
        project.redo();
    }
    EXPECT_TRUE(lastState.matches(doc())) << "after redoing every command";
}

}  // namespace trabeon
